// The whole program from the iteration prompt on: it runs the built executable
// with its standard input on a pipe or on a pseudo-terminal, in a temporary
// directory, and checks the console bytes, the exit status and the result file.
#include <gtest/gtest.h>
#include <signal.h>
#include <termios.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "app/console_text.hpp"
#include "base/text_format.hpp"
#include "cli/load_error_text.hpp"
#include "tests/support/program_harness.hpp"
#include "tests/support/temp_dir.hpp"

namespace sncurve {
namespace {

namespace fs = std::filesystem;
using testing::Clock;
using testing::Lines;
using testing::ProcessState;
using testing::ProgramRun;
using testing::ReadFile;
using testing::SameSettings;
using testing::TerminalRun;

constexpr auto kRunLimit = std::chrono::seconds(60);

// Twelve results at four stress amplitudes, two of them run-outs.
constexpr char kData[] =
    "400 2.1e4 1\n400 3.5e4 1\n400 5.0e4 1\n300 1.2e5 1\n300 2.6e5 1\n300 1.9e5 1\n"
    "250 6.0e5 1\n250 1.1e6 1\n250 2.0e6 0\n200 4.0e6 1\n200 9.0e6 1\n200 1.0e7 0\n";

// The console dialogue up to the iteration prompt.
std::string Dialogue() {
    return std::string(text::kBanner) + text::kPromptInputFile + text::kPromptIterations;
}

class EstimationProgramTest : public testing::TempDirTest {
  protected:
    EstimationProgramTest() : TempDirTest("sncurve_estimation") { Write("data.txt", kData); }

    // The program in dir_ with `input` on a pipe as its standard input. With
    // maxFileBytes >= 0 the files it writes may not grow beyond that size.
    ProgramRun RunProgram(const std::string& input, long maxFileBytes = -1) const {
        return testing::RunProgram(
            dir_, input, {.limit = kRunLimit, .inputOnPipe = true, .maxFileBytes = maxFileBytes});
    }

    std::vector<std::string> Entries() const { return testing::Entries(dir_); }

    // Runs the program on a pseudo-terminal with `answers` typed at once and
    // checks that it waits asleep for the key and restores the terminal, after
    // the key or after `stopSignal` (0: none) that ends the process instead.
    void ExpectKeyWaitAtTerminal(const std::string& answers, int stopSignal) const {
        TerminalRun run(dir_);
        ASSERT_TRUE(run.Started());
        run.Type(answers);
        // The terminal echoes the answers and turns each line feed into CR LF.
        ASSERT_TRUE(run.WaitForText("Press any key to finish.", kRunLimit)) << run.Screen();

        // The line feed after the answer is no key: the program keeps waiting,
        // asleep on the terminal, with canonical input and echo off.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        ASSERT_TRUE(run.StillRunning()) << "the program ended without a key";
        for (int sample = 0; sample < 5; ++sample) {
            EXPECT_EQ(ProcessState(run.Pid()), 'S');
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        EXPECT_EQ(run.Settings().c_lflag & (ICANON | ECHO), 0u);

        if (stopSignal == 0) {
            run.Type("k");
            EXPECT_EQ(run.ExitStatus(kRunLimit), 0);
        } else {
            ::kill(run.Pid(), stopSignal);
            EXPECT_EQ(run.EndingSignal(kRunLimit), stopSignal);
        }
        EXPECT_TRUE(SameSettings(run.SettingsBefore(), run.Settings()));
        EXPECT_TRUE(fs::exists(dir_ / "data_MinCompare_itMax3.txt"));
    }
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
    Write("sub/ab", kData);
    struct Case {
        const char* input;
        const char* result;
    };
    const Case cases[] = {
        {"sub/alloy.dat\n40\n", "sub/alloy_MinCompare_itMax40.txt"},
        {"results\n500\n", "res_MinCompare_itMax500.txt"},
        {"ab\n5\n", "ab_MinCompare_itMax5.txt"},
        // The cut never reaches into the folder: the result lands beside its data.
        {"sub/ab\n5\n", "sub/ab_MinCompare_itMax5.txt"},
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

// A file-size limit, as `ulimit -f` sets it (SIGXFSZ not ignored), fails the write like a full
// disk: the message, status 1, the earlier result as it was and no temporary file.
TEST_F(EstimationProgramTest, AFailedWriteKeepsTheEarlierResult) {
    Write("data_MinCompare_itMax20.txt", "an earlier result\n");
    for (const long maxFileBytes : {100L, 0L}) {
        SCOPED_TRACE(maxFileBytes);
        const ProgramRun run = RunProgram("data.txt\n20\n", maxFileBytes);
        EXPECT_EQ(run.signal, 0);
        EXPECT_EQ(run.exitStatus, 1);
        EXPECT_EQ(run.output,
                  Dialogue() + FormatText(text::kWriteFailure, "data_MinCompare_itMax20.txt"));
        EXPECT_EQ(ReadFile(dir_ / "data_MinCompare_itMax20.txt"), "an earlier result\n");
        EXPECT_EQ(Entries(), (std::vector<std::string>{"data.txt", "data_MinCompare_itMax20.txt"}));
    }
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
