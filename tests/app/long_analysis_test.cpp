// A random fatigue-limit model on data that barely identify it: the analysis ends in bounded
// time with every bound given or named as missing, and Ctrl-C ends it at once.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/program_harness.hpp"
#include "tests/support/temp_dir.hpp"

namespace sncurve {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Ten failures at two stress levels: the limit's scatter sits on its bound, and the profile
// likelihood of the curves is nearly flat.
constexpr char kTwoLevels[] =
    "150 2382022.77 1\n150 1006170.89 1\n150 1248702.52 1\n150 1966936.74 1\n150 2833269.77 1\n"
    "250 243507.05 1\n250 203903.86 1\n250 397385.64 1\n250 92844.01 1\n250 320115.07 1\n";

const std::vector<std::string> kLongAnalysis = {
    "two_levels.txt", "--model", "rfl-normal-normal", "-n", "50",       "--no-result-file",
    "--bootstrap",    "0",       "--threads",         "1",  "--details"};

class LongAnalysisTest : public testing::TempDirTest {
  protected:
    LongAnalysisTest() : TempDirTest("sncurve_long_analysis") {}
    void SetUp() override {
        TempDirTest::SetUp();
        if (HasFatalFailure()) return;
        Write("two_levels.txt", kTwoLevels);
    }
};

// Every profile search stops at its budget, so the run ends (about 30 s of processor time
// optimised, several times that under the sanitizers), and the summary names the bounds left out
// and why. The time is printed for the record, not asserted: it depends on the build.
TEST_F(LongAnalysisTest, EndsWithEveryMissingBoundNamed) {
    testing::RunOptions options;
    options.arguments = kLongAnalysis;
    options.limit = std::chrono::seconds(600);
    options.separateErrors = true;
    const testing::ProgramRun run = testing::RunProgram(dir_, "", options);
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(run.exitStatus, 0) << run.errors;
    std::printf("two levels: %.1f s of processor time, %.1f s in all\n", run.cpuSeconds,
                run.seconds);
    // The summary's lines joined, as the caution reads unwrapped.
    std::string text;
    for (const char c : run.output) {
        if (c == '\n') continue;
        if (c == ' ' && !text.empty() && text.back() == ' ') continue;
        text += c;
    }
    EXPECT_NE(text.find("profile-likelihood bounds are missing (shown as -): of the searches, "),
              std::string::npos)
        << run.output;
    EXPECT_NE(text.find("stopped after 1000 evaluations of the likelihood"), std::string::npos);
}

// Ctrl-C in the middle of the analysis ends the program within a second or two, by the signal (a
// shell reports status 130).
TEST_F(LongAnalysisTest, CtrlCEndsTheAnalysisAtOnce) {
    std::vector<char*> argv;
    const std::string program = testing::SncurveExecutable().string();
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : kLongAnalysis) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        if (::chdir(dir_.c_str()) != 0) ::_exit(127);
        ::freopen("/dev/null", "w", stdout);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    // Past the search the analysis computes for half a minute.
    std::this_thread::sleep_for(std::chrono::seconds(3));
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, WNOHANG), 0) << "the analysis ended before the signal";
    ::kill(pid, SIGINT);
    const auto sent = Clock::now();
    ASSERT_TRUE(testing::Eventually([&] { return ::waitpid(pid, &status, WNOHANG) == pid; },
                                    std::chrono::seconds(10)));
    const double seconds = std::chrono::duration<double>(Clock::now() - sent).count();
    EXPECT_LT(seconds, 2.0);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGINT);
}

}  // namespace
}  // namespace sncurve
