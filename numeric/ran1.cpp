#include "numeric/ran1.hpp"

#include "base/check.hpp"

namespace sncurve {
namespace {

constexpr int kM1 = 259200;
constexpr int kA1 = 7141;
constexpr int kC1 = 54773;
constexpr int kM2 = 134456;
constexpr int kA2 = 8121;
constexpr int kC2 = 28411;
constexpr int kM3 = 243000;
constexpr int kA3 = 4561;
constexpr int kC3 = 51349;
constexpr int kSlots = 97;
constexpr double kR1 = 1.0 / kM1;
constexpr double kR2 = 1.0 / kM2;

// The high part s1 and the low part s2 make one number; the grouping is fixed
// so that every build forms the same double.
double Combine(int s1, int s2) {
    return (s2 * kR2 + s1) * kR1;
}

}  // namespace

void Ran1State::Restart(int seed) {
    initialised_ = true;
    s1_ = (kC1 - seed) % kM1;
    s1_ = (kA1 * s1_ + kC1) % kM1;
    s2_ = s1_ % kM2;
    s1_ = (kA1 * s1_ + kC1) % kM1;
    s3_ = s1_ % kM3;
    for (int j = 1; j <= kSlots; ++j) {
        s1_ = (kA1 * s1_ + kC1) % kM1;
        s2_ = (kA2 * s2_ + kC2) % kM2;
        table_[static_cast<std::size_t>(j)] = Combine(s1_, s2_);
    }
}

double Ran1State::Next(int& seed) {
    if (seed < 0 || !initialised_) {
        Restart(seed);
        seed = 1;
    }
    s1_ = (kA1 * s1_ + kC1) % kM1;
    s2_ = (kA2 * s2_ + kC2) % kM2;
    s3_ = (kA3 * s3_ + kC3) % kM3;
    const int j = 1 + (kSlots * s3_) / kM3;
    // Holds for every seed the generator accepts; never touch memory outside the table.
    SNCURVE_CHECK(j >= 1 && j <= kSlots);
    const auto slot = static_cast<std::size_t>(j);
    const double result = table_[slot];
    table_[slot] = Combine(s1_, s2_);
    return result;
}

}  // namespace sncurve
