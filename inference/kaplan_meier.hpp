#pragma once

#include <span>
#include <vector>

namespace sncurve {

// One observation of a possibly right-censored quantity: a life, or a residual.
struct Observation {
    double value = 0.0;
    bool failure = false;  // false: right-censored at value (a run-out)
};

// The order the Kaplan-Meier estimates below take: by increasing value, failures before
// run-outs of the same value.
void SortForKaplanMeier(std::vector<Observation>& observations);

// The median of sorted observations from the Kaplan-Meier estimate of their survival: a run-out
// survives to its value and then leaves the observations at risk.
struct KaplanMeierMedian {
    // Where the survival falls below one half, the failure's value; where it stays at exactly
    // one half until the next failure, the middle between the two. When `beyond`, the survival
    // stays at one half or above to the end, and `value` is where it last fell to one half (or
    // the largest value, when it never did): the median lies above.
    double value = 0.0;
    bool beyond = false;
};
KaplanMeierMedian MedianOfSorted(std::span<const Observation> sorted);

// The plotting position of each failure of sorted observations: the middle of the Kaplan-Meier
// estimate of the probability of failing just before and just after its value, in the order of
// the failures.
std::vector<double> FailurePositions(std::span<const Observation> sorted);

}  // namespace sncurve
