#pragma once

#include <limits>

#include "inference/dixon_mood.hpp"

namespace sncurve {

// The IABG variant of the up-and-down evaluation: in log10 Sa, every test counted whatever its
// outcome, the first test left out and the fictitious next one (one step below the last test
// when it failed, above when it survived) added. The mean is the mean of the counted levels'
// logarithms, log S0 + d A/F where the step in log Sa is constant; the scatter is the
// up-and-down relation of UpDownScatter over the counted tests, with d the mean step in log Sa
// between the lowest and highest level counted.
struct IabgEstimate {
    bool estimated = false;        // false: the rule is broken
    LevelSums sums;                // i counted from the lowest level of the counted tests
    bool fallback = false;         // the scatter is the standard's 0.53 d
    double fictitiousLevel = 0.0;  // in Sa
    double logStep = 0.0;          // d in log10 Sa
    double meanLog = std::numeric_limits<double>::quiet_NaN();       // of log10 Sa
    double sdLog = std::numeric_limits<double>::quiet_NaN();         // of log10 Sa
    double median = std::numeric_limits<double>::quiet_NaN();        // 10^meanLog, in Sa
    double scatterRatio = std::numeric_limits<double>::quiet_NaN();  // T_S = 10^(2.563 sdLog)
};
IabgEstimate EvaluateIabg(const StaircaseSequence& staircase);

}  // namespace sncurve
