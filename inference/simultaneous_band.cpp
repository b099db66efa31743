#include "inference/simultaneous_band.hpp"

#include <algorithm>
#include <cmath>

#include "inference/quantile_bounds.hpp"
#include "numeric/non_finite.hpp"

namespace sncurve {
namespace {

// The Wald standard error of ln N_p at x under the estimate p with covariance `covariance`.
double StandardError(const Model& model, const Eigen::VectorXd& p,
                     const Eigen::MatrixXd& covariance, double x, double prob) {
    const Eigen::VectorXd g = model.LogQuantileLife(p, x, prob).gradient;
    return std::sqrt(g.dot(covariance * g));
}

}  // namespace

SimultaneousBand BootstrapBand(const Refinement& fit, const Uncertainty& uncertainty,
                               const BootstrapResult& bootstrap, double prob, double confidence,
                               const std::vector<double>& levels, const std::vector<double>& grid) {
    SimultaneousBand band;
    if (bootstrap.fits.empty() || !uncertainty.invertible) return band;
    const Model& model = *fit.model;
    std::vector<double> points = levels;
    points.insert(points.end(), grid.begin(), grid.end());

    // The largest deviation of each fit, a fit whose deviation is not a number counting as
    // without limit: it cannot vouch for the band. The estimate's quantiles are the same for
    // every fit, and one quantile of a fit gives its value and its standard error.
    std::vector<double> estimates;
    estimates.reserve(points.size());
    for (double x : points) estimates.push_back(model.LogQuantileLife(fit.estimate, x, prob).value);
    std::vector<double> largest;
    largest.reserve(bootstrap.fits.size());
    for (const ReplicateFit& f : bootstrap.fits) {
        double m = -kInfinity;
        for (std::size_t i = 0; i < points.size(); ++i) {
            const LogQuantile q = model.LogQuantileLife(f.estimate, points[i], prob);
            const double t =
                (q.value - estimates[i]) / std::sqrt(q.gradient.dot(f.covariance * q.gradient));
            m = std::isnan(t) ? kInfinity : std::max(m, t);
        }
        largest.push_back(m);
    }
    std::sort(largest.begin(), largest.end());
    band.critical = OrderQuantile(largest, confidence);
    band.available = std::isfinite(band.critical);
    const auto at = [&](double x) {
        const double lnLife = model.LogQuantileLife(fit.estimate, x, prob).value;
        const double se = StandardError(model, fit.estimate, uncertainty.covariance, x, prob);
        return BandPoint{std::pow(10.0, x), band.available
                                                ? std::exp(lnLife - band.critical * se)
                                                : std::numeric_limits<double>::quiet_NaN()};
    };
    for (double x : levels) band.atLevels.push_back(at(x));
    for (double x : grid) band.onGrid.push_back(at(x));
    return band;
}

}  // namespace sncurve
