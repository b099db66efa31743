#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "model/censored_sample.hpp"
#include "model/parameters.hpp"

namespace sncurve {

// One test of a design: where it is tested and when it is stopped.
struct DesignedTest {
    double log10Sa = 0.0;
    double lnCensoring =
        0.0;  // ln of the cycles at which a test still running is stopped; +inf: never
};

// The tests of an experiment, 0-based.
using TestDesign = std::vector<DesignedTest>;

// The design of a sample as a repetition of the experiment would run it: each
// run-out is stopped at its own N, each failure at the largest N of any record
// (a failure shows its test ran that long), or never when the sample has no run-out.
TestDesign DesignOf(const CensoredSample& sample);

// A uniform number in (0, 1) from the 53 high bits of one draw, the same on every platform.
double OpenUniform(std::mt19937_64& generator);

// A generator for replicate `index` of the simulation seeded with `seed`: its
// numbers depend on (seed, index) alone, so replicates can be drawn in any
// order and on any thread.
std::mt19937_64 ReplicateGenerator(std::uint64_t seed, std::uint64_t index);

// Draws the lives of the design under p: ln N = ln ETA + ln(E) / BETA with E
// standard exponential; a life at or beyond the censoring time becomes a
// run-out there.
CensoredSample DrawSample(const Eigen::VectorXd& p, const TestDesign& design,
                          std::mt19937_64& generator);

}  // namespace sncurve
