#pragma once

#include <limits>

#include "inference/confidence_bounds.hpp"
#include "inference/staircase_sequence.hpp"

namespace sncurve {

// The sums of the up-and-down evaluations over the tests counted, i being a test's level in
// steps above the lowest level counted: F = sum n_i, A = sum i n_i, B = sum i^2 n_i.
struct LevelSums {
    int F = 0;
    int A = 0;
    int B = 0;
    // (F B - A^2) / F^2, the variance of i over the tests counted.
    double Spread() const;
};

// Below this spread the scatter relation does not hold, and the standard's fallback 0.53 d is
// taken instead of 1.62 d (spread + 0.029).
inline constexpr double kLeastSpreadForScatter = 0.3;

// The up-and-down scatter from the sums and the step: 1.62 d (spread + 0.029), or 0.53 d when
// the spread is below kLeastSpreadForScatter.
double UpDownScatter(const LevelSums& sums, double step);

// The Dixon-Mood evaluation of a staircase as ISO 12107 gives it: the less frequent event
// counted (failures on a tie), i from the lowest level where it occurs; mean = S0 + d (A/F - 1/2)
// when failures are counted, + 1/2 when survivals are; s = UpDownScatter. On the staircase's
// scale: Sa for a linear step, log10 Sa for a logarithmic one.
struct DixonMoodEstimate {
    bool estimated = false;  // false: the rule is broken, or one event never occurs
    bool failuresCounted = true;
    LevelSums sums;
    bool fallback = false;                                           // s is the standard's 0.53 d
    double lowestLevel = 0.0;                                        // S0, in Sa
    double mean = std::numeric_limits<double>::quiet_NaN();          // on the scale
    double sd = std::numeric_limits<double>::quiet_NaN();            // on the scale
    double median = std::numeric_limits<double>::quiet_NaN();        // S_50% in Sa
    double scatterRatio = std::numeric_limits<double>::quiet_NaN();  // T_S
    // mean +- t s / sqrt(F) with t of F - 1 degrees of freedom at the confidence (two-sided), and
    // mean - t s / sqrt(F) at the confidence one-sided; in Sa. Not available when F < 2.
    MethodBounds medianBounds;
};
DixonMoodEstimate EvaluateDixonMood(const StaircaseSequence& staircase, double confidence);

}  // namespace sncurve
