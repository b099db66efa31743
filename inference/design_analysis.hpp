#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "inference/bootstrap.hpp"
#include "inference/design_options.hpp"
#include "inference/evidence_cautions.hpp"
#include "inference/fixed_values_check.hpp"
#include "inference/lack_of_fit.hpp"
#include "inference/limit_quantiles.hpp"
#include "inference/parameter_intervals.hpp"
#include "inference/parameter_report.hpp"
#include "inference/quantile_bounds.hpp"
#include "inference/refine.hpp"
#include "inference/simultaneous_band.hpp"
#include "inference/strength_at_life.hpp"
#include "inference/uncertainty.hpp"
#include "model/censored_sample.hpp"
#include "model/fixed_parameters.hpp"
#include "model/weibull_line.hpp"

namespace sncurve {

// The most distinct stress amplitudes at which the analysis bounds every quantile. Each bound by
// the profile likelihood takes several fits of the whole data, so beyond this many levels the
// bounds are given on the grid alone.
inline constexpr std::size_t kMaxBoundedLevels = 100;

// Why `fixed` cannot hold for `model` (of the catalogue; null: the lowest AIC); empty when it
// can. For the lowest AIC each named parameter must belong to a model, and at least one model
// must take the fixes of its own parameters (FixedParameterFault).
std::string FixedOptionsFault(const Model* model, std::span<const FixedParameter> fixed);

// One model of the catalogue fitted to the data, as the model table lists it.
struct ModelChoice {
    const Model* model = nullptr;       // the model fitted: catalogued, or it with parameters held
    const Model* catalogued = nullptr;  // the catalogue's model of which `model` is a form
    bool converged = false;
    Eigen::VectorXd estimate;
    double logLikelihood = 0.0;  // on the density of N, like the Weibull line's
    int parameters = 0;          // those free to vary
    // The free parameters whose estimate lies on a bound of the box: the AIC then compares a
    // constrained fit.
    std::vector<const char*> onBound;
    double aic = 0.0;
    double bic = 0.0;
    // Why the data cannot identify the model (IdentificationFault); empty when they can.
    std::string unidentified;
};

// Whether a model takes part in the ranking by AIC and in the choice of the lowest: its fit
// converged and the data identify it.
bool Ranked(const ModelChoice& c);

// A model of the catalogue that --fix leaves out of the lowest AIC, and why.
struct LeftOutModel {
    const Model* model = nullptr;
    std::string reason;  // "it has none of the parameters fixed", or FixedParameterFault's
};

// The fatigue strength at one reference life: of the median curve and of the design curve.
struct LifeStrength {
    StrengthAtLife median;  // p = 0.5
    StrengthAtLife design;  // p = options.designProbability
};

// A quantile curve N_p(Sa) with its bounds at the tested stress amplitudes
// (by decreasing Sa; none beyond kMaxBoundedLevels of them) and on a grid evenly
// spaced in log Sa over their range (by increasing Sa).
struct QuantileCurve {
    double prob = 0.0;
    std::vector<QuantileBounds> atLevels;
    std::vector<QuantileBounds> onGrid;
};

// The fewest fitted bootstrap replicates, and their least share of those drawn, for the design
// curve to be the bootstrap-t one.
inline constexpr int kLeastBootstrapFits = 200;
inline constexpr double kLeastBootstrapShare = 0.95;

// What the design curve quotes at each stress amplitude.
enum class DesignBasis {
    kBootstrap,  // the bootstrap-t bound
    kProfile,    // the profile-likelihood bound
    kLowest,     // the lowest of the methods' bounds: the data are weak (see the cautions)
    kNone,       // nothing: the data cannot support a bound (see the cautions)
};

// Everything a designer needs from a fitted sample: the quantile curves with
// their bounds, the design curve (one-sided lower bound of N_P at confidence
// C), the fatigue strength at a reference life, the parameters' intervals,
// the bootstrap's bookkeeping and bias of the scatter, and the table of models.
struct DesignAnalysis {
    DesignOptions options;
    Refinement fit;                         // of the model analysed
    std::vector<ParameterReport> estimate;  // fit's parameters with their standard errors
    // Every model fitted: the ranked ones by increasing AIC first, then the other converged ones
    // by AIC, then those whose fit did not converge.
    std::vector<ModelChoice> models;
    bool fitConverged = false;          // false: no method bounds anything
    std::size_t specimens = 0;          // tests of the data
    std::size_t testedLevels = 0;       // distinct stress amplitudes of the data
    bool boundsAtLevels = true;         // false: more than kMaxBoundedLevels, bounds on the grid
    Uncertainty uncertainty;            // not invertible when the fit did not converge
    std::vector<QuantileCurve> curves;  // one per options.probabilities
    QuantileCurve designCurve;          // p = options.designProbability, at designConfidence
    // The simultaneous lower band of the design quantile over the tested range, beside the
    // design curve's pointwise bounds; at designConfidence.
    SimultaneousBand band;
    // What the checks of the data and the fit found, in the order they ran; empty when all pass.
    std::vector<Caution> cautions;
    // What the design curve quotes: nothing where a caution withholds the bounds, the lowest
    // bound where another caution stands, else the bootstrap-t when it has enough fits, else the
    // profile likelihood.
    DesignBasis designBasis = DesignBasis::kProfile;
    std::string basisReason;  // why the bootstrap-t is not quoted, where it ran; else empty
    // One per options.referenceLives, in their order, where the data fix a slope (SlopeUndetermined
    // of the cautions is false).
    std::vector<LifeStrength> strengths;
    std::vector<ParameterInterval> parameters;  // in the order of the fit's model
    // Of a model with a random fatigue limit: the limit's quantiles (kLimitProbabilities) with
    // bounds at options.confidence, and at each tested level (by decreasing Sa) the
    // probability that a specimen ever fails; empty for the other models.
    std::vector<LimitQuantileBounds> limitQuantiles;
    std::vector<double> everFailing;
    BootstrapResult bootstrap;  // empty without replicates or without a converged fit
    LackOfFit lackOfFit;        // of the model analysed
    // With --fix: the test of the fixed values against the analysed model's free fit; none where
    // either fit did not converge.
    std::optional<FixedValuesTest> fixedTest;
    // Under the lowest AIC with --fix: the models left out, in the catalogue's order.
    std::vector<LeftOutModel> leftOutByFixes;
    // The models with fixed parameters that the fits above point to.
    std::vector<std::shared_ptr<const Model>> fixedModels;
};

// The fixes of `fixed` whose parameters `model` has, in their order.
std::vector<FixedParameter> FixesOf(const Model& model, std::span<const FixedParameter> fixed);

// Why the lowest AIC leaves `model` out under `fixed`: it has none of the parameters, or cannot
// take the fixes of its own (FixedParameterFault); empty when it takes them.
std::string LeftOutByFixes(const Model& model, std::span<const FixedParameter> fixed);

// The entry of the table fitting `catalogued` (a model of the catalogue); null when it is not
// fitted.
const ModelChoice* FindChoice(const DesignAnalysis& a, const Model& catalogued);

// The one-sided lower bound of N_p at `b` by `method`; NaN where that method gives none.
double OneSidedLower(const QuantileBounds& b, BoundMethod method);

// The bound the design curve quotes at `b`: NaN for kNone, and for kLowest the lowest of the
// methods' bounds that are numbers.
double DesignLower(const QuantileBounds& b, DesignBasis basis);
// The same for a fatigue strength's lower bounds.
double DesignLower(const StrengthAtLife& s, DesignBasis basis);

// The basis as the texts write it: "bootstrap-t", "profile likelihood", "lowest of the methods",
// "none".
const char* BasisName(DesignBasis basis);

// Whether a sentence may quote the design's bounds: no caution stands (but those naming missing
// profile bounds, the bootstrap's reach and the measured coverage near a fatigue limit, which
// leave the bounds given quotable) and a bound is quoted.
bool Quotable(const DesignAnalysis& a);

// The name of a method as the texts write it: "Wald", "profile likelihood", "bootstrap-t".
const char* MethodName(BoundMethod method);

// Analyses the sample under options.model from the refined maximum-likelihood fit of the Weibull
// line (`fit`); the other models are fitted from their own start points. With fixed parameters the
// Weibull line is refitted with them from that fit. Requires FixedOptionsFault to be empty. With
// `progress`, the model table's fits, the bootstrap's replicates and the curves' bounds are its
// stages kModelFits, kReplicates and kBounds.
DesignAnalysis AnalyseDesign(const CensoredSample& sample, const Refinement& fit,
                             const DesignOptions& options, ProgressCount* progress = nullptr);

}  // namespace sncurve
