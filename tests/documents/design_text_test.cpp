#include "documents/design_text.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "base/text_format.hpp"
#include "documents/caution_text.hpp"
#include "model/model.hpp"
#include "model/weibull_line.hpp"
#include "tests/support/sample_files.hpp"

namespace sncurve {
namespace {

DesignAnalysis Analyse(int replicates, double referenceLife = 2e6) {
    const CensoredSample sample = testing::ExampleSample();
    const Refinement fit = RefineEstimate(WeibullLine(), sample, LineParameters(-4.0, 15.0, 3.0));
    DesignOptions options;
    options.bootstrap = {replicates, 5, 2};
    options.gridPoints = 3;
    options.referenceLives = {referenceLife};
    return AnalyseDesign(sample, fit, options);
}

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Whether `text` shows an infinity as printf writes it: "inf" standing alone, not inside a word.
bool ShowsInfinity(const std::string& text) {
    const auto letter = [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; };
    for (std::size_t at = text.find("inf"); at != std::string::npos;
         at = text.find("inf", at + 1)) {
        const bool wordStart = at == 0 || !letter(text[at - 1]);
        const bool wordEnd = at + 3 == text.size() || !letter(text[at + 3]);
        if (wordStart && wordEnd) return true;
    }
    return false;
}

// The design curve's sentence and its bounds at every level, each column of lives in one format
// and every bound labelled one-sided or two-sided; the strength's row with its bounds; the
// bookkeeping of the replicates; the comparison in words; the units in the headings.
TEST(FormatDesignAnalysis, QuotesTheDesignCurveAndItsBounds) {
    const DesignAnalysis a = Analyse(240);
    const std::string text = FormatDesignAnalysis(a, {"MPa", "cycles"});
    EXPECT_TRUE(Has(text,
                    "Design curve: N_10 at 95 % confidence, pointwise one-sided lower bounds "
                    "(each holds at its own Sa)\n  quoted: the bootstrap-t bound\n"))
        << text;
    EXPECT_TRUE(Has(text,
                    "90 % of pieces survive the quoted life at each Sa, with 95 % confidence at "
                    "that Sa."))
        << text;
    ASSERT_TRUE(a.band.available);
    for (std::size_t i = 0; i < a.designCurve.atLevels.size(); ++i) {
        const QuantileBounds& b = a.designCurve.atLevels[i];
        EXPECT_TRUE(
            Has(text, FormatText("%#12.4g  %12.3e  %12.3e  %12.3e  %12.3e  %12.3e", b.Sa, b.life,
                                 b.bootstrap.oneSidedLower, b.bootstrap.oneSidedLower,
                                 b.profile.oneSidedLower, b.wald.oneSidedLower)))
            << b.Sa << "\n"
            << text;
        EXPECT_TRUE(Has(text, FormatText("%#12.4g  %12.3e  %16.3e  %12.3e", b.Sa, b.life,
                                         b.bootstrap.oneSidedLower, a.band.atLevels[i].lower)))
            << b.Sa << "\n"
            << text;
    }
    EXPECT_TRUE(
        Has(text, "Simultaneous lower band of N_10 [cycles] at 95 % confidence (bootstrap)"))
        << text;
    EXPECT_TRUE(Has(text, "one-sided 95 % lower bound of N_10 [cycles]")) << text;
    EXPECT_TRUE(Has(text, "two-sided, pointwise: each at its own Sa")) << text;
    EXPECT_TRUE(Has(text, "two-sided 95 % interval of N_p")) << text;
    EXPECT_TRUE(Has(text, "Sa [MPa]")) << text;
    const StrengthAtLife& d = a.strengths.at(0).design;
    EXPECT_TRUE(Has(
        text, FormatText("   2.000e+06  N_10      %#9.4g  %#12.4g  %#12.4g  %#12.4g  %#12.4g\n",
                         d.Sa, d.bootstrapLower, d.bootstrapLower, d.profileLower, d.waldLower)))
        << text;
    EXPECT_TRUE(Has(text, FormatText("With 95 %% confidence, 90 %% of pieces survive 2.000e+06 "
                                     "cycles at Sa = %#.4g MPa (bootstrap-t).",
                                     d.bootstrapLower)))
        << text;
    EXPECT_TRUE(Has(text, FormatText("bootstrap-t: 240 replicates (seed 5), %zu fitted",
                                     a.bootstrap.fits.size())))
        << text;
    EXPECT_TRUE(Has(text, "bootstrap bias of BETA")) << text;
    // The model table's verdict: the log-normal line's AIC is lower by 0.397, not clearly.
    EXPECT_TRUE(Has(text,
                    "The data favour lognormal: its AIC is lower by 0.397 than that of "
                    "weibull, the model analysed.\n"))
        << text;
    EXPECT_FALSE(Has(text, "clearly beaten")) << text;
    EXPECT_TRUE(Has(text, "p = 50 %")) << text;
    EXPECT_FALSE(Has(text, "extrapolation")) << text;
    EXPECT_FALSE(Has(text, "No bounds")) << text;
}

// At 1e9 cycles the strength lies far below the lowest tested Sa, 100.
// The mark stands in the strength's own line, and no sentence quotes the bound.
TEST(FormatDesignAnalysis, MarksAStrengthOutsideTheTestedRange) {
    const DesignAnalysis a = Analyse(0, 1e9);
    ASSERT_EQ(a.strengths.size(), 1U);
    ASSERT_TRUE(a.strengths[0].design.extrapolation);
    const std::string text = FormatDesignAnalysis(a, {"MPa", "cycles"});
    const std::size_t line = text.find("   1.000e+09  N_10 ");
    ASSERT_NE(line, std::string::npos) << text;
    EXPECT_LT(text.find("EXTRAPOLATION: outside the tested range", line), text.find('\n', line))
        << text;
    EXPECT_TRUE(Has(text,
                    "the tests span Sa 100.0 to 250.0 MPa: a strength or life beyond the tests "
                    "rests on the model alone"))
        << text;
    EXPECT_FALSE(Has(text, "With 95 % confidence")) << text;
}

// Without replicates the profile likelihood gives the design curve and the strength's bound.
TEST(FormatDesignAnalysis, SaysWhenTheBootstrapDidNotRun) {
    const DesignAnalysis a = Analyse(0);
    const std::string text = FormatDesignAnalysis(a, {});
    EXPECT_TRUE(Has(text, "bootstrap-t: not run")) << text;
    EXPECT_TRUE(Has(text, "quoted: the profile-likelihood bound\n")) << text;
    EXPECT_TRUE(Has(text, "Simultaneous lower band of N_10: not given: it needs the bootstrap"))
        << text;
    EXPECT_FALSE(Has(text, "bootstrap bias of BETA")) << text;
}

// The design curve keeps its own confidence; the quantiles' intervals stay at 95 %; without a
// reference life there is no strength.
TEST(FormatDesignAnalysis, DesignConfidenceIsItsOwn) {
    const CensoredSample sample = testing::ExampleSample();
    const Refinement fit = RefineEstimate(WeibullLine(), sample, LineParameters(-4.0, 15.0, 3.0));
    DesignOptions options;
    options.bootstrap.replicates = 0;
    options.gridPoints = 3;
    options.designProbability = 0.05;
    options.designConfidence = 0.9;
    const DesignAnalysis a = AnalyseDesign(sample, fit, options);
    const std::string text = FormatDesignAnalysis(a, {});
    EXPECT_TRUE(Has(text, "Design curve: N_5 at 90 % confidence")) << text;
    EXPECT_TRUE(Has(text, "95 % of pieces survive")) << text;
    EXPECT_TRUE(Has(text, "Bounds of the quantiles N_p [cycles] at 95 % confidence")) << text;
    EXPECT_FALSE(Has(text, "Fatigue strength")) << text;
}

// BETA on its lower bound: a caution comes first, its profile interval reaches the bound, and a
// bias correction that would leave the search's range is refused.
TEST(FormatDesignAnalysis, CautionsWhenAParameterLiesOnABound) {
    const CensoredSample wide = ToCensoredSample(testing::kWideScatter);
    const Refinement bounded = RefineEstimate(WeibullLine(), wide, LineParameters(-2.0, 8.0, 4.0));
    ASSERT_TRUE(bounded.converged && bounded.onBound[kBeta]);
    DesignOptions options;
    options.bootstrap = {99, 1, 1};
    options.gridPoints = 3;
    const DesignAnalysis a = AnalyseDesign(wide, bounded, options);
    const std::string text = FormatDesignAnalysis(a, {});
    EXPECT_TRUE(Has(FormatCautions(a.cautions),
                    "\nCAUTION: BETA = 0.500001 lies on its lower bound: the likelihood rises "
                    "beyond it"))
        << FormatCautions(a.cautions);
    EXPECT_EQ(a.designBasis, DesignBasis::kLowest);
    EXPECT_TRUE(Has(text, "quoted: the lowest of the three bounds at each Sa")) << text;
    EXPECT_TRUE(Has(text, "[bound, ")) << text;
    EXPECT_FALSE(Has(text, "-inf") || Has(text, "inf]")) << text;
    ASSERT_FALSE(a.bootstrap.fits.empty());
    const double corrected = a.parameters[kBeta].estimate - a.bootstrap.scatterBias;
    EXPECT_EQ(Has(text, "lies outside the search's bounds"), corrected < 0.500001) << text;
    EXPECT_EQ(Has(text, "); BETA minus this bias: "), corrected >= 0.500001) << text;
    EXPECT_TRUE(
        Has(text, "with 7 specimens, fewer than about 12, the corrected value is unreliable"))
        << text;
}

// A model that could not be fitted has no design curve, bounds or bootstrap in the details: its
// name and the table of the models that did fit, with no AIC compared with it.
TEST(FormatDesignAnalysis, GivesNoTableOfAModelThatCouldNotBeFitted) {
    const CensoredSample wide = ToCensoredSample(testing::kWideScatter);
    const Refinement failed =
        RefineEstimate(WeibullLine(), wide, LineParameters(-0.01, -50.0, 50.0));
    DesignOptions options;
    options.bootstrap.replicates = 100;
    const std::string text = FormatDesignAnalysis(AnalyseDesign(wide, failed, options), {});
    EXPECT_TRUE(Has(text, "Model of the design analysis: weibull")) << text;
    EXPECT_TRUE(Has(text, "The data favour lognormal; the fit of weibull, the model analysed, did"))
        << text;
    for (const char* table : {"Design curve", "bootstrap", "Quantile", "Parameters", "a1 ="}) {
        EXPECT_FALSE(Has(text, table)) << table << "\n" << text;
    }
}

// Tests at one stress level fix no slope: at any reference life the strength is said to be out
// of reach, in the text and in the analysis, and no infinite or absurd Sa is printed.
TEST(FormatDesignAnalysis, SaysPlainlyThatOneLevelGivesNoStrength) {
    const CensoredSample sample =
        ToCensoredSample(DataTable{{300, 1e5, 1}, {300, 2e5, 1}, {300, 3e5, 1}, {300, 5e5, 0}});
    const Refinement fit = RefineEstimate(WeibullLine(), sample, LineParameters(-4.0, 15.0, 3.0));
    for (const double life : {1e-300, 1e6}) {
        SCOPED_TRACE(life);
        DesignOptions options;
        options.bootstrap.replicates = 0;
        options.gridPoints = 3;
        options.referenceLives = {life};
        const DesignAnalysis a = AnalyseDesign(sample, fit, options);
        EXPECT_TRUE(a.strengths.empty());
        const std::string text = FormatDesignAnalysis(a, {});
        EXPECT_TRUE(Has(text,
                        "\nFatigue strength at the lives asked for: cannot be computed. Every "
                        "test is at one stress\n  level,"))
            << text;
        EXPECT_FALSE(Has(text, "Sa = ")) << text;
        EXPECT_FALSE(ShowsInfinity(text)) << text;
    }
}

// A curve nearly flat at the life reaches it only beyond the doubles: that strength and its bounds
// are not a number, and the text says it cannot be computed instead of printing inf or 0.
TEST(FormatDesignAnalysis, AStrengthBeyondTheFiniteNumbersIsNotPrintedAsInf) {
    DesignAnalysis a = Analyse(0);
    const CensoredSample sample = testing::ExampleSample();
    const Refinement fit = RefineEstimate(WeibullLine(), sample, LineParameters(-4.0, 15.0, 3.0));
    const QuantileBounder bounder(sample, fit, a.uncertainty, nullptr, 0.95);
    for (const double life : {1e-300, 1e300}) {
        SCOPED_TRACE(life);
        // A slope of -0.01 puts the strength at 10^30500 or 10^-29500.
        const StrengthAtLife s =
            FindStrengthAtLife(bounder, LineParameters(-0.01, 5.0, 3.0), life, 0.5);
        EXPECT_TRUE(std::isnan(s.Sa)) << s.Sa;
        EXPECT_TRUE(std::isnan(s.waldLower) && std::isnan(s.profileLower) &&
                    std::isnan(s.bootstrapLower));
        a.strengths.at(0).median = s;
        const std::string text = FormatDesignAnalysis(a, {});
        EXPECT_TRUE(
            Has(text,
                "  median            -             -             -             -             -\n"))
            << text;
        EXPECT_TRUE(Has(text, "(-: the curve reaches this life only at an amplitude above 1e308"))
            << text;
        EXPECT_FALSE(Has(text, " 0.000 ")) << text;
        EXPECT_FALSE(ShowsInfinity(text)) << text;
    }
}

// A fixed parameter shows as fixed, without intervals, and counts in no model's k; the lack of
// fit lists every level with its observed and fitted medians.
TEST(FormatDesignAnalysis, ShowsFixedParametersAndTheLackOfFit) {
    const CensoredSample sample = testing::ExampleSample();
    const Refinement fit = RefineEstimate(WeibullLine(), sample, LineParameters(-4.0, 15.0, 3.0));
    DesignOptions options;
    options.bootstrap.replicates = 0;
    options.gridPoints = 3;
    options.fixed = {{"BETA", 2.5}};
    const std::string text = FormatDesignAnalysis(AnalyseDesign(sample, fit, options), {});
    EXPECT_TRUE(Has(text, "  with BETA = 2.5 fixed (--fix): not estimated, no intervals\n"))
        << text;
    EXPECT_TRUE(Has(text, "  BETA             2.5          fixed: not estimated\n")) << text;
    EXPECT_TRUE(Has(text, "  weibull  ")) << text;
    EXPECT_TRUE(Has(text, "   2  ")) << text;
    EXPECT_TRUE(Has(text, "BETA = 2.5 (fixed)")) << text;
    EXPECT_FALSE(Has(text, "CAUTION")) << text;
    EXPECT_TRUE(Has(text,
                    "\nLack of fit: observed and fitted median lives (weibull, 95 % "
                    "intervals by the profile likelihood\n  method)\n"))
        << text;
    const std::size_t at = text.find("observed N_50");
    ASSERT_NE(at, std::string::npos);
    // The heading, five levels, the note and the verdict, which takes two lines when it flags.
    const bool flags = !Has(text, "Every observed median lies within");
    EXPECT_EQ(std::count(text.begin() + static_cast<std::ptrdiff_t>(at), text.end(), '\n'),
              1 + 5 + 1 + (flags ? 2 : 1));
    // Half the tests at 100 ran out: no observed median there, and the text says why.
    EXPECT_TRUE(Has(text, "           100      6            none  ")) << text;
    EXPECT_TRUE(Has(text, "(none: half of the tests or more ran out")) << text;
}

}  // namespace
}  // namespace sncurve
