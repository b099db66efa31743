/*
 * Simulates data sets from a fitted model, refits them and sorts the outcomes into usable fits and
 * counts of those left out by reason. The work has two phases: a parallel loop fills one outcome
 * slot and one fit slot per index, then a serial loop gathers the slots in index order, which
 * keeps the result independent of how the threads were scheduled. The mean, bias and standard
 * error of the scatter parameter are computed last, from the usable fits alone.
 */
#include "inference/bootstrap.hpp"

#include <algorithm>
#include <cmath>

#include "base/parallel_indices.hpp"
#include "base/stop_request.hpp"
#include "inference/refine.hpp"
#include "inference/uncertainty.hpp"
#include "model/simulated_sample.hpp"

namespace sncurve {
namespace {

// The checks run in a fixed order and the first that fails names the outcome, so a replicate is
// counted under one reason only. The output fit is written just before kUsed is returned; for any
// other outcome it stays empty and must not be read.
ReplicateOutcome FitReplicate(const Model& model, const TestDesign& design,
                              const Eigen::VectorXd& estimate, std::uint64_t seed,
                              std::uint64_t index, ReplicateFit& fit) {
    ThrowIfStopRequested();
    std::mt19937_64 generator = ReplicateGenerator(seed, index);
    const CensoredSample sample = model.Simulate(estimate, design, generator);
    // Tested before the refinement because a sample of run-outs alone has no maximum to find: its
    // likelihood keeps growing with the lives.
    if (std::none_of(sample.begin(), sample.end(),
                     [](const CensoredLife& r) { return r.failure; })) {
        return ReplicateOutcome::kNoFailures;
    }
    const Refinement r = RefineEstimate(model, sample, estimate);
    if (!r.converged) return ReplicateOutcome::kNotConverged;
    const ParameterBox box = model.Box();
    for (Eigen::Index k = 0; k < r.estimate.size(); ++k) {
        // A parameter held fixed is no replicate's fault.
        if (r.onBound[static_cast<std::size_t>(k)] && box.lower[k] != box.upper[k]) {
            return ReplicateOutcome::kOnBound;
        }
    }
    // Past the loop above, a parameter still flagged as on a bound is one held fixed by equal
    // bounds.
    const Uncertainty u = EstimateUncertainty(r.atEstimate.hessian, r.estimate, r.onBound);
    if (!u.invertible) return ReplicateOutcome::kNoInformation;
    fit.estimate = r.estimate;
    fit.covariance = u.covariance;
    return ReplicateOutcome::kUsed;
}

}  // namespace

BootstrapResult RunBootstrap(const Model& model, const CensoredSample& sample,
                             const Eigen::VectorXd& estimate, const BootstrapOptions& options,
                             ProgressCount* progress) {
    BootstrapResult result;
    // A negative request becomes 0 here, before the cast to an unsigned count, which would
    // otherwise turn it into a huge size.
    result.requested = std::max(0, options.replicates);
    result.seed = options.seed;
    const auto count = static_cast<std::size_t>(result.requested);
    const TestDesign design = DesignOf(sample);

    // Each replicate writes only its own slots and draws from its own generator.
    std::vector<ReplicateOutcome> outcomes(count, ReplicateOutcome::kNoFailures);
    std::vector<ReplicateFit> fits(count);
    {
        const CountedStage stage(progress, ProgressStage::kReplicates, result.requested);
        ForEachIndexInParallel(count, options.threads, [&](std::size_t i) {
            outcomes[i] = FitReplicate(model, design, estimate, options.seed, i, fits[i]);
            stage.Step();
        });
    }

    // Appending to the shared vector and raising the counters wait until the parallel loop is
    // done, so neither needs a lock.
    for (std::size_t i = 0; i < count; ++i) {
        switch (outcomes[i]) {
            case ReplicateOutcome::kUsed:
                result.fits.push_back(fits[i]);
                break;
            case ReplicateOutcome::kNoFailures:
                ++result.noFailures;
                break;
            case ReplicateOutcome::kNotConverged:
                ++result.notConverged;
                break;
            case ReplicateOutcome::kOnBound:
                ++result.onBound;
                break;
            case ReplicateOutcome::kNoInformation:
                ++result.noInformation;
                break;
        }
    }

    const double used = static_cast<double>(result.fits.size());
    // Without a usable fit the mean, bias and standard error keep their initial 0.0, which then
    // means not computed rather than no bias.
    if (used > 0) {
        const Eigen::Index k = model.ScatterParameter();
        double sum = 0.0;
        for (const ReplicateFit& f : result.fits) sum += f.estimate[k];
        result.meanScatter = sum / used;
        double squares = 0.0;
        for (const ReplicateFit& f : result.fits) {
            squares += (f.estimate[k] - result.meanScatter) * (f.estimate[k] - result.meanScatter);
        }
        result.scatterBias = result.meanScatter - estimate[k];
        // The sample variance over B - 1, divided by B again for the variance of the mean.
        // Scatters of 0.1, 0.2 and 0.3 give squares of 0.02, then 0.01, then 0.0033, hence about
        // 0.058. A single fit has no spread to estimate and yields 0.
        result.scatterBiasStandardError = used > 1 ? std::sqrt(squares / (used - 1.0) / used) : 0.0;
    }
    return result;
}

}  // namespace sncurve
