/*
 * Builds a result file's text in memory, hands it to ParseResultFile whole, altered or cut short,
 * and checks the numbers read or the message returned. ResultText gives the good file and
 * ReplaceLine swaps one line of it, so a case made that way differs from a readable file in one
 * place. The last test sends the same text through a real file to ReadResultFile.
 */
#include "formats/result_file_parse.hpp"

#include <gtest/gtest.h>

#include <string>

#include "base/text_format.hpp"
#include "tests/support/temp_dir.hpp"

namespace sncurve {
namespace {

// A result file as sncurve writes it; repetition r has cost 300 - r except
// that repetition 7 is the cheapest.
std::string ResultText() {
    std::string text;
    for (int r = 1; r <= 10; ++r) {
        const double cost = r == 7 ? 249.1253725 : 300.0 - r;
        text += FormatText(r == 1 ? "rep =\t%d\n" : "\nrep =\t%d\n", r);
        text += FormatText("cf_min =\t%e\nparams =\t%e\t%e\t%e\n", cost, -5.9 - 0.01 * r,
                           16.6 + 0.01 * r, 2.2);
    }
    text += "\nBest solution: rep =\t7\n";
    // Must print the same digits as repetition 7 above (-5.9 - 0.07 and 16.6 + 0.07), since the
    // parser compares the two.
    text += FormatText("cf_min =\t%e\nparams =\t%e\t%e\t%e\n", 249.1253725, -5.97, 16.67, 2.2);
    return text;
}

// Lines count from 1. The line must exist and end in a line feed, which is kept.
std::string ReplaceLine(const std::string& text, int line, const std::string& with) {
    std::size_t start = 0;
    for (int i = 1; i < line; ++i) start = text.find('\n', start) + 1;
    const std::size_t end = text.find('\n', start);
    return text.substr(0, start) + with + text.substr(end);
}

TEST(ParseResultFile, ReadsEveryRepetitionAndTheBest) {
    const auto parsed = ParseResultFile(ResultText());
    ASSERT_TRUE(parsed) << parsed.Error();
    const SearchOutcome& c = *parsed;
    EXPECT_EQ(c.best, 7);
    EXPECT_EQ(c.results.repBestCost[1], 2.990000e+02);
    // The file holds six decimals, so 249.1253725 comes back as the rounded 249.1254.
    EXPECT_EQ(c.results.repBestCost[7], 2.491254e+02);
    EXPECT_EQ(c.results.repBestPoint[10][1], -6.000000e+00);
    EXPECT_EQ(c.results.repBestPoint[10][2], 1.670000e+01);
    EXPECT_EQ(c.results.repBestPoint[10][3], 2.200000e+00);
}

TEST(ParseResultFile, AcceptsThreeDigitExponentsAndCrLf) {
    std::string text = ResultText();
    // The search resumes past the replacement, as "e+00" itself contains "e+0" and would be found
    // again without end.
    for (std::size_t at = text.find("e+0"); at != std::string::npos;
         at = text.find("e+0", at + 4)) {
        text.replace(at, 3, "e+00");
    }
    std::string crlf;
    for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    const auto c = ParseResultFile(crlf);
    ASSERT_TRUE(c) << c.Error();
    EXPECT_EQ(c->results.repBestCost[7], 2.491254e+02);
}

TEST(ParseResultFile, RejectsBrokenAndForeignFiles) {
    const std::string good = ResultText();
    struct Case {
        const char* what;
        std::string text;
        const char* messagePart;
    };
    const Case cases[] = {
        {"empty", "", "ends after line 0"},
        {"truncated", good.substr(0, good.find("\nrep =\t6")), "ends after line 19"},
        {"last line feed missing", good.substr(0, good.size() - 1), "no line end"},
        {"extra line", good + "rep =\t11\n", "after line 43"},
        {"test data", "145.9 5733 1\n85.2 13949 1\n", "line 1: expected \"rep =<TAB>1\""},
        {"repetitions out of order", ReplaceLine(good, 5, "rep =\t3"), "line 5"},
        {"cost not a number", ReplaceLine(good, 2, "cf_min =\tabc"), "line 2"},
        {"two parameters", ReplaceLine(good, 7, "params =\t-5.9\t16.6"), "line 7"},
        {"parameter infinite", ReplaceLine(good, 3, "params =\tinf\t16.6\t2.2"), "not a finite"},
        {"spaces for the tab", ReplaceLine(good, 1, "rep = 1"), "line 1"},
        {"best repetition 11", ReplaceLine(good, 41, "Best solution: rep =\t11"), "line 41"},
        {"best differs from its repetition", ReplaceLine(good, 41, "Best solution: rep =\t6"),
         "differs from repetition 6"},
        {"blank line missing", ReplaceLine(good, 4, "x"), "line 4: expected an empty line"},
    };
    for (const Case& c : cases) {
        const auto r = ParseResultFile(c.text);
        ASSERT_FALSE(r) << c.what;
        EXPECT_NE(r.Error().find(c.messagePart), std::string::npos) << c.what << ": " << r.Error();
    }
}

TEST(ReadResultFile, ReadsAFileAndReportsOneThatCannotBeOpened) {
    const testing::TempDir dir("sncurve_result_read");
    const auto read = ReadResultFile(dir.Write("r.txt", ResultText()).string());
    ASSERT_TRUE(read) << read.Error();
    EXPECT_EQ(read->best, 7);

    const auto missing = ReadResultFile((dir / "missing.txt").string());
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.Error(), "the file cannot be opened");
}

}  // namespace
}  // namespace sncurve
