#pragma once

// The texts of the comparison of groups: its short summary and its details.
namespace sncurve::text {

// Group count, then the groups as kComparisonGroup each, joined by "; ".
inline constexpr char kComparisonHeading[] = "Comparison of %d groups: %s.\n";
// Name, tests, failures.
inline constexpr char kComparisonGroup[] = "%s (%d tests, %d failed)";
// The reference group's name.
inline constexpr char kComparisonReference[] =
    "Life and strength factors are those of each group against %s, at common slope and "
    "scatter.\n";

// The model's description.
inline constexpr char kComparisonModel[] = "\n%s\n";
// The test's name padded, statistic, degrees of freedom, p-value, sentence.
inline constexpr char kComparisonTest[] = "  %-14s LR %8.3f on %d df, p = %-8s %s\n";
inline constexpr char kSameScatterName[] = "Same scatter:";
inline constexpr char kSameSlopeName[] = "Same slope:";
inline constexpr char kSamePositionName[] = "Same position:";
inline constexpr char kAllAtOnceName[] = "All at once:";

inline constexpr char kNoScatterDifference[] = "the data show no difference in scatter";
inline constexpr char kScatterDiffers[] = "the scatter differs between the groups";
inline constexpr char kNoSlopeDifference[] = "the data show no difference in slope";
inline constexpr char kSlopeDiffers[] = "the slope differs between the groups";
inline constexpr char kNoPositionDifference[] = "the data show no difference in position";
// The group's name (of two groups, the one that is not the reference).
inline constexpr char kLivesLonger[] = "%s lives longer";
inline constexpr char kLivesShorter[] = "%s lives shorter";
inline constexpr char kPositionsDiffer[] = "the positions of the curves differ";
inline constexpr char kNoCurveDifference[] = "the data show no difference between the curves";
inline constexpr char kCurvesDiffer[] = "the curves differ";

// Group, reference, life factor, Wald lower, upper, profile lower, upper.
inline constexpr char kLifeFactor[] =
    "  Life factor %s / %s: %s (95 %%: %s to %s Wald, %s to %s profile)\n";
// Strength factor, Wald lower, upper, profile lower, upper, common k.
inline constexpr char kStrengthFactor[] =
    "    strength factor on Sa at equal life: %s (95 %%: %s to %s Wald, %s to %s profile), "
    "common k = %.4g\n";

inline constexpr char kUseOneCurve[] = "  Use: one curve for every group (the pooled fit).\n";
inline constexpr char kUseShiftedCurves[] =
    "  Use: one slope and scatter, each group its own position (the common-slope fit).\n";
inline constexpr char kUseSeparateCurves[] =
    "  Use: each group its own curve (the separate fits).\n";

// The design lines of the groups and the pool: the design quantile's name, the confidence.
inline constexpr char kDesignLinesHeading[] =
    "  Design lines, one-sided lower bounds of %s at %s confidence:\n";
// The sample's name padded, the design line's equation, its basis in parentheses.
inline constexpr char kDesignLine[] = "    %-14s %s (%s)\n";
// The sample's name padded, and why it has none.
inline constexpr char kNoDesignLine[] = "    %-14s none: %s\n";
inline constexpr char kBoundsWithheld[] = "a caution withholds its bounds";
inline constexpr char kNoBoundGiven[] = "the method gave no bound";
inline constexpr char kNoFit[] = "the line could not be fitted";
// Details: the sample's name padded, the median's and the design quantile's equations.
inline constexpr char kDesignEstimates[] = "    %-14s   estimates %s, %s\n";
// The name of the pooled groups among the groups' names.
inline constexpr char kPooledName[] = "all groups";
// Heading of the strengths: the life, the design quantile's name.
inline constexpr char kStrengthsHeading[] =
    "  Fatigue strength at N = %s: median Sa, Sa of %s, its lower bound:\n";
// The sample's name padded, the three amplitudes, a mark of an extrapolation.
inline constexpr char kStrengthRow[] = "    %-14s %9s  %9s  %9s%s\n";
inline constexpr char kExtrapolated[] = "  (outside the tests: extrapolated)";
// A sample whose tests are all at one level: its name padded.
inline constexpr char kNoStrength[] =
    "    %-14s none: every test is at one stress level, which fixes no slope\n";
// A caution of a group or the pool: its name, the caution's sentence.
inline constexpr char kSampleCaution[] = "  Caution, %s: %s\n";

// The group's name, its failures, its levels with a failure.
inline constexpr char kGroupTooSmall[] =
    "\nCaution: group %s is too small to test (failed tests: %d, stress levels with a failure: "
    "%d): its own slope and scatter cannot be estimated, so the tests of same scatter and same "
    "slope, and the curve to use, are not to be trusted.\n";

// Details: heading of the fits' table.
inline constexpr char kFitsHeading[] = "\n  %-16s %16s %10s  %s\n";
inline constexpr char kFitsHeadingFit[] = "Fit";
inline constexpr char kFitsHeadingLogLikelihood[] = "log-likelihood";
inline constexpr char kFitsHeadingParameters[] = "parameters";
inline constexpr char kFitsHeadingGroups[] = "each group's estimate";
// Fit name, log-likelihood, parameter count, then the groups' estimates.
inline constexpr char kFitsRow[] = "  %-16s %16.8f %10d  %s%s\n";
inline constexpr char kFitNotConverged[] = " (not converged)";
inline constexpr char kSeparateFitName[] = "separate";
inline constexpr char kCommonScatterFitName[] = "common scatter";
inline constexpr char kCommonSlopeFitName[] = "common slope";
inline constexpr char kOneCurveFitName[] = "one curve";
// Group name, then its parameters as name = value, joined by ", ".
inline constexpr char kGroupEstimate[] = "%s: %s";
inline constexpr char kParameterValue[] = "%s = %.6g";
// A further group's estimate under its fit's row.
inline constexpr char kFitsMoreGroups[] = "  %-16s %16s %10s  %s\n";

// A factor's interval end where the method gave none.
inline constexpr char kNoBound[] = "-";

}  // namespace sncurve::text
