#pragma once

// The texts of the argument mode's run summary.
namespace sncurve::text {

inline constexpr char kSummaryEstimateHeader[] =
    "Maximum-likelihood estimate (exact; it does not depend on -n):\n";
// The same for a model the search does not estimate: the model's name.
inline constexpr char kSummaryModelEstimateHeader[] =
    "Maximum-likelihood estimate of the %s model (refined from its own start):\n";
// Width of the names' column, parameter name, value, standard error.
inline constexpr char kSummaryParameter[] = "  %-*s  %14.7g   standard error %.4g\n";
// Width, parameter name, value, lower or upper.
inline constexpr char kSummaryParameterAtBound[] =
    "  %-*s  %14.7g   on its %s bound: no standard error\n";
// Width, parameter name, value.
inline constexpr char kSummaryParameterNoError[] =
    "  %-*s  %14.7g   standard error not available (the information is not positive "
    "definite)\n";
// Width, parameter name, value of a parameter held by --fix.
inline constexpr char kSummaryParameterFixed[] = "  %-*s  %14.7g   fixed (--fix): not estimated\n";
// The slope's line when every test is at one stress level: width, parameter name.
inline constexpr char kSummaryNoSlope[] =
    "  %-*s  not estimated: every test is at one stress level, which fixes no slope\n";
inline constexpr char kSummaryLogLikelihood[] = "  log-likelihood %.10g\n";
// Added when the search's curve is visibly short of the estimate: a larger iteration count.
inline constexpr char kSummarySearchAdvice[] =
    "  A larger -n (for example -n %d) may bring the result file's curve closer to the "
    "estimate.\n";
inline constexpr char kSummaryRefinementFailed[] =
    "  Warning: the refinement stopped with %s; its point may not be the maximum.\n";

}  // namespace sncurve::text
