#pragma once

#include <Eigen/Core>
#include <cstdint>
#include <vector>

#include "inference/bootstrap_options.hpp"
#include "model/censored_sample.hpp"
#include "model/model.hpp"

namespace sncurve {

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
    Eigen::VectorXd estimate;
    Eigen::MatrixXd covariance;  // inverse observed information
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
    // Of the model's scatter parameter (BETA, sigma): its mean over the fits, that mean minus
    // the value the data were simulated from, and the Monte Carlo standard error of the bias.
    double meanScatter = 0.0;
    double scatterBias = 0.0;
    double scatterBiasStandardError = 0.0;
};

// Simulates `replicates` data sets from the model at `estimate` with the design of the
// sample (see DesignOf), refits each by the bounded Newton refinement started
// from `estimate`, and keeps the usable fits. Replicate i draws from its own
// generator (seed, i), so the result is the same for every number of threads.
BootstrapResult RunBootstrap(const Model& model, const CensoredSample& sample,
                             const Eigen::VectorXd& estimate, const BootstrapOptions& options);

}  // namespace sncurve
