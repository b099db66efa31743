#include "inference/profile_likelihood.hpp"

#include <Eigen/Cholesky>
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "base/work_meter.hpp"
#include "numeric/non_finite.hpp"

namespace sncurve {
namespace {

// The root is accepted when r is this close to z (or as close as the cost's rounding allows), or
// when the bracket around it is this narrow relative to the target's magnitude (at least 1).
constexpr double kRootTolerance = 1e-10;
constexpr double kBracketTolerance = 1e-13;
constexpr int kMaxSteps = 200;
// Without a bracket a step may go at most this many times further than the last one.
constexpr double kMaxGrowth = 4.0;
// The minimisations along the profile take the sum's rounding as the cost's where it exceeds
// a hundred times their own allowance (1e-14 of the cost), on about 9,000 records or more: there
// they would otherwise halve their steps in the noise of the sum. Below, they run as they are.
constexpr double kSummedRoundingFrom = 1e-12;

double MinimiserRounding(const ProfileProblem& problem) {
    return problem.rounding > kSummedRoundingFrom * std::abs(problem.minimum) ? problem.rounding
                                                                              : 0.0;
}

// Thrown by the walk's cost once the search has spent its budget.
struct BudgetSpent {};

// The profile at one value of the target, as a distance from the optimum.
struct ProfilePoint {
    bool ok = false;
    bool outOfBudget = false;  // not ok: the budget ran out on the way
    double r = 0.0;            // signed root, >= 0
    double slope = 0.0;        // dr / d(distance)
};

class ProfileWalk {
  public:
    ProfileWalk(const ProfileProblem& problem, Side side)
        : problem_(problem),
          sign_(side == Side::kUpper ? 1.0 : -1.0),
          nuisance_(problem.optimum),
          follow_(Follow(problem.cost(problem.optimum).hessian, problem.target)),
          box_(problem.box),
          rounding_(MinimiserRounding(problem)),
          // The evaluation at the optimum above sets the scale of the work.
          workBudget_(kProfileEvaluations * std::max<std::int64_t>(1, meter_.Units())),
          budgeted_([this](const Eigen::VectorXd& x) {
              if (evaluations_ >= kProfileEvaluations || meter_.Units() > workBudget_) {
                  throw BudgetSpent{};
              }
              ++evaluations_;
              return problem_.cost(x);
          }) {}

    // The last profile point found.
    const Eigen::VectorXd& Point() const { return nuisance_; }

    double Value(double distance) const {
        return problem_.optimum[problem_.target] + sign_ * distance;
    }

    // The largest distance the target's bound allows.
    double Reach() const {
        const Eigen::Index k = problem_.target;
        return sign_ > 0.0 ? problem_.box.upper[k] - problem_.optimum[k]
                           : problem_.optimum[k] - problem_.box.lower[k];
    }

    // Minimises over the other coordinates from the last profile point, moved along the
    // direction in which the other coordinates follow the target there (from the Hessian):
    // with strongly correlated parameters the last point alone lies far off the profile.
    ProfilePoint At(double distance) {
        const Eigen::Index k = problem_.target;
        const double value = Value(distance);
        box_.lower[k] = box_.upper[k] = value;
        Eigen::VectorXd start = nuisance_;
        start += (value - nuisance_[k]) * follow_;
        start[k] = value;
        start = start.cwiseMax(problem_.box.lower).cwiseMin(problem_.box.upper);
        ProfilePoint p;
        BoundedNewtonResult m;
        try {
            m = MinimiseBoundedNewton(budgeted_, start, box_, rounding_);
        } catch (const BudgetSpent&) {
            p.outOfBudget = true;
            return p;
        }
        if (m.stop == NewtonStop::kNotFinite && m.atX.value == kInfinity) {
            // The data rule the value out (a failure below a knee with no failures beyond it):
            // beyond every bound.
            p.ok = true;
            p.r = kInfinity;
            return p;
        }
        if (!IsConvergence(m.stop)) {
            p.outOfBudget = m.stop == NewtonStop::kIterationLimit;
            return p;
        }
        nuisance_ = m.x;
        follow_ = Follow(m.atX.hessian, k);
        p.ok = true;
        // Rounding can put the profile a hair below the minimum next to it.
        p.r = std::sqrt(2.0 * std::max(0.0, m.atX.value - problem_.minimum));
        // d(profile)/d(target) is the partial derivative at the profile's point.
        p.slope = p.r > 0.0 ? sign_ * m.atX.gradient[k] / p.r : 0.0;
        return p;
    }

