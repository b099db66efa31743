// The answer to the iteration prompt: a whole number alone on its line, or the run ends with a
// message and no result.
#include "app/iteration_count.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "app/console_text.hpp"
#include "tests/support/program_harness.hpp"
#include "tests/support/temp_dir.hpp"

namespace sncurve {
namespace {

TEST(ParseIterationCount, TakesASignedWholeNumberBetweenBlanksAndNothingElse) {
    struct Case {
        std::string answer;
        std::optional<int> value;
    };
    const std::vector<Case> cases = {
        {"500", 500},
        {" \t 40 \r", 40},
        {"+7", 7},
        {"-3", -3},
        {"-0", 0},
        {"0000000000000000000042", 42},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"99999999999999999999999999", std::nullopt},
        {"3e2", std::nullopt},
        {"1,000", std::nullopt},
        {"3.7", std::nullopt},
        {"12abc", std::nullopt},
        {"0x10", std::nullopt},
        {"40 more", std::nullopt},
        {"- 3", std::nullopt},
        {"+-3", std::nullopt},
        {"--3", std::nullopt},
        {"+", std::nullopt},
        {"-", std::nullopt},
        {"", std::nullopt},
        {" \t", std::nullopt},
        {std::string("3\0", 2), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("answer \"" + c.answer + "\"");
        EXPECT_EQ(ParseIterationCount(c.answer), c.value);
    }
}

// Twelve results at four stress amplitudes, two of them run-outs.
constexpr char kData[] =
    "400 2.1e4 1\n400 3.5e4 1\n400 5.0e4 1\n300 1.2e5 1\n300 2.6e5 1\n300 1.9e5 1\n"
    "250 6.0e5 1\n250 1.1e6 1\n250 2.0e6 0\n200 4.0e6 1\n200 9.0e6 1\n200 1.0e7 0\n";

class IterationAnswerTest : public testing::TempDirTest {
  protected:
    IterationAnswerTest() : TempDirTest("sncurve_iterations") {}
};

// The whole program on each answer, in a folder of its own: a good answer runs and writes its
// result with exactly the dialogue of a plain number; any other ends with status 1, the message
// and nothing written.
TEST_F(IterationAnswerTest, GoodAnswersRunAndOthersEndWithoutAResult) {
    struct Case {
        std::string answer;  // the line typed after the file name's line
        std::optional<int> itMax;
    };
    const std::string blanks(kMaxIterationAnswerLength - 1, ' ');
    const std::vector<Case> cases = {
        {"3\n", 3},
        {"  3 \t\n", 3},
        {"3\r\n", 3},
        {"+3\n", 3},
        {"-3\n", -3},
        {"0\n", 0},
        {"0003\n", 3},
        {"\n\n3\n", 3},
        {"3", 3},
        {"3" + blanks + "\n", 3},
        {"3" + blanks + " \n", std::nullopt},
        {"3e2\n", std::nullopt},
        {"1,000\n", std::nullopt},
        {"3.7\n", std::nullopt},
        {"12abc\n", std::nullopt},
        {"0x10\n", std::nullopt},
        {"3 4\n", std::nullopt},
        {"abc\n", std::nullopt},
        {"99999999999\n", std::nullopt},
        {"\n\n", std::nullopt},
        {"", std::nullopt},
    };
    const std::string dialogue =
        std::string(text::kBanner) + text::kPromptInputFile + text::kPromptIterations;
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE("answer \"" + c.answer.substr(0, 20) + "\"");
        const std::filesystem::path dir = dir_ / ("case" + std::to_string(++index));
        testing::WriteFile(dir / "data.txt", kData);
        const testing::ProgramRun run =
            testing::RunProgram(dir, "data.txt\n" + c.answer, {.limit = std::chrono::seconds(60)});
        ASSERT_TRUE(run.ended);
        std::vector<std::string> files = {"data.txt"};
        if (c.itMax) {
            EXPECT_EQ(run.exitStatus, 0);
            EXPECT_EQ(run.output, dialogue + text::kPressAnyKey);
            files.push_back("data_MinCompare_itMax" + std::to_string(*c.itMax) + ".txt");
        } else {
            EXPECT_EQ(run.exitStatus, 1);
            EXPECT_EQ(run.output, dialogue + text::kBadIterationCount);
        }
        EXPECT_EQ(testing::Entries(dir), files);
    }
}

}  // namespace
}  // namespace sncurve
