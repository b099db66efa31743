/*
 * Refits samples drawn from an estimate under the design of the data, and sums up how the refits
 * went. Worker threads store each replicate's outcome and fit under its index; once they have
 * joined, a single pass in index order counts the failures by kind and collects the usable fits.
 * The mean and bias of kBeta come from those fits alone.
 */
#include "estimation/bootstrap.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <thread>

#include "estimation/refine.hpp"
#include "estimation/uncertainty.hpp"
#include "model/simulated_sample.hpp"

namespace sncurve {
namespace {

ReplicateOutcome FitReplicate(const TestDesign& design, const Parameters& estimate,
                              std::uint64_t seed, std::uint64_t index, ReplicateFit& fit) {
    // Built from the seed and the index, not shared between threads, so the draws do not depend on
    // which worker takes the replicate.
    std::mt19937_64 generator = ReplicateGenerator(seed, index);
    const CensoredSample sample = DrawSample(estimate, design, generator);
    // The first check that fails names the outcome; `fit` is written after the last one, so a
    // rejected replicate leaves it untouched.
    if (std::none_of(sample.begin(), sample.end(),
                     [](const CensoredLife& r) { return r.failure; })) {
        return ReplicateOutcome::kNoFailures;
    }
    const Refinement r = RefineEstimate(sample, estimate);
    if (!r.converged) return ReplicateOutcome::kNotConverged;
    if (r.onBound[0] || r.onBound[1] || r.onBound[2]) return ReplicateOutcome::kOnBound;
    const Uncertainty u = EstimateUncertainty(r.atEstimate.hessian, r.estimate, r.onBound);
    if (!u.invertible) return ReplicateOutcome::kNoInformation;
    fit.estimate = r.estimate;
    fit.covariance = u.covariance;
    return ReplicateOutcome::kUsed;
}

int ThreadCount(int requested, int replicates) {
    // hardware_concurrency may return 0 when the count is unknown, hence the floor of 1.
    const int cores = std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
    // With 8 cores, no request and 3 replicates this gives 3; with 0 replicates the upper limit
    // stays 1, as clamp needs low <= high.
    return std::clamp(requested > 0 ? requested : cores, 1, std::max(1, replicates));
}

}  // namespace

BootstrapResult RunBootstrap(const CensoredSample& sample, const Parameters& estimate,
                             const BootstrapOptions& options) {
    BootstrapResult result;
    result.requested = std::max(0, options.replicates);
    result.seed = options.seed;
    const auto count = static_cast<std::size_t>(result.requested);
    const TestDesign design = DesignOf(sample);

    // Each replicate writes only its own slots; the workers take the next
    // index from a shared counter, so the order of the work does not matter.
    std::vector<ReplicateOutcome> outcomes(count, ReplicateOutcome::kNoFailures);
    std::vector<ReplicateFit> fits(count);
    std::atomic<std::size_t> next{0};
    std::vector<std::exception_ptr> errors(
        static_cast<std::size_t>(ThreadCount(options.threads, result.requested)));
    {
        // The jthreads join when this block ends, so the vectors are read below only after the
        // workers have finished.
        std::vector<std::jthread> workers;
        for (std::exception_ptr& error : errors) {
            workers.emplace_back([&, &slot = error] {
                try {
                    for (std::size_t i = next++; i < count; i = next++) {
                        outcomes[i] = FitReplicate(design, estimate, options.seed, i, fits[i]);
                    }
                } catch (...) {
                    // An exception leaving a thread function would end the program, so it is kept
                    // here and rethrown after the join.
                    slot = std::current_exception();
                    // Moves the counter to the end, so that the other workers stop after their
                    // current replicate.
                    next = count;
                }
            });
        }
    }
    for (const std::exception_ptr& error : errors) {
        if (error) std::rethrow_exception(error);
    }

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
    // Without a usable fit the mean and bias keep their defaults, which avoids dividing by zero.
    if (used > 0) {
        double sum = 0.0;
        for (const ReplicateFit& f : result.fits) sum += f.estimate[kBeta];
        result.meanBeta = sum / used;
        double squares = 0.0;
        for (const ReplicateFit& f : result.fits) {
            squares +=
                (f.estimate[kBeta] - result.meanBeta) * (f.estimate[kBeta] - result.meanBeta);
        }
        result.betaBias = result.meanBeta - estimate[kBeta];
        // Standard error of the mean: values 2 and 4 have squares = 2, so sqrt(2 / 1 / 2) = 1. A
        // single fit shows no spread and gives 0.
        result.betaBiasStandardError = used > 1 ? std::sqrt(squares / (used - 1.0) / used) : 0.0;
    }
    return result;
}

}  // namespace sncurve
