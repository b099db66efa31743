#include "inference/design_analysis.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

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
    // Away from a maximum the curvature of the likelihood bounds nothing.
    if (fit.converged) {
        a.uncertainty = EstimateUncertainty(fit.atEstimate.hessian, fit.estimate, fit.onBound);
        if (options.bootstrap.replicates > 0) {
            a.bootstrap = RunBootstrap(*fit.model, sample, fit.estimate, options.bootstrap);
        }
    }
    const BootstrapResult* bootstrap = a.bootstrap.fits.empty() ? nullptr : &a.bootstrap;
    a.designMethod = bootstrap != nullptr ? BoundMethod::kBootstrap : BoundMethod::kProfile;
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

    // The tests of a single level fix no slope: no strength at another life follows from them.
    if (levels.size() >= 2) {
        for (const double life : options.referenceLives) {
            a.strengths.push_back(
                {FindStrengthAtLife(designBounder, fit.estimate, life, 0.5),
                 FindStrengthAtLife(designBounder, fit.estimate, life, options.designProbability)});
        }
    }
    a.parameters = BoundParameters(sample, fit, a.uncertainty, options.confidence);
    a.limitQuantiles = BoundLimitQuantiles(sample, fit, a.uncertainty, bootstrap,
                                           options.confidence, kLimitProbabilities);
    if (fit.model->HasFatigueLimit()) {
        for (double x : levels) a.everFailing.push_back(fit.model->EverFailing(fit.estimate, x));
    }

    a.comparison.logNormal = FitLogNormal(sample);
    a.comparison.weibullLogLikelihood = -weibullFit.atEstimate.value;
    a.comparison.weibullAic = Aic3(a.comparison.weibullLogLikelihood);
    a.comparison.aicDifference = a.comparison.weibullAic - a.comparison.logNormal.aic;
    return a;
}

}  // namespace sncurve
