// Bad files and bad answers for the whole program: each run must end promptly with a result file
// or a clear message and a non-zero status, and never leave a temporary or damaged file behind.
// The program runs from the built executable in a temporary directory.
#include <gtest/gtest.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/console_text.hpp"
#include "base/replacing_file.hpp"
#include "base/text_format.hpp"
#include "cli/load_error_text.hpp"
#include "tests/support/program_harness.hpp"
#include "tests/support/temp_dir.hpp"

namespace sncurve {
namespace {

namespace fs = std::filesystem;
using testing::Entries;
using testing::Eventually;
using testing::kCannotDropPrivileges;
using testing::ProcessState;
using testing::ProgramRun;
using testing::ReadFile;
using testing::RunProgram;
using testing::SameSettings;
using testing::TerminalRun;
using testing::WriteFile;

// Twelve results at four stress amplitudes; record 9 is the one the cases vary.
std::string Data(const std::string& record9 = "250 2.0e6 0") {
    return "400 2.1e4 1\n400 3.5e4 1\n400 5.0e4 1\n300 1.2e5 1\n300 2.6e5 1\n300 1.9e5 1\n"
           "250 6.0e5 1\n250 1.1e6 1\n" +
           record9 + "\n200 4.0e6 1\n200 9.0e6 1\n200 1.0e7 0\n";
}

class TortureTest : public testing::TempDirTest {
  protected:
    TortureTest() : TempDirTest("sncurve_torture") {}

