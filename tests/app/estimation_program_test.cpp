// The whole program from the iteration prompt on: it runs the built executable
// with its standard input on a pipe or on a pseudo-terminal, in a temporary
// directory, and checks the console bytes, the exit status and the result file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "app/console_text.hpp"
#include "app/text_format.hpp"

namespace sncurve {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr auto kRunLimit = std::chrono::seconds(60);

// Twelve results at four stress amplitudes, two of them run-outs.
constexpr char kData[] =
    "400 2.1e4 1\n400 3.5e4 1\n400 5.0e4 1\n300 1.2e5 1\n300 2.6e5 1\n300 1.9e5 1\n"
    "250 6.0e5 1\n250 1.1e6 1\n250 2.0e6 0\n200 4.0e6 1\n200 9.0e6 1\n200 1.0e7 0\n";

struct ProgramRun {
    int exitStatus = -1;  // -1 when the program did not end normally in time
    std::string output;
};

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t begin = 0;
    for (std::size_t end = text.find('\n'); end != std::string::npos;
         begin = end + 1, end = text.find('\n', begin)) {
        lines.push_back(text.substr(begin, end - begin));
    }
    return lines;
}

// The wait status of the child, or -1 when it had to be killed at `deadline`.
int WaitStatus(pid_t pid, Clock::time_point deadline) {
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (Clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return status;
}

// The exit status of the child, or -1 when it did not exit normally in time.
int WaitFor(pid_t pid, Clock::time_point deadline) {
    const int status = WaitStatus(pid, deadline);
    return status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The console dialogue up to the iteration prompt.
std::string Dialogue() {
    return std::string(text::kBanner) + text::kPromptInputFile + text::kPromptIterations;
}

// The scheduler state of a process as /proc shows it: 'S' while it sleeps on
// a read, 'R' while it runs.
char ProcessState(pid_t pid) {
    const std::string stat = ReadFile("/proc/" + std::to_string(pid) + "/stat");
    const std::size_t close = stat.rfind(')');
    return close == std::string::npos || close + 2 >= stat.size() ? '?' : stat[close + 2];
}

bool SameSettings(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
           a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

// A program on a pseudo-terminal; a program still running at the end of the
// scope (a failed check) is stopped.
struct PseudoTerminalRun {
    int master = -1;
    int terminal = -1;
    pid_t pid = -1;
    ~PseudoTerminalRun() {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
        if (master >= 0) ::close(master);
        if (terminal >= 0) ::close(terminal);
    }
};

class EstimationProgramTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "sncurve_estimation_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        Write("data.txt", kData);
    }
    void TearDown() override { fs::remove_all(dir_); }

    void Write(const fs::path& name, const std::string& content) const {
        fs::create_directories((dir_ / name).parent_path());
        std::ofstream(dir_ / name, std::ios::binary) << content;
    }

    // The program in dir_ with `input` on a pipe as its standard input. With
    // maxFileBytes >= 0 the files it writes may not grow beyond that size.
    ProgramRun RunProgram(const std::string& input, long maxFileBytes = -1) const {
        int in[2];
        int out[2];
        if (::pipe(in) != 0 || ::pipe(out) != 0) return {};
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::dup2(in[0], 0);
            ::dup2(out[1], 1);
            ::close(in[0]), ::close(in[1]), ::close(out[0]), ::close(out[1]);
            if (maxFileBytes >= 0) {
                ::signal(SIGXFSZ, SIG_IGN);
                const rlimit limit{static_cast<rlim_t>(maxFileBytes),
                                   static_cast<rlim_t>(maxFileBytes)};
                ::setrlimit(RLIMIT_FSIZE, &limit);
            }
            if (::chdir(dir_.c_str()) == 0) ::execl(SNCURVE_EXE, SNCURVE_EXE, nullptr);
            ::_exit(127);
        }
        ::close(in[0]);
        ::close(out[1]);
        const auto deadline = Clock::now() + kRunLimit;
        // The whole answer fits the pipe; closing it ends the input.
        if (::write(in[1], input.data(), input.size()) < 0) ADD_FAILURE() << "write failed";
        ::close(in[1]);
        ProgramRun run;
        char buffer[4096];
        pollfd ready{out[0], POLLIN, 0};
        while (Clock::now() < deadline && ::poll(&ready, 1, 100) >= 0) {
            if (ready.revents == 0) continue;
            const ssize_t got = ::read(out[0], buffer, sizeof buffer);
            if (got <= 0) break;
            run.output.append(buffer, static_cast<std::size_t>(got));
        }
        ::close(out[0]);
        run.exitStatus = WaitFor(pid, deadline);
        return run;
    }

    std::vector<std::string> Entries(const fs::path& sub = {}) const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_ / sub))
            names.push_back(e.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }

    // Runs the program on a pseudo-terminal with `answers` typed at once and
    // checks that it waits asleep for the key and restores the terminal, after
    // the key or after `stopSignal` (0: none) that ends the process instead.
    void ExpectKeyWaitAtTerminal(const std::string& answers, int stopSignal) const {
        PseudoTerminalRun pty;
        ASSERT_EQ(::openpty(&pty.master, &pty.terminal, nullptr, nullptr, nullptr), 0);
        const int master = pty.master;
        const int terminal = pty.terminal;
        termios before{};
        ASSERT_EQ(::tcgetattr(terminal, &before), 0);
        const pid_t pid = pty.pid = ::fork();
        if (pid == 0) {
            ::setsid();
            ::ioctl(terminal, TIOCSCTTY, 0);
            ::dup2(terminal, 0), ::dup2(terminal, 1), ::dup2(terminal, 2);
            ::close(master);
            if (::chdir(dir_.c_str()) == 0) ::execl(SNCURVE_EXE, SNCURVE_EXE, nullptr);
            ::_exit(127);
        }
        const auto deadline = Clock::now() + kRunLimit;
        ASSERT_EQ(::write(master, answers.data(), answers.size()),
                  static_cast<ssize_t>(answers.size()));
        // The terminal echoes the answers and turns each line feed into CR LF.
        std::string screen;
        char buffer[4096];
        pollfd ready{master, POLLIN, 0};
        while (screen.find("Press any key to finish.") == std::string::npos &&
               Clock::now() < deadline) {
            if (::poll(&ready, 1, 100) <= 0) continue;
            const ssize_t got = ::read(master, buffer, sizeof buffer);
            if (got <= 0) break;
            screen.append(buffer, static_cast<std::size_t>(got));
        }
        ASSERT_NE(screen.find("Press any key to finish."), std::string::npos) << screen;

        // The line feed after the answer is no key: the program keeps waiting,
        // asleep on the terminal, with canonical input and echo off.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, WNOHANG), 0) << "the program ended without a key";
        for (int sample = 0; sample < 5; ++sample) {
            EXPECT_EQ(ProcessState(pid), 'S');
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        termios waiting{};
        ASSERT_EQ(::tcgetattr(terminal, &waiting), 0);
        EXPECT_EQ(waiting.c_lflag & (ICANON | ECHO), 0u);

        if (stopSignal == 0) {
            ASSERT_EQ(::write(master, "k", 1), 1);
            EXPECT_EQ(WaitFor(pid, deadline), 0);
        } else {
            ::kill(pid, stopSignal);
            const int ended = WaitStatus(pid, deadline);
            EXPECT_TRUE(ended != -1 && WIFSIGNALED(ended) && WTERMSIG(ended) == stopSignal);
        }
        pty.pid = -1;
        termios after{};
        ASSERT_EQ(::tcgetattr(terminal, &after), 0);
        EXPECT_TRUE(SameSettings(before, after));
        EXPECT_TRUE(fs::exists(dir_ / "data_MinCompare_itMax3.txt"));
    }

    fs::path dir_;
};

