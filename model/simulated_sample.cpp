#include "model/simulated_sample.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace sncurve {
namespace {

// One step of the splitmix64 sequence: a bijective mix of all 64 bits.
std::uint64_t SplitMix(std::uint64_t x) {
    x += 0x9e3779b97f4a7c15ULL;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

}  // namespace

TestDesign DesignOf(const CensoredSample& sample) {
    constexpr double kNever = std::numeric_limits<double>::infinity();
    const bool anyRunout =
        std::any_of(sample.begin(), sample.end(), [](const CensoredLife& r) { return !r.failure; });
    // A test that failed ran at least as long as its life: the tests ran to the longest N of any
    // record, so no simulated failure stops earlier than that.
    double longest = -kNever;
    for (const CensoredLife& r : sample) longest = std::max(longest, r.lnN);
    const double stop = anyRunout ? longest : kNever;
    TestDesign design;
    design.reserve(sample.size());
    for (const CensoredLife& r : sample) {
        design.push_back({r.log10Sa, r.failure ? stop : r.lnN});
    }
    return design;
}

double OpenUniform(std::mt19937_64& generator) {
    return (static_cast<double>(generator() >> 11) + 0.5) * 0x1.0p-53;
}

std::mt19937_64 ReplicateGenerator(std::uint64_t seed, std::uint64_t index) {
    return std::mt19937_64(SplitMix(SplitMix(seed) ^ index));
}

CensoredSample DrawSample(const Eigen::VectorXd& p, const TestDesign& design,
                          std::mt19937_64& generator) {
    CensoredSample sample;
    sample.reserve(design.size());
    for (const DesignedTest& t : design) {
        const double lnETA = std::numbers::ln10 * (p[kA0] + p[kA1] * t.log10Sa);
        const double lnN = lnETA + std::log(-std::log(OpenUniform(generator))) / p[kBeta];
        if (lnN < t.lnCensoring) {
            sample.push_back({t.log10Sa, lnN, true});
        } else {
            sample.push_back({t.log10Sa, t.lnCensoring, false});
        }
    }
    return sample;
}

}  // namespace sncurve
