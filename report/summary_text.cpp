/*
 * Formats a finished RunAnalysis as the plain-text report, one function per section, which
 * FormatSummary joins in reading order. The estimates, costs and verdict come ready from the
 * analysis; little is worked out here beyond percentages, differences and the fitted quantile
 * lives. Parameters and repetitions are numbered from 1, with repetition 0 standing for none, and
 * several sections depend on that. Header lines and data rows use separate format strings whose
 * column widths have to be changed together.
 */
#include "report/summary_text.hpp"

#include <cmath>
#include <cstddef>

#include "estimation/box_place.hpp"
#include "estimation/printable_text.hpp"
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

// "lower" or "upper": the bound parameter j of p lies on.
const char* BoundSide(const ParamVector& p, std::size_t j) {
    // Meaningful only for a parameter already known to lie on a bound, because whatever is not on
    // the lower one is reported as upper.
    return OnBound(p[j], settings::kLower[j]) ? "lower" : "upper";
}

std::string Header(const std::string& dataPath, const std::string& resultPath) {
    return FormatText("S-N report\n  data file     %s\n  result file   %s\n",
                      PrintableText(dataPath).c_str(), PrintableText(resultPath).c_str());
}

// What limits every figure below, said before them.
std::string CautionSection(const RunAnalysis& a) {
    std::string s;
    if (a.data.failures == 1) {
        s += FormatText(
            "  * Only 1 of the %d tests failed: the slope and the scatter rest on a single\n"
            "    failure. Take every figure below as a rough indication.\n",
            a.data.n);
    }
    // Parameters off their bounds add nothing. The extra clause about the likelihood appears only
    // where the analysis found that it rises beyond the bound.
    for (std::size_t j = 1; j <= 3; ++j) {
        if (!a.refined.atBound[j]) continue;
        s += FormatText(
            "  * %s = %.7g lies on its %s bound%s, so %s is set by\n"
            "    the bound, not estimated (see Uncertainty).\n",
            kParamNames[j], a.refined.point[j], BoundSide(a.refined.point, j),
            a.risesBeyondBound[j] ? ": the likelihood rises beyond it" : "", kParamNames[j]);
    }
    // The heading is written only when there is a caution, so an ordinary run shows no empty
    // section.
    return s.empty() ? s : "\nCAUTION\n" + s;
}

std::string DataSection(const RunAnalysis& a) {
    const DataSummary& d = a.data;
    std::string s = "\nTest data\n";
    s += FormatText("  records        %5d\n", d.n);
    s += FormatText("  failures       %5d\n", d.failures);
    // The factor 100.0 comes first so that the division is not done in integers: 12 run-outs among
    // 40 records give 30.0 %. There must be at least one record.
    s += FormatText("  run-outs       %5d   (%.1f %% censored)\n", d.runouts,
                    100.0 * d.runouts / d.n);
    s += FormatText("  stress levels  %5zu   (Sa %g to %g)\n", d.levels.size(), d.minSa, d.maxSa);
    return s;
}

std::string RepetitionSection(const RunAnalysis& a) {
    const EstimationResults& r = a.run.results;
    std::string s = "\nRepetitions of the run\n";
    s += FormatText("  %4s  %16s  %14s  %14s  %14s\n", "rep", "cost", "a1", "a0", "BETA");
    // Starts at 1 because the repetition arrays are indexed by repetition number, the same number
    // that run.best holds.
    for (std::size_t k = 1; k <= static_cast<std::size_t>(settings::kRepetitions); ++k) {
        s += FormatText("  %4zu  %16.10g  %14.7g  %14.7g  %14.7g%s\n", k, r.repBestCost[k],
                        r.repBestPoint[k][1], r.repBestPoint[k][2], r.repBestPoint[k][3],
                        static_cast<int>(k) == a.run.best ? "   best" : "");
    }
    s += FormatText("  costs from %.10g to %.10g: spread %.4g\n", a.minRepCost, a.maxRepCost,
                    a.maxRepCost - a.minRepCost);
    const double fileCost = r.repBestCost[static_cast<std::size_t>(a.run.best)];
    // Compares the cost recomputed on this data with the cost in the file. The tolerance is
    // relative for large costs and absolute below 1: a file cost of 250 allows a difference of
    // 0.025, a cost of 0.2 allows 0.0001. Being a negated <=, the test also warns when either cost
    // is NaN.
    if (!(std::abs(a.bestCost - fileCost) <=
          kForeignCostRelative * std::max(1.0, std::abs(fileCost)))) {
        s += FormatText(
            "  warning: the best repetition's parameters cost %.10g on this data, but the result\n"
            "  file says %.10g: was the result file made from another data file?\n",
            a.bestCost, fileCost);
    }
    return s;
}