// Whether `field` is a number as "%e" writes it: an optional minus sign, one
// digit, a point, six digits, e, the exponent's sign and two or three digits.
bool IsExponentForm(const std::string& field) {
    std::size_t i = field.starts_with('-') ? 1 : 0;
    const auto digits = [&](std::size_t count) {
        for (std::size_t k = 0; k < count; ++k, ++i) {
            if (i >= field.size() || !std::isdigit(static_cast<unsigned char>(field[i])))
                return false;
        }
        return true;
    };
    if (!digits(1) || i >= field.size() || field[i++] != '.' || !digits(6)) return false;
    if (i + 1 >= field.size() || field[i] != 'e' || (field[i + 1] != '+' && field[i + 1] != '-')) {
        return false;
    }
    i += 2;
    const std::size_t exponent = field.size() - i;
    return (exponent == 2 || exponent == 3) && digits(exponent);
}

// Whether `line` is `label` followed by `count` tab-separated numbers in "%e" form.
bool IsNumberLine(const std::string& line, const std::string& label, std::size_t count) {
    if (!line.starts_with(label)) return false;
    std::vector<std::string> fields;
    std::size_t at = label.size();
    while (at < line.size() && line[at] == '\t') {
        const std::size_t end = std::min(line.find('\t', at + 1), line.size());
        fields.push_back(line.substr(at + 1, end - at - 1));
        at = end;
    }
    return at == line.size() && fields.size() == count &&
           std::all_of(fields.begin(), fields.end(), IsExponentForm);
}

