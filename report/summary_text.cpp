#include "report/summary_text.hpp"

#include <cmath>
#include <cstddef>

#include "estimation/settings.hpp"
#include "estimation/text_format.hpp"
#include "model/quantile.hpp"

namespace sncurve {
namespace {

// A result file whose cost disagrees with its own parameters by more than
// this (relative) was not made from the data at hand.
constexpr double kForeignCostRelative = 1e-4;

// 1-based like ParamVector, slot 0 unused.
constexpr const char* kParamNames[] = {"", "a1", "a0", "BETA"};

std::string DataSection(const RunAnalysis& a, const std::string& dataPath,
                        const std::string& resultPath) {
    const DataSummary& d = a.data;
    std::string s = FormatText("S-N report\n  data file     %s\n  result file   %s\n\n",
                               dataPath.c_str(), resultPath.c_str());
    s += "Test data\n";
    s += FormatText("  records        %5d\n", d.n);
    s += FormatText("  failures       %5d\n", d.failures);
    s += FormatText("  run-outs       %5d   (%.1f %% censored)\n", d.runouts,
                    100.0 * d.runouts / d.n);
    s += FormatText("  stress levels  %5zu   (Sa %g to %g)\n", d.levels.size(), d.minSa, d.maxSa);
    return s;
}

std::string RepetitionSection(const RunAnalysis& a) {
    const EstimationResults& r = a.run.results;
    std::string s = "\nRepetitions of the run\n";
    s += FormatText("  %4s  %16s  %14s  %14s  %14s\n", "rep", "cost", "a1", "a0", "BETA");
    for (std::size_t k = 1; k <= static_cast<std::size_t>(settings::kRepetitions); ++k) {
        s += FormatText("  %4zu  %16.10g  %14.7g  %14.7g  %14.7g%s\n", k, r.repBestCost[k],
                        r.repBestPoint[k][1], r.repBestPoint[k][2], r.repBestPoint[k][3],
                        static_cast<int>(k) == a.run.best ? "   best" : "");
    }
    s += FormatText("  costs from %.10g to %.10g: spread %.4g\n", a.minRepCost, a.maxRepCost,
                    a.maxRepCost - a.minRepCost);
    const double fileCost = r.repBestCost[static_cast<std::size_t>(a.run.best)];
    if (!(std::abs(a.bestCost - fileCost) <=
          kForeignCostRelative * std::max(1.0, std::abs(fileCost)))) {
        s += FormatText(
            "  warning: the best repetition's parameters cost %.10g on this data, but the result\n"
            "  file says %.10g: was the result file made from another data file?\n",
            a.bestCost, fileCost);
    }
    return s;
}

std::string CheckSection(const RunAnalysis& a) {
    std::string s = "\nMaximum-likelihood check\n";
    s += FormatText("  %-18s  %14s  %14s  %14s  %16s\n", "", "a1", "a0", "BETA", "cost");
    s += FormatText("  %-18s  %14.7g  %14.7g  %14.7g  %16.10g\n",
                    FormatText("best repetition %d", a.run.best).c_str(), a.bestPoint[1],
                    a.bestPoint[2], a.bestPoint[3], a.bestCost);
    s +=
        FormatText("  %-18s  %14.7g  %14.7g  %14.7g  %16.10g\n", "refined", a.refined.estimate[kA1],
                   a.refined.estimate[kA0], a.refined.estimate[kBeta], a.refinedCost);
    s += FormatText("  difference          %.3g   (%.3g relative)\n", a.costDifference,
                    a.relativeDifference);
    if (a.converged) {
        s += FormatText(
            "  verdict             converged: the best repetition is the maximum-likelihood\n"
            "                      point to within %g relative in cost\n",
            kConvergedRelative);
    } else {
        s += FormatText(
            "  verdict             NOT converged: the best repetition is %.3g log-likelihood "
            "units\n"
            "                      short of the maximum; run sncurve again with a larger itMax\n",
            a.costDifference);
    }
    s += FormatText("  refinement          bounded Newton, %d evaluations, stopped with %s\n",
                    a.refined.evaluations, DescribeNewtonStop(a.refined.stop));
    if (!a.refined.converged) {
        s +=
            "  warning: the refinement did not finish normally; its point may not be the maximum\n";
    }
    return s;
}

std::string UncertaintySection(const RunAnalysis& a) {
    const Uncertainty& u = a.uncertainty;
    std::string s = "\nUncertainty of the refined estimate (observed information)\n";
    s += FormatText("  %-6s  %14s  %12s  %30s\n", "", "estimate", "std. error",
                    "95 % Wald interval");
    for (std::size_t j = 1; j <= 3; ++j) {
        const ParameterUncertainty& pu = u.parameter[j - 1];
        const double value = a.refined.estimate[static_cast<Eigen::Index>(j - 1)];
        if (pu.onBound) {
            const bool lower = value - settings::kLower[j] < settings::kUpper[j] - value;
            s += FormatText("  %-6s  %14.7g  on its %s bound: no standard error or interval\n",
                            kParamNames[j], value, lower ? "lower" : "upper");
        } else if (!u.invertible) {
            s += FormatText(
                "  %-6s  %14.7g  not available: the information is not positive definite\n",
                kParamNames[j], value);
        } else {
            s += FormatText("  %-6s  %14.7g  %12.4g  %14.7g .. %.7g\n", kParamNames[j], value,
                            pu.standardError, pu.waldLower, pu.waldUpper);
        }
    }
    if (u.invertible && u.hasCorrelation) {
        s += FormatText("  correlation of a1 and a0: %.6f\n", u.correlationA1A0);
    }
    return s;
}

std::string FitSection(const RunAnalysis& a) {
    std::string s = "\nFit\n";
    s += FormatText("  log-likelihood   %.10g\n", a.logLikelihood);
    s += FormatText("  AIC              %.10g\n", a.aic);
    s += FormatText("  BIC              %.10g\n", a.bic);
    s += FormatText("  scatter N_90/N_10 at every Sa: %.4g\n", a.scatterRatio);
    return s;
}

std::string LevelSection(const RunAnalysis& a) {
    std::string s = "\nStress levels\n";
    s += FormatText("  %12s  %6s  %8s  %8s  %18s  %18s\n", "Sa", "tests", "failures", "run-outs",
                    "median N observed", "median N fitted");
    for (const StressLevel& level : a.data.levels) {
        const std::string observed = level.failures > 0 ? FormatText("%18.6g", level.observedMedian)
                                                        : FormatText("%18s", "-");
        s += FormatText("  %12g  %6d  %8d  %8d  %s  %18.6g\n", level.Sa, level.tests,
                        level.failures, level.runouts, observed.c_str(),
                        QuantileLife(a.refined.estimate, level.Sa, 0.5));
    }
    return s;
}

std::string QuantileSection(const RunAnalysis& a, const std::vector<double>& probabilities) {
    std::string s = "\nQuantiles N_p(Sa) of the refined estimate\n";
    s += FormatText("  %12s", "Sa");
    for (double p : probabilities)
        s += FormatText("  %12s", FormatText("p = %g %%", 100.0 * p).c_str());
    s += "\n";
    for (const StressLevel& level : a.data.levels) {
        s += FormatText("  %12g", level.Sa);
        for (double p : probabilities) {
            s += FormatText("  %12.6g", QuantileLife(a.refined.estimate, level.Sa, p));
        }
        s += "\n";
    }
    return s;
}

}  // namespace

std::string FormatSummary(const RunAnalysis& a, const std::vector<double>& probabilities,
                          const std::string& dataPath, const std::string& resultPath) {
    return DataSection(a, dataPath, resultPath) + RepetitionSection(a) + CheckSection(a) +
           UncertaintySection(a) + FitSection(a) + LevelSection(a) +
           QuantileSection(a, probabilities);
}

}  // namespace sncurve
