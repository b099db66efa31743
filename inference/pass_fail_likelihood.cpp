#include "inference/pass_fail_likelihood.hpp"

#include <Eigen/Cholesky>
#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "inference/bounded_newton.hpp"
#include "inference/profile_likelihood.hpp"
#include "model/normal_distribution.hpp"
#include "numeric/non_finite.hpp"

namespace sncurve {
namespace {

// The scatter is searched from this share of the smallest gap between levels up to this many
// times their range: below, the outcomes at distinct levels no longer differ; above, the
// strength would spread far beyond the tested loads.
constexpr double kSmallestScatterOfGap = 1e-3;
constexpr double kLargestScatterOfRange = 1e2;
// The mean and the strengths are searched this many ranges beyond the lowest and highest level.
constexpr double kLocationReach = 1e3;
// An estimate closer than this to a bound of the logarithm of the scatter lies on it.
constexpr double kOnBound = 1e-6;
// A profile bound whose point holds the scatter at its largest value is where the cap, not the
// likelihood, stops the profile (the likelihood of a wide strength hardly changes as its mean
// and scatter grow together): the cap is widened this many times, up to this many times.
constexpr double kScatterWidening = 1e3;
constexpr int kScatterWidenings = 2;
// The coordinates of the problems: a location (the mean or S_P) and the logarithm of the scatter.
constexpr Eigen::Index kScatter = 1;

// The tests grouped by level on the scale and outcome, with their counts: the likelihood of n
// equal tests is n times that of one.
struct OutcomeGroup {
    double x = 0.0;      // level on the scale
    double sign = 1.0;   // +1 survived, -1 failed
    double count = 0.0;  // tests
};

double OnScale(double level, StrengthScale scale) {
    return scale == StrengthScale::kLogNormal ? std::log10(level) : level;
}

double FromScale(double x, StrengthScale scale) {
    return scale == StrengthScale::kLogNormal ? std::pow(10.0, x) : x;
}

// The negative log-likelihood over (q, tau), where sigma = e^tau and the mean is
// q - z sigma: with z = 0, q is the mean; with z = z_P, q is the strength S_P on the scale.
SmoothCost Cost(const std::vector<OutcomeGroup>& groups, double z, const Eigen::VectorXd& theta) {
    const double sigma = std::exp(theta[1]);
    const double mu = theta[0] - z * sigma;
    double value = 0.0;
    Eigen::Vector2d g = Eigen::Vector2d::Zero();  // over (mu, tau)
    Eigen::Matrix2d h = Eigen::Matrix2d::Zero();
    for (const OutcomeGroup& o : groups) {
        // The test survives when its strength exceeds the level: probability Q(u) with
        // u = sign (x - mu) / sigma, for a failure Q(-(x - mu) / sigma) = Phi((x - mu) / sigma).
        const double u = o.sign * (o.x - mu) / sigma;
        const NormalTail tail = NormalUpperTail(u);
        const double hazard = tail.hazard;  // d(-ln Q)/du
        const Eigen::Vector2d du(-o.sign / sigma, -u);
        value -= o.count * tail.logSurvival;
        g += o.count * hazard * du;
        Eigen::Matrix2d d2u;
        d2u << 0.0, o.sign / sigma, o.sign / sigma, u;
        h += o.count * (hazard * (hazard - u) * (du * du.transpose()) + hazard * d2u);
    }
    // From (mu, tau) to (q, tau): mu = q - z e^tau.
    Eigen::Matrix2d jacobian;
    jacobian << 1.0, -z * sigma, 0.0, 1.0;
    SmoothCost cost;
    cost.value = value;
    cost.gradient = jacobian.transpose() * g;
    Eigen::Matrix2d hessian = jacobian.transpose() * h * jacobian;
    hessian(1, 1) += g[0] * (-z * sigma);
    cost.hessian = hessian;
    return cost;
}

// The distance from the optimum to the first profile point tried: z Wald standard errors of the
// target, or a tenth where the information is not positive definite.
double FirstStep(const Eigen::MatrixXd& hessian, Eigen::Index target, double z) {
    const Eigen::LLT<Eigen::MatrixXd> llt(hessian);
    if (llt.info() == Eigen::Success) {
        const Eigen::MatrixXd inverse = llt.solve(Eigen::MatrixXd::Identity(2, 2));
        const double se = std::sqrt(inverse(target, target));
        if (std::isfinite(se) && se > 0.0) return z * se;
    }
    return 0.1;
}

// The box of a problem whose location is that of S_P with quantile z (0: the mean) at the
// largest log scatter `upper`: the location reaches beyond the levels by kLocationReach ranges
// and by |z| times the largest scatter.
void SetReach(ParameterBox& box, double z, double upper) {
    const double spread = std::abs(z) * std::exp(upper);
    box.lower[0] = -kLocationReach - spread;
    box.upper[0] = 1.0 + kLocationReach + spread;
    box.upper[kScatter] = upper;
}

// One end of the profile interval of a problem's location: where the profile's point holds the
// scatter at its cap, sought again with the cap widened; infinite, with `open` set, where it
// still does after kScatterWidenings.
double LocationEnd(ProfileProblem problem, double z, Side side, double rise, double step,
                   bool& open) {
    for (int widening = 0;; ++widening) {
        const ProfileBound bound = FindProfileBound(problem, side, rise, step);
        const bool atCap = bound.status == ProfileBound::Status::kFound &&
                           problem.box.upper[kScatter] - bound.point[kScatter] <= kOnBound;
        if (!atCap) return ProfileEndValue(bound, side);
        if (widening == kScatterWidenings) {
            open = true;
            return side == Side::kUpper ? kInfinity : -kInfinity;
        }
        SetReach(problem.box, z, problem.box.upper[kScatter] + std::log(kScatterWidening));
    }
}

// The profile bounds of coordinate `target` of a problem: the two-sided interval at confidence C
// and the one-sided lower bound at C, on the coordinate's own scale. A location's ends (the
// location of S_P with quantile z) are those of LocationEnd, which sets `open`.
MethodBounds ProfileBounds(const ProfileProblem& problem, double confidence, double z, bool& open) {
    const double twoSided = NormalQuantile(0.5 + 0.5 * confidence);
    const double oneSided = NormalQuantile(confidence);
    const Eigen::MatrixXd hessian = problem.cost(problem.optimum).hessian;
    const auto end = [&](Side side, double rise) {
        const double step = FirstStep(hessian, problem.target, rise);
        if (problem.target != kScatter) return LocationEnd(problem, z, side, rise, step, open);
        return ProfileEndValue(FindProfileBound(problem, side, rise, step), side);
    };
    MethodBounds b;
    b.lower = end(Side::kLower, twoSided);
    b.upper = end(Side::kUpper, twoSided);
    b.oneSidedLower = end(Side::kLower, oneSided);
    b.available = !std::isnan(b.lower) && !std::isnan(b.upper) && !std::isnan(b.oneSidedLower);
    return b;
}

// Bounds mapped through an increasing function.
template <typename F>
MethodBounds Mapped(const MethodBounds& b, F f) {
    MethodBounds m = b;
    if (!b.available) return m;
    m.lower = f(b.lower);
    m.upper = f(b.upper);
    m.oneSidedLower = f(b.oneSidedLower);
    return m;
}

}  // namespace

double ScatterRatio(double mean, double sd, StrengthScale scale) {
    const double z90 = NormalQuantile(0.9);
    if (scale == StrengthScale::kLogNormal) return std::pow(10.0, 2.0 * z90 * sd);
    return mean - z90 * sd > 0.0 ? (mean + z90 * sd) / (mean - z90 * sd) : kNaN;
}

bool LeavesNoEstimate(PassFailCaution caution) {
    return caution == PassFailCaution::kOneOutcome || caution == PassFailCaution::kOneLevel ||
           caution == PassFailCaution::kNoOverlap || caution == PassFailCaution::kNotConverged;
}

PassFailFit FitPassFail(std::span<const PassFailOutcome> outcomes, const PassFailOptions& options) {
    PassFailFit fit;
    fit.scale = options.scale;
    fit.confidence = options.confidence;
    fit.tests = static_cast<int>(outcomes.size());
    for (const double p : options.failureProbabilities) {
        PassFailStrength s;
        s.failureProbability = p;
        fit.strengths.push_back(s);
    }

    // Counts per level on the scale: [0] failures, [1] survivals.
    std::map<double, std::pair<int, int>> byLevel;
    for (const PassFailOutcome& o : outcomes) {
        auto& counts = byLevel[OnScale(o.level, options.scale)];
        (o.survived ? counts.second : counts.first) += 1;
        fit.survivals += o.survived ? 1 : 0;
    }
    fit.levels = static_cast<int>(byLevel.size());
    double lowestFailure = kInfinity;
    double highestSurvival = -kInfinity;
    bool mixed = false;
    for (const auto& [x, counts] : byLevel) {
        if (counts.first > 0) lowestFailure = std::min(lowestFailure, x);
        if (counts.second > 0) highestSurvival = std::max(highestSurvival, x);
        mixed = mixed || (counts.first > 0 && counts.second > 0);
    }
    if (fit.survivals == 0 || fit.survivals == fit.tests) {
        fit.cautions.push_back(PassFailCaution::kOneOutcome);
    }
    if (fit.levels < 2) fit.cautions.push_back(PassFailCaution::kOneLevel);
    if (fit.cautions.empty() && lowestFailure > highestSurvival) {
        fit.cautions.push_back(PassFailCaution::kNoOverlap);
    }
    if (!fit.cautions.empty()) return fit;
    if (!mixed) fit.cautions.push_back(PassFailCaution::kNoMixedLevel);

    // The likelihood is maximised over levels measured from the lowest in units of the range,
    // so that both coordinates are of order one whatever the units of Sa.
    const double lowest = byLevel.begin()->first;
    const double range = byLevel.rbegin()->first - lowest;
    std::vector<OutcomeGroup> groups;
    double smallestGap = kInfinity;
    double previous = kNaN;
    double sum = 0.0;
    for (const auto& [level, counts] : byLevel) {
        const double x = (level - lowest) / range;
        if (counts.first > 0) groups.push_back({x, -1.0, static_cast<double>(counts.first)});
        if (counts.second > 0) groups.push_back({x, 1.0, static_cast<double>(counts.second)});
        if (!std::isnan(previous)) smallestGap = std::min(smallestGap, x - previous);
        previous = x;
        sum += x * (counts.first + counts.second);
    }
    const auto toScale = [lowest, range](double x) { return lowest + range * x; };

    ParameterBox box;
    box.lower = Eigen::Vector2d(0.0, std::log(kSmallestScatterOfGap * smallestGap));
    box.upper = Eigen::Vector2d(0.0, 0.0);
    SetReach(box, 0.0, std::log(kLargestScatterOfRange));
    const SmoothObjective meanCost = [&groups](const Eigen::VectorXd& theta) {
        return Cost(groups, 0.0, theta);
    };
    const Eigen::Vector2d start(sum / fit.tests, std::log(0.25));
    // Where the likelihood rises towards a bound of the scatter (all outcomes on their side
    // but those of one level, or failures mostly below survivals) it rises so slowly that the
    // minimisation crawls and stops short: a fit with the scatter held at each bound tells.
    BoundedNewtonResult m = MinimiseBoundedNewton(meanCost, start, box);
    bool found = IsConvergence(m.stop);
    for (const bool lower : {true, false}) {
        ParameterBox held = box;
        const double bound = lower ? box.lower[1] : box.upper[1];
        held.lower[1] = held.upper[1] = bound;
        const BoundedNewtonResult b =
            MinimiseBoundedNewton(meanCost, Eigen::Vector2d(m.x[0], bound), held);
        if (IsConvergence(b.stop) && (!found || b.atX.value < m.atX.value)) {
            m = b;
            found = true;
        }
    }
    if (!found) {
        fit.cautions.push_back(PassFailCaution::kNotConverged);
        return fit;
    }
    const double tau = m.x[1];
    if (tau - box.lower[1] <= kOnBound) {
        fit.cautions.push_back(PassFailCaution::kScatterAtLowerBound);
    } else if (box.upper[1] - tau <= kOnBound) {
        fit.cautions.push_back(PassFailCaution::kScatterAtUpperBound);
    }
    const Eigen::Vector2d optimum = m.x;
    const double minimum = m.atX.value;
    fit.estimated = true;
    fit.mean = toScale(optimum[0]);
    fit.sd = range * std::exp(tau);
    fit.logLikelihood = -minimum;

    bool open = false;
    ProfileProblem problem{meanCost, 0, optimum, minimum, box};
    fit.meanBounds = Mapped(ProfileBounds(problem, options.confidence, 0.0, open), toScale);
    problem.target = kScatter;
    fit.sdBounds = Mapped(ProfileBounds(problem, options.confidence, 0.0, open),
                          [range](double t) { return range * std::exp(t); });

    fit.scatterRatio = ScatterRatio(fit.mean, fit.sd, options.scale);

    for (PassFailStrength& s : fit.strengths) {
        const double z = NormalQuantile(s.failureProbability);
        const double q = optimum[0] + z * std::exp(tau);
        ProfileProblem quantile;
        quantile.cost = [&groups, z](const Eigen::VectorXd& theta) {
            return Cost(groups, z, theta);
        };
        quantile.target = 0;
        quantile.optimum = Eigen::Vector2d(q, tau);
        quantile.minimum = minimum;
        quantile.box = box;
        SetReach(quantile.box, z, box.upper[kScatter]);
        s.estimate = FromScale(toScale(q), options.scale);
        s.bounds = Mapped(ProfileBounds(quantile, options.confidence, z, open),
                          [&](double x) { return FromScale(toScale(x), options.scale); });
    }
    if (open) fit.cautions.push_back(PassFailCaution::kBoundBeyondScatter);
    return fit;
}

}  // namespace sncurve
