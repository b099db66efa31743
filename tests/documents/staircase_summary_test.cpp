#include "documents/staircase_summary.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "documents/staircase_diagram.hpp"
#include "documents/staircase_document.hpp"

namespace sncurve {
namespace {

// The S34MnV staircase: 12 tests, d = 20 MPa.
DataTable S34MnV() {
    const double levels[] = {260, 280, 300, 280, 300, 280, 300, 280, 260, 280, 260, 280};
    const char outcomes[] = "ssfsfsffsfss";
    DataTable table;
    for (int i = 0; i < 12; ++i) {
        const bool failed = outcomes[i] == 'f';
        table.push_back({levels[i], failed ? 2e6 : 1e7, failed ? 1.0 : 0.0});
    }
    return table;
}

StaircaseContext Context() {
    StaircaseContext c;
    c.dataPath = "/data/s34mnv_staircase.txt";
    c.units.stress = "MPa";
    c.outputs = {"JSON: run.json"};
    return c;
}

void ExpectFitsTheScreen(const std::string& text) {
    std::istringstream lines(text);
    int count = 0;
    for (std::string line; std::getline(lines, line); ++count) {
        EXPECT_LE(line.size(), 100u) << line;
    }
    EXPECT_LE(count, 40) << text;
}

TEST(StaircaseSummary, TheS34MnVStaircaseOnOneScreenWithTheFallbackAndTheSentenceToQuote) {
    const StaircaseAnalysis a = AnalyseStaircase(S34MnV(), StaircaseOptions{});
    ASSERT_TRUE(a.dixonMood.estimated);
    const std::string summary = FormatStaircaseSummary(a, Context());
    ExpectFitsTheScreen(summary);
    EXPECT_NE(summary.find("Staircase evaluation of s34mnv_staircase.txt"), std::string::npos);
    EXPECT_NE(summary.find("step d = 20.00 MPa in Sa"), std::string::npos) << summary;
    const std::size_t row = summary.find("  Dixon-Mood (ISO 12107) ");
    ASSERT_NE(row, std::string::npos) << summary;
    const std::string dixonMood = summary.substr(row, summary.find('\n', row) - row);
    for (const char* figure : {" 282.0 ", " 268.8 to 295.2 ", " 10.60 MPa * ", " 1.101"}) {
        EXPECT_NE(dixonMood.find(figure), std::string::npos) << figure << " in " << dixonMood;
    }
    EXPECT_NE(summary.find("(F B - A^2)/F^2 = 0.24 is below 0.3"), std::string::npos);
    EXPECT_NE(summary.find("To quote: with 95 % confidence, at least 90 % of the pieces survive "
                           "1.000e+07 cycles at Sa = "),
              std::string::npos)
        << summary;
    // The exact likelihood's scatter ran to its bound: the caution says so.
    EXPECT_NE(summary.find("CAUTION: The outcomes overlap at one level only"), std::string::npos);
    // Bounds are given, so is the coverage they reached in simulation.
    EXPECT_NE(summary.find("CAUTION: In simulated staircases of 15 to 40 tests"),
              std::string::npos);
    EXPECT_NE(summary.find("JSON: run.json"), std::string::npos);
    ExpectFitsTheScreen(FormatStaircaseDetails(a, Context()));
}

TEST(StaircaseSummary, CautionsNameTheProblemAndNoFigureStandsWithout) {
    // The rule broken at test 4 (up after a failure): no Dixon-Mood figure, a caution naming it.
    DataTable broken = S34MnV();
    broken[3].Sa = 320;
    const StaircaseAnalysis a = AnalyseStaircase(broken, StaircaseOptions{});
    const std::string summary = FormatStaircaseSummary(a, Context());
    EXPECT_NE(summary.find("CAUTION: Test 4 breaks the up-and-down rule: it ran at 320.0 MPa after "
                           "300.0 MPa failed, where\n  the rule asks for 280.0 MPa."),
              std::string::npos)
        << summary;
    ExpectFitsTheScreen(summary);
    // The likelihood does not bound the strength above 0: nothing to quote, no negative figure.
    EXPECT_NE(summary.find("To quote: nothing"), std::string::npos) << summary;
    EXPECT_EQ(summary.find(" -"), std::string::npos) << summary;
    EXPECT_NE(summary.find("Dixon-Mood (ISO 12107)         not evaluated"), std::string::npos)
        << summary;

    // Four tests: no method, no sentence to quote.
    const DataTable all = S34MnV();
    const DataTable four(all.begin(), all.begin() + 4);
    const std::string few =
        FormatStaircaseSummary(AnalyseStaircase(four, StaircaseOptions{}), Context());
    EXPECT_NE(few.find("CAUTION: Only 4 tests, fewer than 5: the staircase is not evaluated."),
              std::string::npos)
        << few;
    EXPECT_EQ(few.find("To quote"), std::string::npos);
    EXPECT_EQ(few.find("simulated"), std::string::npos);
    EXPECT_EQ(few.find("S_D"), std::string::npos);
}

TEST(StaircaseDocument, HoldsEachMethodsFiguresAndNullWhereNoneIsDefined) {
    const StaircaseAnalysis a = AnalyseStaircase(S34MnV(), StaircaseOptions{});
    const auto json = nlohmann::json::parse(StaircaseDocumentText(a, Context()));
    const auto& s = json.at("staircase");
    EXPECT_EQ(s.at("tests").size(), 12u);
    EXPECT_EQ(s.at("up_and_down").at("kept"), true);
    EXPECT_DOUBLE_EQ(s.at("dixon_mood").at("mean").get<double>(), 282.0);
    EXPECT_DOUBLE_EQ(s.at("dixon_mood").at("sd").get<double>(), 10.6);
    EXPECT_EQ(s.at("dixon_mood").at("fallback"), true);
    EXPECT_EQ(s.at("iabg").at("sums").at("F"), 12);
    EXPECT_EQ(s.at("exact_likelihood").at("strengths").at(0).at("failure_probability"), 0.5);
    EXPECT_EQ(json.at("cautions").at(0).at("code"), "scatter_at_lower_bound");

    DataTable broken = S34MnV();
    broken[3].Sa = 320;
    const auto other =
        nlohmann::json::parse(StaircaseDocumentText(AnalyseStaircase(broken, {}), Context()));
    EXPECT_TRUE(other.at("staircase").at("dixon_mood").is_null());
    EXPECT_EQ(other.at("staircase").at("up_and_down").at("first_break").at("test"), 4);
}

std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

TEST(StaircaseDiagram, DrawsEveryTestAsItsMarkAndSDWithItsBand) {
    const StaircaseAnalysis a = AnalyseStaircase(S34MnV(), StaircaseOptions{});
    const std::string svg = DrawStaircaseDiagram(a, "MPa", "S34MnV <R = -1>");
    EXPECT_EQ(Count(svg, "<circle "), 7u);         // the survivals
    EXPECT_EQ(Count(svg, "stroke=\"#b00\""), 5u);  // the failures' crosses
    EXPECT_NE(svg.find("S_D = 282.0 (Dixon-Mood)"), std::string::npos);
    EXPECT_NE(svg.find("fill=\"#cfe0f5\""), std::string::npos);  // the interval's band
    EXPECT_NE(svg.find("S34MnV &lt;R = -1&gt;"), std::string::npos);
    EXPECT_EQ(svg.rfind("</svg>\n"), svg.size() - 7);
}

}  // namespace
}  // namespace sncurve
