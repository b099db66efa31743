/*
 * Presents the Weibull line through the Model interface, mostly by forwarding to free functions
 * for cost, quantiles and simulation. The class holds no data of its own: parameters come in with
 * each call as a vector indexed by kA1, kA0 and kBeta, so one shared instance serves every caller.
 * Start supplies a first vector, and Cost gives the value and derivatives at a given one.
 */
#include "model/model.hpp"
#include "model/weibull_line.hpp"

#include <array>
#include <cmath>
#include <numbers>

#include "model/parameters.hpp"
#include "model/quantile.hpp"
#include "model/sample_line.hpp"
#include "model/start_point.hpp"

namespace sncurve {
namespace {

class WeibullLineModel final : public Model {
  public:
    std::string_view Name() const override { return "weibull"; }
    std::string_view Description() const override {
        return "Weibull life, log10 ETA = a0 + a1 log10 Sa, shape BETA";
    }
    std::span<const char* const> ParameterNames() const override { return kNames; }
    std::span<const char* const> ParameterKeys() const override { return kKeys; }
    ParameterBox Box() const override { return EstimationBox(); }
    bool IsLogScale(Eigen::Index j) const override { return j == kBeta; }
    Eigen::Index ScatterParameter() const override { return kBeta; }
    Eigen::Index Intercept() const override { return kA0; }

    Eigen::VectorXd Start(const CensoredSample& sample) const override {
        // With no spread in stress the slope falls back to -1, a falling line within the a1 bounds
        // of -50 and -0.01.
        const SampleLine line = FitSampleLine(sample, -1.0);
        // The intercept puts the line through the mean point: mean y minus slope times mean x.
        return Parameters(line.slope, line.sumY / line.n - line.slope * line.sumX / line.n,
                          kStartBeta);
    }

    SmoothCost Cost(const CensoredSample& sample, const Eigen::VectorXd& p) const override {
        return EvaluateSmoothCost(sample, p);
    }

    LogQuantile LogQuantileLife(const Eigen::VectorXd& p, double log10Sa,
                                double prob) const override {
        // The sncurve:: qualifier is needed because the member of the same name hides the free
        // function.
        return {sncurve::LogQuantileLife(p, log10Sa, prob), LogQuantileGradient(p, log10Sa, prob)};
    }

    double QuantileLife(const Eigen::VectorXd& p, double Sa, double prob) const override {
        return sncurve::QuantileLife(p, Sa, prob);
    }

    // The sign is turned so that a falling line has a positive slope: a1 = -5 gives 5.
    std::optional<double> Slope(const Eigen::VectorXd& p) const override { return -p[kA1]; }

    Eigen::MatrixXd LogQuantileHessian(const Eigen::VectorXd& p, double,
                                       double prob) const override {
        // Only the term shift / BETA is curved.
        Eigen::MatrixXd h = Eigen::MatrixXd::Zero(3, 3);
        // Second derivative of shift / BETA: a shift of -0.4 with BETA = 2 gives 2 * -0.4 / 8 =
        // -0.1.
        h(kBeta, kBeta) = 2.0 * QuantileShift(prob) / (p[kBeta] * p[kBeta] * p[kBeta]);
        return h;
    }

    double Log10StressAtLife(const Eigen::VectorXd& p, double life, double prob) const override {
        return sncurve::Log10StressAtLife(p, life, prob);
    }

    // BETA (ln N - ln ETA) is standard SEV when N is Weibull.
    Family ResidualFamily() const override { return Family::kSev; }

    CensoredSample Simulate(const Eigen::VectorXd& p, const TestDesign& design,
                            std::mt19937_64& generator) const override {
        return DrawSample(p, design, generator);
    }

  private:
    static constexpr std::array<const char*, 3> kNames = {"a1", "a0", "BETA"};
    // The keys of the documents written before the other models joined.
    static constexpr std::array<const char*, 3> kKeys = {"a1", "a0", "beta"};
};

}  // namespace

const Model& WeibullLine() {
    // Built on the first call and kept until program exit, so the returned reference stays valid.
    static const WeibullLineModel model;
    return model;
}

}  // namespace sncurve
