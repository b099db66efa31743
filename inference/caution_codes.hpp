#pragma once

namespace sncurve {

// The codes of the cautions of a run's analysis, one table: the JSON document writes them beside
// their sentences, and the manual lists them. A new caution adds its code here.

// The data and the fit (evidence_cautions).
inline constexpr char kFewFailuresCode[] = "few_failures";
inline constexpr char kOneStressLevelCode[] = "one_stress_level";
inline constexpr char kOneFailureLevelCode[] = "one_failure_level";
inline constexpr char kFewSpecimensCode[] = "few_specimens";
inline constexpr char kNoInformationCode[] = "no_information";
inline constexpr char kImpreciseCode[] = "imprecise";
inline constexpr char kOnBoundCode[] = "on_bound";
inline constexpr char kBootstrapLeftOutCode[] = "bootstrap_left_out";
// A line whose life grows with the stress (a negative slope k): no sentence is quoted.
inline constexpr char kRisingLineCode[] = "rising_line";
// An analysed model that the design of the tests cannot identify (identification).
inline constexpr char kNotIdentifiableCode[] = "not_identifiable";
// The data reject the values fixed with --fix at the 5 % level (fixed_values_check).
inline constexpr char kFixedRejectedCode[] = "fixed_rejected";
// A model that could not be fitted; it withholds every figure of that model (failed_fit).
inline constexpr char kFailedFitCode[] = "fit_failed";
// A design confidence beyond the bootstrap's reach; the profile bound quoted in its place stays
// quotable (bootstrap_reach).
inline constexpr char kBootstrapReachCode[] = "bootstrap_reach";
// Profile bounds whose search ended without one; the bounds found stay quotable (missing_bounds).
inline constexpr char kMissingProfileCode[] = "profile_bounds_missing";
// The model misses the observed medians at most tested levels: nothing is quoted (fit_cautions).
inline constexpr char kLackOfFitCode[] = "lack_of_fit";
// A random fatigue limit's bounds near the limit, which cover less than their confidence in the
// coverage study; quoted with the measured coverage (fit_cautions).
inline constexpr char kLimitCoverageCode[] = "limit_coverage";
// The refinement of the analysed model stopped short of the maximum (the texts' own check).
inline constexpr char kRefinementStoppedCode[] = "refinement_stopped";
// Another model's AIC is lower by 10 or more than the analysed model's (the texts' own check).
inline constexpr char kModelBeatenCode[] = "model_beaten";
// The report's result file lies far below every search of the data: it may belong to other data
// (the texts' own check).
inline constexpr char kForeignResultCode[] = "foreign_result";

}  // namespace sncurve
