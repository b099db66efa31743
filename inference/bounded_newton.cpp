#include "inference/bounded_newton.hpp"

#include <Eigen/Cholesky>
#include <algorithm>
#include <cmath>

#include "base/stop_request.hpp"

namespace sncurve {
namespace {

// Stopping rules. The gradient is measured relative to the cost and the
// parameters: |g_j| max(1, |x_j|) / max(1, |f|).
constexpr double kGradientTolerance = 1e-10;
// Relative decrease of the cost by a full, undamped Newton step below which
// the next step would change the cost by less than its rounding: Newton
// converges quadratically there.
constexpr double kCostChangeTolerance = 1e-12;
// A stop by the cost-change rule counts as convergence only with the
// projected gradient below this; otherwise no step lowers the cost.
constexpr double kLooseGradientTolerance = 1e-6;
constexpr int kMaxIterations = 1000;

// Line search: sufficient-decrease factor, halvings of the step per damping,
// and the relative rounding of the cost, below which a predicted decrease is
// not seen.
constexpr double kArmijo = 1e-4;
constexpr int kMaxHalvings = 60;
constexpr double kCostRounding = 1e-14;
// Damping: lambda times the diagonal of the Hessian, from kFirstDamping up by
// kDampingGrowth while the factorisation fails or no step lowers the cost.
constexpr double kFirstDamping = 1e-6;
constexpr double kDampingGrowth = 10.0;
constexpr double kMaxDamping = 1e10;

bool AllFinite(const SmoothCost& c) {
    return std::isfinite(c.value) && c.gradient.allFinite() && c.hessian.allFinite();
}

class Minimiser {
  public:
    Minimiser(const SmoothObjective& f, const ParameterBox& box, double rounding)
        : f_(f), box_(box), rounding_(rounding) {}

    BoundedNewtonResult Run(const Eigen::VectorXd& start);

  private:
    SmoothCost Evaluate(const Eigen::VectorXd& x) {
        ThrowIfStopRequested();
        ++result_.evaluations;
        return f_(x);
    }

    // Pinned by equal bounds, or on a bound with the gradient pointing out of
    // the box: held fixed.
    bool Held(Eigen::Index j) const {
        return box_.lower[j] == box_.upper[j] ||
               (x_[j] <= box_.lower[j] && cost_.gradient[j] > 0.0) ||
               (x_[j] >= box_.upper[j] && cost_.gradient[j] < 0.0);
    }

    double RelativeProjectedGradient() const {
        double largest = 0.0;
        for (Eigen::Index j = 0; j < x_.size(); ++j) {
            if (Held(j)) continue;
            largest =
                std::max(largest, std::abs(cost_.gradient[j]) * std::max(1.0, std::abs(x_[j])));
        }
        return largest / std::max(1.0, std::abs(cost_.value));
    }

    enum class Search { kFullStep, kShortStep, kBelowRounding, kFailed };
    Search LineSearch(const Eigen::VectorXd& d, bool undamped);
    // kConverged: the step (if any) changed the cost by less than the tolerance.
    enum class Step { kTaken, kConverged, kNone };
    Step TakeStep();

