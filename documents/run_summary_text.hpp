#pragma once

// The texts of the argument mode's run summary.
namespace sncurve::text {

// The summary: records, failures, run-outs, each with its plural ending, data file.
inline constexpr char kSummaryData[] = "Data: %d record%s (%d failure%s, %d run-out%s) from %s\n";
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
// The search, in one line: repetitions, iterations, best repetition, its gap below the maximum,
// result file.
inline constexpr char kSummarySearch[] =
    "Search: the best of %d repetitions of %d iterations (repetition %d) lies %.3g "
    "log-likelihood\n  units below the maximum; %s holds its curve.\n";
// The same without a result file: repetitions, iterations, best repetition, gap.
inline constexpr char kSummarySearchNoFile[] =
    "Search: the best of %d repetitions of %d iterations (repetition %d) lies %.3g "
    "log-likelihood\n  units below the maximum; no result file was written.\n";
// The same when the best repetition lies outside the search's bounds: repetitions, iterations,
// best repetition, result file.
inline constexpr char kSummarySearchOutside[] =
    "Search: the best of %d repetitions of %d iterations (repetition %d) lies outside the\n"
    "  bounds of the search, so %s holds no estimate.\n";
// Added when the search's curve is visibly short of the estimate: a larger iteration count.
inline constexpr char kSummarySearchAdvice[] =
    "  A larger -n (for example -n %d) may bring the result file's curve closer to the "
    "estimate.\n";
inline constexpr char kSummaryRefinementFailed[] =
    "  Warning: the refinement stopped with %s; its point may not be the maximum.\n";
// JSON file.
inline constexpr char kSummaryJson[] = "JSON: %s\n";
// SVG file.
inline constexpr char kSummarySvg[] = "S-N diagram: %s\n";

}  // namespace sncurve::text