// "a1 = 11.46 above its upper bound -0.01" for every parameter of p beyond a bound.
std::string BoundsCrossed(const ParamVector& p) {
    std::string s;
    for (int j = 1; j <= 3; ++j) {
        if (!BeyondABound(p, j)) continue;
        const auto k = static_cast<std::size_t>(j);
        // The parameter is already known to be beyond a bound, so if it is not above the upper one
        // it is reported as below the lower one.
        const bool upper = p[k] > settings::kUpper[k];
        s += FormatText("%s%s = %.7g %s its %s bound %g", s.empty() ? "" : ", ", kParamNames[k],
                        p[k], upper ? "above" : "below", upper ? "upper" : "lower",
                        upper ? settings::kUpper[k] : settings::kLower[k]);
    }
    return s;
}

// The widths match the heading line in CheckSection; a label longer than 22 characters would push
// its row to the right.
std::string PointRow(const std::string& label, const ParamVector& p, double cost) {
    return FormatText("  %-22s  %14.7g  %14.7g  %14.7g  %16.10g\n", label.c_str(), p[1], p[2], p[3],
                      cost);
}

// kIndent breaks the line and aligns the next one under the text that follows the word "verdict"
// in CheckSection. It is passed as an argument wherever a sentence wraps.
std::string VerdictText(const RunAnalysis& a) {
    constexpr const char* kIndent = "\n                          ";
    switch (a.verdict) {
        case Verdict::kConverged:
            // The likelihood-ratio statistic is twice the difference in log-likelihood, hence 2 *
            // kConvergedGap. A gap of 1.92 would correspond to the 3.84 quoted for the 5 % level.
            return FormatText(
                "converged: the best repetition lies %.3g log-likelihood units below%s"
                "the maximum, within the %g that counts as converged (a likelihood-%s"
                "ratio statistic of at most %g, where 3.84 would be significant at 5 %%)",
                a.gap, kIndent, kConvergedGap, kIndent, 2.0 * kConvergedGap);
        case Verdict::kNotConverged:
            return FormatText(
                "NOT converged: the best repetition lies %.3g log-likelihood units below%s"
                "the maximum, more than the %g that counts as converged; run sncurve%s"
                "again with a larger itMax, or use the refined point",
                a.gap, kIndent, kConvergedGap, kIndent);
        case Verdict::kOutsideBounds: {
            std::string s = FormatText(
                "NOT a valid estimate: the best repetition %d lies outside the bounds%s"
                "of the search (%s),%s"
                "so its cost cannot be compared with points the model admits",
                a.run.best, kIndent, BoundsCrossed(a.bestPoint).c_str(), kIndent);
            // start is the best repetition within the bounds, or 0 if there is none. Without one
            // there is no gap to quote, so the sentence ends here.
            if (a.start == 0) return s + ";" + kIndent + "no repetition lies within the bounds";
            return s + FormatText(
                           ";%sthe best repetition within them, %d, lies %.3g units below"
                           "%sthe maximum",
                           kIndent, a.start, a.gap, kIndent);
        }
        case Verdict::kUndecided:
            // Two ways lead to an undecided verdict: the refinement failed, or it ended at a point
            // worse than where the comparison began. The second has a negative gap, so the sign is
            // turned for the text.
            if (!a.refined.ok) {
                return FormatText("undecided: the refinement did not finish normally (%s)",
                                  a.refined.message.c_str());
            }
            return FormatText(
                "undecided: the refinement ended %.3g log-likelihood units above%s"
                "the best repetition, so the maximum is not known",
                -a.gap, kIndent);
    }
    return {};
}

std::string CheckSection(const RunAnalysis& a) {
    std::string s = "\nMaximum-likelihood check\n";
    s += FormatText("  %-22s  %14s  %14s  %14s  %16s\n", "", "a1", "a0", "BETA", "cost");
    s += PointRow(FormatText("best repetition %d", a.run.best), a.bestPoint, a.bestCost);
    // The extra row appears only if the overall best repetition lies outside the bounds and
    // another one serves as start. repetitions is indexed from 0 while start counts from 1, hence
    // the subtraction.
    if (a.start != 0 && a.start != a.run.best) {
        s += PointRow(FormatText("best within bounds %d", a.start),
                      a.repetitions[static_cast<std::size_t>(a.start - 1)].point, a.startCost);
    }
    s += PointRow("refined", a.refined.point, a.refinedCost);
    if (a.start != 0) {
        s += FormatText("  gap to the maximum      %.3g log-likelihood units (repetition %d)\n",
                        a.gap, a.start);
    }
    s += "  verdict                 " + VerdictText(a) + "\n";
    // When no repetition lies within the bounds, the refinement is reported as starting from the
    // overall best one.
    s += FormatText(
        "  refinement              bounded Newton from repetition %d, %d evaluations,\n"
        "                          stopped with %s\n",
        a.start == 0 ? a.run.best : a.start, a.refined.evaluations, a.refined.message.c_str());
    return s;
}

