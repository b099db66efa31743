#include "model/model.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace sncurve {
namespace {

// The bracket grows from a step of kFirstStep in log10 Sa, doubling, up to kFarthest on either
// side of log10 Sa = 0's neighbourhood; the bisection stops at kResolution.
constexpr double kFirstStep = 0.01;
constexpr double kFarthest = 12.0;
constexpr double kResolution = 1e-13;

// The bisection of the standardised residual stops at this width in z.
constexpr double kResidualResolution = 1e-12;

}  // namespace

double Model::StandardisedResidual(const Eigen::VectorXd& p, double log10Sa, double lnN) const {
    const Family family = ResidualFamily();
    // ln N_F(z), rising with z; infinite where F(z) rounds to 0 or 1.
    const auto logLife = [&](double z) {
        const double prob = FamilyCdf(family, z);
        if (!(prob > 0.0)) return -std::numeric_limits<double>::infinity();
        if (!(prob < 1.0)) return std::numeric_limits<double>::infinity();
        return LogQuantileLife(p, log10Sa, prob).value;
    };
    double low = FamilyLowestZ(family);
    double high = FamilyHighestZ(family);
    if (!(logLife(low) < lnN)) return low;
    if (!(logLife(high) > lnN)) return high;
    while (high - low > kResidualResolution) {
        const double mid = 0.5 * (low + high);
        (logLife(mid) < lnN ? low : high) = mid;
    }
    return 0.5 * (low + high);
}

double Model::QuantileLife(const Eigen::VectorXd& p, double Sa, double prob) const {
    return std::exp(LogQuantileLife(p, std::log10(Sa), prob).value);
}

double Model::EverFailing(const Eigen::VectorXd&, double) const {
    return 1.0;
}

LogQuantile Model::LogLimitQuantile(const Eigen::VectorXd& p, double) const {
    return {std::numeric_limits<double>::quiet_NaN(), Eigen::VectorXd::Zero(p.size())};
}

double Model::Log10StressAtLife(const Eigen::VectorXd& p, double life, double prob) const {
    const double target = std::log(life);
    // excess > 0: N_p above the life, so the stress lies higher.
    const auto excess = [&](double x) { return LogQuantileLife(p, x, prob).value - target; };
    double low = 2.0;
    double high = 2.0;
    double eLow = excess(low);
    if (std::isnan(eLow)) return std::numeric_limits<double>::quiet_NaN();
    double step = kFirstStep;
    if (eLow > 0.0) {
        while (true) {
            high = low + step;
            if (high - 2.0 > kFarthest) return std::numeric_limits<double>::quiet_NaN();
            const double e = excess(high);
            if (!(e > 0.0)) break;
            low = high;
            step *= 2.0;
        }
    } else {
        while (true) {
            low = high - step;
            if (2.0 - low > kFarthest) return std::numeric_limits<double>::quiet_NaN();
            const double e = excess(low);
            if (e > 0.0) break;
            high = low;
            step *= 2.0;
        }
    }
    while (high - low > kResolution * std::max(1.0, std::abs(low))) {
        const double mid = 0.5 * (low + high);
        (excess(mid) > 0.0 ? low : high) = mid;
    }
    return 0.5 * (low + high);
}

}  // namespace sncurve
