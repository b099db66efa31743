#include "inference/condition_comparison.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "inference/profile_likelihood.hpp"
#include "inference/uncertainty.hpp"
#include "model/box_place.hpp"
#include "numeric/chi_square.hpp"

namespace sncurve {
namespace {

// The two-sided 95 % quantile of the standard normal distribution.
// The profile search's first step where the Wald standard error gives none, on ln of the factor.

FactorInterval WaldOnLog(double logValue, double standardError) {
    if (!std::isfinite(standardError)) return {};
    return {std::exp(logValue - kZ95 * standardError), std::exp(logValue + kZ95 * standardError)};
}

std::vector<bool> OnTheBox(const Eigen::VectorXd& theta, const ParameterBox& box) {
    std::vector<bool> on(static_cast<std::size_t>(theta.size()));
    for (Eigen::Index k = 0; k < theta.size(); ++k) {
        on[static_cast<std::size_t>(k)] =
            OnBound(theta[k], box.lower[k]) || OnBound(theta[k], box.upper[k]);
    }
    return on;
}

// The common-slope fit's cost in coordinates where group g's coordinate is ln of its strength
// factor, s = perShift d / k, in place of its shift d; k is linear in coordinate 0 (the slope's
// parameter): k = kHat + kPerSlope (theta_0 - theta_0 at the fit). The chain rule carries the
// gradient and the Hessian over, d being bilinear in s and theta_0.
struct StrengthCoordinates {
    Eigen::Index shift = 0;
    double perShift = 1.0;
    double kHat = 1.0;
    double kPerSlope = 0.0;
    double slopeHat = 0.0;

    double K(const Eigen::VectorXd& u) const { return kHat + kPerSlope * (u[0] - slopeHat); }

    Eigen::VectorXd ToShift(const Eigen::VectorXd& u) const {
        Eigen::VectorXd theta = u;
        theta[shift] = u[shift] * K(u) / perShift;
        return theta;
    }