std::string UncertaintySection(const RunAnalysis& a) {
    const Uncertainty& u = a.uncertainty;
    std::string s = "\nUncertainty of the refined estimate (observed information)\n";
    s += FormatText("  %-6s  %14s  %12s  %30s\n", "", "estimate", "std. error",
                    "95 % Wald interval");
    for (std::size_t j = 1; j <= 3; ++j) {
        const double value = a.refined.point[j];
        // The bound is tested before u.ok, so a parameter on its bound gets that explanation even
        // when the information matrix is unusable for the others.
        if (u.of[j].atBound) {
            // Names the nearer bound, which still works if the value differs from the bound by
            // rounding.
            const bool lower = value - settings::kLower[j] < settings::kUpper[j] - value;
            s += FormatText("  %-6s  %14.7g  on its %s bound: no standard error or interval\n",
                            kParamNames[j], value, lower ? "lower" : "upper");
        } else if (!u.ok) {
            s += FormatText(
                "  %-6s  %14.7g  not available: the information is not positive definite\n",
                kParamNames[j], value);
        } else {
            s += FormatText("  %-6s  %14.7g  %12.4g  %14.7g .. %.7g\n", kParamNames[j], value,
                            u.of[j].standardError, u.of[j].waldLower, u.of[j].waldUpper);
        }
    }
    // Needs both flags: usable information, and a correlation that the analysis was able to give.
    if (u.ok && u.hasCorrelation) {
        s += FormatText("  correlation of a1 and a0: %.6f\n", u.correlationA1A0);
    }
    return s;
}

std::string FitSection(const RunAnalysis& a) {
    std::string s = "\nFit\n";
    s += FormatText("  log-likelihood   %.10g\n", a.logLikelihood);
    s += FormatText("  AIC              %.10g\n", a.aic);
    s += FormatText("  BIC              %.10g\n", a.bic);
    // One figure is enough for all levels because Sa cancels in the ratio of two quantiles,
    // leaving (ln 0.1 / ln 0.9)^(1/BETA). For BETA = 2 that is about 4.67.
    s += FormatText("  scatter N_90/N_10 at every Sa: %.4g\n", a.scatterRatio);
    return s;
}

std::string LevelSection(const RunAnalysis& a) {
    std::string s = "\nStress levels\n";
    s += FormatText("  %12s  %6s  %8s  %8s  %18s  %18s\n", "Sa", "tests", "failures", "run-outs",
                    "median N observed", "median N fitted");
    for (const StressLevel& level : a.data.levels) {
        // A level without failures has no observed median to print, so a dash padded to the same
        // 18 characters keeps the columns aligned.
        const std::string observed = level.failures > 0 ? FormatText("%18.6g", level.observedMedian)
                                                        : FormatText("%18s", "-");
        // The fitted median uses the refined point, not the best repetition, and so exists even
        // for a level with run-outs alone.
        s += FormatText("  %12g  %6d  %8d  %8d  %s  %18.6g\n", level.Sa, level.tests,
                        level.failures, level.runouts, observed.c_str(),
                        QuantileLife(a.refined.point, level.Sa, 0.5));
    }
    return s;
}

std::string QuantileSection(const RunAnalysis& a, const std::vector<double>& probabilities) {
    std::string s = "\nQuantiles N_p(Sa) of the refined estimate\n";
    s += FormatText("  %12s", "Sa");
    // The label is formatted first and then padded as a whole to 12 characters, the width of the
    // numbers below it. Heading and rows walk the same list, which keeps each column under its
    // probability.
    for (double p : probabilities)
        s += FormatText("  %12s", FormatText("p = %g %%", 100.0 * p).c_str());
    s += "\n";
    for (const StressLevel& level : a.data.levels) {
        s += FormatText("  %12g", level.Sa);
        for (double p : probabilities) {
            s += FormatText("  %12.6g", QuantileLife(a.refined.point, level.Sa, p));
        }
        s += "\n";
    }
    return s;
}

}  // namespace

std::string FormatSummary(const RunAnalysis& a, const std::vector<double>& probabilities,
                          const std::string& dataPath, const std::string& resultPath) {
    // The cautions come before every figure they qualify, and each section after the header brings
    // its own leading blank line, so sections can be moved or dropped without further changes.
    return Header(dataPath, resultPath) + CautionSection(a) + DataSection(a) +
           RepetitionSection(a) + CheckSection(a) + UncertaintySection(a) + FitSection(a) +
           LevelSection(a) + QuantileSection(a, probabilities);
}

}  // namespace sncurve