    const SmoothObjective& f_;
    const ParameterBox& box_;
    double rounding_;  // the caller's bound of the cost's rounding
    Eigen::VectorXd x_;
    SmoothCost cost_;
    BoundedNewtonResult result_;
};

// Backtracks along the projection of x + t d onto the box, from the largest
// t <= 1 that keeps every move within the width of its box, until the cost
// falls by a fraction of its first-order prediction; moves there if found.
Minimiser::Search Minimiser::LineSearch(const Eigen::VectorXd& d, bool undamped) {
    double t = 1.0;
    for (Eigen::Index j = 0; j < x_.size(); ++j) {
        const double width = box_.upper[j] - box_.lower[j];
        if (std::abs(d[j]) * t > width) t = width / std::abs(d[j]);
    }
    const double rounding =
        std::max(kCostRounding * std::max(1.0, std::abs(cost_.value)), rounding_);
    for (int h = 0; h <= kMaxHalvings; ++h, t *= 0.5) {
        const Eigen::VectorXd y = (x_ + t * d).cwiseMax(box_.lower).cwiseMin(box_.upper);
        const double predicted = cost_.gradient.dot(y - x_);
        if (!(predicted < 0.0)) continue;
        if (-predicted <= rounding) {
            // The whole step promises less than the cost can show: the point
            // is as good as the cost resolves. An undamped Newton step there
            // is still the best estimate of the minimum; take it unless the
            // cost rises beyond its rounding.
            if (h > 0) return Search::kFailed;
            if (undamped) {
                const SmoothCost trial = Evaluate(y);
                if (AllFinite(trial) && trial.value <= cost_.value + rounding) {
                    x_ = y;
                    cost_ = trial;
                }
            }
            return Search::kBelowRounding;
        }
        const SmoothCost trial = Evaluate(y);
        if (AllFinite(trial) && trial.value <= cost_.value + kArmijo * predicted) {
            x_ = y;
            cost_ = trial;
            return h == 0 ? Search::kFullStep : Search::kShortStep;
        }
    }
    return Search::kFailed;
}

// One iteration: a Newton step on the free parameters, damped as far as
// needed for a positive definite matrix and a step that lowers the cost.
// A held parameter gets a row and column of the identity and no gradient, so
// that the step leaves it where it is and the free block is solved alone.
Minimiser::Step Minimiser::TakeStep() {
    Eigen::MatrixXd h = cost_.hessian;
    Eigen::VectorXd g = -cost_.gradient;
    for (Eigen::Index j = 0; j < x_.size(); ++j) {
        if (!Held(j)) continue;
        h.row(j).setZero();
        h.col(j).setZero();
        h(j, j) = 1.0;
        g[j] = 0.0;
    }
    double largestDiagonal = 0.0;
    for (Eigen::Index j = 0; j < x_.size(); ++j) {
        if (!Held(j)) largestDiagonal = std::max(largestDiagonal, std::abs(h(j, j)));
    }
    // Damping scale per free parameter (Marquardt): its own curvature, kept
    // away from zero so that a flat direction is damped too.
    Eigen::VectorXd scale = Eigen::VectorXd::Zero(x_.size());
    for (Eigen::Index j = 0; j < x_.size(); ++j) {
        if (Held(j)) continue;
        scale[j] =
            largestDiagonal > 0.0 ? std::max(std::abs(h(j, j)), 1e-8 * largestDiagonal) : 1.0;
    }

    const double before = cost_.value;
    for (double lambda = 0.0; lambda <= kMaxDamping;
         lambda = lambda == 0.0 ? kFirstDamping : lambda * kDampingGrowth) {
        Eigen::MatrixXd damped = h;
        damped.diagonal() += lambda * scale;
        const Eigen::LLT<Eigen::MatrixXd> factor(damped);
        if (factor.info() != Eigen::Success) continue;
        const Eigen::VectorXd d = factor.solve(g);
        if (!d.allFinite()) continue;
        const bool undamped = lambda == 0.0;
        switch (LineSearch(d, undamped)) {
            case Search::kBelowRounding:
                return Step::kConverged;
            case Search::kFullStep:
                // Newton converges quadratically: a full step that changed the
                // cost this little leaves the next one below its rounding.
                if (undamped && (before - cost_.value) / std::max(1.0, std::abs(cost_.value)) <=
                                    kCostChangeTolerance) {
                    return Step::kConverged;
                }
                return Step::kTaken;
            case Search::kShortStep:
                return Step::kTaken;
            case Search::kFailed:
                break;
        }
    }
    return Step::kNone;
}

BoundedNewtonResult Minimiser::Run(const Eigen::VectorXd& start) {
    x_ = start.cwiseMax(box_.lower).cwiseMin(box_.upper);
    cost_ = Evaluate(x_);
    result_.x = x_;
    result_.atX = cost_;
    if (!AllFinite(cost_)) {
        result_.stop = NewtonStop::kNotFinite;
        return result_;
    }

    result_.stop = NewtonStop::kIterationLimit;
    while (true) {
        if (RelativeProjectedGradient() <= kGradientTolerance) {
            result_.stop = NewtonStop::kProjectedGradient;
            break;
        }
        if (result_.iterations == kMaxIterations || result_.evaluations >= kNewtonEvaluations)
            break;
        ++result_.iterations;
        const Step step = TakeStep();
        if (step == Step::kTaken) continue;
        if (step == Step::kConverged && RelativeProjectedGradient() <= kLooseGradientTolerance) {
            result_.stop = NewtonStop::kCostChange;
        } else {
            result_.stop = NewtonStop::kNoDescent;
        }
        break;
    }
    result_.x = x_;
    result_.atX = cost_;
    return result_;
}

}  // namespace

bool IsConvergence(NewtonStop stop) {
    return stop == NewtonStop::kProjectedGradient || stop == NewtonStop::kCostChange;
}

BoundedNewtonResult MinimiseBoundedNewton(const SmoothObjective& f, const Eigen::VectorXd& start,
                                          const ParameterBox& box, double rounding) {
    return Minimiser(f, box, rounding).Run(start);
}

const char* DescribeNewtonStop(NewtonStop stop) {
    switch (stop) {
        case NewtonStop::kProjectedGradient:
            return "the projected gradient below tolerance";
        case NewtonStop::kCostChange:
            return "the cost change below tolerance";
        case NewtonStop::kNoDescent:
            return "no step lowering the cost, short of a stationary point";
        case NewtonStop::kIterationLimit:
            return "the limit of iterations or evaluations reached";
        case NewtonStop::kNotFinite:
            return "a cost not finite at the start";
    }
    return "an unknown reason";
}

}  // namespace sncurve
