#include "inference/design_analysis.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

#include "base/check.hpp"
#include "base/parallel_indices.hpp"
#include "base/text_format.hpp"
#include "inference/best_fit.hpp"
#include "inference/bootstrap_reach.hpp"
#include "inference/failed_fit.hpp"
#include "inference/fit_cautions.hpp"
#include "inference/identification.hpp"
#include "inference/missing_bounds.hpp"
#include "model/model_catalogue.hpp"

namespace sncurve {
namespace {

// `points` values of log10 Sa evenly spaced from the lowest to the highest
// level, increasing; the one level when there is only one.
std::vector<double> Grid(const std::vector<double>& levels, int points) {
    if (levels.empty()) return {};
    const double low = levels.back();
    const double high = levels.front();
    if (points < 2 || low == high) return {low};
    std::vector<double> grid;
    for (int i = 0; i < points; ++i) {
        grid.push_back(low + (high - low) * static_cast<double>(i) / (points - 1));
    }
    return grid;
}

// The places of a quantile curve's bounds: every tested level, when there are few enough to bound,
// then the grid.
std::size_t CurvePlaces(const std::vector<double>& levels, const std::vector<double>& grid) {
    return (levels.size() <= kMaxBoundedLevels ? levels.size() : 0) + grid.size();
}

// The bounds of N_p at every tested level, when there are few enough to bound, and on the grid,
// each place a step of `stage`. The points are bounded on `threads` threads (a profile bound of a
// model with a random fatigue limit takes tens of milliseconds); each depends on its own place
// alone.
QuantileCurve Curve(const QuantileBounder& bounder, double prob, const std::vector<double>& levels,
                    const std::vector<double>& grid, int threads, const CountedStage& stage) {
    std::vector<double> places;
    if (levels.size() <= kMaxBoundedLevels) places = levels;
    const auto atLevels = static_cast<std::ptrdiff_t>(places.size());
    places.insert(places.end(), grid.begin(), grid.end());
    std::vector<QuantileBounds> bounds(places.size());
    ForEachIndexInParallel(places.size(), threads, [&](std::size_t i) {
        bounds[i] = bounder.Bounds(places[i], prob);
        stage.Step();
    });
    QuantileCurve c;
    c.prob = prob;
    c.atLevels.assign(bounds.begin(), bounds.begin() + atLevels);
    c.onGrid.assign(bounds.begin() + atLevels, bounds.end());
    return c;
}

// Whether the model table fits `model` when the options choose `chosen` (null: the lowest AIC).
// A model with a random fatigue limit integrates over the limit for every record, which costs
// seconds on large data sets, so it is fitted only when it is chosen or when the choice goes to the
// lowest AIC.
bool InModelTable(const Model& model, const Model* chosen) {
    return !model.HasFatigueLimit() || chosen == nullptr || chosen == &model;
}

// One model of the catalogue fitted to the sample.
struct CatalogueFit {
    const Model* catalogued = nullptr;
    Refinement fit;  // of the catalogued model, or of it with the fixed parameters held
};

// Every model of the catalogue that has the fixed parameters and belongs in the table for the
// `chosen` model, fitted to the sample with them held, each fit a step of the stage kModelFits of
// `progress`; the Weibull line's free fit is `weibull`. The models with fixed parameters go to
// `owned`. Under the lowest AIC each model takes the fixes of its own parameters, and one that
// takes none or cannot take them goes to `leftOut`.
std::vector<CatalogueFit> FitModels(const CensoredSample& sample, const Refinement& weibull,
                                    const Model* chosen, std::span<const FixedParameter> fixed,
                                    std::vector<std::shared_ptr<const Model>>& owned,
                                    std::vector<LeftOutModel>& leftOut, ProgressCount* progress) {
    std::vector<const Model*> fitted;
    for (const Model* model : Models()) {
        if (!InModelTable(*model, chosen)) continue;
        if (fixed.empty() || (chosen != nullptr && HasEveryParameter(*model, fixed))) {
            fitted.push_back(model);
        } else if (chosen == nullptr) {
            // Under the lowest AIC each fix goes to the models that have its parameter.
            const std::string reason = LeftOutByFixes(*model, fixed);
            if (reason.empty()) {
                fitted.push_back(model);
            } else {
                leftOut.push_back({model, reason});
            }
        }
    }
    const CountedStage stage(progress, ProgressStage::kModelFits, static_cast<int>(fitted.size()));
    std::vector<CatalogueFit> fits;
    for (const Model* model : fitted) {
        if (fixed.empty()) {
            fits.push_back(
                {model, model == weibull.model ? weibull : FitFromStarts(*model, sample)});
            stage.Step();
            continue;
        }
        owned.push_back(FixParameters(*model, FixesOf(*model, fixed)));
        const Model& held = *owned.back();
        // The free fit brought into the box: fixed where it is held, a start close by elsewhere.
        fits.push_back({model, model == weibull.model
                                   ? RefineEstimate(held, sample, weibull.estimate)
                                   : FitFromStarts(held, sample)});
        stage.Step();
    }
    return fits;
}

std::vector<ModelChoice> ModelTable(const std::vector<CatalogueFit>& fits,
                                    const CensoredSample& sample) {
    const std::size_t n = sample.size();
    std::vector<ModelChoice> table;
    for (const auto& [catalogued, fit] : fits) {
        ModelChoice c;
        c.model = fit.model;
        c.catalogued = catalogued;
        c.converged = fit.converged;
        c.estimate = fit.estimate;
        c.logLikelihood = -fit.atEstimate.value;
        c.parameters = FreeParameters(*fit.model);
        const ParameterBox box = fit.model->Box();
        for (std::size_t j = 0; j < fit.onBound.size(); ++j) {
            const auto k = static_cast<Eigen::Index>(j);
            if (fit.onBound[j] && box.lower[k] != box.upper[k]) {
                c.onBound.push_back(fit.model->ParameterNames()[j]);
            }
        }
        c.aic = 2.0 * c.parameters - 2.0 * c.logLikelihood;
        c.bic = c.parameters * std::log(static_cast<double>(n)) - 2.0 * c.logLikelihood;
        if (c.converged) c.unidentified = IdentificationFault(fit, c.parameters, sample);
        table.push_back(c);
    }
    std::stable_sort(table.begin(), table.end(), [](const ModelChoice& a, const ModelChoice& b) {
        if (a.converged != b.converged) return a.converged;
        if (Ranked(a) != Ranked(b)) return Ranked(a);
        return a.aic < b.aic;
    });
    return table;
}

// The fit of the `chosen` model, or (null) of the lowest AIC among the ranked ones; where the data
// identify none, of the Weibull line, the search's model.
const Refinement& ChosenFit(const std::vector<CatalogueFit>& fits,
                            const std::vector<ModelChoice>& table, const Model* chosen) {
    const auto fitOf = [&](const Model* model) -> const Refinement* {
        for (const CatalogueFit& f : fits) {
            if (f.catalogued == model) return &f.fit;
        }
        return nullptr;
    };
    if (chosen == nullptr && !Ranked(table.front())) {
        if (const Refinement* weibull = fitOf(&WeibullLine())) return *weibull;
    }
    if (chosen == nullptr) chosen = table.front().catalogued;
    const Refinement* fit = fitOf(chosen);
    return fit != nullptr ? *fit : fits.front().fit;
}

// The bootstrap-t is quoted only with enough fitted replicates; the reason where it is not.
std::string BootstrapShortfall(const DesignAnalysis& a) {
    const BootstrapResult& b = a.bootstrap;
    if (b.requested == 0) return {};
    const auto fitted = static_cast<int>(b.fits.size());
    if (fitted < kLeastBootstrapFits) {
        return FormatText(
            "only %d bootstrap replicates were fitted, fewer than the %d the "
            "bootstrap-t needs",
            fitted, kLeastBootstrapFits);
    }
    if (fitted < kLeastBootstrapShare * b.requested) {
        return FormatText("only %d of the %d bootstrap replicates were fitted, fewer than %g %%",
                          fitted, b.requested, 100.0 * kLeastBootstrapShare);
    }
    if (ReplicatesBeyond(a) < kLeastReplicatesBeyond) {
        return FormatText(
            "%.3g of the %d fitted bootstrap replicates lie beyond the bound, fewer "
            "than the %g the bootstrap-t needs at that confidence",
            ReplicatesBeyond(a), fitted, kLeastReplicatesBeyond);
    }
    return {};
}

void ChooseBasis(DesignAnalysis& a) {
    a.basisReason = BootstrapShortfall(a);
    if (WithholdsBounds(a.cautions)) {
        a.designBasis = DesignBasis::kNone;
    } else if (std::any_of(a.cautions.begin(), a.cautions.end(), [](const Caution& c) {
                   return std::string_view(c.code) != kBootstrapLeftOutCode &&
                          std::string_view(c.code) != kBootstrapReachCode;
               })) {
        a.designBasis = DesignBasis::kLowest;
    } else if (a.bootstrap.requested > 0 && a.basisReason.empty()) {
        a.designBasis = DesignBasis::kBootstrap;
    } else {
        a.designBasis = DesignBasis::kProfile;
    }
}

// The bounds of the median at every tested level, by decreasing Sa: the curve of p = 0.5 when
// the analysis has one at its confidence, else bounded now; none beyond the bounded levels.
std::vector<QuantileBounds> MediansAtLevels(const DesignAnalysis& a, const QuantileBounder& bounder,
                                            const std::vector<double>& levels) {
    if (!a.boundsAtLevels) return {};
    for (const QuantileCurve& curve : a.curves) {
        if (curve.prob == 0.5) return curve.atLevels;
    }
    std::vector<QuantileBounds> medians;
    for (double x : levels) medians.push_back(bounder.Bounds(x, 0.5));
    return medians;
}

// "weibull: a1, a0, BETA; lognormal: b1, b0, sigma".
std::string ModelsAndNames() {
    std::string list;
    for (const Model* model : Models()) {
        list += (list.empty() ? "" : "; ") + std::string(model->Name()) + ":";
        const char* separator = " ";
        for (const char* name : model->ParameterNames()) {
            list += separator + std::string(name);
            separator = ", ";
        }
    }
    return list;
}

// The free fit of the catalogued model of which `held` is a form: the Weibull line's is `weibull`.
Refinement FreeFit(const std::vector<CatalogueFit>& fits, const Refinement& held,
                   const Refinement& weibull, const CensoredSample& sample) {
    for (const CatalogueFit& f : fits) {
        if (f.fit.model != held.model) continue;
        return f.catalogued == weibull.model ? weibull : FitFromStarts(*f.catalogued, sample);
    }
    return held;
}

// The caution of an analysed model that the tests' design cannot identify; a scatter on its bound
// has its own caution (AssessEvidence).
std::optional<Caution> IdentificationCaution(const Refinement& fit, const CensoredSample& sample) {
    const std::string shortfall = DesignShortfall(*fit.model, FreeParameters(*fit.model), sample);
    if (shortfall.empty()) return std::nullopt;
    Caution c;
    c.code = kNotIdentifiableCode;
    c.sentence = FormatText(
        "The data cannot identify the %s model: %s; its estimate is not determined, so no bound "
        "is given.",
        std::string(fit.model->Name()).c_str(), shortfall.c_str());
    c.withholdsBounds = true;
    return c;
}

}  // namespace

std::vector<FixedParameter> FixesOf(const Model& model, std::span<const FixedParameter> fixed) {
    std::vector<FixedParameter> own;
    for (const FixedParameter& f : fixed) {
        const std::span<const char* const> names = model.ParameterNames();
        if (std::any_of(names.begin(), names.end(), [&](const char* n) { return f.name == n; })) {
            own.push_back(f);
        }
    }
    return own;
}

std::string LeftOutByFixes(const Model& model, std::span<const FixedParameter> fixed) {
    const std::vector<FixedParameter> own = FixesOf(model, fixed);
    if (own.empty()) return "it has none of the parameters fixed";
    return FixedParameterFault(model, own);
}

std::string FixedOptionsFault(const Model* model, std::span<const FixedParameter> fixed) {
    if (fixed.empty()) return {};
    if (model != nullptr) return FixedParameterFault(*model, fixed);
    for (const FixedParameter& f : fixed) {
        const FixedParameter* one = &f;
        if (std::none_of(Models().begin(), Models().end(),
                         [&](const Model* m) { return !FixesOf(*m, std::span(one, 1)).empty(); })) {
            return FormatText("no model has a parameter \"%s\"; the models' parameters are %s",
                              f.name.c_str(), ModelsAndNames().c_str());
        }
    }
    // Each fix goes to the models that have its parameter; the lowest AIC needs one model left.
    std::string first;
    for (const Model* candidate : Models()) {
        if (FixesOf(*candidate, fixed).empty()) continue;
        const std::string fault = FixedParameterFault(*candidate, FixesOf(*candidate, fixed));
        if (fault.empty()) return {};
        if (first.empty()) first = fault;
    }
    return first;
}

bool Ranked(const ModelChoice& c) {
    return c.converged && c.unidentified.empty();
}

const ModelChoice* FindChoice(const DesignAnalysis& a, const Model& catalogued) {
    for (const ModelChoice& c : a.models) {
        if (c.catalogued == &catalogued) return &c;
    }
    return nullptr;
}

double OneSidedLower(const QuantileBounds& b, BoundMethod method) {
    switch (method) {
        case BoundMethod::kWald:
            return b.wald.oneSidedLower;
        case BoundMethod::kProfile:
            return b.profile.oneSidedLower;
        case BoundMethod::kBootstrap:
            return b.bootstrap.oneSidedLower;
    }
    return std::numeric_limits<double>::quiet_NaN();
}

double DesignLower(const QuantileBounds& b, DesignBasis basis) {
    switch (basis) {
        case DesignBasis::kBootstrap:
            return b.bootstrap.oneSidedLower;
        case DesignBasis::kProfile:
            return b.profile.oneSidedLower;
        case DesignBasis::kLowest:
            return std::fmin(std::fmin(b.wald.oneSidedLower, b.profile.oneSidedLower),
                             b.bootstrap.oneSidedLower);
        case DesignBasis::kNone:
            break;
    }
    return std::numeric_limits<double>::quiet_NaN();
}

double DesignLower(const StrengthAtLife& s, DesignBasis basis) {
    switch (basis) {
        case DesignBasis::kBootstrap:
            return s.bootstrapLower;
        case DesignBasis::kProfile:
            return s.profileLower;
        case DesignBasis::kLowest:
            return std::fmin(std::fmin(s.waldLower, s.profileLower), s.bootstrapLower);
        case DesignBasis::kNone:
            break;
    }
    return std::numeric_limits<double>::quiet_NaN();
}

const char* BasisName(DesignBasis basis) {
    switch (basis) {
        case DesignBasis::kBootstrap:
            return "bootstrap-t";
        case DesignBasis::kProfile:
            return "profile likelihood";
        case DesignBasis::kLowest:
            return "lowest of the methods";
        case DesignBasis::kNone:
            return "none";
    }
    return "";
}

bool Quotable(const DesignAnalysis& a) {
    // The profile bound quoted in place of a bootstrap-t beyond its reach is quotable.
    return a.fitConverged && a.designBasis != DesignBasis::kNone &&
           std::all_of(a.cautions.begin(), a.cautions.end(), [](const Caution& c) {
               return std::string_view(c.code) == kMissingProfileCode ||
                      std::string_view(c.code) == kBootstrapReachCode ||
                      std::string_view(c.code) == kLimitCoverageCode;
           });
}

const char* MethodName(BoundMethod method) {
    switch (method) {
        case BoundMethod::kWald:
            return "Wald";
        case BoundMethod::kProfile:
            return "profile likelihood";
        case BoundMethod::kBootstrap:
            return "bootstrap-t";
    }
    return "";
}

DesignAnalysis AnalyseDesign(const CensoredSample& sample, const Refinement& weibullFit,
                             const DesignOptions& options, ProgressCount* progress) {
    SNCURVE_CHECK(FixedOptionsFault(options.model, options.fixed).empty());
    DesignAnalysis a;
    a.options = options;
    const std::vector<CatalogueFit> fits =
        FitModels(sample, weibullFit, options.model, options.fixed, a.fixedModels, a.leftOutByFixes,
                  progress);
    a.models = ModelTable(fits, sample);
    a.fit = ChosenFit(fits, a.models, options.model);
    const Refinement& fit = a.fit;
    a.fitConverged = fit.converged;
    a.specimens = sample.size();
    a.testedLevels = DistinctStressLevels(sample).size();
    a.boundsAtLevels = a.testedLevels <= kMaxBoundedLevels;
    // A start that the likelihood cannot evaluate is no estimate: every figure would be of it.
    if (FitFailed(fit)) {
        a.cautions = AssessEvidence(sample, fit, a.uncertainty, nullptr);
        a.cautions.push_back(FailedFitCaution(a));
        a.designBasis = DesignBasis::kNone;
        return a;
    }
    // Away from a maximum the curvature of the likelihood bounds nothing.
    const Uncertainty information =
        EstimateUncertainty(fit.atEstimate.hessian, fit.estimate, fit.onBound);
    a.estimate = ReportParameters(fit, information);
    if (fit.converged) {
        a.uncertainty = information;
        if (options.bootstrap.replicates > 0) {
            a.bootstrap =
                RunBootstrap(*fit.model, sample, fit.estimate, options.bootstrap, progress);
        }
    }
    const BootstrapResult* bootstrap = a.bootstrap.fits.empty() ? nullptr : &a.bootstrap;
    a.cautions = AssessEvidence(sample, fit, a.uncertainty, &a.bootstrap);
    if (std::optional<Caution> design = IdentificationCaution(fit, sample)) {
        a.cautions.push_back(*design);
    }
    if (!options.fixed.empty()) {
        a.fixedTest = TestFixedValues(fit, FreeFit(fits, fit, weibullFit, sample));
        if (a.fixedTest) {
            if (std::optional<Caution> rejected = FixedRejectedCaution(*a.fixedTest)) {
                a.cautions.push_back(*rejected);
            }
        }
    }
    if (std::optional<Caution> reach = ReachCaution(a)) a.cautions.push_back(*reach);
    ChooseBasis(a);
    const QuantileBounder bounder(sample, fit, a.uncertainty, bootstrap, options.confidence);
    const QuantileBounder designBounder(sample, fit, a.uncertainty, bootstrap,
                                        options.designConfidence);

    const std::vector<double> levels = DistinctStressLevels(sample);
    const std::vector<double> grid = Grid(levels, options.gridPoints);
    const int threads = options.bootstrap.threads;
    const auto same = std::find(options.probabilities.begin(), options.probabilities.end(),
                                options.designProbability);
    const bool designAmongCurves =
        same != options.probabilities.end() && options.designConfidence == options.confidence;
    // The profile likelihood's bounds, one step each: every place of every curve, the strengths at
    // each life, each parameter and each quantile of the fatigue limit.
    const std::size_t curves = options.probabilities.size() + (designAmongCurves ? 0 : 1);
    // Where the data fix no slope, no strength at another life follows from them.
    const bool slopeFixed = levels.size() >= 2 && !SlopeUndetermined(a.cautions);
    const std::size_t strengths = slopeFixed ? options.referenceLives.size() : 0;
    const std::size_t limits =
        fit.converged && fit.model->HasFatigueLimit() ? kLimitProbabilities.size() : 0;
    const CountedStage stage(
        progress, ProgressStage::kBounds,
        static_cast<int>(curves * CurvePlaces(levels, grid) + strengths +
                         static_cast<std::size_t>(fit.model->Size()) + limits));
    for (double prob : options.probabilities)
        a.curves.push_back(Curve(bounder, prob, levels, grid, threads, stage));
    a.designCurve =
        designAmongCurves
            ? a.curves[static_cast<std::size_t>(same - options.probabilities.begin())]
            : Curve(designBounder, options.designProbability, levels, grid, threads, stage);

    // The band rests on the bootstrap alone: only where its replicates would carry the
    // bootstrap-t.
    if (a.designBasis != DesignBasis::kNone && a.bootstrap.requested > 0 && a.basisReason.empty()) {
        a.band = BootstrapBand(fit, a.uncertainty, a.bootstrap, options.designProbability,
                               options.designConfidence, levels, grid);
    }

    // Data that fix no slope give no strength at another life.
    if (slopeFixed) {
        for (const double life : options.referenceLives) {
            LifeStrength s{
                FindStrengthAtLife(designBounder, fit.estimate, life, 0.5),
                FindStrengthAtLife(designBounder, fit.estimate, life, options.designProbability)};
            for (StrengthAtLife* one : {&s.median, &s.design}) MarkExtrapolation(*one, sample);
            a.strengths.push_back(s);
            stage.Step();
        }
    }
    a.parameters = BoundParameters(sample, fit, a.uncertainty, options.confidence, stage);
    // The levels' medians are bounded like the design curve; the profile likelihood where the
    // design curve quotes no single method.
    const BoundMethod medianMethod =
        a.designBasis == DesignBasis::kBootstrap ? BoundMethod::kBootstrap : BoundMethod::kProfile;
    a.lackOfFit = AssessFit(sample, fit, MediansAtLevels(a, bounder, levels), medianMethod);
    a.limitQuantiles = BoundLimitQuantiles(sample, fit, a.uncertainty, bootstrap,
                                           options.confidence, kLimitProbabilities, stage);
    if (fit.model->HasFatigueLimit()) {
        for (double x : levels) a.everFailing.push_back(fit.model->EverFailing(fit.estimate, x));
    }

    if (std::optional<Caution> missing = MissingProfileCaution(a)) a.cautions.push_back(*missing);
    if (std::optional<Caution> coverage = LimitCoverageCaution(a)) a.cautions.push_back(*coverage);
    // A model that misses the data is said first, before anything of it is read.
    if (std::optional<Caution> lack = LackOfFitCaution(a.lackOfFit)) {
        a.cautions.insert(a.cautions.begin(), *lack);
    }
    return a;
}

}  // namespace sncurve
