/*
 * Puts Wald, profile-likelihood and bootstrap-t bounds on quantiles of a fitted fatigue limit, and
 * judges whether the median's lower bound comes near zero. BoundLimitQuantiles builds one
 * LimitBounder per probability, which evaluates the quantile and its gradient once for the three
 * methods to share. The work is done on ln Sa and turned back into amplitudes at the end. The Wald
 * standard error also scales the bootstrap bounds and sets the first step of the profile search,
 * so it is computed before both.
 */
#include "inference/limit_quantiles.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

#include "inference/profile_likelihood.hpp"
#include "inference/quantile_bounds.hpp"
#include "model/normal_distribution.hpp"
#include "numeric/non_finite.hpp"

namespace sncurve {
namespace {

// How far from the estimate the profile looks, on ln Sa.
constexpr double kLogReach = 5.0;

// Bounds a single quantile. It holds references to the sample, the fit and the uncertainty, which
// must outlive it; bootstrap_ may be null.
class LimitBounder {
  public:
    LimitBounder(const CensoredSample& sample, const Refinement& fit,
                 const Uncertainty& uncertainty, const BootstrapResult* bootstrap,
                 double confidence, double prob)
        : sample_(sample),
          fit_(fit),
          uncertainty_(uncertainty),
          bootstrap_(bootstrap),
          confidence_(confidence),
          prob_(prob),
          location_(fit.model->LimitLocation()),
          estimate_(fit.model->LogLimitQuantile(fit.estimate, prob)) {}

    LimitQuantileBounds Bounds() const {
        // At 95 % confidence the two-sided multiplier is the 0.975 normal quantile, 1.96, and the
        // one-sided multiplier is the 0.95 quantile, 1.645.
        const double zTwo = NormalQuantile(0.5 * (1.0 + confidence_));
        const double zOne = NormalQuantile(confidence_);
        LimitQuantileBounds b;
        b.prob = prob_;
        b.Sa = std::exp(estimate_.value);
        const double se = StandardError();
        const double l = estimate_.value;
        // The third value is the one-sided lower end. A NaN standard error turns all three into
        // NaN.
        b.wald = ExponentiatedBounds(l - zTwo * se, l + zTwo * se, l - zOne * se);
        const ProfileBound lower = ProfileEnd(Side::kLower, zTwo, se);
        const ProfileBound upper = ProfileEnd(Side::kUpper, zTwo, se);
        const ProfileBound oneSided = ProfileEnd(Side::kLower, zOne, se);
        b.profile = ExponentiatedBounds(ProfileEndValue(lower, Side::kLower),
                                        ProfileEndValue(upper, Side::kUpper),
                                        ProfileEndValue(oneSided, Side::kLower));
        // A single search of the three that ends this way marks the whole set of bounds.
        b.profile.outOfBudget =
            AnyWithStatus({lower, upper, oneSided}, ProfileBound::Status::kOutOfBudget);
        b.profile.searchFailed =
            AnyWithStatus({lower, upper, oneSided}, ProfileBound::Status::kFailed);
        const std::vector<double> t = SortedStudentised();
        if (!t.empty()) {
            // The tails swap sides, because replicates that overshoot the estimate call for a
            // lower end further down. At 95 % the lower end takes the 0.975 quantile of t and the
            // upper end the 0.025 quantile.
            const double tail = 0.5 * (1.0 - confidence_);
            b.bootstrap = ExponentiatedBounds(l - OrderQuantile(t, 1.0 - tail) * se,
                                              l - OrderQuantile(t, tail) * se,
                                              l - OrderQuantile(t, confidence_) * se);
        }
        return b;
    }

  private:
    double StandardError() const {
        // A flat location (a knee between two tested levels) has no standard error.
        if (!uncertainty_.invertible ||
            uncertainty_.parameter[static_cast<std::size_t>(location_)].flat)
            return kNaN;
        // Delta method: the variance of the log quantile is the covariance taken along the
        // quantile's gradient.
        const Eigen::VectorXd& g = estimate_.gradient;
        return std::sqrt(g.dot(uncertainty_.covariance * g));
    }

