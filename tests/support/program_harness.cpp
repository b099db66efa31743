/*
 * Starts programs in child processes and hands tests what came of them. RunProgram does a whole
 * run in one call: it prepares the descriptors, forks, collects output until the pipes end or the
 * time limit passes, then reaps the child and fills in the result. TerminalRun spreads a run over
 * several calls, typing and reading through the master side of a pseudo-terminal, with pid_ naming
 * the child still to be reaped. A query that finds the child ended sets pid_ to -1, so the ending
 * can be asked for just once.
 */
#include "tests/support/program_harness.hpp"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string_view>

namespace sncurve::testing {

namespace {

// Identity of the unprivileged user.
constexpr uid_t kNobody = 65534;

// Standard input for the program: the read end of a pipe that already holds `input`, or a
// nameless temporary file; -1 when neither can be made.
int InputDescriptor(const std::string& input, bool onPipe) {
    if (onPipe) {
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) != 0) return -1;
        // Written before the program starts, so the write can neither wait nor meet a closed end.
        const int capacity = ::fcntl(ends[1], F_GETPIPE_SZ);
        const bool written =
            capacity >= 0 && input.size() <= static_cast<std::size_t>(capacity) &&
            ::write(ends[1], input.data(), input.size()) == static_cast<ssize_t>(input.size());
        ::close(ends[1]);
        // The write end is closed by now, so the program meets end of file right after the input.
        if (written) return ends[0];
        ::close(ends[0]);
        return -1;
    }
    std::FILE* file = std::tmpfile();
    if (file == nullptr) return -1;
    const bool written = std::fwrite(input.data(), 1, input.size(), file) == input.size() &&
                         std::fflush(file) == 0 && std::fseek(file, 0, SEEK_SET) == 0;
    // The duplicate outlives the fclose below and shares the file's offset, so the program reads
    // from the start that fseek set. The nameless file lasts until its last descriptor closes.
    const int fd = written ? ::fcntl(::fileno(file), F_DUPFD_CLOEXEC, 0) : -1;
    std::fclose(file);
    return fd;
}

// The argument vector of execv: the program, then its arguments, then a null pointer. The
// strings must outlive it.
std::vector<char*> ArgumentVector(const fs::path& program,
                                  const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    return argv;
}

// The environment of a program that may start no thread: this one's, with the leak check of
// AddressSanitizer left out, as it runs on a thread of its own when the program ends. The strings
// live in `storage`.
std::vector<char*> EnvironmentWithoutThreads(std::vector<std::string>& storage) {
    constexpr std::string_view kAsanOptions = "ASAN_OPTIONS=";
    std::string asan = std::string(kAsanOptions) + "detect_leaks=0";
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string_view variable(*entry);
        if (variable.starts_with(kAsanOptions)) {
            // An existing value keeps its options and gains one at the end: "ASAN_OPTIONS=a=1"
            // becomes "ASAN_OPTIONS=a=1:detect_leaks=0".
            asan = std::string(variable) + ":detect_leaks=0";
        } else {
            storage.emplace_back(variable);
        }
    }
    storage.push_back(asan);
    std::vector<char*> envp;
    // Pointers are taken only once storage is complete, since a growing vector moves its strings
    // and would leave earlier pointers dangling.
    for (std::string& variable : storage) envp.push_back(variable.data());
    envp.push_back(nullptr);
    return envp;
}

}  // namespace

fs::path SncurveExecutable() {
    return SNCURVE_EXE;
}

fs::path ReportExecutable() {
    return SNCURVE_REPORT_EXE;
}

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const fs::path& p, const std::string& content) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << content;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t begin = 0;
    // Each line feed closes one line, so "a\n\nb" yields "a" and an empty line, while "b" is
    // dropped.
    for (std::size_t end = text.find('\n'); end != std::string::npos;
         begin = end + 1, end = text.find('\n', begin)) {
        lines.push_back(text.substr(begin, end - begin));
    }
    return lines;
}

