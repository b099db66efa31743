/*
 * Forks a child that runs the program on redirected streams, while the parent collects standard
 * output and standard error over two separate channels until both end or the deadline passes. One
 * poll loop serves both, so a program that fills one channel is not left blocked while the parent
 * waits on the other. A failed setup step returns the initial CommandRun, with status -1 and empty
 * texts.
 */
#include "tests/app/command_runner.hpp"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>

namespace sncurve::testing {
namespace {

// Opens a pseudo-terminal in raw mode, its ends closed on exec: ends[0] the controlling side the
// test reads, ends[1] the terminal the program writes to.
bool OpenRawTerminal(int ends[2]) {
    if (::openpty(&ends[0], &ends[1], nullptr, nullptr, nullptr) != 0) return false;
    ::fcntl(ends[0], F_SETFD, FD_CLOEXEC);
    ::fcntl(ends[1], F_SETFD, FD_CLOEXEC);
    // With a terminal's usual output processing a written "\n" would arrive as "\r\n"; raw mode
    // turns that off.
    termios settings{};
    if (::tcgetattr(ends[1], &settings) == 0) {
        ::cfmakeraw(&settings);
        if (::tcsetattr(ends[1], TCSANOW, &settings) == 0) return true;
    }
    ::close(ends[0]);
    ::close(ends[1]);
    return false;
}

}  // namespace

CommandRun RunCommand(const std::filesystem::path& dir, const std::string& program,
                      const std::vector<std::string>& args, int limitSeconds, ErrorsTo errorsTo) {
    CommandRun run;
    int out[2];
    int err[2];  // read end, write end
    if (::pipe2(out, O_CLOEXEC) != 0) return run;
    if (errorsTo == ErrorsTo::kTerminal ? !OpenRawTerminal(err) : ::pipe2(err, O_CLOEXEC) != 0) {
        ::close(out[0]);
        ::close(out[1]);
        return run;
    }
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    const pid_t pid = ::fork();
    if (pid == 0) {
        // dup2 clears close-on-exec, so descriptors 0 to 2 survive execv while the originals
        // close. chdir comes first, so a relative program path resolves in dir. A failed step here
        // shows as exit status 127.
        const int empty = ::open("/dev/null", O_RDONLY);
        if (empty < 0 || ::dup2(empty, 0) < 0 || ::dup2(out[1], 1) < 0 || ::dup2(err[1], 2) < 0 ||
            ::chdir(dir.c_str()) != 0) {
            ::_exit(127);
        }
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    ::close(err[1]);
    if (pid < 0) {
        ::close(out[0]);
        ::close(err[0]);
        return run;
    }

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(limitSeconds);
    std::array<pollfd, 2> ends{{{out[0], POLLIN, 0}, {err[0], POLLIN, 0}}};
    std::array<std::string*, 2> sinks{&run.out, &run.err};
    int open = 2;
    char buffer[4096];
    while (open > 0 && std::chrono::steady_clock::now() < deadline) {
        if (::poll(ends.data(), ends.size(), 100) < 0) break;
        for (std::size_t i = 0; i < ends.size(); ++i) {
            if (ends[i].fd < 0 || ends[i].revents == 0) continue;
            // A pipe ends with a read of 0, a pseudo-terminal with a read error once its other
            // side is closed; both finish the channel, and fd -1 makes poll skip the entry.
            const ssize_t got = ::read(ends[i].fd, buffer, sizeof buffer);
            if (got > 0) {
                sinks[i]->append(buffer, static_cast<std::size_t>(got));
            } else {
                ::close(ends[i].fd);
                ends[i].fd = -1;
                --open;
            }
        }
    }
    for (const pollfd& end : ends) {
        if (end.fd >= 0) ::close(end.fd);
    }
    // A channel still open means the deadline passed or poll failed; without the kill, waitpid
    // could block on a running program.
    if (open > 0) ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (open == 0 && WIFEXITED(status)) run.exitStatus = WEXITSTATUS(status);
    return run;
}

}  // namespace sncurve::testing
