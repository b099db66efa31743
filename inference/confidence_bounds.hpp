#pragma once

#include <cmath>
#include <limits>

namespace sncurve {

// The methods that bound a quantity of the model.
enum class BoundMethod {
    kWald,       // normal approximation from the observed information (delta method)
    kProfile,    // profile likelihood ratio
    kBootstrap,  // parametric bootstrap-t
};

// The bounds of one quantity by one method at the analysis's confidence C:
// the two-sided interval of confidence C and the one-sided lower bound of
// confidence C. An interval end may be infinite (the likelihood does not
// exclude the values beyond it within the search range).
struct MethodBounds {
    bool available = false;  // false: the method could not bound the quantity; the values are NaN
    // Not available because a profile search spent its budget (kProfileEvaluations) first, or
    // because one found no minimum of the likelihood on its way.
    bool outOfBudget = false;
    bool searchFailed = false;
    double lower = std::numeric_limits<double>::quiet_NaN();
    double upper = std::numeric_limits<double>::quiet_NaN();
    double oneSidedLower = std::numeric_limits<double>::quiet_NaN();
};

// The bounds of a positive quantity from those of its logarithm; not available where any of them
// is missing (NaN).
inline MethodBounds ExponentiatedBounds(double lower, double upper, double oneSidedLower) {
    MethodBounds b;
    b.available = !std::isnan(lower) && !std::isnan(upper) && !std::isnan(oneSidedLower);
    if (!b.available) return b;
    b.lower = std::exp(lower);
    b.upper = std::exp(upper);
    b.oneSidedLower = std::exp(oneSidedLower);
    return b;
}

}  // namespace sncurve
