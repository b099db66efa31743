/*
 * Checks the plain-text summary of a run: its heading, cautions, strengths at given lives, curve
 * equation and fatigue limit. Analysed makes a run analysis from a point chosen by the test,
 * DesignOf or AnalyseDesign adds the design analysis, and FormatShortSummary turns both into text
 * together with a SummaryContext of file name, units and further cautions. The tests then look for
 * lines or fragments, several of them formatted anew from the analysis, and for the absence of
 * sections that do not apply.
 */
#include "documents/short_summary.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "base/text_format.hpp"
#include "formats/data_file.hpp"
#include "inference/curve_terms.hpp"
#include "model/model_catalogue.hpp"
#include "tests/support/report_fixtures.hpp"

namespace sncurve {
namespace {

// The analysis of a run whose ten repetitions all ended at `point`.
RunAnalysis Analysed(const DataTable& table, const ParamVector& point) {
    // No search is run: slots 1 to 10 are filled by hand, with repetition 1 named as the best and
    // the costs left at their defaults.
    SearchOutcome run;
    run.best = 1;
    for (std::size_t r = 1; r <= 10; ++r) run.results.repBestPoint[r] = point;
    return AnalyseRun(table, run).Value();
}

DesignAnalysis DesignOf(const DataTable& table, const RunAnalysis& a,
                        const std::vector<double>& lives) {
    // Probabilities and model keep their defaults. With no replicates the analysis does no
    // resampling, and an empty list of lives asks for no strengths.
    DesignOptions options;
    options.bootstrap.replicates = 0;
    options.gridPoints = 5;
    options.referenceLives = lives;
    return AnalyseDesign(ToCensoredSample(table), a.refined, options);
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::stringstream in(text);
    // getline drops the newline, so a line's size is its width, and a newline at the end of the
    // text adds no empty line.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Four levels of two tests, with one run-out at the lowest. More than one level is needed for a
// strength at a given life, as the table oneLevel shows.
const DataTable kTable = {{250, 1.2e5, 1}, {250, 2.1e5, 1}, {200, 4e5, 1}, {200, 6.5e5, 1},
                          {160, 1.1e6, 1}, {160, 1.9e6, 1}, {125, 3e6, 1}, {125, 1e7, 0}};
// Slots 1 to 3 are a1, a0 and BETA.
const ParamVector kStart = {0, -4.0, 15.0, 3.0};

// The cautions stand at the top, the analysis's own first, then those given; each line fits 100
// columns.
TEST(FormatShortSummary, PutsTheCautionsFirst) {
    const RunAnalysis a = Analysed(testing::kWideScatter, {0, -2.0, 8.0, 4.0});
    ASSERT_TRUE(a.parameters[2].onBound);
    const DesignAnalysis design = DesignOf(testing::kWideScatter, a, {});
    SummaryContext context;
    context.dataPath = "dir/wide.txt";
    // The heading is expected to name the file without its directory, as wide.txt.
    context.cautions = {"a caution from elsewhere."};
    const std::vector<std::string> lines = Lines(FormatShortSummary(a, &design, context));
    ASSERT_GE(lines.size(), 4U);
    EXPECT_EQ(lines[0].rfind("S-N curve of wide.txt, weibull model", 0), 0U) << lines[0];
    // The checks of the evidence open the cautions, BETA's bound among them.
    EXPECT_EQ(lines[1].rfind("CAUTION: ", 0), 0U) << lines[1];
    const auto onBound = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
        return line.rfind("CAUTION: BETA = ", 0) == 0;
    });
    ASSERT_NE(onBound, lines.end());
    EXPECT_NE(onBound->find("lies on its "), std::string::npos) << *onBound;
    // The given caution is matched as a whole line. Its place marks the end of the cautions, which
    // the loop after it confirms by finding none further down.
    std::size_t given = 0;
    while (given < lines.size() && lines[given] != "CAUTION: a caution from elsewhere.") ++given;
    ASSERT_LT(given, lines.size());
    for (std::size_t i = given + 1; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].find("CAUTION"), std::string::npos) << lines[i];
    }
    for (const std::string& line : lines) EXPECT_LE(line.size(), 100U) << line;
}

