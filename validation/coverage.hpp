#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "model/parameters.hpp"

namespace sncurve::validation {

// A test stopped early, at `stopLife` cycles, beside the others.
struct StoppedTest {
    double Sa = 0.0;
    double stopLife = 0.0;
};

// An experiment of the study: the same number of tests at each stress
// amplitude, each stopped as a run-out at `runoutLife` cycles (+inf: never),
// and the tests of `stopped`.
struct StudyDesign {
    std::string name;
    std::vector<double> stresses;
    int perLevel = 0;
    double runoutLife = 0.0;
    std::vector<StoppedTest> stopped = {};
    // Too few specimens for the methods to keep their confidence: measured, not held to a
    // minimum coverage.
    bool small = false;
};

// The quantities whose intervals the study checks, at the lowest stress of
// the design for the quantiles; the last two over every tested stress at once:
// the pointwise one-sided bounds of N_10 all below the truth, and the bootstrap's
// simultaneous band below it.
enum class Target {
    kN10OneSided,
    kN10TwoSided,
    kN50TwoSided,
    kBetaTwoSided,
    kN10PointwiseEverywhere,
    kN10Band
};
inline constexpr std::size_t kTargets = 6;
inline constexpr std::size_t kMethods = 3;  // in the order of BoundMethod

// How often an interval held the truth, over the data sets where the method gave one.
struct Hits {
    int covered = 0;
    int counted = 0;
};

// The outcome of the study of one design.
struct CoverageTally {
    int dataSets = 0;
    int unfitted = 0;  // data sets without failures or without a converged interior fit
    std::array<std::array<Hits, kMethods>, kTargets> hits{};  // [Target][BoundMethod]
    int estimateAboveTrueN10 =
        0;                 // the estimated N_10 exceeds the true one: more than 10 % fail before it
    double sumBeta = 0.0;  // of the fitted data sets
    double sumCorrectedBeta = 0.0;  // BETA minus the bootstrap's estimate of its bias
    // Data sets whose bootstrap would carry the design curve (enough replicates fitted).
    int bootstrapQuoted = 0;
    long long replicates = 0;  // bootstrap replicates drawn, and those left out
    long long replicatesLeftOut = 0;
};

struct StudyOptions {
    int dataSets = 4000;
    int replicates = 999;  // of each data set's bootstrap
    std::uint64_t seed = 1;
    int threads = 0;  // 0: one per core
    double confidence = 0.95;
};

// Simulates `options.dataSets` data sets of the design from `truth`, fits
// each by maximum likelihood (the bounded Newton refinement started from the
// truth), bounds the targets by every method and counts how often each bound
// holds the true value. Data set i of design `designIndex` draws from its own
// generator, so the tally is the same for every number of threads.
CoverageTally RunCoverage(const StudyDesign& design, const Eigen::VectorXd& truth,
                          const StudyOptions& options, std::uint64_t designIndex);

}  // namespace sncurve::validation
