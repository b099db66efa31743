/*
 * Supplies the straight-line log-normal life model, with the likelihood delegated to
 * EvaluateLogNormalCost and the rest in closed form. Start gives a least-squares first guess for a
 * fit; quantiles, their inverse and simulated samples all use the same mean line plus a normal
 * quantile times sigma. Parameters work in log10 N, while log lives pass in and out as natural
 * logarithms.
 */
#include "model/lognormal_line.hpp"

#include <array>
#include <cmath>
#include <numbers>

#include "model/lognormal_cost.hpp"
#include "model/normal_distribution.hpp"
#include "model/sample_line.hpp"

namespace sncurve {
namespace {

// A starting scatter when the least-squares residuals give none.
constexpr double kStartSigma = 0.3;

class LogNormalLineModel final : public Model {
  public:
    std::string_view Name() const override { return "lognormal"; }
    std::string_view Description() const override {
        return "log-normal life, log10 N normal with mean b0 + b1 log10 Sa and constant sigma";
    }
    std::span<const char* const> ParameterNames() const override { return kNames; }
    ParameterBox Box() const override {
        // Wide enough for any S-N data, sigma kept above zero.
        return {LineParameters(-1e3, -1e4, 1e-6), LineParameters(1e3, 1e4, 1e3)};
    }
    bool IsLogScale(Eigen::Index j) const override { return j == kSigma; }
    Eigen::Index ScatterParameter() const override { return kSigma; }
    Eigen::Index Intercept() const override { return kB0; }

    Eigen::VectorXd Start(const CensoredSample& sample) const override {
        // The least-squares line through (log10 Sa, log10 N) of every record, and the
        // residuals' root mean square.
        const SampleLine line = FitSampleLine(sample, 0.0);
        const double n = line.n;
        const double b1 = line.slope;
        // The least-squares line passes through the mean point, which gives the intercept from the
        // slope.
        const double b0 = line.sumY / n - b1 * (line.sumX / n);
        double rss = 0.0;
        for (const CensoredLife& r : sample) {
            const double e = r.lnN / std::numbers::ln10 - (b0 + b1 * r.log10Sa);
            rss += e * e;
        }
        const double sigma = std::sqrt(rss / n);
        // Records lying exactly on a line would give sigma = 0, outside the box and unusable as a
        // divisor in the cost.
        return LineParameters(b1, b0, sigma > 1e-3 ? sigma : kStartSigma);
    }

    SmoothCost Cost(const CensoredSample& sample, const Eigen::VectorXd& p) const override {
        return EvaluateLogNormalCost(sample, p);
    }

    // The sign turns b1 into the exponent k of N = C Sa^-k: b1 = -5 gives 5.
    std::optional<double> Slope(const Eigen::VectorXd& p) const override { return -p[kB1]; }

    LogQuantile LogQuantileLife(const Eigen::VectorXd& p, double log10Sa,
                                double prob) const override {
        const double ln10 = std::numbers::ln10;
        const double z = NormalQuantile(prob);
        LogQuantile q;
        q.value = ln10 * (p[kB0] + p[kB1] * log10Sa + z * p[kSigma]);
        q.gradient = LineParameters(ln10 * log10Sa, ln10, ln10 * z);
        return q;
    }

    // The log quantile is linear in b1, b0 and sigma, so its second derivatives vanish at any
    // stress and probability.
    Eigen::MatrixXd LogQuantileHessian(const Eigen::VectorXd&, double, double) const override {
        return Eigen::MatrixXd::Zero(3, 3);
    }

    // Solves the quantile line for stress, replacing the base class's bracketing and bisection; b1
    // must not be 0. With b1 = -5, b0 = 17, a life of 1e6 and prob = 0.5, the normal quantile is 0
    // and (6 - 17) / -5 = 2.2.
    double Log10StressAtLife(const Eigen::VectorXd& p, double life, double prob) const override {
        const double level = std::log10(life) - p[kB0] - NormalQuantile(prob) * p[kSigma];
        return level / p[kB1];
    }

    CensoredSample Simulate(const Eigen::VectorXd& p, const TestDesign& design,
                            std::mt19937_64& generator) const override {
        CensoredSample sample;
        sample.reserve(design.size());
        for (const DesignedTest& t : design) {
            // Inverse transform sampling: a uniform draw put through the normal quantile is a
            // standard normal deviate.
            const double log10N =
                p[kB0] + p[kB1] * t.log10Sa + p[kSigma] * NormalQuantile(OpenUniform(generator));
            const double lnN = std::numbers::ln10 * log10N;
            // A life equal to the censoring time counts as a run-out, recorded at that time.
            if (lnN < t.lnCensoring) {
                sample.push_back({t.log10Sa, lnN, true});
            } else {
                sample.push_back({t.log10Sa, t.lnCensoring, false});
            }
        }
        return sample;
    }

  private:
    static constexpr std::array<const char*, 3> kNames = {"b1", "b0", "sigma"};
};

}  // namespace

// The one instance is built on the first call and lives until the program ends, so callers may
// keep the reference.
const Model& LogNormalLine() {
    static const LogNormalLineModel model;
    return model;
}

}  // namespace sncurve
