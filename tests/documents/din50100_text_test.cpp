#include "documents/din50100_text.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "base/text_format.hpp"
#include "documents/din50100_document.hpp"
#include "documents/json_text.hpp"
#include "formats/data_loader.hpp"
#include "inference/refine.hpp"
#include "model/model_catalogue.hpp"

namespace sncurve {
namespace {

// The laminate data the project ships, evaluated and fitted by the log-normal model.
struct Laminate {
    DataTable table;
    Din50100Evaluation evaluation;
    Din50100Comparison comparison;
};

Laminate EvaluateLaminate() {
    const char* root = std::getenv("SNCURVE_SOURCE_DIR");
    const LoadResult loaded =
        LoadTestData(std::string(root ? root : ".") + "/examples/laminate_panel.txt");
    EXPECT_TRUE(loaded);
    Laminate l;
    if (!loaded) return l;
    l.table = *loaded;
    const Model& model = *FindModel("lognormal");
    const CensoredSample sample = ToCensoredSample(l.table);
    const Refinement fit = RefineEstimate(model, sample, model.Start(sample));
    l.evaluation = EvaluateDin50100(l.table);
    l.comparison = CompareWithFit(l.evaluation, model, fit.estimate);
    return l;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(Din50100Summary, GivesTheEngineersFiguresBesideTheFitInAFewNarrowLines) {
    const Laminate l = EvaluateLaminate();
    ASSERT_TRUE(l.evaluation.ND && l.comparison.line && l.comparison.kneeStrength);
    const std::string text = FormatDin50100Summary(l.evaluation, l.comparison, Units{"MPa"});
    const std::vector<std::string> lines = Lines(text);
    // Six lines, and the cautions.
    ASSERT_GE(lines.size(), 7U) << text;
    EXPECT_EQ(lines[6].rfind("CAUTION: ", 0), 0U) << text;
    for (const std::string& line : lines) EXPECT_LE(line.size(), 100U) << line;
    const FiniteLifeLine& line = *l.evaluation.finiteLife.line;
    const CurveTerms& ml = *l.comparison.line;
    for (const std::string& part : {
             std::string("DIN 50100:2022"),
             std::string("pearl-string method"),
             std::string("probit method"),
             FormatText("N = %.3e Sa^-%#.4g", std::pow(10.0, line.log10C), line.k),
             FormatText("T_N = %#.4g", l.evaluation.finiteLife.scatter->TN),
             FormatText("S_D = %#.4g MPa", l.evaluation.horizons.fit->SD),
             FormatText("N_D = %.3e", *l.evaluation.ND),
             FormatText("maximum likelihood (lognormal): k = %#.4g", ml.slope),
             FormatText("k %+.1f %%", 100.0 * (line.k - ml.slope) / ml.slope),
             FormatText("S_D %+.1f %%",
                        100.0 * (l.evaluation.horizons.fit->SD - *l.comparison.kneeStrength) /
                            *l.comparison.kneeStrength),
             std::string("CAUTION: S_D = 265.3 lies outside the horizons' loads"),
         }) {
        EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
    }
}

// Bounds far from the estimate, as weak horizons give them, carry the rest of the likelihood's
// figures to a line of their own.
TEST(Din50100Summary, WrapsTheLikelihoodsWideBounds) {
    Laminate l = EvaluateLaminate();
    ASSERT_TRUE(l.evaluation.likelihood && l.evaluation.likelihood->estimated);
    for (PassFailStrength& s : l.evaluation.likelihood->strengths) {
        s.bounds.lower = 6.409e-10;
        s.bounds.upper = 8.499e+04;
        s.bounds.oneSidedLower = 6.754e-27;
    }
    const std::string text = FormatDin50100Summary(l.evaluation, l.comparison, Units{"MPa"});
    for (const std::string& line : Lines(text)) EXPECT_LE(line.size(), 100U) << line;
    EXPECT_NE(text.find("(95 %: 6.409e-10 to 8.499e+04),"), std::string::npos) << text;
    EXPECT_NE(text.find(",\n                    T_S = "), std::string::npos) << text;
}

TEST(Din50100Summary, ShowsADashForAFigureTheDataLeaveUndefined) {
    const DataTable table = {{300, 1e5, 1}, {300, 2e5, 1}, {400, 2e4, 1}, {400, 5e4, 1}};
    const Din50100Evaluation e = EvaluateDin50100(table);
    Din50100Comparison fit;
    fit.model = "weibull";
    const std::string text = FormatDin50100Summary(e, fit, Units{});
    EXPECT_NE(text.find("S_D = -, N_D = -"), std::string::npos) << text;
    EXPECT_NE(text.find("CAUTION: No test ran out"), std::string::npos) << text;
    for (const std::string& line : Lines(text)) EXPECT_LE(line.size(), 100U) << line;
    for (const std::string& line : Lines(FormatDin50100Details(e, Units{}))) {
        EXPECT_LE(line.size(), 100U) << line;
    }
}

TEST(Din50100Details, ListsTheHorizonsAndTheIntermediateLines) {
    const Laminate l = EvaluateLaminate();
    const std::string text = FormatDin50100Details(l.evaluation, Units{"MPa"});
    for (const std::string& line : Lines(text)) EXPECT_LE(line.size(), 100U) << line;
    for (const ProbitPoint& p : l.evaluation.horizons.points) {
        const std::string row = FormatText("%10s %6d %9d %12.4f %10.4f", StressText(p.Sa).c_str(),
                                           p.tests, p.failures, p.probability, p.quantile);
        EXPECT_NE(text.find(row), std::string::npos) << row << "\n" << text;
    }
    EXPECT_NE(text.find(FormatText("mean load %s MPa",
                                   StressText(l.evaluation.finiteLife.meanSa).c_str())),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("Knee: N_D"), std::string::npos) << text;
}

// A profile interval that the likelihood does not close shows a dash at that end, never inf.
TEST(Din50100Details, ShowsADashForAnOpenEndOfTheLikelihoodsBounds) {
    Laminate l = EvaluateLaminate();
    ASSERT_TRUE(l.evaluation.likelihood && l.evaluation.likelihood->estimated);
    PassFailFit& fit = *l.evaluation.likelihood;
    fit.meanBounds.lower = -std::numeric_limits<double>::infinity();
    fit.sdBounds.upper = std::numeric_limits<double>::infinity();
    const std::string text = FormatDin50100Details(l.evaluation, Units{"MPa"});
    EXPECT_EQ(text.find("inf"), std::string::npos) << text;
    EXPECT_NE(text.find(FormatText("mean log10 Sa %.6g (- to %.6g), sd %.4g (%.4g to -)", fit.mean,
                                   fit.meanBounds.upper, fit.sd, fit.sdBounds.lower)),
              std::string::npos)
        << text;
}

// The section carries every figure to the last bit, and null where the data leave one undefined.
TEST(Din50100Section, WritesFullPrecisionAndNullForWhatIsUndefined) {
    const Laminate l = EvaluateLaminate();
    const nlohmann::json j =
        nlohmann::json::parse(JsonText(Din50100Section(l.evaluation, l.comparison)));
    EXPECT_EQ(j["standard"], "DIN 50100:2022");
    EXPECT_EQ(j["highest_runout_Sa"].get<double>(), 280.0);
    EXPECT_EQ(j["horizons"]["S_D"].get<double>(), l.evaluation.horizons.fit->SD);
    EXPECT_EQ(j["finite_life"]["T_N"].get<double>(), l.evaluation.finiteLife.scatter->TN);
    EXPECT_EQ(j["finite_life"]["points"].size(), 75U);
    EXPECT_EQ(j["N_D"].get<double>(), *l.evaluation.ND);
    EXPECT_EQ(j["maximum_likelihood"]["model"], "lognormal");
    EXPECT_EQ(j["cautions"][0]["code"], "sd_extrapolated");

    const DataTable noRunOut = {{300, 1e5, 1}, {300, 2e5, 1}, {400, 2e4, 1}, {400, 5e4, 1}};
    const nlohmann::json k =
        nlohmann::json::parse(JsonText(Din50100Section(EvaluateDin50100(noRunOut), {})));
    EXPECT_TRUE(k["highest_runout_Sa"].is_null());
    EXPECT_TRUE(k["horizons"]["S_D"].is_null());
    EXPECT_TRUE(k["N_D"].is_null());
    EXPECT_TRUE(k["finite_life"]["k"].is_number());
    EXPECT_EQ(k["cautions"][0]["code"], "no_horizons");
}

}  // namespace
}  // namespace sncurve