// The 43 lines of a result file in their formats, with the best repetition the
// first one of the smallest cost and its lines repeated at the end.
void ExpectResultFile(const std::string& content) {
    const std::vector<std::string> lines = Lines(content);
    ASSERT_EQ(lines.size(), 43u);
    ASSERT_EQ(content.back(), '\n');
    std::size_t best = 1;
    double bestCost = 0.0;
    for (std::size_t r = 1; r <= 10; ++r) {
        const std::size_t at = (r - 1) * 4;
        EXPECT_EQ(lines[at], "rep =\t" + std::to_string(r));
        EXPECT_TRUE(IsNumberLine(lines[at + 1], "cf_min =", 1)) << lines[at + 1];
        EXPECT_TRUE(IsNumberLine(lines[at + 2], "params =", 3)) << lines[at + 2];
        EXPECT_EQ(lines[at + 3], "");
        const double cost = std::strtod(lines[at + 1].c_str() + 9, nullptr);
        if (r == 1 || cost < bestCost) {
            best = r;
            bestCost = cost;
        }
    }
    EXPECT_EQ(lines[40], "Best solution: rep =\t" + std::to_string(best));
    EXPECT_EQ(lines[41], lines[(best - 1) * 4 + 1]);
    EXPECT_EQ(lines[42], lines[(best - 1) * 4 + 2]);
}

TEST_F(EstimationProgramTest, WritesTheResultFileAndEndsAtTheEndOfInput) {
    const ProgramRun run = RunProgram("data.txt\n500\n");
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(run.output, Dialogue() + text::kPressAnyKey);
    EXPECT_EQ(Entries(), (std::vector<std::string>{"data.txt", "data_MinCompare_itMax500.txt"}));
    ExpectResultFile(ReadFile(dir_ / "data_MinCompare_itMax500.txt"));
}

