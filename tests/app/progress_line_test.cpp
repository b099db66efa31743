// The progress line: its text, its drawing on a stream, and the program, which
// shows it on standard error at a terminal only and leaves standard output as
// it was.
#include "app/progress_line.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "app/console_text.hpp"
#include "tests/support/program_harness.hpp"
#include "tests/support/temp_dir.hpp"

namespace sncurve {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// What a terminal's line shows after `bytes`: a carriage return goes back to
// the first column, every other byte overwrites the column it is written to.
std::string VisibleLine(const std::string& bytes) {
    std::string line;
    std::size_t column = 0;
    for (const char c : bytes) {
        if (c == '\r') {
            column = 0;
            continue;
        }
        if (column < line.size()) {
            line[column] = c;
        } else {
            line += c;
        }
        ++column;
    }
    return line;
}

bool OnlySpaces(const std::string& s) {
    return s.find_first_not_of(' ') == std::string::npos;
}

TEST(ProgressText, CountsElapsedTimeAndEstimatesTheRest) {
    struct Case {
        int done;
        std::chrono::milliseconds elapsed;
        const char* text;
    };
    const Case cases[] = {
        {0, 3200ms, "Repetitions done: 0 of 10, 0:03 elapsed"},
        {4, 22000ms, "Repetitions done: 4 of 10, 0:22 elapsed, about 0:33 left"},
        {1, 65000ms, "Repetitions done: 1 of 10, 1:05 elapsed, about 9:45 left"},
        {3, 3601000ms, "Repetitions done: 3 of 10, 60:01 elapsed, about 140:02 left"},
        {10, 59900ms, "Repetitions done: 10 of 10, 0:59 elapsed"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ProgressText(c.done, 10, c.elapsed), c.text);
    }
}

TEST(ProgressLine, DrawsAtOnceRedrawsAtMostFourTimesASecondAndErasesAtTheEnd) {
    std::string path = (fs::temp_directory_path() / "sncurve_progress_XXXXXX").string();
    const int fd = ::mkstemp(path.data());
    ASSERT_GE(fd, 0);
    std::FILE* out = ::fdopen(fd, "w");
    ASSERT_NE(out, nullptr);
    const auto shows = [&path](const std::string& text) {
        return testing::Eventually(
            [&] { return testing::ReadFile(path).find(text) != std::string::npos; }, 10s);
    };
    std::atomic<int> done{0};
    const auto start = std::chrono::steady_clock::now();
    {
        const ProgressLine line(done, 10, out);
        EXPECT_TRUE(shows("\rRepetitions done: 0 of 10, 0:00 elapsed"));
        done = 5;
        EXPECT_TRUE(shows("Repetitions done: 5 of 10, "));
        // Shorter than the text before it: the estimate goes.
        done = 10;
        EXPECT_TRUE(shows("Repetitions done: 10 of 10, "));
    }
    const auto lasted = std::chrono::steady_clock::now() - start;
    std::fclose(out);
    const std::string bytes = testing::ReadFile(path);
    fs::remove(path);

    EXPECT_TRUE(bytes.starts_with("\rRepetitions done: 0 of 10, 0:00 elapsed")) << bytes;
    EXPECT_NE(bytes.find(", about "), std::string::npos) << bytes;
    // Drawn at once and then at most every quarter second.
    std::size_t draws = 0;
    for (std::size_t at = bytes.find("Repetitions"); at != std::string::npos;
         at = bytes.find("Repetitions", at + 1)) {
        ++draws;
    }
    EXPECT_GE(draws, 3u);
    EXPECT_LE(draws, 1 + static_cast<std::size_t>(lasted / 250ms));
    // The last drawing covers the longer text before it; then the line is blank.
    ASSERT_GE(bytes.size(), 2u);
    const std::string last = VisibleLine(bytes.substr(0, bytes.rfind('\r', bytes.size() - 2)));
    EXPECT_TRUE(last.starts_with("Repetitions done: 10 of 10, ")) << last;
    EXPECT_EQ(last.find("about"), std::string::npos) << last;
    EXPECT_TRUE(OnlySpaces(last.substr(last.find("elapsed") + 7))) << last;
    EXPECT_TRUE(OnlySpaces(VisibleLine(bytes))) << bytes;
    EXPECT_TRUE(bytes.ends_with('\r'));
}

// A run of the program with standard output and standard error apart.
struct SplitRun {
    int exitStatus = -1;
    std::string output;
    std::string errors;
};

// Runs the program in `dir` with `input` as its standard input (a file),
// standard output on a pipe and standard error on a pseudo-terminal of its own
// (`errorsAtTerminal`) or on a pipe.
SplitRun RunWithErrorsApart(const fs::path& dir, const std::string& input, bool errorsAtTerminal) {
    SplitRun run;
    std::FILE* in = std::tmpfile();
    int out[2] = {-1, -1};
    int errors[2] = {-1, -1};  // read end, write end
    const bool ready =
        in != nullptr && std::fputs(input.c_str(), in) >= 0 && std::fflush(in) == 0 &&
        std::fseek(in, 0, SEEK_SET) == 0 && ::pipe2(out, O_CLOEXEC) == 0 &&
        (errorsAtTerminal ? ::openpty(&errors[0], &errors[1], nullptr, nullptr, nullptr) == 0
                          : ::pipe2(errors, O_CLOEXEC) == 0);
    if (!ready) {
        ADD_FAILURE() << "cannot prepare the program's input and outputs";
        return run;
    }
    ::fcntl(errors[0], F_SETFD, FD_CLOEXEC);
    ::fcntl(errors[1], F_SETFD, FD_CLOEXEC);
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::dup2(::fileno(in), 0) < 0 || ::dup2(out[1], 1) < 0 || ::dup2(errors[1], 2) < 0) {
            ::_exit(127);
        }
        if (::chdir(dir.c_str()) == 0) ::execl(SNCURVE_EXE, SNCURVE_EXE, nullptr);
        ::_exit(127);
    }
    std::fclose(in);
    ::close(out[1]);
    ::close(errors[1]);
    // Both ends are read until they close; a terminal's end reports an error
    // instead once the program has gone.
    pollfd ends[2] = {{out[0], POLLIN, 0}, {errors[0], POLLIN, 0}};
    std::string* texts[2] = {&run.output, &run.errors};
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while ((ends[0].fd >= 0 || ends[1].fd >= 0) && std::chrono::steady_clock::now() < deadline) {
        if (::poll(ends, 2, 100) < 0) break;
        for (int k = 0; k < 2; ++k) {
            if (ends[k].fd < 0 || ends[k].revents == 0) continue;
            char buffer[4096];
            const ssize_t got = ::read(ends[k].fd, buffer, sizeof buffer);
            if (got > 0) {
                texts[k]->append(buffer, static_cast<std::size_t>(got));
            } else {
                ::close(ends[k].fd);
                ends[k].fd = -1;
            }
        }
    }
    for (const pollfd& end : ends) {
        if (end.fd >= 0) ::close(end.fd);
    }
    int status = 0;
    if (pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status)) {
        run.exitStatus = WEXITSTATUS(status);
    }
    return run;
}

