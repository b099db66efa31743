#include "estimation/run_analysis.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "estimation/settings.hpp"
#include "model/cost.hpp"
#include "model/quantile.hpp"
#include "model/smooth_cost.hpp"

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

Verdict Judge(const RunAnalysis& a) {
    if (a.bestPlace == BoxPlace::kOutside) return Verdict::kOutsideBounds;
    // A gap below -kConvergedGap means the refinement ended above where it started: it did not
    // work, and says nothing about the run.
    if (!a.refined.ok || !std::isfinite(a.gap) || a.gap < -kConvergedGap) {
        return Verdict::kUndecided;
    }
    return a.gap <= kConvergedGap ? Verdict::kConverged : Verdict::kNotConverged;
}

}  // namespace

Result<RunAnalysis, AnalysisError> AnalyseRun(std::span<const TestRecord> table,
                                              const ResultFileContents& run) {
    RunAnalysis a;
    a.data = SummariseData(table);
    if (a.data.failures == 0) return Failure{AnalysisError::kNoFailures};
    a.run = run;
    a.repetitions = Repetitions(run.results);

    const auto best = static_cast<std::size_t>(run.best);
    a.bestPoint = run.results.repBestPoint[best];
    a.bestCost = Cost(table, a.bestPoint);
    a.bestPlace = PlaceInBounds(a.bestPoint);
    a.minRepCost = a.maxRepCost = run.results.repBestCost[1];
    for (std::size_t r = 2; r < run.results.repBestCost.size(); ++r) {
        a.minRepCost = std::min(a.minRepCost, run.results.repBestCost[r]);
        a.maxRepCost = std::max(a.maxRepCost, run.results.repBestCost[r]);
    }

    // A point outside the bounds has a cost no point of the search space can match; the
    // comparison takes the best point within them instead.
    a.start = a.bestPlace == BoxPlace::kOutside ? BestWithinBounds(a.repetitions) : run.best;
    const ParamVector& startPoint =
        a.start == 0 ? a.bestPoint : run.results.repBestPoint[static_cast<std::size_t>(a.start)];
    a.startCost = Cost(table, startPoint);
    a.refined = RefineEstimate(table, startPoint);
    a.refinedCost = Cost(table, a.refined.point);
    a.gap = a.startCost - a.refinedCost;
    a.verdict = Judge(a);

    const SmoothCost atRefined = EvaluateSmoothCost(table, a.refined.point);
    for (std::size_t j = 1; j <= 3; ++j) {
        // The cost falls outwards: downwards at the lower bound, upwards at the upper one.
        const double outwards = OnBound(a.refined.point[j], settings::kLower[j]) ? -1.0 : 1.0;
        a.risesBeyondBound[j] = a.refined.atBound[j] && outwards * atRefined.gradient[j] < 0.0;
    }
    a.uncertainty = EstimateUncertainty(atRefined.hessian, a.refined.point, a.refined.atBound);

    constexpr double kParameters = 3.0;
    a.logLikelihood = -a.refinedCost;
    a.aic = 2.0 * kParameters - 2.0 * a.logLikelihood;
    a.bic = kParameters * std::log(static_cast<double>(table.size())) - 2.0 * a.logLikelihood;
    a.scatterRatio = ScatterRatio(a.refined.point[3]);
    return a;
}

}  // namespace sncurve
