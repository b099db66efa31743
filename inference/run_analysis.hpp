#pragma once

#include <span>
#include <vector>

#include "base/result.hpp"
#include "inference/analysis_error.hpp"
#include "inference/data_summary.hpp"
#include "inference/evidence_cautions.hpp"
#include "inference/parameter_report.hpp"
#include "inference/refine.hpp"
#include "model/box_place.hpp"
#include "model/data_table.hpp"
#include "model/param_vector.hpp"
#include "search/search_results.hpp"

namespace sncurve {

// The best repetition counts as converged when its log-likelihood lies within this many units
// of the maximum: a likelihood-ratio statistic of at most 0.02, negligible against the 3.84 of a
// difference significant at 5 % in one parameter. A difference of log-likelihoods does not move
// with the units of Sa and N, which shift every cost by the same amount.
inline constexpr double kConvergedGap = 0.01;

// What the maximum-likelihood check says of the run.
enum class Verdict {
    kConverged,      // the best repetition lies within kConvergedGap of the maximum
    kNotConverged,   // it lies further below the maximum
    kOutsideBounds,  // it lies outside the bounds of the search: not a point the model admits
    kUndecided,      // the refinement did not end normally, or ended above the best repetition
};

// One repetition as the result file gives it.
struct RepetitionOutcome {
    int number = 0;     // 1..settings::kRepetitions
    double cost = 0.0;  // cf_min of the result file
    ParamVector point;  // a1, a0, BETA, 1-based
    BoxPlace place = BoxPlace::kInterior;
};

// Everything the report shows about one run of sncurve on its data.
struct RunAnalysis {
    DataSummary data;
    SearchOutcome run;
    std::vector<RepetitionOutcome> repetitions;  // in the order of their numbers

    ParamVector bestPoint;  // the best repetition's point, as the result file gives it
    double bestCost = 0.0;  // Cost of bestPoint on this data
    BoxPlace bestPlace = BoxPlace::kInterior;

    // How many repetitions ended in each place, and the range of cf_min over those in the
    // interior (equal when there are none): a repetition stuck on two bounds has a cost unlike
    // any other and would stretch the spread.
    int interior = 0;
    int stuck = 0;
    int outside = 0;
    double minInteriorCost = 0.0;
    double maxInteriorCost = 0.0;

    // The repetition the refinement starts from and is compared with: the best one, or when that
    // lies outside the bounds the best one within them (0 when there is none).
    int start = 0;
    double startCost = 0.0;  // Cost of its point on this data
    // Cost of the search's first start on this data, the least-squares line: repetition 1 starts
    // there and keeps its best, so a search of this data ends at or below it.
    double searchStartCost = 0.0;

    Refinement refined;
    double refinedCost = 0.0;  // Cost of refined.estimate
    double gap = 0.0;          // startCost - refinedCost, in log-likelihood units
    Verdict verdict = Verdict::kUndecided;

    std::vector<ParameterReport> parameters;  // a1, a0, BETA of the refined estimate
    bool informationInvertible = false;       // else no parameter has a standard error
    bool hasCorrelation = false;              // a1 and a0 both free, with standard errors
    double correlationA1A0 = 0.0;

    double logLikelihood = 0.0;
    double aic = 0.0;
    double bic = 0.0;
    double scatterRatio = 0.0;  // N_90 / N_10 at the refined BETA

    // The checks of the data and of the refined fit, without a bootstrap (see AssessEvidence).
    std::vector<Caution> cautions;
};

// The log-likelihood units by which a result file's best repetition may cost more than the search's
// first start: the file's seven digits move a point's cost by far less.
inline constexpr double kForeignResultMargin = 1.0;

// Whether the result file's best repetition costs more on this data than the search's first start,
// by more than kForeignResultMargin: no search of this data ends there, so the file may belong to
// other data.
bool ForeignResult(const RunAnalysis& a);

// The life N_p at stress amplitude Sa that a fraction p (0 < p < 1) of the specimens fails
// before, under the refined estimate.
double FittedLife(const RunAnalysis& a, double Sa, double p);

// Refines the best repetition of `run` (a parsed result file) on the records and derives the
// statistics of the report.
Result<RunAnalysis, AnalysisError> AnalyseRun(std::span<const TestRecord> table,
                                              const SearchOutcome& run);

}  // namespace sncurve
