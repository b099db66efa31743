/*
 * Turns findings about a fatigue test's horizons and finite-life line into Caution records, each a
 * code, a readable sentence and a flag for withholding bounds. The functions test no data: the
 * caller decides that a condition holds and passes the numbers to quote. Each of them ends in
 * Make, and no state is kept between calls, so their order doesn't matter. The probit line, the
 * finite-life line and the exact likelihood have separate cautions, since one can fail while
 * another still gives results.
 */
#include "inference/din50100_cautions.hpp"

#include <string>

#include "base/text_format.hpp"

namespace sncurve {
namespace {

// The sentence is built apart, as a string of its own.
Caution Make(const char* code, const std::string& sentence, bool withholds) {
    // Members not assigned below keep whatever Caution's own initialisation gives them.
    Caution c;
    c.code = code;
    c.sentence = sentence;
    c.withholdsBounds = withholds;
    return c;
}

}  // namespace

Caution NoHorizonsCaution() {
    return Make("no_horizons",
                "No test ran out, so the data have no horizons: no S_D, T_S of the horizons or "
                "N_D.",
                true);
}

Caution OneHorizonCaution(double Sa) {
    return Make("one_horizon",
                FormatText("The run-outs leave one horizon (Sa %.4g): the probit line needs two, "
                           "so no S_D, T_S of the horizons or N_D.",
                           Sa),
                true);
}

// The count and the flag must describe the same tests, as neither is checked here: 12 and false
// give "All 12 tests at the horizons ran out".
Caution HorizonsOneOutcomeCaution(int tests, bool allFailed) {
    return Make("horizons_one_outcome",
                FormatText("All %d tests at the horizons %s: the outcomes do not place the "
                           "median strength, so no S_D, T_S of the horizons or N_D.",
                           tests, allFailed ? "failed" : "ran out"),
                true);
}

// One caution covers two cases, a slope that is zero or negative and one that is positive but too
// small, where dividing by it would send S_D out of range.
Caution ProbitSlopeCaution() {
    return Make("probit_slope",
                "The share of failures at the horizons does not rise with the load, or too "
                "little for a finite S_D: no S_D, T_S of the horizons or N_D.",
                true);
}

// Does not withhold the bounds, unlike the other probit-line cautions: S_D exists here and only
// its position is doubtful. Loads print to four significant digits, so 312.46 reads 312.5.
Caution SdExtrapolatedCaution(double SD, double lowestSa, double highestSa) {
    return Make("sd_extrapolated",
                FormatText("S_D = %.4g lies outside the horizons' loads (%.4g to %.4g): it is "
                           "an extrapolation of the probit line.",
                           SD, lowestSa, highestSa),
                false);
}

// Zero takes the plural as well: 0 gives "0 stress levels", 1 gives "1 stress level".
Caution FewFiniteLevelsCaution(int levels) {
    return Make("few_finite_levels",
                FormatText("The failures above the highest run-out level stand at %d stress "
                           "level%s: the finite-life line needs two, so no k, T_N, T_S or N_D.",
                           levels, levels == 1 ? "" : "s"),
                true);
}

Caution FiniteSlopeCaution() {
    return Make("finite_slope",
                "The lives above the highest run-out level do not fall as the load rises: no "
                "finite-life line, so no k, T_N, T_S or N_D.",
                true);
}

// Names only T_N and T_S as lost, because a line through the lives can still have a slope k when
// there is no scatter about it.
Caution NoLifeScatterCaution() {
    return Make("no_life_scatter",
                "The failures moved to the mean load all have one life: the pearl string gives "
                "no T_N or T_S.",
                true);
}

// The codes start with "likelihood_" so that one outcome or one level here stays distinct from the
// probit line's "horizons_one_outcome" and "one_horizon", which can arise from the same data.
Caution HorizonLikelihoodCaution(PassFailCaution caution) {
    // Taken once from LeavesNoEstimate so that the flag follows that shared rule in every case; a
    // change there must be matched in the sentences below.
    const bool none = LeavesNoEstimate(caution);
    switch (caution) {
        case PassFailCaution::kOneOutcome:
            return Make("likelihood_one_outcome",
                        "Every test at the horizons has one outcome: the exact likelihood of "
                        "the outcomes gives no estimate.",
                        none);
        case PassFailCaution::kOneLevel:
            return Make("likelihood_one_level",
                        "The horizons are one level: the exact likelihood of the outcomes gives "
                        "no estimate.",
                        none);
        case PassFailCaution::kNoOverlap:
            return Make("likelihood_no_overlap",
                        "Every failure at the horizons lies above every run-out: the exact "
                        "likelihood puts no scatter between them and gives no estimate.",
                        none);
        case PassFailCaution::kNoMixedLevel:
            return Make("likelihood_no_mixed_level",
                        "No horizon holds both failures and run-outs: the exact likelihood's "
                        "scatter rests on the gaps between the levels alone.",
                        none);
        case PassFailCaution::kScatterAtLowerBound:
            return Make("likelihood_scatter_at_lower_bound",
                        "The exact likelihood's scatter of the strength runs to the smallest "
                        "value searched: the outcomes barely overlap, and its bounds are wide.",
                        none);
        case PassFailCaution::kScatterAtUpperBound:
            return Make("likelihood_scatter_at_upper_bound",
                        "The exact likelihood's scatter of the strength runs to the largest "
                        "value searched: the outcomes hardly depend on the load.",
                        none);
        // Leaves the switch for the return below it, which also gives a result for a value outside
        // the listed cases.
        case PassFailCaution::kNotConverged:
            break;
    }
    return Make("likelihood_not_converged",
                "The exact likelihood of the horizons' outcomes did not converge: it gives no "
                "estimate.",
                none);
}

}  // namespace sncurve
