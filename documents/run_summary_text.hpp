#pragma once

// The texts of the argument mode's run summary.
namespace sncurve::text {

// The summary: records, failures, run-outs, each with its plural ending, data file.
inline constexpr char kSummaryData[] = "Data: %d record%s (%d failure%s, %d run-out%s) from %s\n";
inline constexpr char kSummaryEstimateHeader[] =
    "Maximum-likelihood estimate (exact; it does not depend on -n):\n";
// Parameter name, value, standard error.
inline constexpr char kSummaryParameter[] = "  %-4s  %14.7g   standard error %.4g\n";
// Parameter name, value, lower or upper.
inline constexpr char kSummaryParameterAtBound[] =
    "  %-4s  %14.7g   on its %s bound: no standard error\n";
// Parameter name, value.
inline constexpr char kSummaryParameterNoError[] =
    "  %-4s  %14.7g   standard error not available (the information is not positive "
    "definite)\n";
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
