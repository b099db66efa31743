/*
 * Derives the report's statistics from a parsed run: the best repetition's point is costed afresh
 * on the records, then serves as the start of the refinement. Everything from the uncertainty
 * onwards describes the refined point, not the repetition's.
 */
#include "estimation/run_analysis.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "model/cost.hpp"
#include "model/quantile.hpp"
#include "model/smooth_cost.hpp"

namespace sncurve {

RunAnalysis AnalyseRun(std::span<const TestRecord> table, const ResultFileContents& run) {
    RunAnalysis a;
    a.data = SummariseData(table);
    a.run = run;

    const auto best = static_cast<std::size_t>(run.best);
    a.bestPoint = run.results.repBestPoint[best];
    a.bestCost = Cost(table, a.bestPoint);
    // Starts from slot 1, since slot 0 holds only a placeholder 0.0 that would distort the range.
    a.minRepCost = a.maxRepCost = run.results.repBestCost[1];
    for (std::size_t r = 2; r < run.results.repBestCost.size(); ++r) {
        a.minRepCost = std::min(a.minRepCost, run.results.repBestCost[r]);
        a.maxRepCost = std::max(a.maxRepCost, run.results.repBestCost[r]);
    }

    a.refined = RefineEstimate(table, a.bestPoint);
    a.refinedCost = Cost(table, a.refined.point);
    a.costDifference = a.bestCost - a.refinedCost;
    a.relativeDifference = a.costDifference / std::abs(a.refinedCost);
    // One-sided: a best repetition cheaper than the refined point gives a negative difference and
    // counts as converged.
    a.converged = a.relativeDifference < kConvergedRelative;

    const SmoothCost atRefined = EvaluateSmoothCost(table, a.refined.point);
    a.uncertainty = EstimateUncertainty(atRefined.hessian, a.refined.point, a.refined.atBound);

    constexpr double kParameters = 3.0;
    a.logLikelihood = -a.refinedCost;
    // A refined cost of 50 gives a log-likelihood of -50 and an AIC of 6 + 100 = 106.
    a.aic = 2.0 * kParameters - 2.0 * a.logLikelihood;
    a.bic = kParameters * std::log(static_cast<double>(table.size())) - 2.0 * a.logLikelihood;
    a.scatterRatio = ScatterRatio(a.refined.point[3]);
    return a;
}

}  // namespace sncurve
