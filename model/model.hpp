#pragma once

#include <Eigen/Core>
#include <optional>
#include <random>
#include <span>
#include <string_view>
#include <vector>

#include "model/censored_sample.hpp"
#include "model/parameter_box.hpp"
#include "model/simulated_sample.hpp"
#include "model/smooth_cost.hpp"
#include "model/standard_family.hpp"

namespace sncurve {

// ln N_p at one stress amplitude with its gradient in the parameters.
struct LogQuantile {
    double value = 0.0;  // +inf where fewer than a fraction p of the specimens ever fail
    Eigen::VectorXd gradient;
};

// A statistical model of the life N at a stress amplitude Sa, with what the inference
// (refinement, information, profile and bootstrap bounds, design curve) needs of it. A model is
// stateless: its parameters travel in an Eigen::VectorXd of size ParameterNames().size().
class Model {
  public:
    virtual ~Model() = default;

    // The name that selects the model on the command line, e.g. "weibull".
    virtual std::string_view Name() const = 0;
    // The model in one line, e.g. "Weibull life, log10 ETA = a0 + a1 log10 Sa".
    virtual std::string_view Description() const = 0;
    // The parameters' names in the order of the vector.
    virtual std::span<const char* const> ParameterNames() const = 0;
    // The parameters' keys in the JSON document, in the same order: the names, unless the model
    // keeps the keys of older documents.
    virtual std::span<const char* const> ParameterKeys() const { return ParameterNames(); }
    Eigen::Index Size() const { return static_cast<Eigen::Index>(ParameterNames().size()); }

    // The search space of the maximum likelihood. A parameter whose bounds coincide is held
    // there unless --fix gives it another value.
    virtual ParameterBox Box() const = 0;
    // The values --fix may give each parameter: the box, unless the model holds a parameter by
    // default and lets it be fixed elsewhere (the knee line's second slope).
    virtual ParameterBox FixableBox() const { return Box(); }
    // Whether parameter j is a positive scale, whose Wald interval is formed on its logarithm.
    virtual bool IsLogScale(Eigen::Index j) const = 0;
    // The parameter of the scatter of the life (BETA, sigma), whose bootstrap bias is reported.
    virtual Eigen::Index ScatterParameter() const = 0;
    // The parameter in which ln N_p is linear, with the same slope at every Sa and p: the
    // intercept of the line. The profile of ln N_p replaces it by ln N_p.
    virtual Eigen::Index Intercept() const = 0;

    // The parameter in which the cost is smooth only piecewise, such as a knee's level, which
    // moves tested levels from one branch of the curve to the other: smooth between the places
    // Breaks gives for a sample and not across them; -1 where the cost is smooth throughout. The
    // refinement maximises over every piece and takes the best.
    virtual Eigen::Index PiecewiseParameter() const { return -1; }
    // The places, increasing, that end the pieces of PiecewiseParameter() for `sample`.
    virtual std::vector<double> Breaks(const CensoredSample&) const { return {}; }

    // A point from which the refinement reaches the maximum for ordinary data.
    virtual Eigen::VectorXd Start(const CensoredSample& sample) const = 0;

    // The negative log-likelihood of the sample at p, failures counted with the density of N
    // itself, with its gradient and Hessian.
    virtual SmoothCost Cost(const CensoredSample& sample, const Eigen::VectorXd& p) const = 0;

    // ln N_p at log10 Sa = log10Sa for 0 < prob < 1, with its gradient in p.
    virtual LogQuantile LogQuantileLife(const Eigen::VectorXd& p, double log10Sa,
                                        double prob) const = 0;
    // N_p at the stress amplitude Sa, exp of LogQuantileLife unless the model has a closed form.
    virtual double QuantileLife(const Eigen::VectorXd& p, double Sa, double prob) const;
    // The Hessian of ln N_p in p; its row and column of Intercept() are 0.
    virtual Eigen::MatrixXd LogQuantileHessian(const Eigen::VectorXd& p, double log10Sa,
                                               double prob) const = 0;

    // The probability that a specimen at log10 Sa ever fails; 1 for a model without a fatigue
    // limit. N_p is infinite where it is p or less.
    virtual double EverFailing(const Eigen::VectorXd& p, double log10Sa) const;
    // ln of the fatigue limit's quantile of probability prob with its gradient in p; value NaN
    // for a model without a fatigue limit (HasFatigueLimit()).
    virtual LogQuantile LogLimitQuantile(const Eigen::VectorXd& p, double prob) const;
    bool HasFatigueLimit() const { return LimitLocation() >= 0; }
    // The parameter in which ln of every quantile of the fatigue limit is linear with slope 1:
    // the limit's location; -1 for a model without a fatigue limit.
    virtual Eigen::Index LimitLocation() const { return -1; }
    // Whether the fatigue limit differs from specimen to specimen (a random fatigue limit); false
    // where it is one stress for all (a knee with a horizontal branch), every quantile the same.
    virtual bool LimitVaries() const { return true; }
    // The parameter of the scatter of the fatigue limit from specimen to specimen (sigma_g); -1
    // where the limit does not vary.
    virtual Eigen::Index LimitScatterParameter() const { return -1; }
    // The slope k of log N_p = log C_p - k log Sa where the model is a straight line in log-log
    // coordinates with one slope for every p; none where it is not, such as a model with a
    // fatigue limit, whose curves bend towards the limit.
    virtual std::optional<double> Slope(const Eigen::VectorXd&) const { return std::nullopt; }

    // log10 Sa at which N_p equals `life`; NaN where no stress gives it. The base finds it by
    // bracketing and bisection of ln N_p in log10 Sa, which falls as Sa rises.
    virtual double Log10StressAtLife(const Eigen::VectorXd& p, double life, double prob) const;

    // The family in whose standard form the residuals of ln N are read: the smallest extreme value
    // for a Weibull life, the normal (the default) for a log-normal one.
    virtual Family ResidualFamily() const { return Family::kNormal; }

    // The standardised residual of a life N at log10 Sa: the z of ResidualFamily() whose
    // probability F(z) is the model's probability of failing before N, so that under the model
    // the residuals follow that family's standard distribution. Found by bisection of ln N_F(z)
    // in z; clamped to FamilyLowestZ and FamilyHighestZ.
    double StandardisedResidual(const Eigen::VectorXd& p, double log10Sa, double lnN) const;

    // The lives of the design drawn under p; a life at or beyond a test's censoring time becomes
    // a run-out there.
    virtual CensoredSample Simulate(const Eigen::VectorXd& p, const TestDesign& design,
                                    std::mt19937_64& generator) const = 0;
};

}  // namespace sncurve