std::vector<std::string> Entries(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

char ProcessState(pid_t pid) {
    const std::string stat = ReadFile("/proc/" + std::to_string(pid) + "/stat");
    // The command name stands in parentheses and may itself hold spaces or parentheses, so the
    // last ')' is the one that ends it. In "12 (a) b) S 1" the state is the character two places
    // after it, S.
    const std::size_t close = stat.rfind(')');
    return close == std::string::npos || close + 2 >= stat.size() ? '?' : stat[close + 2];
}

bool SameSettings(const termios& a, const termios& b) {
    // Compared field by field, which leaves the line speeds out of the verdict.
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
           a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

ProgramRun RunProgram(const fs::path& dir, const std::string& input, const RunOptions& options) {
    ProgramRun run;
    const int in = options.inputFile.empty()
                       ? InputDescriptor(input, options.inputOnPipe)
                       : ::open(options.inputFile.c_str(), O_RDONLY | O_CLOEXEC);
    int out[2];
    // Stays at -1 unless errors are kept apart; the closes and the poll below rely on that to skip
    // it.
    int err[2] = {-1, -1};
    if (in < 0 || ::pipe2(out, O_CLOEXEC) != 0 ||
        (options.separateErrors && ::pipe2(err, O_CLOEXEC) != 0)) {
        ADD_FAILURE() << "cannot prepare the program's standard input and output";
        if (in >= 0) ::close(in);
        return run;
    }
    // Argument and environment vectors are built before the fork, so the child need not allocate
    // memory between fork and exec, where a lock held by another thread could block it for good.
    const std::vector<char*> argv = ArgumentVector(options.program, options.arguments);
    std::vector<std::string> environment;
    const std::vector<char*> envp =
        options.noNewThreads ? EnvironmentWithoutThreads(environment) : std::vector<char*>();
    const auto start = Clock::now();
    const auto deadline = start + options.limit;
    const pid_t pid = ::fork();
    if (pid == 0) {
        // The copies made by dup2 lose the close-on-exec flag, while the original descriptors
        // vanish at exec. Status 127 marks a failed setup or exec.
        if (::dup2(in, 0) < 0 || ::dup2(out[1], 1) < 0) ::_exit(127);
        if (options.captureErrors && ::dup2(out[1], 2) < 0) ::_exit(127);
        // Runs after the captureErrors step, so when both options are set the separate pipe wins.
        if (options.separateErrors && ::dup2(err[1], 2) < 0) ::_exit(127);
        if (options.maxFileBytes >= 0) {
            const rlimit limit{static_cast<rlim_t>(options.maxFileBytes),
                               static_cast<rlim_t>(options.maxFileBytes)};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        // The order counts: groups can be changed only while still root, so setuid comes last.
        if (options.unprivileged && ::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) {
            ::_exit(kCannotDropPrivileges);
        }
        // Set after the change of user, because the limit does not bind root.
        if (options.noNewThreads) {
            const rlimit none{0, 0};
            if (::setrlimit(RLIMIT_NPROC, &none) != 0) ::_exit(kProcessLimitUnbound);
            // A process that can still start shows the limit does not bind.
            const pid_t probe = ::fork();
            if (probe == 0) ::_exit(0);
            if (probe > 0) {
                ::waitpid(probe, nullptr, 0);
                ::_exit(kProcessLimitUnbound);
            }
        }
        if (::chdir(dir.c_str()) == 0) {
            ::execve(argv[0], argv.data(), options.noNewThreads ? envp.data() : environ);
        }
        ::_exit(127);
    }
    ::close(in);
    ::close(out[1]);
    // The parent must give up its write ends, or the reads below would never see end of file.
    if (err[1] >= 0) ::close(err[1]);
    if (pid < 0) {
        ADD_FAILURE() << "cannot start the program";
        ::close(out[0]);
        if (err[0] >= 0) ::close(err[0]);
        return run;
    }
    // Both pipes are drained together, so that a program filling one cannot stall on it; a
    // negative descriptor is one already at its end, which poll skips.
    char buffer[4096];
    pollfd ready[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    std::string* sinks[2] = {&run.output, &run.errors};
    // Poll waits at most 100 ms at a time, so a silent program cannot hold the loop far beyond the
    // deadline.
    while (Clock::now() < deadline && (ready[0].fd >= 0 || ready[1].fd >= 0) &&
           ::poll(ready, 2, 100) >= 0) {
        for (int i = 0; i < 2; ++i) {
            if (ready[i].fd < 0 || ready[i].revents == 0) continue;
            // A hang-up also sets revents; the read then returns 0 once the pipe is empty, which
            // retires this end.
            const ssize_t got = ::read(ready[i].fd, buffer, sizeof buffer);
            if (got > 0) {
                sinks[i]->append(buffer, static_cast<std::size_t>(got));
            } else {
                ::close(ready[i].fd);
                ready[i].fd = -1;
            }
        }
    }
    // An end is still open here when the loop stopped before its end of file, as at the time
    // limit.
    for (const pollfd& end : ready) {
        if (end.fd >= 0) ::close(end.fd);
    }
    int status = 0;
    rusage usage{};
    // Closed pipes do not prove that the program ended, so it is polled until the same deadline.
    // wait4 also reports the resources used by this child rather than by all children together.
    while (::wait4(pid, &status, WNOHANG, &usage) == 0) {
        if (Clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::wait4(pid, &status, 0, &usage);
            // Output gathered so far is kept, while ended stays false and the times stay 0.
            return run;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    // Seconds and microseconds are summed apart: 1 s and 250000 µs give 1.25.
    run.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                     static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    run.peakMemoryKb = usage.ru_maxrss;
    run.ended = true;
    if (WIFEXITED(status)) run.exitStatus = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);
    return run;
}

TerminalRun::TerminalRun(const fs::path& dir, const fs::path& program) {
    // An early return leaves pid_ at -1, which Started reports as false; the destructor closes
    // whatever was opened.
    if (::openpty(&master_, &terminal_, nullptr, nullptr, nullptr) != 0) return;
    if (::tcgetattr(terminal_, &before_) != 0) return;
    pid_ = ::fork();
    // Only a session leader without a terminal can take one as its controlling terminal, so setsid
    // comes before TIOCSCTTY. Keys such as Ctrl-C can then raise signals in the program.
    if (pid_ == 0) {
        ::setsid();
        ::ioctl(terminal_, TIOCSCTTY, 0);
        ::dup2(terminal_, 0), ::dup2(terminal_, 1), ::dup2(terminal_, 2);
        ::close(master_);
        if (::chdir(dir.c_str()) == 0) ::execl(program.c_str(), program.c_str(), nullptr);
        ::_exit(127);
    }
}

TerminalRun::~TerminalRun() {
    // A child already reaped has pid_ at -1, so no signal goes to a process number that may since
    // have been reused.
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) ::close(master_);
    if (terminal_ >= 0) ::close(terminal_);
}

void TerminalRun::Type(const std::string& keys) const {
    if (::write(master_, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size())) {
        ADD_FAILURE() << "typing failed";
    }
}

bool TerminalRun::WaitForText(const std::string& text, std::chrono::seconds limit) {
    const auto deadline = Clock::now() + limit;
    char buffer[4096];
    pollfd ready{master_, POLLIN, 0};
    // The screen text accumulates over calls, so text that was read earlier satisfies the wait at
    // once.
    while (screen_.find(text) == std::string::npos && Clock::now() < deadline) {
        if (::poll(&ready, 1, 50) <= 0) continue;
        const ssize_t got = ::read(master_, buffer, sizeof buffer);
        if (got <= 0) break;
        screen_.append(buffer, static_cast<std::size_t>(got));
    }
    return screen_.find(text) != std::string::npos;
}

termios TerminalRun::Settings() const {
    termios now{};
    EXPECT_EQ(::tcgetattr(terminal_, &now), 0) << "cannot read the terminal's settings";
    return now;
}

bool TerminalRun::StillRunning() {
    const pid_t ended = ::waitpid(pid_, nullptr, WNOHANG);
    // This wait consumes the exit status, so EndingSignal and ExitStatus cannot learn it after an
    // answer of false.
    if (ended == pid_) pid_ = -1;
    return ended == 0;
}

int TerminalRun::WaitStatus(std::chrono::seconds limit) {
    int status = 0;
    const auto deadline = Clock::now() + limit;
    // Zero means the program is still running. On a timeout pid_ is kept, so a later call can wait
    // again and the destructor can still stop the program.
    while (::waitpid(pid_, &status, WNOHANG) == 0) {
        if (Clock::now() > deadline) return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    pid_ = -1;
    return status;
}

int TerminalRun::EndingSignal(std::chrono::seconds limit) {
    const int status = WaitStatus(limit);
    if (status == -1) return -1;
    return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
}

int TerminalRun::ExitStatus(std::chrono::seconds limit) {
    const int status = WaitStatus(limit);
    // A death by signal gives -1 just as a timeout does; EndingSignal tells the two apart, but
    // must be called instead of this, since either one reaps the program.
    return status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace sncurve::testing
