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
constexpr double kZ95 = 1.959963984540054;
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
                                      std::span<const Model* const> models) {
    ConditionComparison comparison;
    comparison.reference = reference;
    for (const TestGroup& group : groups) {
        comparison.names.push_back(group.name);
        comparison.checks.push_back(CheckGroup(group.sample));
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
        comparison.models.push_back(std::move(c));
    }
    return comparison;
}

}  // namespace sncurve
