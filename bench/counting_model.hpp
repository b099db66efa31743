/*
 * Wraps a model so that a caller can learn how many cost evaluations a fit or a bound takes. Calls
 * are passed on to the wrapped model with their arguments unchanged, and Cost also raises a
 * counter. A measurement calls Reset, runs the computation with this object as its model, then
 * reads Evaluations.
 */
#pragma once

#include <atomic>
#include <cstdint>

#include "model/model.hpp"

namespace sncurve::bench {

// A model that is `inner` in every respect and counts the evaluations of its cost.
class CountingModel final : public Model {
  public:
    // Keeps a reference, not a copy, so the wrapped model must outlive this object.
    explicit CountingModel(const Model& inner) : inner_(inner) {}

    std::int64_t Evaluations() const { return evaluations_; }
    // Called before each measured step; without it the count would still hold the steps before.
    void Reset() { evaluations_ = 0; }

    std::string_view Name() const override { return inner_.Name(); }
    std::string_view Description() const override { return inner_.Description(); }
    std::span<const char* const> ParameterNames() const override { return inner_.ParameterNames(); }
    std::span<const char* const> ParameterKeys() const override { return inner_.ParameterKeys(); }
    ParameterBox Box() const override { return inner_.Box(); }
    ParameterBox FixableBox() const override { return inner_.FixableBox(); }
    bool IsLogScale(Eigen::Index j) const override { return inner_.IsLogScale(j); }
    Eigen::Index ScatterParameter() const override { return inner_.ScatterParameter(); }
    Eigen::Index Intercept() const override { return inner_.Intercept(); }
    Eigen::Index PiecewiseParameter() const override { return inner_.PiecewiseParameter(); }
    std::vector<double> Breaks(const CensoredSample& sample) const override {
        return inner_.Breaks(sample);
    }
    // Runs on the wrapped model itself, so a cost that model evaluated on its own way to a start
    // would not reach the counter; the same holds for the other forwarded methods.
    Eigen::VectorXd Start(const CensoredSample& sample) const override {
        return inner_.Start(sample);
    }
    // Counts one per call, whatever the size of the sample: a pass over a million records adds 1,
    // as does a pass over ten. The count rises before the call is passed on, so a call that throws
    // is counted too.
    SmoothCost Cost(const CensoredSample& sample, const Eigen::VectorXd& p) const override {
        ++evaluations_;
        return inner_.Cost(sample, p);
    }
    LogQuantile LogQuantileLife(const Eigen::VectorXd& p, double log10Sa,
                                double prob) const override {
        return inner_.LogQuantileLife(p, log10Sa, prob);
    }
    double QuantileLife(const Eigen::VectorXd& p, double Sa, double prob) const override {
        return inner_.QuantileLife(p, Sa, prob);
    }
    Eigen::MatrixXd LogQuantileHessian(const Eigen::VectorXd& p, double log10Sa,
                                       double prob) const override {
        return inner_.LogQuantileHessian(p, log10Sa, prob);
    }
    double EverFailing(const Eigen::VectorXd& p, double log10Sa) const override {
        return inner_.EverFailing(p, log10Sa);
    }
    LogQuantile LogLimitQuantile(const Eigen::VectorXd& p, double prob) const override {
        return inner_.LogLimitQuantile(p, prob);
    }
    Eigen::Index LimitLocation() const override { return inner_.LimitLocation(); }
    bool LimitVaries() const override { return inner_.LimitVaries(); }
    Eigen::Index LimitScatterParameter() const override { return inner_.LimitScatterParameter(); }
    std::optional<double> Slope(const Eigen::VectorXd& p) const override { return inner_.Slope(p); }
    double Log10StressAtLife(const Eigen::VectorXd& p, double life, double prob) const override {
        return inner_.Log10StressAtLife(p, life, prob);
    }
    Family ResidualFamily() const override { return inner_.ResidualFamily(); }
    CensoredSample Simulate(const Eigen::VectorXd& p, const TestDesign& design,
                            std::mt19937_64& generator) const override {
        return inner_.Simulate(p, design, generator);
    }

  private:
    const Model& inner_;
    // Mutable because Cost is const; atomic so that calls from several threads at once lose no
    // count.
    mutable std::atomic<std::int64_t> evaluations_{0};
};

}  // namespace sncurve::bench
