#pragma once

// The texts of the argument mode's run summary.
namespace sncurve::text {

// The summary: result file; records, failures, run-outs, each with its plural ending, data file.
inline constexpr char kSummaryResult[] = "Result file: %s\n";
inline constexpr char kSummaryData[] = "Data: %d record%s (%d failure%s, %d run-out%s) from %s\n";
// Repetitions, iterations, best repetition, its cost.
inline constexpr char kSummarySearch[] =
    "Search: %d repetitions of %d iterations; best repetition %d, cost %.10g\n";
inline constexpr char kSummaryEstimateHeader[] =
    "Maximum-likelihood estimate (refined from the best repetition):\n";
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
// Gap.
inline constexpr char kSummaryConverged[] =
    "Verdict: converged; the best repetition is %.3g log-likelihood units short of the "
    "maximum.\n";
// Gap, a larger iteration count.
inline constexpr char kSummaryNotConverged[] =
    "Verdict: NOT converged; the best repetition is %.3g log-likelihood units short of the "
    "maximum.\n"
    "  Run again with a larger -n (for example -n %d), or use the refined estimate above.\n";
// Refinement's message.
// The best repetition's number.
inline constexpr char kSummaryOutsideBounds[] =
    "Verdict: the best repetition %d lies outside the bounds of the search and is no estimate;\n"
    "  use the refined estimate above, or run again with a larger -n.\n";
// Gap.
inline constexpr char kSummaryUndecided[] =
    "Verdict: undecided; the refinement ended %.3g log-likelihood units away from the best "
    "repetition.\n";
// Data file.
inline constexpr char kSummaryNoFailures[] =
    "%s holds no failures, only run-outs: without a failure nothing can be estimated";
inline constexpr char kSummaryRefinementFailed[] =
    "  Warning: the refinement stopped with %s; its point may not be the maximum.\n";
// JSON file.
inline constexpr char kSummaryJson[] = "JSON: %s\n";
// SVG file.
inline constexpr char kSummarySvg[] = "S-N diagram: %s\n";

}  // namespace sncurve::text
