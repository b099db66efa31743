#include "inference/design_analysis.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

#include "base/text_format.hpp"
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

QuantileCurve Curve(const QuantileBounder& bounder, double prob, const std::vector<double>& levels,
                    const std::vector<double>& grid) {
    QuantileCurve c;
    c.prob = prob;
    if (levels.size() <= kMaxBoundedLevels) {
        for (double x : levels) c.atLevels.push_back(bounder.Bounds(x, prob));
    }
    for (double x : grid) c.onGrid.push_back(bounder.Bounds(x, prob));
    return c;
}

// The number of parameters free to vary in the model's box.
int FreeParameters(const Model& model) {
    const ParameterBox box = model.Box();
    return static_cast<int>((box.lower.array() < box.upper.array()).count());
}

// Every model of the catalogue fitted to the sample, the Weibull line's fit being `weibull`.
std::vector<Refinement> FitModels(const CensoredSample& sample, const Refinement& weibull) {
    std::vector<Refinement> fits;
    for (const Model* model : Models()) {
        fits.push_back(model == weibull.model
                           ? weibull
                           : RefineEstimate(*model, sample, model->Start(sample)));
    }
    return fits;
}

std::vector<ModelChoice> ModelTable(const std::vector<Refinement>& fits, std::size_t n) {
    std::vector<ModelChoice> table;
    for (const Refinement& fit : fits) {
        ModelChoice c;
        c.model = fit.model;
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
        table.push_back(c);
    }
    std::stable_sort(table.begin(), table.end(), [](const ModelChoice& a, const ModelChoice& b) {
        if (a.converged != b.converged) return a.converged;
        return a.aic < b.aic;
    });
    return table;
}

// The fit of the model the options name, or of the lowest AIC among the converged ones.
const Refinement& ChosenFit(const std::vector<Refinement>& fits,
                            const std::vector<ModelChoice>& table, const std::string& name) {
    const Model* chosen =
        name == kLowestAic && table.front().converged ? table.front().model : FindModel(name);
    for (const Refinement& fit : fits) {
        if (fit.model == chosen) return fit;
    }
    return fits.front();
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
    return {};
}

void ChooseBasis(DesignAnalysis& a) {
    a.basisReason = BootstrapShortfall(a);
    if (WithholdsBounds(a.cautions)) {
        a.designBasis = DesignBasis::kNone;
    } else if (std::any_of(a.cautions.begin(), a.cautions.end(), [](const Caution& c) {
                   return std::string_view(c.code) != "bootstrap_left_out";
               })) {
        a.designBasis = DesignBasis::kLowest;
    } else if (a.bootstrap.requested > 0 && a.basisReason.empty()) {
        a.designBasis = DesignBasis::kBootstrap;
    } else {
        a.designBasis = DesignBasis::kProfile;
    }
}

// The range of the tests: their stress amplitudes, and their lives and run-out times.
struct TestedRange {
    double lowSa = 0.0;
    double highSa = 0.0;
    double lowN = 0.0;
    double highN = 0.0;
};

TestedRange RangeOf(const CensoredSample& sample) {
    TestedRange r{std::numeric_limits<double>::infinity(), 0.0,
                  std::numeric_limits<double>::infinity(), 0.0};
    for (const CensoredLife& t : sample) {
        const double Sa = std::pow(10.0, t.log10Sa);
        const double N = std::exp(t.lnN);
        r.lowSa = std::min(r.lowSa, Sa);
        r.highSa = std::max(r.highSa, Sa);
        r.lowN = std::min(r.lowN, N);
        r.highN = std::max(r.highN, N);
    }
    return r;
}

}  // namespace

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
    return a.fitConverged && a.cautions.empty() && a.designBasis != DesignBasis::kNone;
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
                             const DesignOptions& options) {
    DesignAnalysis a;
    a.options = options;
    const std::vector<Refinement> fits = FitModels(sample, weibullFit);
    a.models = ModelTable(fits, sample.size());
    a.fit = ChosenFit(fits, a.models, options.model);
    const Refinement& fit = a.fit;
    a.fitConverged = fit.converged;
    a.specimens = sample.size();
    // Away from a maximum the curvature of the likelihood bounds nothing.
    if (fit.converged) {
        a.uncertainty = EstimateUncertainty(fit.atEstimate.hessian, fit.estimate, fit.onBound);
        if (options.bootstrap.replicates > 0) {
            a.bootstrap = RunBootstrap(*fit.model, sample, fit.estimate, options.bootstrap);
        }
    }
    const BootstrapResult* bootstrap = a.bootstrap.fits.empty() ? nullptr : &a.bootstrap;
    a.cautions = AssessEvidence(sample, fit, a.uncertainty, &a.bootstrap);
    ChooseBasis(a);
    const QuantileBounder bounder(sample, fit, a.uncertainty, bootstrap, options.confidence);
    const QuantileBounder designBounder(sample, fit, a.uncertainty, bootstrap,
                                        options.designConfidence);

    const std::vector<double> levels = DistinctStressLevels(sample);
    a.testedLevels = levels.size();
    a.boundsAtLevels = levels.size() <= kMaxBoundedLevels;
    const std::vector<double> grid = Grid(levels, options.gridPoints);
    for (double prob : options.probabilities)
        a.curves.push_back(Curve(bounder, prob, levels, grid));
    const auto same = std::find(options.probabilities.begin(), options.probabilities.end(),
                                options.designProbability);
    a.designCurve =
        same != options.probabilities.end() && options.designConfidence == options.confidence
            ? a.curves[static_cast<std::size_t>(same - options.probabilities.begin())]
            : Curve(designBounder, options.designProbability, levels, grid);

    // The band rests on the bootstrap alone: only where its replicates would carry the
    // bootstrap-t.
    if (a.designBasis != DesignBasis::kNone && a.bootstrap.requested > 0 && a.basisReason.empty()) {
        a.band = BootstrapBand(fit, a.uncertainty, a.bootstrap, options.designProbability,
                               options.designConfidence, levels, grid);
    }

    // The tests of a single level fix no slope: no strength at another life follows from them.
    if (options.referenceLife && levels.size() >= 2) {
        a.medianStrength =
            FindStrengthAtLife(designBounder, fit.estimate, *options.referenceLife, 0.5);
        a.designStrength = FindStrengthAtLife(designBounder, fit.estimate, *options.referenceLife,
                                              options.designProbability);
        const TestedRange range = RangeOf(sample);
        for (StrengthAtLife* s : {&*a.medianStrength, &*a.designStrength}) {
            s->extrapolation = !(s->Sa >= range.lowSa && s->Sa <= range.highSa &&
                                 s->life >= range.lowN && s->life <= range.highN);
        }
    }
    a.parameters = BoundParameters(sample, fit, a.uncertainty, options.confidence);

    a.comparison.logNormal = FitLogNormal(sample);
    a.comparison.weibullLogLikelihood = -weibullFit.atEstimate.value;
    a.comparison.weibullAic = Aic3(a.comparison.weibullLogLikelihood);
    a.comparison.aicDifference = a.comparison.weibullAic - a.comparison.logNormal.aic;
    return a;
}

}  // namespace sncurve