  private:
    // d(other coordinates) / d(target) along the profile: -H_oo^-1 H_ok, 0 at the target's
    // place; zero where H_oo is not positive definite.
    static Eigen::VectorXd Follow(const Eigen::MatrixXd& hessian, Eigen::Index k) {
        const Eigen::Index n = hessian.rows();
        Eigen::VectorXd follow = Eigen::VectorXd::Zero(n);
        if (n < 2 || !hessian.allFinite()) return follow;
        std::vector<Eigen::Index> others;
        for (Eigen::Index i = 0; i < n; ++i) {
            if (i != k) others.push_back(i);
        }
        const auto m = static_cast<Eigen::Index>(others.size());
        Eigen::MatrixXd hoo(m, m);
        Eigen::VectorXd hok(m);
        for (Eigen::Index i = 0; i < m; ++i) {
            hok[i] = hessian(others[static_cast<std::size_t>(i)], k);
            for (Eigen::Index j = 0; j < m; ++j) {
                hoo(i, j) = hessian(others[static_cast<std::size_t>(i)],
                                    others[static_cast<std::size_t>(j)]);
            }
        }
        const Eigen::LLT<Eigen::MatrixXd> llt(hoo);
        if (llt.info() != Eigen::Success) return follow;
        const Eigen::VectorXd move = -llt.solve(hok);
        if (!move.allFinite()) return follow;
        for (Eigen::Index i = 0; i < m; ++i) follow[others[static_cast<std::size_t>(i)]] = move[i];
        return follow;
    }

    // Counts the work of every evaluation from the first, at the optimum.
    WorkMeter meter_;
    const ProfileProblem& problem_;
    double sign_;
    Eigen::VectorXd nuisance_;
    Eigen::VectorXd follow_;
    ParameterBox box_;
    double rounding_;  // the rounding the minimisations allow the cost
    int evaluations_ = 0;
    std::int64_t workBudget_;
    SmoothObjective budgeted_;  // the problem's cost within the budget
};

}  // namespace

ProfileBound FindProfileBound(const ProfileProblem& problem, Side side, double z,
                              double firstStep) {
    ProfileWalk walk(problem, side);
    ProfileBound bound;
    const double reach = walk.Reach();
    const double scale = std::max(1.0, std::abs(problem.optimum[problem.target]));

    double inside = 0.0;  // largest distance known to have r < z
    double outside = std::numeric_limits<double>::infinity();  // smallest with r > z
    if (!(reach > 0.0)) {
        // The optimum sits on the target's bound: nothing beyond it is searched.
        bound.status = ProfileBound::Status::kBeyondRange;
        bound.value = walk.Value(0.0);
        return bound;
    }
    // Near the root a change of the cost by its rounding moves r by that change over r.
    const double rootTolerance = std::max(kRootTolerance, problem.rounding / z);
    double distance = std::min(firstStep, reach);
    for (int step = 0; step < kMaxSteps && distance > 0.0; ++step) {
        const ProfilePoint p = walk.At(distance);
        if (!p.ok) {
            bound.status =
                p.outOfBudget ? ProfileBound::Status::kOutOfBudget : ProfileBound::Status::kFailed;
            return bound;
        }
        if (std::abs(p.r - z) <= rootTolerance || outside - inside <= kBracketTolerance * scale) {
            bound.status = ProfileBound::Status::kFound;
            bound.value = walk.Value(distance);
            bound.point = walk.Point();
            return bound;
        }
        if (p.r < z) {
            inside = distance;
            if (distance >= reach) {
                bound.status = ProfileBound::Status::kBeyondRange;
                bound.value = walk.Value(reach);
                return bound;
            }
        } else {
            outside = distance;
        }
        // A Newton step on r, kept within the bracket, or within a bounded
        // growth while there is no bracket yet.
        double next = p.slope > 0.0 ? distance + (z - p.r) / p.slope
                                    : std::numeric_limits<double>::quiet_NaN();
        if (std::isfinite(outside)) {
            if (!(next > inside && next < outside)) next = 0.5 * (inside + outside);
        } else if (!(next > inside)) {
            next = kMaxGrowth * distance;
        } else {
            next = std::min(next, kMaxGrowth * distance);
        }
        distance = std::min(next, reach);
    }
    bound.status = ProfileBound::Status::kFailed;
    return bound;
}

double SummedRounding(std::size_t terms, double sum) {
    // The unit roundoff, half the machine epsilon.
    constexpr double kUnitRoundoff = 0.5 * std::numeric_limits<double>::epsilon();
    return terms > 1 ? static_cast<double>(terms - 1) * kUnitRoundoff * std::abs(sum) : 0.0;
}

bool AnyWithStatus(std::initializer_list<ProfileBound> bounds, ProfileBound::Status status) {
    return std::any_of(bounds.begin(), bounds.end(),
                       [status](const ProfileBound& b) { return b.status == status; });
}

double ProfileEndValue(const ProfileBound& bound, Side side) {
    switch (bound.status) {
        case ProfileBound::Status::kFound:
            return bound.value;
        case ProfileBound::Status::kBeyondRange:
            return side == Side::kUpper ? std::numeric_limits<double>::infinity()
                                        : -std::numeric_limits<double>::infinity();
        case ProfileBound::Status::kFailed:
        case ProfileBound::Status::kOutOfBudget:
            break;
    }
    return std::numeric_limits<double>::quiet_NaN();
}

}  // namespace sncurve
