#include "inference/run_analysis.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "inference/uncertainty.hpp"
#include "model/censored_sample.hpp"
#include "model/cost.hpp"
#include "model/parameters.hpp"
#include "model/quantile.hpp"
#include "model/search_space.hpp"
#include "model/smooth_cost.hpp"
#include "model/weibull_line.hpp"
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

// Two-sided 95 % quantile of the standard normal distribution.
constexpr double kZ95 = 1.959963984540054;

constexpr std::array<const char*, 3> kNames = {"a1", "a0", "BETA"};

// The parameters of the refined estimate with their bounds, standard errors and intervals.
void ReportParameters(const SmoothCost& atRefined, RunAnalysis& a) {
    const Uncertainty u =
        EstimateUncertainty(atRefined.hessian, a.refined.estimate, a.refined.onBound);
    a.informationInvertible = u.invertible;
    a.hasCorrelation = u.invertible && u.hasCorrelation;
    a.correlationA1A0 = u.correlationA1A0;
    for (std::size_t k = 0; k < 3; ++k) {
        const std::size_t j = k + 1;  // 1-based in the bounds of the search
        const auto e = static_cast<Eigen::Index>(k);
        ParameterReport& r = a.parameters[k];
        r.name = kNames[k];
        r.value = a.refined.estimate[e];
        r.onBound = a.refined.onBound[k];
        r.onLowerBound = r.onBound && OnBound(r.value, settings::kLower[j]);
        // The cost falls outwards: downwards at the lower bound, upwards at the upper one.
        const double outwards = r.onLowerBound ? -1.0 : 1.0;
        r.risesBeyond = r.onBound && outwards * atRefined.gradient[e] < 0.0;
        r.hasInterval = u.invertible && !r.onBound;
        if (!r.hasInterval) continue;
        r.standardError = u.parameter[k].standardError;
        if (k == 2) {
            const double halfWidth = kZ95 * r.standardError / r.value;
            r.lower = std::exp(std::log(r.value) - halfWidth);
            r.upper = std::exp(std::log(r.value) + halfWidth);
        } else {
            r.lower = u.parameter[k].waldLower;
            r.upper = u.parameter[k].waldUpper;
        }
        r.crossesBound = r.lower < settings::kLower[j] || r.upper > settings::kUpper[j];
    }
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
    const CensoredSample sample = ToCensoredSample(table);
    a.refined = RefineEstimate(WeibullLine(), sample, FromParamVector(startPoint));
    a.refinedCost = Cost(table, ToParamVector(a.refined.estimate));
    a.gap = a.startCost - a.refinedCost;
    a.verdict = Judge(a);

    ReportParameters(a.refined.atEstimate, a);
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
