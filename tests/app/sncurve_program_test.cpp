// Runs the built program with piped standard input in a temporary directory and compares its
// console output byte for byte.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "app/console_text.hpp"
#include "base/text_format.hpp"
#include "cli/load_error_text.hpp"
#include "tests/support/program_harness.hpp"
#include "tests/support/temp_dir.hpp"

namespace sncurve {
namespace {

namespace fs = std::filesystem;
using testing::ProgramRun;

// Feeds the built program answers at its first prompt that must all end in failure. Each test runs
// it in the test's folder, expects exit status 1 and compares the whole output with the banner,
// the prompt and one message, so a further prompt or a stray line fails too. Input files a case
// needs are written to that folder before the run.
class ProgramTest : public testing::TempDirTest {
  protected:
    ProgramTest() : TempDirTest("sncurve_program") {}

    // The program with `input` on its standard input; a run that does not end is stopped.
    ProgramRun RunProgram(const std::string& input) const {
        return testing::RunProgram(dir_, input, {.limit = std::chrono::seconds(5)});
    }
};

std::string Dialogue(const std::string& message) {
    return std::string(text::kBanner) + text::kPromptInputFile + message;
}

TEST_F(ProgramTest, MissingInputFile) {
    const ProgramRun run = RunProgram("missing.txt\n");
    EXPECT_EQ(run.exitStatus, 1);
    // Spelled out here, while the other tests build their messages from the text constants and
    // would follow a change of wording unnoticed.
    EXPECT_EQ(run.output, Dialogue("\nNapaka pri odpiranju datoteke missing.txt!\n"));
}

TEST_F(ProgramTest, InputNameAnswers) {
    // This name and the next lie on either side of the limit. The accepted one shows by the open
    // failure that repeats it in full, and the space typed before it must not count towards its
    // length.
    const std::string longest(text::kMaxInputNameLength, 'a');
    const std::string tooLong(text::kMaxInputNameLength + 1, 'b');
    const std::string huge(1000000, 'c');
    const std::string tooLongMessage =
        FormatText(text::kInputNameTooLong, text::kMaxInputNameLength);
    struct Case {
        const char* name;
        std::string input;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"no answer", "", text::kNoInputName},
        {"whitespace only", " \n\t\n", text::kNoInputName},
        {"longest name is used", " " + longest + "\n",
         FormatText(text::kOpenFailure, longest.c_str())},
        {"one character too many", tooLong + "\n", tooLongMessage},
        {"huge name", huge, tooLongMessage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramRun run = RunProgram(c.input);
        EXPECT_EQ(run.exitStatus, 1);
        EXPECT_EQ(run.output, Dialogue(c.message));
    }
}

// Endless input without whitespace: the name is refused at its first character past the limit,
// instead of being read until memory runs out.
TEST_F(ProgramTest, EndlessNameIsRefusedAtOnce) {
    // The device yields NUL bytes without end, and NUL is not whitespace, so only the length limit
    // can end the name.
    const ProgramRun run =
        testing::RunProgram(dir_, "", {.limit = std::chrono::seconds(5), .inputFile = "/dev/zero"});
    ASSERT_TRUE(run.ended) << "the program did not end";
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.output, Dialogue(FormatText(text::kInputNameTooLong, text::kMaxInputNameLength)));
    EXPECT_LT(run.seconds, 1.0);
}

TEST_F(ProgramTest, BadInputFilesEndTheRun) {
    fs::create_directory(dir_ / "folder");
    struct Case {
        const char* file;
        std::string content;
        std::string message;
    };
    // The two figures in a message are the record and the number within it: in "200,5" the 200
    // reads as number 1, so ",5" is refused as number 2 of record 1. For the short file they are
    // record 2 and the two numbers it has. The byte-order mark is a separate literal because its
    // last hex escape would otherwise swallow the digits of 200.
    const std::vector<Case> cases = {
        {"empty.txt", "", FormatText(text::kNoNumbers, "empty.txt")},
        {"header.txt", "Sa N flag\n200 1e5 1\n",
         FormatText(text::kNotANumber, "header.txt", 1, 1, "Sa")},
        {"comma.txt", "200,5 1e5 1\n", FormatText(text::kNotANumber, "comma.txt", 1, 2, ",5")},
        {"bom.txt",
         "\xEF\xBB\xBF"
         "200 1e5 1\n",
         FormatText(text::kNotANumber, "bom.txt", 1, 1, "\\xEF\\xBB\\xBF200")},
        {"short.txt", "200 1e5 1\n150 2e6", FormatText(text::kIncompleteRecord, "short.txt", 2, 2)},
        {"domain.txt", "200 -1e5 1\n",
         FormatText(text::kRecordOutOfDomain, "domain.txt", 1, 200.0, -1e5, 1.0)},
        {"folder", "", FormatText(text::kReadFailure, "folder", "Is a directory")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // The folder case already exists under its name and has no content to write.
        if (!fs::is_directory(dir_ / c.file)) Write(c.file, c.content);
        const ProgramRun run = RunProgram(std::string(c.file) + "\n");
        ASSERT_TRUE(run.ended) << "the program did not end";
        EXPECT_EQ(run.exitStatus, 1);
        EXPECT_EQ(run.output, Dialogue(c.message));
    }
}

}  // namespace
}  // namespace sncurve