    SmoothCost Cost(const SmoothCost& c, const Eigen::VectorXd& u) const {
        Eigen::MatrixXd jacobian = Eigen::MatrixXd::Identity(u.size(), u.size());
        jacobian(shift, shift) = K(u) / perShift;
        jacobian(shift, 0) = u[shift] * kPerSlope / perShift;
        SmoothCost out;
        out.value = c.value;
        out.gradient = jacobian.transpose() * c.gradient;
        out.hessian = jacobian.transpose() * c.hessian * jacobian;
        const double cross = c.gradient[shift] * kPerSlope / perShift;
        out.hessian(shift, 0) += cross;
        out.hessian(0, shift) += cross;
        return out;
    }
};

// The profile-likelihood interval of group `shift`'s strength factor, in the coordinates where
// its logarithm is one; the search's first step from the Wald interval where there is one.
FactorInterval StrengthProfile(const Model& model, const std::vector<TestGroup>& groups,
                               const SharedCoordinates& coordinates, const GroupedFit& fit,
                               Eigen::Index shift, double perShift, double k, double kPerSlope,
                               const FactorInterval& wald) {
    if (!(k > 0.0) || !std::isfinite(k)) return {};
    const StrengthCoordinates strength{shift, perShift, k, kPerSlope, fit.theta[0]};
    ProfileProblem problem;
    problem.cost = [&](const Eigen::VectorXd& u) {
        return strength.Cost(GroupedCost(model, groups, coordinates, strength.ToShift(u)), u);
    };
    problem.optimum = fit.theta;
    problem.optimum[shift] = perShift * fit.theta[shift] / k;
    problem.minimum = fit.atTheta.value;
    problem.box = coordinates.box;
    // The shifts of the box, as strength factors at the fitted slope.
    const double reach = std::abs(perShift) * coordinates.box.upper[shift] / k;
    problem.box.lower[shift] = -reach;
    problem.box.upper[shift] = reach;
    problem.target = shift;
    const double waldStep = 0.5 * (std::log(wald.upper) - std::log(wald.lower));
    const double step = std::isfinite(waldStep) && waldStep > 0.0 ? waldStep : kFallbackProfileStep;
    const double lower =
        ProfileEndValue(FindProfileBound(problem, Side::kLower, kZ95, step), Side::kLower);
    const double upper =
        ProfileEndValue(FindProfileBound(problem, Side::kUpper, kZ95, step), Side::kUpper);
    return {std::exp(lower), std::exp(upper)};
}

// The factors of every group against the reference from the common-slope fit.
std::vector<GroupFactor> Factors(const Model& model, const std::vector<TestGroup>& groups,
                                 int reference, const GroupedFit& fit, double& commonSlope) {
    const int count = static_cast<int>(groups.size());
    const SharedCoordinates coordinates =
        CoordinatesOf(NestedFit::kCommonSlope, model, count, reference);
    const Uncertainty u =
        EstimateUncertainty(fit.atTheta.hessian, fit.theta, OnTheBox(fit.theta, coordinates.box));
    const Eigen::VectorXd& p = fit.groupEstimates[static_cast<std::size_t>(reference)];
    // ln N_p is linear in the intercept with this coefficient at every Sa and p.
    const double perShift = model.LogQuantileLife(p, 0.0, 0.5).gradient[model.Intercept()];
    // k and its change with the slope coordinate (the slope is linear in its parameter).
    const Eigen::Index slopeParameter = 3 - model.Intercept() - model.ScatterParameter();
    const double k = model.Slope(p).value_or(std::nan(""));
    Eigen::VectorXd moved = p;
    moved[slopeParameter] += 1.0;
    const double kPerSlope = model.Slope(moved).value_or(std::nan("")) - k;
    commonSlope = k;

    ProfileProblem problem;
    problem.cost = [&](const Eigen::VectorXd& theta) {
        return GroupedCost(model, groups, coordinates, theta);
    };
    problem.optimum = fit.theta;
    problem.minimum = fit.atTheta.value;
    problem.box = coordinates.box;

    std::vector<GroupFactor> factors;
    for (int g = 0; g < count; ++g) {
        if (g == reference) continue;
        const Eigen::Index shift = ShiftCoordinate(g, reference);
        const double d = fit.theta[shift];
        const double logLife = perShift * d;
        GroupFactor f;
        f.group = g;
        f.life = std::exp(logLife);
        const bool free = u.invertible && !u.parameter[static_cast<std::size_t>(shift)].onBound;
        const double seShift = free ? std::sqrt(u.covariance(shift, shift)) : std::nan("");
        f.lifeWald = WaldOnLog(logLife, perShift * seShift);

        problem.target = shift;
        const double step = std::isfinite(seShift) && seShift > 0.0
                                ? kZ95 * seShift
                                : kFallbackProfileStep / perShift;
        const double lower =
            ProfileEndValue(FindProfileBound(problem, Side::kLower, kZ95, step), Side::kLower);
        const double upper =
            ProfileEndValue(FindProfileBound(problem, Side::kUpper, kZ95, step), Side::kUpper);
        f.lifeProfile = {std::exp(perShift * lower), std::exp(perShift * upper)};

        // ln of the strength factor is ln(life factor) / k, k changing with the slope
        // coordinate 0 of the common-slope fit.
        const double logStrength = logLife / k;
        f.strength = std::exp(logStrength);
        if (free && !u.parameter[0].onBound) {
            const double dShift = perShift / k;
            const double dSlope = -logLife / (k * k) * kPerSlope;
            const double variance = dShift * dShift * u.covariance(shift, shift) +
                                    2.0 * dShift * dSlope * u.covariance(shift, 0) +
                                    dSlope * dSlope * u.covariance(0, 0);
            f.strengthWald = WaldOnLog(logStrength, std::sqrt(std::max(variance, 0.0)));
        }
        f.strengthProfile = StrengthProfile(model, groups, coordinates, fit, shift, perShift, k,
                                            kPerSlope, f.strengthWald);
        factors.push_back(f);
    }
    return factors;
}

CurveChoice Choose(const LineComparison& c) {
    if (c.sameScatter.pValue < kComparisonLevel || c.sameSlope.pValue < kComparisonLevel) {
        return CurveChoice::kSeparateCurves;
    }
    if (c.samePosition.pValue < kComparisonLevel) return CurveChoice::kShiftedCurves;
    return CurveChoice::kOneCurve;
}

}  // namespace

GroupCheck CheckGroup(const CensoredSample& sample) {
    GroupCheck check;
    CensoredSample failures;
    for (const CensoredLife& r : sample) {
        ++check.tests;
        if (r.failure) failures.push_back(r);
    }
    check.failures = static_cast<int>(failures.size());
    check.failureLevels = static_cast<int>(DistinctStressLevels(failures).size());
    check.tooSmall = check.failures < 3 || check.failureLevels < 2;
    return check;
}

LikelihoodRatioTest TestNested(const GroupedFit& larger, const GroupedFit& smaller) {
    LikelihoodRatioTest t;
    t.statistic = std::max(0.0, 2.0 * (larger.logLikelihood - smaller.logLikelihood));
    t.degreesOfFreedom = larger.parameters - smaller.parameters;
    t.pValue = ChiSquareUpperTail(t.statistic, t.degreesOfFreedom);
    return t;
}

ConditionComparison CompareConditions(const std::vector<TestGroup>& groups, int reference,
                                      std::span<const Model* const> models,
                                      const DesignOptions* design) {
    ConditionComparison comparison;
    comparison.reference = reference;
    CensoredSample pooled;
    for (const TestGroup& group : groups) {
        comparison.names.push_back(group.name);
        comparison.checks.push_back(CheckGroup(group.sample));
        pooled.insert(pooled.end(), group.sample.begin(), group.sample.end());
    }
    for (const Model* model : models) {
        if (!IsComparableLine(*model)) continue;
        LineComparison c;
        c.model = model;
        c.fits = FitNested(*model, groups, reference);
        c.sameScatter = TestNested(c.fits[0], c.fits[1]);
        c.sameSlope = TestNested(c.fits[1], c.fits[2]);
        c.samePosition = TestNested(c.fits[2], c.fits[3]);
        c.allAtOnce = TestNested(c.fits[0], c.fits[3]);
        c.factors = Factors(*model, groups, reference, c.fits[2], c.commonSlope);
        c.choice = Choose(c);
        for (std::size_t g = 0; g < groups.size(); ++g) {
            c.designs.push_back(
                AnalyseGroupDesign(*model, groups[g].sample, c.fits[0].groupEstimates[g], design));
        }
        c.designs.push_back(
            AnalyseGroupDesign(*model, pooled, c.fits[3].groupEstimates.front(), design));
        comparison.models.push_back(std::move(c));
    }
    return comparison;
}

}  // namespace sncurve