TEST_F(EstimationProgramTest, NamesTheResultAfterTheInputPathAndTheIterations) {
    Write("sub/alloy.dat", kData);
    Write("results", kData);
    Write("ab", kData);
    struct Case {
        const char* input;
        const char* result;
    };
    const Case cases[] = {
        {"sub/alloy.dat\n40\n", "sub/alloy_MinCompare_itMax40.txt"},
        {"results\n500\n", "res_MinCompare_itMax500.txt"},
        {"ab\n5\n", "ab_MinCompare_itMax5.txt"},
        {"data.txt\n0\n", "data_MinCompare_itMax0.txt"},
        {"data.txt\n-3\n", "data_MinCompare_itMax-3.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        const ProgramRun run = RunProgram(c.input);
        EXPECT_EQ(run.exitStatus, 0);
        EXPECT_EQ(run.output, Dialogue() + text::kPressAnyKey);
        ExpectResultFile(ReadFile(dir_ / c.result));
    }
    // No iteration runs below 1: both files report the same start points.
    EXPECT_EQ(ReadFile(dir_ / "data_MinCompare_itMax0.txt"),
              ReadFile(dir_ / "data_MinCompare_itMax-3.txt"));
}

TEST_F(EstimationProgramTest, OverwritesAnEarlierResultAndRepeatsItself) {
    Write("data_MinCompare_itMax60.txt", "an earlier result\n");
    ASSERT_EQ(RunProgram("data.txt\n60\n").exitStatus, 0);
    const std::string first = ReadFile(dir_ / "data_MinCompare_itMax60.txt");
    ExpectResultFile(first);
    ASSERT_EQ(RunProgram("data.txt\n60\n").exitStatus, 0);
    EXPECT_EQ(ReadFile(dir_ / "data_MinCompare_itMax60.txt"), first);
}

// Guards the whole estimation against unintended changes: the example data with
// 50 iterations give the committed result file byte for byte.
TEST_F(EstimationProgramTest, ExampleDataGiveTheCommittedResult) {
    const char* source = std::getenv("SNCURVE_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    const fs::path root(source);
    fs::copy_file(root / "examples" / "synthetic.txt", dir_ / "synthetic.txt");
    const ProgramRun run = RunProgram("synthetic.txt\n50\n");
    EXPECT_EQ(run.exitStatus, 0);
    const std::string golden =
        ReadFile(root / "tests" / "app" / "golden" / "synthetic_MinCompare_itMax50.txt");
    ASSERT_FALSE(golden.empty());
    EXPECT_EQ(ReadFile(dir_ / "synthetic_MinCompare_itMax50.txt"), golden);
}

TEST_F(EstimationProgramTest, AnAnswerThatIsNoIntEndsTheRunWithoutAResult) {
    for (const char* answer : {"abc\n", "99999999999\n", "-2147483649\n", "", "\n\n", "-\n"}) {
        SCOPED_TRACE(answer);
        const ProgramRun run = RunProgram(std::string("data.txt\n") + answer);
        EXPECT_EQ(run.exitStatus, 1);
        EXPECT_EQ(run.output, Dialogue() + text::kBadIterationCount);
        EXPECT_EQ(Entries(), std::vector<std::string>{"data.txt"});
    }
}

TEST_F(EstimationProgramTest, AResultThatCannotBeCreatedEndsTheRunBeforeTheEstimation) {
    // A directory in the result's place, and a result name longer than the
    // system allows beside an input name that it does allow.
    fs::create_directory(dir_ / "data_MinCompare_itMax2000000000.txt");
    const std::string longName(250, 'd');
    Write(longName, kData);
    struct Case {
        std::string input;
        std::string result;
    };
    const Case cases[] = {
        {"data.txt\n2000000000\n", "data_MinCompare_itMax2000000000.txt"},
        {longName + "\n2000000000\n", longName.substr(0, 246) + "_MinCompare_itMax2000000000.txt"},
    };
    for (const Case& c : cases) {
        // A run of 2e9 iterations would not end for days: the failure comes first.
        const auto start = Clock::now();
        const ProgramRun run = RunProgram(c.input);
        EXPECT_LT(Clock::now() - start, std::chrono::seconds(10));
        EXPECT_EQ(run.exitStatus, 1);
        EXPECT_EQ(run.output, Dialogue() + FormatText(text::kOpenFailure, c.result.c_str()));
    }
    EXPECT_EQ(Entries(), (std::vector<std::string>{
                             "data.txt", "data_MinCompare_itMax2000000000.txt", longName}));
}

TEST_F(EstimationProgramTest, AFailedWriteKeepsTheEarlierResult) {
    Write("data_MinCompare_itMax20.txt", "an earlier result\n");
    // Files may not grow beyond 100 bytes: the result file's write fails.
    const ProgramRun run = RunProgram("data.txt\n20\n", 100);
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.output,
              Dialogue() + FormatText(text::kWriteFailure, "data_MinCompare_itMax20.txt"));
    EXPECT_EQ(ReadFile(dir_ / "data_MinCompare_itMax20.txt"), "an earlier result\n");
    EXPECT_EQ(Entries(), (std::vector<std::string>{"data.txt", "data_MinCompare_itMax20.txt"}));
}

// The answer's line ends the number and stays behind it: in the program's
// input buffer for a short line, partly still in the terminal for a line
// longer than that buffer. Neither its rest nor its line feed is the key.
TEST_F(EstimationProgramTest, AtATerminalWaitsAsleepForAKeyAndRestoresTheTerminal) {
    for (const std::string& answer : {std::string("3\n"), "3" + std::string(3000, ' ') + "\n"}) {
        SCOPED_TRACE(answer.size());
        ExpectKeyWaitAtTerminal("data.txt\n" + answer, 0);
    }
}

TEST_F(EstimationProgramTest, ASignalDuringTheKeyWaitRestoresTheTerminal) {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        ExpectKeyWaitAtTerminal("data.txt\n3\n", signal);
    }
}

}  // namespace
}  // namespace sncurve
