/*
 * Checks how a comparison of fatigue-test groups is rendered, both as plain summary text and as a
 * JSON document. TwoGroups builds a comparison by hand, with chosen numbers in place of a real
 * fit, and Design builds the design line of one group or of the pool. Tests adjust these values,
 * pass them to the two writers, then look for substrings in the text or parse the JSON and read
 * single fields. Column padding and number formats are part of the expected strings, so a layout
 * change in the summary breaks them.
 */
#include "documents/comparison_summary.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

#include "documents/comparison_document.hpp"
#include "documents/comparison_text.hpp"
#include "model/lognormal_line.hpp"

namespace sncurve {
namespace {

// A comparison of two groups under the log-normal line with the given position test and factor.
ConditionComparison TwoGroups(double positionP, double life, CurveChoice choice) {
    ConditionComparison c;
    c.names = {"base", "peened"};
    // The second and third numbers are the failed tests and the stress levels with a failure, and
    // the last marks a group too small to test. Neither group is marked here, so a summary of the
    // unchanged fixture carries no caution.
    c.checks = {GroupCheck{8, 7, 4, false}, GroupCheck{8, 6, 3, false}};
    LineComparison m;
    m.model = &LogNormalLine();
    for (GroupedFit& fit : m.fits) {
        fit.converged = true;
        // The order is b1, b0, sigma. The groups differ in b0 alone, and 18.3 - 18.0 would mean a
        // life ratio of 10^0.3, about 2. The factor below takes the caller's life instead, so the
        // two need not agree.
        fit.groupEstimates = {Eigen::Vector3d(-5.0, 18.0, 0.2), Eigen::Vector3d(-5.0, 18.3, 0.2)};
    }
    // The last number of each test is the p-value that the summary prints. Scatter and slope stay
    // fixed at 0.73 and 0.025, while position comes from the caller.
    m.sameScatter = {0.12, 1, 0.73};
    m.sameSlope = {5.0, 1, 0.025};
    m.samePosition = {20.0, 1, positionP};
    m.allAtOnce = {25.0, 3, 1e-5};
    m.commonSlope = 5.0;
    GroupFactor f;
    // An index into names, so the factor belongs to "peened".
    f.group = 1;
    f.life = life;
    f.lifeWald = {0.8 * life, 1.2 * life};
    // The infinite upper end exercises the null and the note in the JSON document.
    f.lifeProfile = {0.79 * life, std::numeric_limits<double>::infinity()};
    // With a slope of 5, a life ratio becomes a strength ratio by the power 1/5: a life factor of
    // 3 gives about 1.25. The strength intervals are left unset.
    f.strength = std::pow(life, 0.2);
    m.factors = {f};
    // The choice is stored as given and not worked out from the p-values, so a caller must pass a
    // matching pair.
    m.choice = choice;
    c.models = {m};
    return c;
}

TEST(ComparisonSummary, SaysWhatEachTestShows) {
    struct Case {
        const char* name;
        double positionP;
        double life;
        CurveChoice choice;
        const char* position;
        const char* use;
    };
    // A small p-value lets the life factor set the wording: 3.0 reads as longer, 0.5 as shorter.
    // In the last case 1.1 is above 1, yet p = 0.4 means no direction is reported. The spaces
    // after the colon pad each p-value to one column width.
    const Case cases[] = {
        {"longer", 1e-8, 3.0, CurveChoice::kShiftedCurves, "p = 1e-08:   peened lives longer",
         text::kUseShiftedCurves},
        {"shorter", 0.01, 0.5, CurveChoice::kSeparateCurves, "p = 0.01:    peened lives shorter",
         text::kUseSeparateCurves},
        {"no difference", 0.4, 1.1, CurveChoice::kOneCurve,
         "p = 0.4:     the data show no difference in position", text::kUseOneCurve},
    };
    for (const Case& c : cases) {
        const std::string s =
            ComparisonSummaryText(TwoGroups(c.positionP, c.life, c.choice), false);
        EXPECT_NE(s.find(c.position), std::string::npos) << c.name << "\n" << s;
        EXPECT_NE(s.find(c.use), std::string::npos) << c.name;
        EXPECT_NE(s.find("p = 0.73:    the data show no difference in scatter"), std::string::npos);
        EXPECT_NE(s.find("p = 0.025:   the slope differs between the groups"), std::string::npos);
        // No group is marked too small and the fixture has no designs with cautions, so the word
        // must be absent. The false argument leaves out the fit details, hence no log-likelihood
        // either.
        EXPECT_EQ(s.find("Caution"), std::string::npos) << c.name;
        EXPECT_EQ(s.find("log-likelihood"), std::string::npos) << c.name;
    }
}

TEST(ComparisonSummary, CautionsAboutAGroupTooSmallAndDetailsTheFits) {
    ConditionComparison c = TwoGroups(0.5, 1.0, CurveChoice::kOneCurve);
    // Replaces the check of "peened" with a marked one; its 2 and 1 must reappear in the caution.
    c.checks[1] = GroupCheck{3, 2, 1, true};
    const std::string s = ComparisonSummaryText(c, true);
    EXPECT_NE(s.find("Caution: group peened is too small to test (failed tests: 2, stress levels "
                     "with a failure: 1)"),
              std::string::npos)
        << s;
    EXPECT_NE(s.find("common scatter"), std::string::npos);
    EXPECT_NE(s.find("peened: b1 = -5, b0 = 18.3, sigma = 0.2"), std::string::npos) << s;
}

TEST(ComparisonDocument, WritesAnInfiniteIntervalEndAsNullWithANote) {
    const nlohmann::json d = nlohmann::json::parse(
        ComparisonDocumentText(TwoGroups(1e-8, 3.0, CurveChoice::kShiftedCurves)));
    // The parsed document is const, so operator[] cannot add a missing key: every key on the path
    // must already exist.
    const nlohmann::json& factor = d["comparison"]["models"][0]["factors"][0];
    EXPECT_EQ(factor["group"], "peened");
    // The lower profile end is 0.79 * 3.0 = 2.37.
    EXPECT_DOUBLE_EQ(factor["life_profile"][0].get<double>(), 2.37);
    EXPECT_TRUE(factor["life_profile"][1].is_null());
    EXPECT_TRUE(factor["strength_wald"][0].is_null());
    // The infinite end, and the two ends of each strength interval that was not computed.
    ASSERT_EQ(d["notes"].size(), 5u);
    EXPECT_EQ(d["notes"][0],
              "comparison.models[0].factors[0].life_profile[1] is null: its value is infinite");
    EXPECT_EQ(d["comparison"]["models"][0]["use"], "common_slope");
    EXPECT_EQ(d["comparison"]["models"][0]["tests"][1]["difference_shown"], true);
}

// A design of a group or the pool of the log-normal line N = 10^18 Sa^-5, its design line a tenth
// of the median's, its strength at 1e6 cycles.
GroupDesign Design(DesignBasis basis, std::vector<Caution> cautions) {
    GroupDesign d;
    d.fit.model = &LogNormalLine();
    d.fit.converged = true;
    d.fit.estimate = Eigen::Vector3d(-5.0, 18.0, 0.2);
    d.cautions = std::move(cautions);
    d.basis = basis;
    d.designed = true;
    d.designProbability = 0.1;
    d.designConfidence = 0.95;
    d.referenceLives = {1e6};
    CurveTerms t;
    t.slope = 5.0;
    // At 1e6 cycles the median line gives Sa = (1e18 / 1e6)^(1/5) = 10^2.4, about 251.2, the
    // median strength below.
    t.medianC = 1e18;
    t.log10MedianC = 18.0;
    t.quantileC = 5e17;
    t.log10QuantileC = std::log10(5e17);
    // Without a basis there is no design line, so both the constant and its logarithm are NaN.
    t.designC = basis == DesignBasis::kNone ? std::nan("") : 1e17;
    t.log10DesignC = basis == DesignBasis::kNone ? std::nan("") : 17.0;
    d.terms = t;
    StrengthAtLife median{.life = 1e6,
                          .prob = 0.5,
                          .Sa = 251.2,
                          .waldLower = 240.0,
                          .profileLower = 238.0,
                          .bootstrapLower = std::nan("")};
    // The bounds are set by hand and differ, which shows the one a writer picks: the profile bound
    // is 199, and so is the lowest of 200 and 199, with the bootstrap bound NaN.
    StrengthAtLife design{.life = 1e6,
                          .prob = 0.1,
                          .Sa = 218.0,
                          .waldLower = 200.0,
                          .profileLower = 199.0,
                          .bootstrapLower = std::nan(""),
                          .extrapolation = true};
    d.strengths = {LifeStrength{median, design}};
    return d;
}

TEST(ComparisonSummary, GivesEachGroupsAndThePoolsDesignLineStrengthAndCautions) {
    ConditionComparison c = TwoGroups(0.5, 1.0, CurveChoice::kOneCurve);
    GroupDesign oneLevel =
        Design(DesignBasis::kNone, {Caution{"one_stress_level", "One level.", true}});
    // A group tested at one stress level has no strength to report: the text gives the reason and
    // the JSON array is empty.
    oneLevel.strengths.clear();
    // Designs follow the order of the names, with the pool last: index 2 has no name and is
    // printed as "all groups". Its caution has a false flag, and its design line is still printed.
    c.models[0].designs = {Design(DesignBasis::kProfile, {}), oneLevel,
                           Design(DesignBasis::kLowest, {Caution{"few_specimens", "Few.", false}})};
    const std::string s = ComparisonSummaryText(c, false);
    // Entries ending in a newline fix the rest of their line, while the two without one match just
    // the start and allow more text after it.
    const char* expected[] = {
        "  Design lines, one-sided lower bounds of N_10 at 95 % confidence:\n",
        "    base           N = 1.000e+17 Sa^-5.000 (profile likelihood)\n",
        "    peened         none: a caution withholds its bounds\n",
        "    all groups     N = 1.000e+17 Sa^-5.000 (lowest of the methods)\n",
        "  Fatigue strength at N = 1.000e+06: median Sa, Sa of N_10, its lower bound:\n",
        "    base               251.2      218.0      199.0  (outside the tests: extrapolated)\n",
        "    peened         none: every test is at one stress level",
        "    all groups         251.2      218.0      199.0",
        "  Caution, peened: One level.\n",
        "  Caution, all groups: Few.\n",
    };
    for (const char* line : expected)
        EXPECT_NE(s.find(line), std::string::npos) << line << "\n" << s;
    EXPECT_EQ(s.find("estimates N_50"), std::string::npos);
    // The detailed text adds the estimated lines, N_50 from the median constant 1e18 and N_10 from
    // the quantile constant 5e17.
    EXPECT_NE(ComparisonSummaryText(c, true).find("estimates N_50 = 1.000e+18 Sa^-5.000, N_10 = "
                                                  "5.000e+17 Sa^-5.000"),
              std::string::npos);

    const nlohmann::json d = nlohmann::json::parse(ComparisonDocumentText(c));
    const nlohmann::json& designs = d["comparison"]["models"][0]["designs"];
    ASSERT_EQ(designs.size(), 3u);
    EXPECT_EQ(designs[0]["group"], "base");
    // The pool is told apart by a null group together with pooled set to true.
    EXPECT_TRUE(designs[2]["group"].is_null());
    EXPECT_EQ(designs[2]["pooled"], true);
    EXPECT_EQ(designs[0]["design_method"], "profile");
    EXPECT_TRUE(designs[1]["design_method"].is_null());
    EXPECT_DOUBLE_EQ(designs[0]["design_c"].get<double>(), 1e17);
    EXPECT_EQ(designs[1]["cautions"][0]["code"], "one_stress_level");
    EXPECT_EQ(designs[1]["strength_at_life"].size(), 0u);
    const nlohmann::json& strength = designs[2]["strength_at_life"][0];
    EXPECT_DOUBLE_EQ(strength["life"].get<double>(), 1e6);
    // The pool uses the lowest method, so its bound is the profile's 199, while the Wald bound of
    // 200 is still written beside it.
    EXPECT_DOUBLE_EQ(strength["design"]["lower"].get<double>(), 199.0);
    EXPECT_DOUBLE_EQ(strength["design"]["wald"].get<double>(), 200.0);
    EXPECT_EQ(strength["design"]["extrapolation"], true);
}

}  // namespace
}  // namespace sncurve