    // A fresh folder for one case.
    fs::path CaseDir(const std::string& name) const {
        const fs::path dir = dir_ / name;
        fs::create_directory(dir);
        return dir;
    }
};

// One run: the input file the case writes (a folder when `isFolder`), the typed answers, and
// what must come of them.
struct Case {
    const char* name;
    std::string file;
    std::string content;
    std::string answers;
    int status;
    std::string fragment;     // a part of the program's last message
    std::string result = {};  // the result file that must exist; empty: none may
    bool isFolder = false;
};

// Runs every case in a folder of its own and checks status, message and the files left behind:
// the input file, the result file when one is expected, and nothing else.
void RunCases(const fs::path& root, const std::vector<Case>& cases,
              std::vector<std::string>* results = nullptr) {
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = root / ("case" + std::to_string(++index));
        fs::create_directory(dir);
        if (c.isFolder) {
            fs::create_directory(dir / c.file);
        } else if (!c.file.empty()) {
            WriteFile(dir / c.file, c.content);
        }
        const ProgramRun run = RunProgram(dir, c.answers);
        ASSERT_TRUE(run.ended) << "the program did not end; output:\n" << run.output;
        EXPECT_EQ(run.signal, 0);
        EXPECT_EQ(run.exitStatus, c.status) << run.output;
        EXPECT_NE(run.output.find(c.fragment), std::string::npos)
            << "expected \"" << c.fragment << "\" in:\n"
            << run.output;
        std::vector<std::string> expected;
        if (!c.file.empty()) expected.push_back(fs::path(c.file).begin()->string());
        if (!c.result.empty()) expected.push_back(c.result);
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(Entries(dir), expected);
        if (results != nullptr) {
            results->push_back(c.result.empty() ? std::string() : ReadFile(dir / c.result));
        }
    }
}

const std::string kRefused = "\nError: file data.txt";

TEST_F(TortureTest, BadInputFilesEndWithAMessageAndNoResult) {
    const std::string bytes = std::string(
        "\x7f"
        "ELF\x02\x01\x01\0\0\0\x03\x00\x3e\x00\xff\xfe",
        16);
    const std::vector<Case> cases = {
        {"a folder as the input file", "data.txt", "", "data.txt\n3\n", 1,
         FormatText(text::kReadFailure, "data.txt", "Is a directory"), "", true},
        {"binary garbage", "data.txt", bytes, "data.txt\n3\n", 1,
         "record 1, number 1 of 3: expected a decimal number, found "
         "\"\\x7FELF\\x02\\x01\\x01\\x00"},
        {"10 MB line of letters", "data.txt", std::string(10'000'000, 'x'), "data.txt\n3\n", 1,
         FormatText(text::kNotANumber, "data.txt", 1, 1, std::string(20, 'x').c_str())},
        {"10 MB line of digits", "data.txt", std::string(10'000'000, '7'), "data.txt\n3\n", 1,
         FormatText(text::kIncompleteRecord, "data.txt", 1, 1)},
        {"empty file", "data.txt", "", "data.txt\n3\n", 1,
         FormatText(text::kNoNumbers, "data.txt")},
        {"only whitespace", "data.txt", " \r\n\t\n\n", "data.txt\n3\n", 1,
         FormatText(text::kNoNumbers, "data.txt")},
        {"ends inside the last record", "data.txt", "200 1e5 1\n150 2e6", "data.txt\n3\n", 1,
         FormatText(text::kIncompleteRecord, "data.txt", 2, 2)},
        {"UTF-8 byte-order mark", "data.txt", "\xEF\xBB\xBF" + Data(), "data.txt\n3\n", 1,
         FormatText(text::kNotANumber, "data.txt", 1, 1, "\\xEF\\xBB\\xBF400")},
        {"decimal comma", "data.txt", Data("250 2,0e6 0"), "data.txt\n3\n", 1,
         FormatText(text::kNotANumber, "data.txt", 9, 3, ",0e6")},
    };
    RunCases(dir_, cases);
}

// Every value that is no finite number, or no positive one where the model takes a logarithm,
// is refused with the record's number; a finite flag other than 1 is a run-out.
TEST_F(TortureTest, SpecialNumbersInEachColumn) {
    std::vector<Case> cases;
    std::vector<std::string> names;
    for (const char* value : {"nan", "inf", "1e400", "-0"}) {
        const std::string sa = std::string(value) + " 2.0e6 0";
        const std::string n = std::string("250 ") + value + " 0";
        const std::string flag = std::string("250 2.0e6 ") + value;
        // nan and inf are no decimal numbers: refused as they stand; 1e400 is refused as the
        // infinite value it reads as.
        const bool decimal = value[0] == '1' || value[0] == '-';
        for (const std::string& record : {sa, n, flag}) {
            names.push_back("record 9: " + record);
            const bool runOut = record == "250 2.0e6 -0";
            const std::string refusal =
                kRefused + (decimal ? ", record 9 (" : ", record 9, number");
            cases.push_back({"", "data.txt", Data(record), "data.txt\n3\n", runOut ? 0 : 1,
                             runOut ? text::kPressAnyKey : refusal,
                             runOut ? "data_MinCompare_itMax3.txt" : ""});
        }
    }
    for (std::size_t i = 0; i < cases.size(); ++i) cases[i].name = names[i].c_str();
    RunCases(dir_, cases);
}

// A flag of 2, -1 or -0 is a run-out like 0, and Windows line ends read like Unix ones: every
// one of these runs writes the same result file byte for byte.
TEST_F(TortureTest, EquivalentInputsGiveTheSameResult) {
    std::string crlf;
    for (const char c : Data()) {
        if (c == '\n') crlf.push_back('\r');
        crlf.push_back(c);
    }
    const std::string result = "data_MinCompare_itMax3.txt";
    const std::vector<Case> cases = {
        {"flag 0, LF", "data.txt", Data(), "data.txt\n3\n", 0, text::kPressAnyKey, result},
        {"CRLF", "data.txt", crlf, "data.txt\r\n3\r\n", 0, text::kPressAnyKey, result},
        {"flag 2", "data.txt", Data("250 2.0e6 2"), "data.txt\n3\n", 0, text::kPressAnyKey, result},
        {"flag -1", "data.txt", Data("250 2.0e6 -1"), "data.txt\n3\n", 0, text::kPressAnyKey,
         result},
        {"flag -0", "data.txt", Data("250 2.0e6 -0"), "data.txt\n3\n", 0, text::kPressAnyKey,
         result},
    };
    std::vector<std::string> results;
    RunCases(dir_, cases, &results);
    ASSERT_EQ(results.size(), cases.size());
    EXPECT_EQ(std::count(results[0].begin(), results[0].end(), '\n'), 43);
    for (std::size_t i = 1; i < results.size(); ++i) {
        EXPECT_EQ(results[i], results[0]) << cases[i].name;
    }
    // A failure changes the result: the comparison above can tell the files apart.
    const std::vector<Case> failure = {{"flag 1", "data.txt", Data("250 2.0e6 1"), "data.txt\n3\n",
                                        0, text::kPressAnyKey, result}};
    std::vector<std::string> other;
    const fs::path more = CaseDir("failure");
    RunCases(more, failure, &other);
    ASSERT_EQ(other.size(), 1u);
    EXPECT_NE(other[0], results[0]);
}

TEST_F(TortureTest, FileNamesAndIterationAnswers) {
    const std::string longest(text::kMaxInputNameLength, 'n');
    const std::string tooLong = "d/" + std::string(text::kMaxInputNameLength - 1, 'n');
    const std::string badCount = text::kBadIterationCount;
    const std::vector<Case> cases = {
        // The result name of a 255-character input name is longer than a name may be.
        {"255-character name", longest, Data(), longest + "\n3\n", 1,
         FormatText(text::kOpenFailure,
                    (longest.substr(0, 251) + "_MinCompare_itMax3.txt").c_str())},
        // No file name may be that long, so the name goes through a folder: the file exists.
        {"256-character name", tooLong, Data(), tooLong + "\n3\n", 1,
         FormatText(text::kInputNameTooLong, text::kMaxInputNameLength)},
        // "%s" takes the first word; the next word answers the iteration prompt.
        {"name with a space, number after it", "my", Data(), "my 3\n", 0, text::kPressAnyKey,
         "my_MinCompare_itMax3.txt"},
        {"name with a space, word after it", "my", Data(), "my data.txt\n3\n", 1, badCount},
        {"name with a space, no such file", "my data.txt", Data(), "my data.txt\n3\n", 1,
         FormatText(text::kOpenFailure, "my")},
        {"iterations: letters", "data.txt", Data(), "data.txt\nabc\n", 1, badCount},
        {"iterations: 99999999999", "data.txt", Data(), "data.txt\n99999999999\n", 1, badCount},
        {"iterations: -3", "data.txt", Data(), "data.txt\n-3\n", 0, text::kPressAnyKey,
         "data_MinCompare_itMax-3.txt"},
        {"iterations: 0", "data.txt", Data(), "data.txt\n0\n", 0, text::kPressAnyKey,
         "data_MinCompare_itMax0.txt"},
        {"iterations: none", "data.txt", Data(), "data.txt", 1, badCount},
        {"no file name", "", "", "", 1, text::kNoInputName},
    };
    RunCases(dir_, cases);
}

// A folder the program may not write to: as root, whom no permission bit stops, the program runs
// as nobody.
TEST_F(TortureTest, AResultFolderWithoutWritePermission) {
    const fs::path dir = CaseDir("locked");
    WriteFile(dir / "data.txt", Data());
    fs::permissions(dir_, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    fs::permissions(dir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                             fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(dir / "data.txt", fs::perms::owner_read | fs::perms::owner_write |
                                          fs::perms::group_read | fs::perms::others_read);
    if (::geteuid() != 0) {
        fs::permissions(dir, fs::perms::owner_write, fs::perm_options::remove);
    }
    const ProgramRun run = RunProgram(dir, "data.txt\n3\n", {.unprivileged = true});
    if (run.exitStatus == kCannotDropPrivileges) GTEST_SKIP() << "cannot run as nobody here";
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_NE(run.output.find(FormatText(text::kOpenFailure, "data_MinCompare_itMax3.txt")),
              std::string::npos)
        << run.output;
    EXPECT_EQ(Entries(dir), std::vector<std::string>{"data.txt"});
}

// A million records load and run one iteration in bounded time and memory; the figures go to the
// test log.
TEST_F(TortureTest, AMillionRecords) {
    const fs::path dir = CaseDir("million");
    {
        std::FILE* file = std::fopen((dir / "data.txt").c_str(), "w");
        ASSERT_NE(file, nullptr);
        for (int i = 0; i < 1'000'000; ++i) {
            // Four stress levels, lives spread around a line, one in ten a run-out.
            const int level = i % 4;
            const double sa = 200.0 + 50.0 * level;
            const double scatter = static_cast<double>((i * 7919LL) % 100) / 100.0;
            const double n = 1e7 / (1.0 + 3.0 * level) * (1.0 + 0.5 * scatter);
            std::fprintf(file, "%.1f %.6e %d\n", sa, n, i % 10 == 9 ? 0 : 1);
        }
        ASSERT_EQ(std::fclose(file), 0);
    }
    const ProgramRun run = RunProgram(dir, "data.txt\n1\n", {.limit = std::chrono::seconds(300)});
    ASSERT_TRUE(run.ended) << "no end within 300 s";
    EXPECT_EQ(run.exitStatus, 0) << run.output;
    EXPECT_NE(run.output.find(text::kPressAnyKey), std::string::npos);
    const std::string result = ReadFile(dir / "data_MinCompare_itMax1.txt");
    EXPECT_EQ(std::count(result.begin(), result.end(), '\n'), 43);
    std::printf(
        "[ figures  ] 1,000,000 records, itMax 1: %.1f s wall, %.1f s CPU, peak memory %.1f MB\n",
        run.seconds, run.cpuSeconds, static_cast<double>(run.peakMemoryKb) / 1024.0);
    // CPU time, not wall time, so a busy machine does not fail the test. Measured: about 20 s and
    // 170 MB optimised, 23 s and 390 MB with the sanitizers.
    EXPECT_LT(run.cpuSeconds, 120.0);
    EXPECT_LT(run.peakMemoryKb, 1024L * 1024);
}

constexpr auto kSignalLimit = std::chrono::seconds(30);

// Ends the run by `signal`: Ctrl-C typed at the terminal for SIGINT, else the signal sent. The
// signal must end the program, and the terminal settings must be as they were before it started.
void InterruptAndExpectRestoredTerminal(TerminalRun& run, int signal) {
    if (signal == SIGINT) {
        run.Type("\x03");
    } else {
        ::kill(run.Pid(), signal);
    }
    EXPECT_EQ(run.EndingSignal(kSignalLimit), signal);
    EXPECT_TRUE(SameSettings(run.Settings(), run.SettingsBefore()));
}

// Ctrl-C typed at the terminal, or SIGTERM sent, while the program waits for the key: the result
// is complete, the terminal is as it was, and the signal ends the program.
TEST_F(TortureTest, SignalWhileWaitingForTheKey) {
    for (const int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(strsignal(signal));
        const fs::path dir = CaseDir(signal == SIGINT ? "key-int" : "key-term");
        WriteFile(dir / "data.txt", Data());
        TerminalRun run(dir);
        ASSERT_TRUE(run.Started());
        run.Type("data.txt\n3\n");
        ASSERT_TRUE(run.WaitForText("Press any key to finish.", kSignalLimit)) << run.Screen();
        ASSERT_TRUE(
            Eventually([&] { return (run.Settings().c_lflag & ICANON) == 0; }, kSignalLimit))
            << "the wait did not take the terminal";
        InterruptAndExpectRestoredTerminal(run, signal);
        EXPECT_EQ(Entries(dir),
                  (std::vector<std::string>{"data.txt", "data_MinCompare_itMax3.txt"}));
        const std::string result = ReadFile(dir / "data_MinCompare_itMax3.txt");
        EXPECT_EQ(std::count(result.begin(), result.end(), '\n'), 43);
    }
}

// Ctrl-C or SIGTERM during a long estimation: the program ends at once by the signal, with the
// terminal as it was and no file written.
TEST_F(TortureTest, SignalWhileComputing) {
    for (const int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(strsignal(signal));
        const fs::path dir = CaseDir(signal == SIGINT ? "compute-int" : "compute-term");
        WriteFile(dir / "data.txt", Data());
        TerminalRun run(dir);
        ASSERT_TRUE(run.Started());
        run.Type("data.txt\n2000000000\n");
        ASSERT_TRUE(run.WaitForText("Enter maximum number of iterations: ", kSignalLimit));
        // Past the answer the program computes for days; wait until it does.
        ASSERT_TRUE(Eventually([&] { return ProcessState(run.Pid()) == 'R'; }, kSignalLimit));
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        InterruptAndExpectRestoredTerminal(run, signal);
        EXPECT_EQ(Entries(dir), std::vector<std::string>{"data.txt"});
    }
}

// A signal while the result file is being written, before it is complete: the half-written
// temporary file goes with the process, and no result appears.
TEST_F(TortureTest, SignalWhileTheResultIsWritten) {
    for (const int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(strsignal(signal));
        const fs::path dir = CaseDir(signal == SIGINT ? "write-int" : "write-term");
        const std::string target = (dir / "data_MinCompare_itMax3.txt").string();
        EXPECT_EXIT(
            {
                std::optional<ReplacingFile> file = ReplacingFile::Open(target);
                if (!file) std::_Exit(2);
                std::fputs("rep =\t1\n", file->Stream());
                std::fflush(file->Stream());
                ::raise(signal);
                std::_Exit(3);
            },
            ::testing::KilledBySignal(signal), "");
        EXPECT_EQ(Entries(dir), std::vector<std::string>{});
    }
}

}  // namespace
}  // namespace sncurve
