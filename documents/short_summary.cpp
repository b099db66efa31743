#include "documents/short_summary.hpp"

#include <algorithm>
#include <climits>
#include <cmath>
#include <filesystem>

#include "base/printable_text.hpp"
#include "base/text_format.hpp"
#include "documents/caution_text.hpp"
#include "documents/missing_bound_text.hpp"
#include "documents/run_cautions.hpp"
#include "documents/wrapped_text.hpp"
#include "inference/curve_terms.hpp"
#include "inference/failed_fit.hpp"
#include "inference/fit_cautions.hpp"
#include "model/fixed_parameters.hpp"
#include "search/search_settings.hpp"

namespace sncurve {
namespace {

// "N_50 = C Sa^-k"; a line that rises (k < 0) as "Sa^+|k|".
std::string Equation(const std::string& name, double C, double log10C, double k) {
    return FormatText("%s = %s Sa^%s%#.4g", name.c_str(), ConstantText(C, log10C).c_str(),
                      k < 0.0 ? "+" : "-", std::abs(k));
}

// A figure of four significant digits; "-" where it is not a number.
std::string FigureText(double value) {
    return std::isfinite(value) ? FormatText("%#.4g", value) : std::string("-");
}

// The parameters of a fit, name = value, those held by --fix marked; without the slope, every
// model's first parameter, where the data fix none (the median curve's line says so).
std::string ParameterList(const Refinement& fit, bool withSlope) {
    std::string s;
    const std::span<const char* const> names = fit.model->ParameterNames();
    for (std::size_t j = withSlope ? 0 : 1; j < names.size(); ++j) {
        const auto k = static_cast<Eigen::Index>(j);
        s += FormatText("%s%s = %#.4g%s", s.empty() ? "" : ", ", names[j], fit.estimate[k],
                        IsFixed(*fit.model, k) ? " (fixed)" : "");
    }
    return s;
}

std::string DataLine(const RunAnalysis& a, const SummaryContext& c) {
    const DataSummary& d = a.data;
    const auto ending = [](std::size_t count) { return count == 1 ? "" : "s"; };
    return FormatText(
        "Data: %d test%s, %d failure%s and %d run-out%s at %zu level%s, Sa %s to %s%s\n", d.n,
        ending(static_cast<std::size_t>(d.n)), d.failures,
        ending(static_cast<std::size_t>(d.failures)), d.runouts,
        ending(static_cast<std::size_t>(d.runouts)), d.levels.size(), ending(d.levels.size()),
        StressText(d.minSa).c_str(), StressText(d.maxSa).c_str(),
        UnitAfter(c.units.stress).c_str());
}

// The estimate: its parameters, and its equation and scatter where the model is a line. Where the
// data fix no slope, neither the slope nor what rests on it (the equation, T_S) is printed; T_S
// only of a falling line.
std::string EstimateLines(const Refinement& fit, const std::optional<CurveTerms>& terms,
                          bool slopeUndetermined) {
    std::string s = Wrapped("", FormatText("Estimate: %s model, %s (maximum likelihood)",
                                           std::string(fit.model->Name()).c_str(),
                                           ParameterList(fit, !slopeUndetermined).c_str()));
    if (!terms) return s;
    if (slopeUndetermined) {
        s += "Median curve: none: the data fix no slope (see CAUTION)\n";
    } else {
        s += FormatText("Median curve: %s, slope k = %#.4g\n",
                        Equation("N_50", terms->medianC, terms->log10MedianC, terms->slope).c_str(),
                        terms->slope);
    }
    const std::string stress = !slopeUndetermined && terms->slope > 0.0
                                   ? ", T_S = T_N^(1/k) = " + FigureText(terms->stressScatter)
                                   : std::string();
    s += FormatText("Scatter: T_N = N_90/N_10 = %s%s (failure probabilities 90 %% and 10 %%)\n",
                    FigureText(terms->lifeScatter).c_str(), stress.c_str());
    return s;
}

// With --fix: how well the data bear the fixed values, by the test against the free fit.
std::string FixedTestLine(const DesignAnalysis& d) {
    if (!d.fixedTest) return {};
    const FixedValuesTest& t = *d.fixedTest;
    return Wrapped("",
                   FormatText("Fixed values (--fix) against the free fit: likelihood ratio "
                              "%.4g on %d degree%s of freedom, %s",
                              t.statistic, t.degreesOfFreedom, t.degreesOfFreedom == 1 ? "" : "s",
                              PValueText(t.pValue).c_str()));
}

// Where the median limit's bounds reach down near zero: what it means, with the lower bound.
std::string NearZeroText(const DesignAnalysis& d, double lowestSa) {
    const LimitQuantileBounds& median = d.limitQuantiles.front();
    if (!LimitNearZero(median, lowestSa)) return {};
    const MethodBounds& b = median.profile.available ? median.profile : median.wald;
    return FormatText(
        "; a limit near zero cannot be excluded: the %s lower bound of the %s, %s, "
        "lies below %g of the lowest tested Sa",
        PercentText(d.options.confidence).c_str(),
        d.fit.model->LimitVaries() ? "median limit" : "limit", StressText(b.lower).c_str(),
        kNearZeroLimitShare);
}

// A random fatigue limit's median and low quantiles, where the model has one.
std::string FatigueLimitLine(const RunAnalysis& run, const DesignAnalysis& d,
                             const SummaryContext& c) {
    if (!d.fit.model->HasFatigueLimit() || d.limitQuantiles.empty()) return {};
    const std::string nearZero = NearZeroText(d, run.data.minSa);
    if (!d.fit.model->LimitVaries()) {
        const LimitQuantileBounds& q = d.limitQuantiles.front();
        const std::string bounds = !nearZero.empty() ? nearZero
                                   : q.profile.available
                                       ? FormatText(", %s bounds %s to %s (profile likelihood)",
                                                    PercentText(d.options.confidence).c_str(),
                                                    StressText(q.profile.lower).c_str(),
                                                    StressText(q.profile.upper).c_str())
                                       : std::string();
        return Wrapped("", FormatText("Fatigue limit (the knee S_D, below which no specimen "
                                      "fails): %s%s%s",
                                      StressText(q.Sa).c_str(), UnitAfter(c.units.stress).c_str(),
                                      bounds.c_str()));
    }
    std::string quantiles;
    for (const LimitQuantileBounds& q : d.limitQuantiles) {
        quantiles += FormatText("%s%s %s", quantiles.empty() ? "" : ", ",
                                q.prob == 0.5 ? "median" : PercentText(q.prob).c_str(),
                                StressText(q.Sa).c_str());
    }
    return Wrapped(
        "", FormatText("Fatigue limit (its own for each specimen, which below it never "
                       "fails): %s%s%s",
                       quantiles.c_str(), UnitAfter(c.units.stress).c_str(), nearZero.c_str()));
}

// The models --fix leaves out of the lowest AIC, with the reason; empty where it leaves none.
std::string LeftOutLine(const DesignAnalysis& a) {
    std::string list;
    for (const LeftOutModel& m : a.leftOutByFixes) {
        list += FormatText("%s%s (%s)", list.empty() ? "" : "; ",
                           std::string(m.model->Name()).c_str(), m.reason.c_str());
    }
    return list.empty() ? std::string() : Wrapped("", "Left out by --fix: " + list);
}

// The models fitted, by AIC, in one line.
std::string ModelsLine(const DesignAnalysis& a) {
    std::string list;
    std::string unidentified;
    for (const ModelChoice& c : a.models) {
        if (!c.converged) continue;
        const std::string name(c.model->Name());
        if (!Ranked(c)) {
            unidentified += FormatText("%s%s (%s)", unidentified.empty() ? "" : "; ", name.c_str(),
                                       c.unidentified.c_str());
            continue;
        }
        list += FormatText("%s%s %.1f%s", list.empty() ? "" : ", ", name.c_str(), c.aic,
                           c.model == a.fit.model ? " (analysed)" : "");
    }
    // The models the data cannot identify are listed apart, with the reason, and never ranked.
    const std::string apart = unidentified.empty()
                                  ? std::string()
                                  : Wrapped("", "Not identifiable by these data: " + unidentified);
    if (list.empty() && unidentified.empty()) {
        return "Models: no model's fit converged\n" + LeftOutLine(a);
    }
    if (list.empty()) return "Models by AIC: none ranked\n" + apart + LeftOutLine(a);
    std::string verdict;
    const ModelChoice& best = a.models.front();
    const ModelChoice* next = a.models.size() > 1 && Ranked(a.models[1]) ? &a.models[1] : nullptr;
    if (next != nullptr) {
        const double difference = next->aic - best.aic;
        verdict = difference < 2.0
                      ? FormatText("; within %.2g, neither is clearly better", difference)
                      : FormatText("; %s is better by %.3g",
                                   std::string(best.model->Name()).c_str(), difference);
    }
    return Wrapped("", "Models by AIC: " + list + verdict) + apart + LeftOutLine(a);
}

// Where a caution leaves the design's bounds without the sentence to quote.
constexpr char kNothingToQuote[] = "  no sentence to quote while a caution above stands\n";

// The design life at each tested level, by decreasing Sa, for a model that is not a line, with
// the sentence to quote where one may be; a missing bound says why.
std::string LevelDesignLines(const DesignAnalysis& a, const SummaryContext& c) {
    if (a.designCurve.atLevels.empty()) {
        return FormatText(
            "  no design life by level: the data have %zu stress levels, more than "
            "%zu; --details lists the bounds on a grid\n",
            a.testedLevels, kMaxBoundedLevels);
    }
    const std::string name = QuantileName(a.options.designProbability);
    std::string s = FormatText("  %10s  %12s  %12s\n", ("Sa" + UnitSuffix(c.units.stress)).c_str(),
                               (name + " estimate").c_str(), (name + " lower").c_str());
    const bool nearLimit = QuotesBoundsNearLimit(a);
    for (const QuantileBounds& b : a.designCurve.atLevels) {
        const double lower = DesignLower(b, a.designBasis);
        std::string note;
        if (nearLimit && !std::isnan(lower) && &b == &a.designCurve.atLevels.back()) {
            // The study measured the coverage of N_10 at the lowest level alone.
            note = FormatText("  nearest the limit: measured coverage %.1f %%",
                              CoverageOf(kLowestLevelCoverage, QuotedMethod(a)));
        }
        s += FormatText("  %10s  %12s  %12s%s\n", StressText(b.Sa).c_str(),
                        std::isinf(b.life) ? "never" : LifeText(b.life).c_str(),
                        BoundText(lower, LifeText).c_str(), note.c_str());
        if (std::isnan(lower) && a.designBasis != DesignBasis::kNone) {
            s += Wrapped("    ", "(-: no lower bound, " + MissingLifeBound(b, a.designBasis) + ")",
                         "     ");
        }
    }
    if (!Quotable(a)) return s + kNothingToQuote;
    return s + Wrapped("  ",
                       FormatText("With %s confidence at each Sa (pointwise), %s of pieces "
                                  "survive the %s lower life given at that Sa%s.",
                                  PercentText(a.options.designConfidence).c_str(),
                                  ComplementPercentText(a.options.designProbability).c_str(),
                                  name.c_str(),
                                  nearLimit ? " (less near the fatigue limit: see CAUTION)" : ""));
}

std::string DesignLines(const RunAnalysis& run, const DesignAnalysis& a,
                        const std::optional<CurveTerms>& terms, const SummaryContext& c) {
    const std::string C = PercentText(a.options.designConfidence);
    const std::string name = QuantileName(a.options.designProbability);
    std::string s = Wrapped(
        "", FormatText("Design curve: %s at %s confidence, pointwise one-sided lower bounds, "
                       "quoted: %s",
                       name.c_str(), C.c_str(), BasisName(a.designBasis)));
    if (!a.fitConverged) return s + "  no bounds: the maximum-likelihood fit did not converge\n";
    if (a.designBasis == DesignBasis::kNone) {
        return s + "  no bound: the data cannot support one (see CAUTION)\n";
    }
    // A model that is not a line has no one equation: its design life at each tested level.
    if (!terms) return s + LevelDesignLines(a, c);
    s += FormatText("  estimate     %s\n",
                    Equation(name, terms->quantileC, terms->log10QuantileC, terms->slope).c_str());
    if (std::isnan(terms->log10DesignC)) {
        return s + "  design line  none: the method gave no bound\n";
    }
    s += FormatText("  design line  %s, on or below the pointwise bound at every tested Sa\n",
                    Equation("N", terms->designC, terms->log10DesignC, terms->slope).c_str());
    // Each bound holds at its own Sa; a caution leaves nothing to quote.
    if (!Quotable(a)) return s + kNothingToQuote;
    s += Wrapped("  ",
                 FormatText("With %s confidence at each Sa (pointwise), %s of pieces survive the "
                            "design line's life at that Sa, for Sa from %s to %s%s.",
                            C.c_str(), ComplementPercentText(a.options.designProbability).c_str(),
                            StressText(run.data.minSa).c_str(), StressText(run.data.maxSa).c_str(),
                            UnitAfter(c.units.stress).c_str()));
    return s;
}

// One line per reference life: the median's and the design quantile's strength and the
// pointwise one-sided lower bound the design quotes, with a mark where a strength or its life lies
// outside the tested range.
std::string StrengthLines(const RunAnalysis& run, const DesignAnalysis& a,
                          const SummaryContext& c) {
    if (a.options.referenceLives.empty()) return {};
    if (a.strengths.empty()) {
        return a.testedLevels == 1
                   ? "Fatigue strength: cannot be computed; every test is at one stress level, "
                     "which fixes no slope.\n"
                   : "Fatigue strength: cannot be computed; every failure is at one stress level, "
                     "which fixes no slope.\n";
    }
    const std::string name = QuantileName(a.options.designProbability);
    const std::string lower =
        a.designBasis == DesignBasis::kNone
            ? std::string("no lower bound: see CAUTION")
            : FormatText("lower bound: pointwise one-sided %s, %s",
                         PercentText(a.options.designConfidence).c_str(), BasisName(a.designBasis));
    std::string s = Wrapped(
        "", FormatText("Fatigue strength Sa%s at life N%s (%s)", UnitSuffix(c.units.stress).c_str(),
                       UnitSuffix(c.units.life).c_str(), lower.c_str()));
    s += FormatText("  %10s  %9s  %9s  %11s\n", "N", "median", name.c_str(),
                    (name + " lower").c_str());
    bool extrapolated = false;
    for (const LifeStrength& l : a.strengths) {
        const bool outside = l.median.extrapolation || l.design.extrapolation;
        const double bound = DesignLower(l.design, a.designBasis);
        s += FormatText("  %10s  %9s  %9s  %11s%s\n", LifeText(l.design.life).c_str(),
                        StressText(l.median.Sa).c_str(), StressText(l.design.Sa).c_str(),
                        BoundText(bound, StressText).c_str(),
                        outside ? "  EXTRAPOLATION: outside the tested range" : "");
        if (std::isnan(bound) && a.designBasis != DesignBasis::kNone) {
            s += Wrapped(
                "    ",
                "(-: no lower bound, " + MissingStrengthBound(l.design, a.designBasis) + ")",
                "     ");
        }
        extrapolated |= outside;
    }
    if (extrapolated) {
        s += FormatText(
            "  (the tests span Sa %s to %s%s: a strength or life beyond them rests on the model "
            "alone)\n",
            StressText(run.data.minSa).c_str(), StressText(run.data.maxSa).c_str(),
            UnitAfter(c.units.stress).c_str());
    }
    return s;
}

// The count to suggest for another search: twice this one, or the default after a search of
// none.
int LargerIterations(int iterations) {
    if (iterations <= 0) return kDefaultIterations;
    return static_cast<int>(std::min<long long>(2LL * iterations, INT_MAX));
}

// The search always estimates the Weibull line, the one curve a result file holds; under another
// model the line says so.
std::string SearchLine(const RunAnalysis& a, const Refinement& fit, const SummaryContext& c) {
    const std::string file = PrintableText(c.resultPath);
    std::string how = "Search of the Weibull line (the one curve a result file holds)";
    if (fit.model != a.refined.model) {
        how += FormatText(", not of the %s model analysed", std::string(fit.model->Name()).c_str());
    }
    how += c.iterations ? FormatText(": the best of %d repetitions of %d iterations",
                                     settings::kRepetitions, *c.iterations)
                        : FormatText(": the best of %d repetitions (from %s)",
                                     settings::kRepetitions, file.c_str());
    if (a.verdict == Verdict::kOutsideBounds) {
        how += FormatText(" (repetition %d) lies outside the bounds of the search", a.run.best);
    } else {
        how += FormatText(" (repetition %d) lies %.3g log-likelihood units below its maximum",
                          a.run.best, a.gap);
    }
    if (c.iterations && !c.resultPath.empty()) how += "; result file " + file;
    // The estimate above never depends on the search; only the result file's curve falls short.
    if (a.verdict == Verdict::kNotConverged || a.verdict == Verdict::kOutsideBounds) {
        how += c.iterations ? FormatText(
                                  "; a larger -n (for example -n %d) brings the result file's "
                                  "curve closer to that maximum",
                                  LargerIterations(*c.iterations))
                            : std::string("; the estimate above is the maximum itself");
    }
    return Wrapped("", how);
}

}  // namespace

std::string FormatShortSummary(const RunAnalysis& a, const DesignAnalysis* design,
                               const SummaryContext& c) {
    const Refinement& fit = design != nullptr ? design->fit : a.refined;
    const std::optional<CurveTerms> terms =
        design != nullptr ? LineTerms(*design) : LineTerms(*fit.model, fit.estimate);
    const std::string source = std::filesystem::path(c.dataPath).filename().string();
    // A life unit of --life-unit names the data's numbers; it scales nothing.
    const std::string lifeUnit =
        c.units.life == Units().life
            ? PrintableText(c.units.life)
            : PrintableText(c.units.life) + " as --life-unit names the data's lives, unscaled";
    std::string s = Wrapped(
        "", FormatText("S-N curve of %s, %s model, maximum likelihood (Sa%s, "
                       "N in %s)",
                       PrintableText(source).c_str(), std::string(fit.model->Name()).c_str(),
                       c.units.stress.empty() ? " without a unit"
                                              : (" in " + PrintableText(c.units.stress)).c_str(),
                       lifeUnit.c_str()));
    // The checks of the evidence first, the same in both programs and in the diagram and the JSON.
    s += FormatCautions(design != nullptr ? design->cautions : a.cautions);
    for (const Caution& caution : AnalysisCautions(a, design)) {
        s += Wrapped("", "CAUTION: " + caution.sentence);
    }
    for (const std::string& caution : c.cautions) s += Wrapped("", "CAUTION: " + caution);
    s += DataLine(a, c);
    // A model that could not be fitted has no estimate, curve or strength: its caution says why,
    // and the models that did fit follow.
    if (design != nullptr && FitFailed(design->fit)) {
        s += ModelsLine(*design);
    } else {
        s += EstimateLines(fit, terms,
                           SlopeUndetermined(design != nullptr ? design->cautions : a.cautions));
        if (design != nullptr) {
            s += FixedTestLine(*design);
            s += FatigueLimitLine(a, *design, c);
            s += ModelsLine(*design);
            s += DesignLines(a, *design, terms, c);
            s += StrengthLines(a, *design, c);
        }
    }
    s += c.evaluations;
    s += SearchLine(a, fit, c);
    for (const std::string& output : c.outputs) s += Wrapped("", PrintableText(output));
    return s;
}

}  // namespace sncurve