class ProgressLineProgramTest : public testing::TempDirTest {
  protected:
    ProgressLineProgramTest() : TempDirTest("sncurve_progress") {}
};

TEST_F(ProgressLineProgramTest, OnlyATerminalGetsTheLineAndStandardOutputStaysTheSame) {
    Write("data.txt",
          "400 2.1e4 1\n400 3.5e4 1\n400 5.0e4 1\n300 1.2e5 1\n300 2.6e5 1\n300 1.9e5 1\n"
          "250 6.0e5 1\n250 1.1e6 1\n250 2.0e6 0\n200 4.0e6 1\n200 9.0e6 1\n200 1.0e7 0\n");
    const std::string input = "data.txt\n400\n";
    const fs::path result = dir_ / "data_MinCompare_itMax400.txt";

    const SplitRun atTerminal = RunWithErrorsApart(dir_, input, true);
    const std::string resultAtTerminal = testing::ReadFile(result);
    const SplitRun redirected = RunWithErrorsApart(dir_, input, false);

    EXPECT_EQ(atTerminal.exitStatus, 0);
    EXPECT_EQ(redirected.exitStatus, 0);
    // How many repetitions the first drawing finds done depends on the machine's load.
    EXPECT_TRUE(atTerminal.errors.starts_with("\rRepetitions done: ")) << atTerminal.errors;
    EXPECT_NE(atTerminal.errors.find(" of 10, 0:00 elapsed"), std::string::npos)
        << atTerminal.errors;
    EXPECT_TRUE(OnlySpaces(VisibleLine(atTerminal.errors))) << atTerminal.errors;
    EXPECT_EQ(redirected.errors, "");

    std::string dialogue;
    for (const char* part :
         {text::kBanner, text::kPromptInputFile, text::kPromptIterations, text::kPressAnyKey}) {
        dialogue += part;
    }
    EXPECT_EQ(atTerminal.output, dialogue);
    EXPECT_EQ(redirected.output, dialogue);
    EXPECT_FALSE(resultAtTerminal.empty());
    EXPECT_EQ(testing::ReadFile(result), resultAtTerminal);
}

}  // namespace
}  // namespace sncurve
