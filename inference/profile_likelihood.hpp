#pragma once

#include <Eigen/Core>
#include <cstddef>
#include <initializer_list>

#include "inference/bounded_newton.hpp"
#include "model/parameter_box.hpp"

namespace sncurve {

// The most evaluations of the cost one profile bound may take, over all the minimisations on
// its way, like one minimisation; and the most work (base/work_meter.hpp), that of this many
// evaluations at the optimum, for a cost whose evaluations grow dear away from it. A bound found
// normally takes a tenth of it.
inline constexpr int kProfileEvaluations = 1000;

// The first step of a profile search, in the units of the quantity searched (or of its scale),
// where the standard error gives none.
inline constexpr double kFallbackProfileStep = 0.1;

// A smooth cost (a negative log-likelihood) over its coordinates, one of
// which, the target, is profiled: the cost is minimised over the others
// with the target held at each value in turn.
struct ProfileProblem {
    SmoothObjective cost;
    Eigen::Index target = 0;
    Eigen::VectorXd optimum;  // where the cost is least over the box
    double minimum = 0.0;     // the cost there
    ParameterBox box;  // bounds of every coordinate; the target's bound how far the search goes
    // How far the cost may be off by its rounding (SummedRounding): the profile resolves the
    // signed root only to the change this makes in it.
    double rounding = 0.0;
};

// A bound of the rounding of a sum of `terms` terms whose sum is `sum`: (terms - 1) unit
// roundoffs of it. On a large sample the profile cost cannot resolve its root any closer.
double SummedRounding(std::size_t terms, double sum);

// Which side of the optimum's target value a bound lies on.
enum class Side { kLower, kUpper };

// Where the profile cost rises by z^2 / 2 above its minimum on one side.
struct ProfileBound {
    enum class Status {
        kFound,        // value holds the bound
        kBeyondRange,  // the profile stays below the rise up to the target's bound, value
        kFailed,       // the profile could not be evaluated on the way (the minimisation failed)
        kOutOfBudget,  // the search spent its evaluations or work before finding the bound
    };
    Status status = Status::kFailed;
    double value = 0.0;
    Eigen::VectorXd point;  // kFound: the profile's point there, every coordinate
};

// The interval end a bound on `side` gives: its value, an infinity on that side where the
// likelihood excludes nothing up to the target's bound, NaN where the profile failed or ran out
// of its budget.
double ProfileEndValue(const ProfileBound& bound, Side side);

// The target's value on `side` of the optimum at which the signed root of the
// profile, r = sqrt(2 (profile cost - minimum)), reaches z > 0: the end of the
// interval of two-sided confidence 1 - 2 (1 - Phi(z)), and the one-sided bound
// of confidence Phi(z). Found by Newton steps on r, whose slope is the
// target's partial derivative of the cost at the profile's point over r,
// safeguarded by bisection. `firstStep` (> 0) guesses the distance from the
// optimum, e.g. z times the Wald standard error. Gives up (kOutOfBudget) after
// kProfileEvaluations evaluations or their work at the optimum.
ProfileBound FindProfileBound(const ProfileProblem& problem, Side side, double z, double firstStep);

// Whether any of the bounds ended with `status`.
bool AnyWithStatus(std::initializer_list<ProfileBound> bounds, ProfileBound::Status status);

}  // namespace sncurve