// One line per life, in the units given; without a design analysis the estimate keeps its
// equation and nothing of the design is said; tests at one level give no strength, and say so.
TEST(FormatShortSummary, SaysWhatItCanOfEachLife) {
    const RunAnalysis a = Analysed(kTable, kStart);
    const DesignAnalysis design = DesignOf(kTable, a, {1e6, 1e7});
    SummaryContext context;
    context.dataPath = "t.csv";
    context.units = {"MPa", "h"};
    const std::string text = FormatShortSummary(a, &design, context);
    EXPECT_NE(text.find("Fatigue strength Sa [MPa] at life N [h]"), std::string::npos) << text;
    for (const LifeStrength& l : design.strengths) {
        // One of the two curves outside the tested range is enough to flag the line. The # in the
        // formats keeps trailing zeros, so 214 would read 214.0.
        const bool outside = l.median.extrapolation || l.design.extrapolation;
        EXPECT_NE(text.find(FormatText("  %10.3e  %#9.4g  %#9.4g  %#11.4g%s\n", l.design.life,
                                       l.median.Sa, l.design.Sa,
                                       DesignLower(l.design, design.designBasis),
                                       outside ? "  EXTRAPOLATION: outside the tested range" : "")),
                  std::string::npos)
            << text;
    }
    const std::optional<CurveTerms> terms = LineTerms(design);
    ASSERT_TRUE(terms);
    // The minus sign stands in the text, so slope is the exponent without it: a slope of 4 reads
    // Sa^-4.000.
    EXPECT_NE(text.find(FormatText("N_50 = %.3e Sa^-%#.4g", terms->medianC, terms->slope)),
              std::string::npos)
        << text;

    const std::string plain = FormatShortSummary(a, nullptr, context);
    EXPECT_NE(plain.find("Median curve: N_50 = "), std::string::npos) << plain;
    EXPECT_EQ(plain.find("Design curve"), std::string::npos) << plain;
    EXPECT_EQ(plain.find("Models by AIC"), std::string::npos) << plain;

    const DataTable oneLevel = {{300, 1e5, 1}, {300, 2e5, 1}, {300, 3e5, 1}, {300, 5e5, 0}};
    const RunAnalysis flat = Analysed(oneLevel, kStart);
    const DesignAnalysis none = DesignOf(oneLevel, flat, {1e6});
    EXPECT_NE(FormatShortSummary(flat, &none, context).find("Fatigue strength: cannot be computed"),
              std::string::npos);
}

// A model with a random fatigue limit has no line to write as an equation; the summary gives the
// limit's median and low quantiles instead.
TEST(FormatShortSummary, GivesTheFatigueLimitOfAModelWithOne) {
    const char* root = std::getenv("SNCURVE_SOURCE_DIR");
    const LoadResult loaded =
        LoadDataFile(std::string(root ? root : ".") + "/examples/laminate_panel.txt", {});
    ASSERT_TRUE(loaded);
    const RunAnalysis a = Analysed(*loaded, {0, -16.0, 46.0, 2.0});
    DesignOptions options;
    options.bootstrap.replicates = 0;
    options.gridPoints = 5;
    options.model = FindModel("rfl-normal-normal");
    const DesignAnalysis design = AnalyseDesign(ToCensoredSample(*loaded), a.refined, options);
    // Without these quantiles the section searched for below would have nothing to show, so the
    // test stops here.
    ASSERT_FALSE(design.limitQuantiles.empty());
    SummaryContext context;
    context.dataPath = "laminate_panel.txt";
    context.units = {"MPa", "cycles"};
    const std::string text = FormatShortSummary(a, &design, context);
    EXPECT_EQ(text.find("Median curve"), std::string::npos) << text;
    const std::size_t line = text.find("Fatigue limit (its own for each specimen");
    ASSERT_NE(line, std::string::npos) << text;
    // Cutting at the next heading keeps median, 10 % and MPa from being found in another section.
    // If that heading were missing, the count would be huge and substr would run to the end of the
    // text.
    const std::string limit = text.substr(line, text.find("Models by AIC") - line);
    // The published fit's median limit is exp(5.366) = 214 MPa.
    EXPECT_NE(limit.find("median 214.0"), std::string::npos) << limit;
    EXPECT_NE(limit.find("10 % "), std::string::npos) << limit;
    EXPECT_NE(limit.find(" MPa"), std::string::npos) << limit;
}

}  // namespace
}  // namespace sncurve
