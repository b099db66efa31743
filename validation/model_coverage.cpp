/*
 * Estimates by simulation how often lower confidence bounds stay at or below the true value they
 * bound. RunModelCoverage turns the design into tests, analyses the simulated data sets in
 * parallel, then sums their outcomes in one thread. AnalyseDataSet simulates, fits and bootstraps
 * one data set and compares its bounds with values computed from the true parameters. The parallel
 * tasks share only read-only inputs, and each writes its own Outcome.
 */
#include "validation/model_coverage.hpp"

#include <algorithm>
#include <cmath>

#include "base/parallel_indices.hpp"
#include "inference/bootstrap.hpp"
#include "inference/limit_quantiles.hpp"
#include "inference/quantile_bounds.hpp"
#include "inference/refine.hpp"
#include "inference/uncertainty.hpp"
#include "model/simulated_sample.hpp"

namespace sncurve::validation {
namespace {

struct Outcome {
    bool fitted = false;
    std::array<std::array<int, kMethods>, kModelTargets> covered{};  // 1 held, 0 missed, -1 none
    int replicates = 0;
    int replicatesLeftOut = 0;
};

// A bound equal to the truth counts as held: with truth 100000, a bound of 90000 or 100000 gives 1
// and 110000 gives 0. A NaN bound marked available compares false and so counts as a miss.
int Held(bool available, double bound, double truth) {
    return available ? (bound <= truth ? 1 : 0) : -1;
}

// The order here fixes the method index used in Outcome::covered and carried over into tally.hits.
std::array<int, kMethods> Lower(const MethodBounds& wald, const MethodBounds& profile,
                                const MethodBounds& bootstrap, double truth) {
    return {Held(wald.available, wald.oneSidedLower, truth),
            Held(profile.available, profile.oneSidedLower, truth),
            Held(bootstrap.available, bootstrap.oneSidedLower, truth)};
}

Outcome AnalyseDataSet(const Model& model, const TestDesign& tests, const Eigen::VectorXd& truth,
                       const std::array<double, 2>& stresses, const StudyOptions& options,
                       std::mt19937_64& generator) {
    Outcome out;
    // Value initialisation leaves zeros, which would count as misses. Targets not reached below,
    // such as the limit median of a model without a fatigue limit, must stay at -1.
    for (auto& target : out.covered) target.fill(-1);
    const CensoredSample sample = model.Simulate(truth, tests, generator);
    // Drawn after the sample from the same generator, so swapping the two would change the results
    // for a given seed.
    const std::uint64_t bootstrapSeed = generator();
    if (std::none_of(sample.begin(), sample.end(),
                     [](const CensoredLife& r) { return r.failure; })) {
        return out;
    }
    const Refinement fit = RefineEstimate(model, sample, truth);
    if (!fit.converged ||
        std::any_of(fit.onBound.begin(), fit.onBound.end(), [](bool b) { return b; })) {
        return out;
    }
    const Uncertainty u = EstimateUncertainty(fit.atEstimate.hessian, fit.estimate, fit.onBound);
    const BootstrapResult boot =
        RunBootstrap(model, sample, fit.estimate, {options.replicates, bootstrapSeed, 1});
    // Null tells the bounding code that there is no bootstrap fit to use.
    const BootstrapResult* bootstrap = boot.fits.empty() ? nullptr : &boot;
    const QuantileBounder bounder(sample, fit, u, bootstrap, options.confidence);
    out.fitted = true;
    // The index i doubles as the ModelTarget, so stresses must hold the lowest stress first and
    // the middle one second.
    for (std::size_t i = 0; i < stresses.size(); ++i) {
        const double trueN10 = std::exp(model.LogQuantileLife(truth, stresses[i], 0.1).value);
        const QuantileBounds b = bounder.Bounds(stresses[i], 0.1);
        out.covered[i] = Lower(b.wald, b.profile, b.bootstrap, trueN10);
    }
    if (model.HasFatigueLimit()) {
        const std::vector<LimitQuantileBounds> limit =
            BoundLimitQuantiles(sample, fit, u, bootstrap, options.confidence, {0.5});
        const double trueMedian = std::exp(model.LogLimitQuantile(truth, 0.5).value);
        if (!limit.empty()) {
            out.covered[static_cast<std::size_t>(ModelTarget::kLimitMedian)] =
                Lower(limit[0].wald, limit[0].profile, limit[0].bootstrap, trueMedian);
        }
    }
    out.replicates = boot.requested;
    out.replicatesLeftOut = boot.requested - static_cast<int>(boot.fits.size());
    return out;
}

}  // namespace

ModelCoverageTally RunModelCoverage(const Model& model, const StudyDesign& design,
                                    const Eigen::VectorXd& truth, const StudyOptions& options,
                                    std::uint64_t designIndex) {
    TestDesign tests;
    for (double Sa : design.stresses) {
        for (int i = 0; i < design.perLevel; ++i) {
            // Stress is passed as log10 but life as a natural log, which is why the true lives are
            // recovered with exp.
            tests.push_back({std::log10(Sa), std::log(design.runoutLife)});
        }
    }
    std::vector<double> sorted = design.stresses;
    std::sort(sorted.begin(), sorted.end());
    // Needs at least one stress. Four stresses give sorted[2], the third lowest; a single stress
    // serves as both targets.
    const std::array<double, 2> stresses = {std::log10(sorted.front()),
                                            std::log10(sorted[sorted.size() / 2])};
    const auto count = static_cast<std::size_t>(std::max(0, options.dataSets));
    const std::uint64_t designSeed = ReplicateGenerator(options.seed, designIndex)();
    std::vector<Outcome> outcomes(count);
    // Seeding by index rather than by thread makes a data set's random draws independent of the
    // thread count and of the order of execution.
    ForEachIndexInParallel(count, options.threads, [&](std::size_t i) {
        std::mt19937_64 generator = ReplicateGenerator(designSeed, i);
        outcomes[i] = AnalyseDataSet(model, tests, truth, stresses, options, generator);
    });
    ModelCoverageTally tally;
    tally.dataSets = static_cast<int>(count);
    for (const Outcome& o : outcomes) {
        if (!o.fitted) {
            ++tally.unfitted;
            continue;
        }
        for (std::size_t t = 0; t < kModelTargets; ++t) {
            for (std::size_t m = 0; m < kMethods; ++m) {
                // Skipping -1 keeps a separate denominator per target and method: outcomes 1, 0,
                // -1 give counted 2 and covered 1.
                if (o.covered[t][m] < 0) continue;
                ++tally.hits[t][m].counted;
                tally.hits[t][m].covered += o.covered[t][m];
            }
        }
        // Reached by fitted data sets only, so unfitted ones add nothing to the replicate totals.
        tally.replicates += o.replicates;
        tally.replicatesLeftOut += o.replicatesLeftOut;
    }
    return tally;
}

}  // namespace sncurve::validation
