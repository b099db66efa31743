#pragma once

#include <cstdint>
#include <vector>

#include "model/censored_sample.hpp"
#include "model/parameters.hpp"

namespace sncurve {

// How the parametric bootstrap runs.
struct BootstrapOptions {
    int replicates = 2000;   // data sets simulated; 0: no bootstrap
    std::uint64_t seed = 1;  // with the replicate's index, fixes its data
    int threads = 0;         // worker threads; 0: one per core
};

// What became of one simulated data set.
enum class ReplicateOutcome {
    kUsed,           // fitted: enters the bootstrap's quantiles
    kNoFailures,     // every test ran out: no life to fit
    kNotConverged,   // the refinement stopped short of a maximum
    kOnBound,        // the maximum lies on a bound of the search space
    kNoInformation,  // the information at the maximum is not positive definite
};

// The fit of one usable replicate.
struct ReplicateFit {
    Parameters estimate = Parameters::Zero();
    ParameterMatrix covariance = ParameterMatrix::Zero();  // inverse observed information
};

// The replicates of a parametric bootstrap of a fitted sample.
struct BootstrapResult {
    int requested = 0;
    std::uint64_t seed = 0;
    std::vector<ReplicateFit> fits;  // the usable replicates, in the order of their index
    int noFailures = 0;              // replicates left out, by reason
    int notConverged = 0;
    int onBound = 0;
    int noInformation = 0;
    double meanBeta = 0.0;               // mean BETA of the fits
    double betaBias = 0.0;               // meanBeta minus the BETA the data were simulated from
    double betaBiasStandardError = 0.0;  // Monte Carlo standard error of betaBias
};

// Simulates `replicates` data sets from `estimate` with the design of the
// sample (see DesignOf), refits each by the bounded Newton refinement started
// from `estimate`, and keeps the usable fits. Replicate i draws from its own
// generator (seed, i), so the result is the same for every number of threads.
BootstrapResult RunBootstrap(const CensoredSample& sample, const Parameters& estimate,
                             const BootstrapOptions& options);

}  // namespace sncurve
