/*
 * Checks how ParseReportOptions turns the report program's arguments into a CommandLine, without
 * starting the program. A usable command line gives kRun and a filled request, --help and
 * --version give kPrint with the text to show, and a bad one gives kUsageError with a message
 * followed by the usage. The first test asserts kRun before it reads a request, so a line refused
 * by mistake stops the test and shows the parser's own message.
 */
#include "cli/report_options.hpp"

#include <gtest/gtest.h>

namespace sncurve {
namespace {

using Action = CommandLine::Action;

TEST(ParseReportOptions, DefaultsAndExplicitValues) {
    const CommandLine d = ParseReportOptions({"data.txt", "run/data_MinCompare_itMax500.txt"});
    ASSERT_EQ(d.action, Action::kRun) << d.text;
    EXPECT_EQ(d.request.dataPath, "data.txt");
    // Without -o the diagram's path follows from the result file's:
    // run/data_MinCompare_itMax500.txt keeps its folder and stem, and .txt becomes .svg.
    EXPECT_EQ(d.request.svgPath, "run/data_MinCompare_itMax500.svg");
    EXPECT_EQ(d.request.probabilities, (std::vector<double>{0.1, 0.5, 0.9}));
    EXPECT_TRUE(d.request.jsonPath.empty());
    EXPECT_FALSE(d.request.data.format.has_value());
    EXPECT_TRUE(d.request.data.columns.empty());
    EXPECT_FALSE(d.request.data.delimiter.has_value());
    EXPECT_FALSE(d.request.data.decimalComma);

    EXPECT_EQ(d.request.units.stress, "");
    EXPECT_EQ(d.request.units.life, "cycles");

    // Options stand before, between and after the file names: the first bare argument is still the
    // data file and the second the result file. The lone dash is the value of --json, not an
    // option.
    const CommandLine e =
        ParseReportOptions({"-p", "0.9,0.02,0.5", "d.csv", "-o", "x.svg", "r", "--json", "-",
                            "--columns", " Stress , Life,Broken", "--format", "TSV", "--unit",
                            "MPa", "--delimiter", ";", "--decimal-comma"});
    ASSERT_EQ(e.action, Action::kRun) << e.text;
    EXPECT_EQ(e.request.dataPath, "d.csv");
    EXPECT_EQ(e.request.resultPath, "r");
    EXPECT_EQ(e.request.svgPath, "x.svg");
    EXPECT_EQ(e.request.jsonPath, "-");
    // The probabilities come out in ascending order, whatever their order on the command line:
    // 0.9,0.02,0.5 gives 0.02, 0.5, 0.9.
    EXPECT_EQ(e.request.probabilities, (std::vector<double>{0.02, 0.5, 0.9}));
    EXPECT_EQ(e.request.units.stress, "MPa");
    EXPECT_EQ(e.request.data.format, DataFileFormat::kTsv);
    // Blanks around a name are trimmed, and its case is kept.
    EXPECT_EQ(e.request.data.columns, (std::vector<std::string>{"Stress", "Life", "Broken"}));
    EXPECT_EQ(e.request.data.delimiter, ';');
    EXPECT_TRUE(e.request.data.decimalComma);

    for (const char* help : {"--help", "-h"}) {
        const CommandLine h = ParseReportOptions({help});
        EXPECT_EQ(h.action, Action::kPrint);
        EXPECT_NE(h.text.find("Usage: sncurve-report [OPTIONS] DATA RESULT"), std::string::npos);
        EXPECT_NE(h.text.find("--json"), std::string::npos);
        // Every line fits a terminal of 100 columns.
        std::size_t start = 0;
        for (std::size_t end = h.text.find('\n'); end != std::string::npos;
             start = end + 1, end = h.text.find('\n', start)) {
            EXPECT_LE(end - start, 100U) << h.text.substr(start, end - start);
        }
    }
    const CommandLine words = ParseReportOptions(
        {"--details", "--life-unit", "h", "--title", "T", "--at-life", "1e6,1e7", "-q", "d", "r"});
    ASSERT_EQ(words.action, Action::kRun) << words.text;
    EXPECT_TRUE(words.request.details);
    EXPECT_TRUE(words.request.quiet);
    EXPECT_FALSE(d.request.quiet);
    EXPECT_EQ(d.request.search, RunRequest::Search::kReadResultFile);
    EXPECT_EQ(words.request.units.life, "h");
    EXPECT_EQ(words.request.title, "T");
    EXPECT_EQ(words.request.design->referenceLives, (std::vector<double>{1e6, 1e7}));
    // The version needs no file names.
    const CommandLine v = ParseReportOptions({"--version"});
    EXPECT_EQ(v.action, Action::kPrint);
    EXPECT_EQ(v.text, "sncurve-report " SNCURVE_VERSION "\n");
}

TEST(ParseReportOptions, RejectsBadCommandLinesWithTheUsage) {
    // Probabilities must lie strictly between 0 and 1, so a 0 or a 1 spoils the list, as does an
    // empty item, even after a last comma. Two column names are too few, and Sa,sa,flag fails
    // because names that differ only in case count as the same. With a .txt data file and no
    // --format, the options for columns, delimiter and decimal comma are refused.
    const std::vector<std::vector<std::string>> bad = {
        {},
        {"data.txt"},
        {"a", "b", "c"},
        {"a", "b", "-o"},
        {"a", "b", "--unit"},
        {"a", "b", "-x"},
        {"a", "b", "--json"},
        {"a", "b", "-p", "0.5,1"},
        {"a", "b", "-p", "0,0.5"},
        {"a", "b", "-p", "0.1,,0.5"},
        {"a", "b", "-p", "0.1,0.5,"},
        {"a", "b", "-p", "half"},
        {"a", "b", "--format", "xls"},
        {"a.csv", "b", "--columns", "Sa,N"},
        {"a.csv", "b", "--columns", "Sa,sa,flag"},
        {"a.txt", "b", "--columns", "Sa,N,flag"},
        {"a.csv", "b", "--delimiter", "space"},
        {"a.txt", "b", "--delimiter", "tab"},
        {"a.txt", "b", "--decimal-comma"},
    };
    for (const auto& args : bad) {
        const CommandLine o = ParseReportOptions(args);
        EXPECT_EQ(o.action, Action::kUsageError) << ::testing::PrintToString(args);
        // Searching backwards from position 0 can match only at the start, so the message must
        // open with the program's name.
        EXPECT_EQ(o.text.rfind("sncurve-report: ", 0), 0u) << o.text;
        EXPECT_NE(o.text.find("\nUsage: sncurve-report [OPTIONS] DATA RESULT\n"), std::string::npos)
            << o.text;
    }
}

}  // namespace
}  // namespace sncurve
