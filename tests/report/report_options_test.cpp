/*
 * Checks how a list of arguments, without the program's name, becomes a ReportOptions: which
 * values stand in for omitted options, and which lists are turned down with a message.
 */
#include "report/report_options.hpp"

#include <gtest/gtest.h>

namespace sncurve {
namespace {

TEST(ParseReportOptions, DefaultsAndExplicitValues) {
    const ReportOptions d = ParseReportOptions({"data.txt", "run/data_MinCompare_itMax500.txt"});
    ASSERT_TRUE(d.ok) << d.message;
    EXPECT_EQ(d.dataPath, "data.txt");
    // Without -o the diagram path comes from the result file, not the data file: the folder and
    // stem stay and .txt becomes .svg.
    EXPECT_EQ(d.svgPath, "run/data_MinCompare_itMax500.svg");
    EXPECT_EQ(d.probabilities, (std::vector<double>{0.1, 0.5, 0.9}));

    EXPECT_EQ(d.stressUnit, "");

    // Options may stand before, between and after the two file names, and the probabilities come
    // back in ascending order.
    const ReportOptions e =
        ParseReportOptions({"-p", "0.9,0.02,0.5", "d", "-o", "x.svg", "r", "--unit", "MPa"});
    ASSERT_TRUE(e.ok) << e.message;
    EXPECT_EQ(e.dataPath, "d");
    EXPECT_EQ(e.resultPath, "r");
    EXPECT_EQ(e.svgPath, "x.svg");
    EXPECT_EQ(e.probabilities, (std::vector<double>{0.02, 0.5, 0.9}));
    EXPECT_EQ(e.stressUnit, "MPa");

    EXPECT_TRUE(ParseReportOptions({"--help"}).help);
}

TEST(ParseReportOptions, RejectsBadCommandLines) {
    // Exactly two file names are required. Probabilities lie strictly between 0 and 1, and an
    // empty list entry fails, even after a trailing comma.
    const std::vector<std::vector<std::string>> bad = {
        {},
        {"data.txt"},
        {"a", "b", "c"},
        {"a", "b", "-o"},
        {"a", "b", "--unit"},
        {"a", "b", "-x"},
        {"a", "b", "-p", "0.5,1"},
        {"a", "b", "-p", "0,0.5"},
        {"a", "b", "-p", "0.1,,0.5"},
        {"a", "b", "-p", "0.1,0.5,"},
        {"a", "b", "-p", "half"},
    };
    for (const auto& args : bad) {
        const ReportOptions o = ParseReportOptions(args);
        EXPECT_FALSE(o.ok) << ::testing::PrintToString(args);
        EXPECT_FALSE(o.message.empty());
    }
}

}  // namespace
}  // namespace sncurve
