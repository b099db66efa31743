#include "estimation/bounded_newton.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace sncurve {
namespace {

constexpr std::size_t kDim = 3;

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

using Vector = std::array<double, kDim>;
using Matrix = std::array<std::array<double, kDim>, kDim>;

bool AllFinite(const SmoothCost& c) {
    if (!std::isfinite(c.value)) return false;
    for (std::size_t j = 1; j <= kDim; ++j) {
        if (!std::isfinite(c.gradient[j])) return false;
        for (std::size_t k = 1; k <= kDim; ++k) {
            if (!std::isfinite(c.hessian[j][k])) return false;
        }
    }
    return true;
}

// Solves a x = b for the leading m x m block of the symmetric `a` by its
// Cholesky factor; false when that block is not positive definite.
bool CholeskySolve(const Matrix& a, const Vector& b, std::size_t m, Vector& x) {
    Matrix L{};
    for (std::size_t i = 0; i < m; ++i) {
        for (std::size_t j = 0; j <= i; ++j) {
            double s = a[i][j];
            for (std::size_t k = 0; k < j; ++k) s -= L[i][k] * L[j][k];
            if (i == j) {
                if (!(s > 0.0) || !std::isfinite(s)) return false;
                L[i][i] = std::sqrt(s);
            } else {
                L[i][j] = s / L[j][j];
            }
        }
    }
    Vector y{};
    for (std::size_t i = 0; i < m; ++i) {
        double s = b[i];
        for (std::size_t k = 0; k < i; ++k) s -= L[i][k] * y[k];
        y[i] = s / L[i][i];
    }
    for (std::size_t i = m; i-- > 0;) {
        double s = y[i];
        for (std::size_t k = i + 1; k < m; ++k) s -= L[k][i] * x[k];
        x[i] = s / L[i][i];
    }
    return true;
}

class Minimiser {
  public:
    Minimiser(const SmoothObjective& f, const std::array<double, 4>& lower,
              const std::array<double, 4>& upper)
        : f_(f), lower_(lower), upper_(upper) {}

    BoundedNewtonResult Run(const ParamVector& start);

  private:
    SmoothCost Evaluate(const ParamVector& x) {
        ++result_.evaluations;
        return f_(x);
    }

    // On a bound with the gradient pointing out of the box: held fixed.
    bool Held(std::size_t j) const {
        return (x_[j] <= lower_[j] && cost_.gradient[j] > 0.0) ||
               (x_[j] >= upper_[j] && cost_.gradient[j] < 0.0);
    }

    double RelativeProjectedGradient() const {
        double largest = 0.0;
        for (std::size_t j = 1; j <= kDim; ++j) {
            if (Held(j)) continue;
            largest =
                std::max(largest, std::abs(cost_.gradient[j]) * std::max(1.0, std::abs(x_[j])));
        }
        return largest / std::max(1.0, std::abs(cost_.value));
    }

    enum class Search { kFullStep, kShortStep, kBelowRounding, kFailed };
    Search LineSearch(const ParamVector& d, bool undamped);
    // kConverged: the step (if any) changed the cost by less than the tolerance.
    enum class Step { kTaken, kConverged, kNone };
    Step TakeStep();

    const SmoothObjective& f_;
    const std::array<double, 4>& lower_;
    const std::array<double, 4>& upper_;
    ParamVector x_;
    SmoothCost cost_;
    BoundedNewtonResult result_;
};

// Backtracks along the projection of x + t d onto the box, from the largest
// t <= 1 that keeps every move within the width of its box, until the cost
// falls by a fraction of its first-order prediction; moves there if found.
Minimiser::Search Minimiser::LineSearch(const ParamVector& d, bool undamped) {
    double t = 1.0;
    for (std::size_t j = 1; j <= kDim; ++j) {
        const double width = upper_[j] - lower_[j];
        if (std::abs(d[j]) * t > width) t = width / std::abs(d[j]);
    }
    const double rounding = kCostRounding * std::max(1.0, std::abs(cost_.value));
    for (int h = 0; h <= kMaxHalvings; ++h, t *= 0.5) {
        ParamVector y = x_;
        double predicted = 0.0;
        for (std::size_t j = 1; j <= kDim; ++j) {
            y[j] = std::clamp(x_[j] + t * d[j], lower_[j], upper_[j]);
            predicted += cost_.gradient[j] * (y[j] - x_[j]);
        }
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
Minimiser::Step Minimiser::TakeStep() {
    std::array<std::size_t, kDim> free{};  // parameter numbers of the free ones
    std::size_t m = 0;
    for (std::size_t j = 1; j <= kDim; ++j) {
        if (!Held(j)) free[m++] = j;
    }
    Matrix h{};
    Vector g{};
    double largestDiagonal = 0.0;
    for (std::size_t r = 0; r < m; ++r) {
        g[r] = -cost_.gradient[free[r]];
        for (std::size_t c = 0; c < m; ++c) h[r][c] = cost_.hessian[free[r]][free[c]];
        largestDiagonal = std::max(largestDiagonal, std::abs(h[r][r]));
    }
    // Damping scale per parameter (Marquardt): its own curvature, kept away
    // from zero so that a flat direction is damped too.
    Vector scale{};
    for (std::size_t r = 0; r < m; ++r) {
        scale[r] =
            largestDiagonal > 0.0 ? std::max(std::abs(h[r][r]), 1e-8 * largestDiagonal) : 1.0;
    }

    const double before = cost_.value;
    for (double lambda = 0.0; lambda <= kMaxDamping;
         lambda = lambda == 0.0 ? kFirstDamping : lambda * kDampingGrowth) {
        Matrix damped = h;
        for (std::size_t r = 0; r < m; ++r) damped[r][r] += lambda * scale[r];
        Vector solution{};
        if (!CholeskySolve(damped, g, m, solution)) continue;
        ParamVector d(kDim + 1, 0.0);
        for (std::size_t r = 0; r < m; ++r) d[free[r]] = solution[r];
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

BoundedNewtonResult Minimiser::Run(const ParamVector& start) {
    x_.assign(kDim + 1, 0.0);
    for (std::size_t j = 1; j <= kDim; ++j) x_[j] = std::clamp(start[j], lower_[j], upper_[j]);
    cost_ = Evaluate(x_);
    result_.x = x_;
    result_.value = cost_.value;
    if (!AllFinite(cost_)) {
        result_.stop = NewtonStop::kNotFinite;
        return result_;
    }

    result_.stop = NewtonStop::kIterationLimit;
    while (true) {
        const double gradient = RelativeProjectedGradient();
        if (gradient <= kGradientTolerance) {
            result_.stop = NewtonStop::kProjectedGradient;
            break;
        }
        if (result_.iterations == kMaxIterations) break;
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
    result_.converged =
        result_.stop == NewtonStop::kProjectedGradient || result_.stop == NewtonStop::kCostChange;
    result_.x = x_;
    result_.value = cost_.value;
    return result_;
}

}  // namespace

BoundedNewtonResult MinimiseBoundedNewton(const SmoothObjective& f, const ParamVector& start,
                                          const std::array<double, 4>& lower,
                                          const std::array<double, 4>& upper) {
    return Minimiser(f, lower, upper).Run(start);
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
            return "the iteration limit reached";
        case NewtonStop::kNotFinite:
            return "a cost not finite at the start";
    }
    return "an unknown reason";
}

}  // namespace sncurve
