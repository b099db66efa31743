#pragma once

#include <Eigen/Core>
#include <array>
#include <cstdint>
#include <vector>

#include "model/model.hpp"
#include "validation/coverage.hpp"

namespace sncurve::validation {

// The one-sided lower bounds a model's study checks: N_10 at the lowest and at a middle stress
// of the design, and the fatigue limit's median for a model that has one.
enum class ModelTarget { kN10Lowest, kN10Middle, kLimitMedian };
inline constexpr std::size_t kModelTargets = 3;

struct ModelCoverageTally {
    int dataSets = 0;
    int unfitted = 0;  // without failures, without a converged fit, or with a parameter on a bound
    std::array<std::array<Hits, kMethods>, kModelTargets> hits{};  // [ModelTarget][BoundMethod]
    long long replicates = 0;
    long long replicatesLeftOut = 0;
};

// As RunCoverage, for any model of the catalogue with true parameters `truth`: each data set is
// drawn by the model, fitted from the truth, bootstrapped, and its one-sided lower bounds at
// options.confidence are checked against the true values. The middle stress is the design's
// stress at index stresses.size() / 2 in increasing order.
ModelCoverageTally RunModelCoverage(const Model& model, const StudyDesign& design,
                                    const Eigen::VectorXd& truth, const StudyOptions& options,
                                    std::uint64_t designIndex);

}  // namespace sncurve::validation