    // The parameters of coordinates psi, in which the quantile's logarithm replaces the limit's
    // location; the quantile is linear in the parameters, so dp/dpsi is constant.
    Eigen::VectorXd ToParameters(const Eigen::VectorXd& psi) const {
        Eigen::VectorXd p = psi;
        // With the location at zero the model returns what the other parameters add to the
        // quantile, and the location is the remainder: if they add -0.3 and psi asks for 5.0, the
        // location becomes 5.3. This relies on the location entering the quantile with coefficient
        // one.
        p[location_] = 0.0;
        p[location_] = psi[location_] - fit_.model->LogLimitQuantile(p, prob_).value;
        return p;
    }

    ProfileBound ProfileEnd(Side side, double z, double se) const {
        const Eigen::MatrixXd jacobian = [&] {
            Eigen::MatrixXd J =
                Eigen::MatrixXd::Identity(fit_.estimate.size(), fit_.estimate.size());
            // Solving for the location gives it minus the quantile's gradient as its derivatives
            // by the other coordinates, and one by the quantile itself.
            J.row(location_) = -estimate_.gradient.transpose();
            J(location_, location_) = 1.0;
            return J;
        }();
        ProfileProblem problem;
        problem.cost = [this, jacobian](const Eigen::VectorXd& psi) {
            const SmoothCost c = fit_.model->Cost(sample_, ToParameters(psi));
            SmoothCost out;
            out.value = c.value;
            out.gradient = jacobian.transpose() * c.gradient;
            // The map is linear, so the chain rule adds no term in the gradient here.
            out.hessian = jacobian.transpose() * c.hessian * jacobian;
            return out;
        };
        problem.target = location_;
        problem.optimum = fit_.estimate;
        // The optimum is the same point in the new coordinates, so the fit's minimum cost still
        // belongs to it.
        problem.optimum[location_] = estimate_.value;
        problem.minimum = fit_.atEstimate.value;
        problem.rounding = SummedRounding(sample_.size(), problem.minimum);
        problem.box = fit_.model->Box();
        // This coordinate now holds a log quantile, so the model's bounds for the location are
        // replaced. A reach of 5 on ln Sa is a factor of about 148 either way.
        problem.box.lower[location_] = estimate_.value - kLogReach;
        problem.box.upper[location_] = estimate_.value + kLogReach;
        // The Wald distance is where a quadratic likelihood would have its bound; 0.01 stands in
        // when the standard error is NaN or zero.
        const double step = std::isfinite(se) && se > 0.0 ? z * se : 0.01;
        return FindProfileBound(problem, side, z, step);
    }

    std::vector<double> SortedStudentised() const {
        std::vector<double> t;
        if (bootstrap_ == nullptr) return t;
        for (const ReplicateFit& f : bootstrap_->fits) {
            const LogQuantile q = fit_.model->LogLimitQuantile(f.estimate, prob_);
            // Each replicate is divided by its own standard error, not the original fit's, which
            // is what makes this a bootstrap-t.
            const double se = std::sqrt(q.gradient.dot(f.covariance * q.gradient));
            t.push_back((q.value - estimate_.value) / se);
        }
        std::sort(t.begin(), t.end());
        return t;
    }

    const CensoredSample& sample_;
    const Refinement& fit_;
    const Uncertainty& uncertainty_;
    const BootstrapResult* bootstrap_;
    double confidence_;
    double prob_;
    Eigen::Index location_;
    LogQuantile estimate_;
};

}  // namespace

std::vector<LimitQuantileBounds> BoundLimitQuantiles(
    const CensoredSample& sample, const Refinement& fit, const Uncertainty& uncertainty,
    const BootstrapResult* bootstrap, double confidence, const std::vector<double>& probabilities,
    const CountedStage& stage) {
    std::vector<LimitQuantileBounds> quantiles;
    if (!fit.converged || !fit.model->HasFatigueLimit()) return quantiles;
    for (const double prob : probabilities) {
        quantiles.push_back(
            LimitBounder(sample, fit, uncertainty, bootstrap, confidence, prob).Bounds());
        stage.Step();
    }
    return quantiles;
}

bool LimitNearZero(const LimitQuantileBounds& median, double lowestSa) {
    // With neither method available the answer is false. For a lowest tested amplitude of 200 the
    // threshold is 20, so a lower bound of 15 gives true.
    const MethodBounds& b = median.profile.available ? median.profile : median.wald;
    return b.available && b.lower < kNearZeroLimitShare * lowestSa;
}

}  // namespace sncurve
