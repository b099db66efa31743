#include "inference/run_analysis.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "inference/uncertainty.hpp"
#include "model/censored_sample.hpp"
#include "model/cost.hpp"
#include "model/parameters.hpp"
#include "model/quantile.hpp"
#include "model/smooth_cost.hpp"
#include "model/weibull_line.hpp"
#include "search/driver.hpp"
#include "search/search_settings.hpp"

namespace sncurve {
namespace {

std::vector<RepetitionOutcome> Repetitions(const EstimationResults& results) {
    std::vector<RepetitionOutcome> repetitions;
    for (int r = 1; r <= settings::kRepetitions; ++r) {
        const auto slot = static_cast<std::size_t>(r);
        const ParamVector& point = results.repBestPoint[slot];
        repetitions.push_back({r, results.repBestCost[slot], point, PlaceInBounds(point)});
    }
    return repetitions;
}

// The lowest-cost repetition within the bounds, 0 when every one lies outside them.
int BestWithinBounds(const std::vector<RepetitionOutcome>& repetitions) {
    int best = 0;
    double bestCost = 0.0;
    for (const RepetitionOutcome& r : repetitions) {
        if (r.place != BoxPlace::kOutside && (best == 0 || r.cost < bestCost)) {
            best = r.number;
            bestCost = r.cost;
        }
    }
    return best;
}

// Counts the repetitions by place and finds the range of the costs of those in the interior.
void CountPlaces(RunAnalysis& a) {
    bool first = true;
    for (const RepetitionOutcome& r : a.repetitions) {
        a.stuck += r.place == BoxPlace::kStuck ? 1 : 0;
        a.outside += r.place == BoxPlace::kOutside ? 1 : 0;
        if (r.place != BoxPlace::kInterior) continue;
        ++a.interior;
        a.minInteriorCost = first ? r.cost : std::min(a.minInteriorCost, r.cost);
        a.maxInteriorCost = first ? r.cost : std::max(a.maxInteriorCost, r.cost);
        first = false;
    }
}

// The parameters of the refined estimate with their bounds, standard errors and intervals.
void ReportParameters(RunAnalysis& a) {
    const Uncertainty u =
        EstimateUncertainty(a.refined.atEstimate.hessian, a.refined.estimate, a.refined.onBound);
    a.informationInvertible = u.invertible;
    a.hasCorrelation = u.invertible && u.hasCorrelation;
    a.correlationA1A0 = u.correlationA1A0;
    a.parameters = ReportParameters(a.refined, u);
}

Verdict Judge(const RunAnalysis& a) {
    if (a.bestPlace == BoxPlace::kOutside) return Verdict::kOutsideBounds;
    // A gap below -kConvergedGap means the refinement ended above where it started: it did not
    // work, and says nothing about the run.
    if (!a.refined.converged || !std::isfinite(a.gap) || a.gap < -kConvergedGap) {
        return Verdict::kUndecided;
    }
    return a.gap <= kConvergedGap ? Verdict::kConverged : Verdict::kNotConverged;
}

}  // namespace

bool ForeignResult(const RunAnalysis& a) {
    return std::isfinite(a.searchStartCost) &&
           !(a.bestCost <= a.searchStartCost + kForeignResultMargin);
}

Result<RunAnalysis, AnalysisError> AnalyseRun(std::span<const TestRecord> table,
                                              const SearchOutcome& run) {
    RunAnalysis a;
    a.data = SummariseData(table);
    if (a.data.failures == 0) return Failure{AnalysisError::kNoFailures};
    a.run = run;
    a.repetitions = Repetitions(run.results);

    const auto best = static_cast<std::size_t>(run.best);
    a.bestPoint = run.results.repBestPoint[best];
    a.bestCost = Cost(table, a.bestPoint);
    a.bestPlace = PlaceInBounds(a.bestPoint);
    CountPlaces(a);

    // A point outside the bounds has a cost no point of the search space can match; the
    // comparison takes the best point within them instead.
    a.start = a.bestPlace == BoxPlace::kOutside ? BestWithinBounds(a.repetitions) : run.best;
    const ParamVector& startPoint =
        a.start == 0 ? a.bestPoint : run.results.repBestPoint[static_cast<std::size_t>(a.start)];
    a.startCost = Cost(table, startPoint);
    a.searchStartCost = Cost(table, FitStart(table).startVector);
    const CensoredSample sample = ToCensoredSample(table);
    a.refined = RefineEstimate(WeibullLine(), sample, FromParamVector(startPoint));
    a.refinedCost = Cost(table, ToParamVector(a.refined.estimate));
    a.gap = a.startCost - a.refinedCost;
    a.verdict = Judge(a);

    ReportParameters(a);
    a.cautions = AssessEvidence(
        sample, a.refined,
        EstimateUncertainty(a.refined.atEstimate.hessian, a.refined.estimate, a.refined.onBound),
        nullptr);

    constexpr double kParameters = 3.0;
    a.logLikelihood = -a.refinedCost;
    a.aic = 2.0 * kParameters - 2.0 * a.logLikelihood;
    a.bic = kParameters * std::log(static_cast<double>(table.size())) - 2.0 * a.logLikelihood;
    a.scatterRatio = ScatterRatio(a.refined.estimate[kBeta]);
    return a;
}

double FittedLife(const RunAnalysis& a, double Sa, double p) {
    return QuantileLife(a.refined.estimate, Sa, p);
}

}  // namespace sncurve
