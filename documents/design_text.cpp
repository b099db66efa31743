#include "documents/design_text.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <span>
#include <string>

#include "base/text_format.hpp"
#include "documents/lack_of_fit_text.hpp"
#include "documents/quantity_text.hpp"
#include "documents/wrapped_text.hpp"
#include "inference/failed_fit.hpp"
#include "inference/fit_cautions.hpp"
#include "model/fixed_parameters.hpp"
#include "model/parameter_box.hpp"

namespace sncurve {
namespace {

// The name of parameter j of the analysed model.
const char* ParameterName(const DesignAnalysis& a, std::size_t j) {
    return a.fit.model->ParameterNames()[j];
}

// Every model lists the slope of its line in log10 Sa first.
constexpr std::size_t kSlope = 0;

// Below about this many specimens the bootstrap's correction of the scatter's bias misleads.
constexpr std::size_t kReliableBiasSpecimens = 12;

// An end of an interval; "bound" where the likelihood excludes nothing up to the search's bound,
// "underflow" where a life's end is too small for a double.
std::string End(double value) {
    if (std::isinf(value)) return "bound";
    if (value == 0.0) return "underflow";
    return FormatText("%.6g", value);
}

// "[lower, upper]" of a two-sided interval, "-" when the method gave none.
std::string Interval(const MethodBounds& b) {
    if (!b.available) return "-";
    return FormatText("[%s, %s]", End(b.lower).c_str(), End(b.upper).c_str());
}

// N_p of the estimate; "infinite" where fewer than a share p ever fail.
std::string Life(double life) {
    return std::isinf(life) && life > 0.0 ? std::string("infinite") : LifeText(life);
}

// An interval of lives in the lives' one format: "-" where the method gave none, "bound" and
// "underflow" at an end as End writes them.
std::string LifeInterval(const MethodBounds& b) {
    if (!b.available) return "-";
    const auto end = [](double v) {
        if (std::isinf(v)) return std::string("bound");
        if (v == 0.0) return std::string("underflow");
        return LifeText(v);
    };
    return FormatText("[%s, %s]", end(b.lower).c_str(), end(b.upper).c_str());
}

std::string BootstrapLine(const DesignAnalysis& a) {
    const BootstrapResult& b = a.bootstrap;
    if (a.options.bootstrap.replicates <= 0) {
        return "  bootstrap-t: not run (0 replicates requested)\n";
    }
    if (b.requested == 0) {
        return "  bootstrap-t: not run: the maximum-likelihood fit did not converge\n";
    }
    const int leftOut = b.requested - static_cast<int>(b.fits.size());
    std::string s =
        FormatText("  bootstrap-t: %d replicates (seed %llu), %zu fitted, %d left out", b.requested,
                   static_cast<unsigned long long>(b.seed), b.fits.size(), leftOut);
    if (leftOut > 0) {
        s += FormatText(
            ":\n    %d without failures, %d not converged, %d on a bound, %d without information",
            b.noFailures, b.notConverged, b.onBound, b.noInformation);
    }
    return s + "\n";
}

// The bounds a section lists, the highest Sa first: at the tested levels, or on the grid when
// there are too many.
std::vector<QuantileBounds> Listed(const DesignAnalysis& a, const QuantileCurve& curve) {
    return a.boundsAtLevels
               ? curve.atLevels
               : std::vector<QuantileBounds>(curve.onGrid.rbegin(), curve.onGrid.rend());
}

std::string GridNote(const DesignAnalysis& a) {
    if (a.boundsAtLevels) return {};
    return FormatText(
        "  (the data have %zu stress levels, more than %zu: listed on %zu stress amplitudes\n"
        "  evenly spaced in log Sa over the tested range)\n",
        a.testedLevels, kMaxBoundedLevels, a.designCurve.onGrid.size());
}

// What the design curve quotes, after "quoted: ".
std::string BasisWords(const DesignAnalysis& a) {
    switch (a.designBasis) {
        case DesignBasis::kBootstrap:
            return "the bootstrap-t bound";
        case DesignBasis::kProfile:
            return "the profile-likelihood bound" +
                   (a.basisReason.empty() ? std::string()
                                          : " (not the bootstrap-t: " + a.basisReason + ")");
        case DesignBasis::kLowest:
            return "the lowest of the three bounds at each Sa (see CAUTION)";
        case DesignBasis::kNone:
            return "no bound: the data cannot support one (see CAUTION)";
    }
    return {};
}

// Where N_p is infinite, why.
std::string InfiniteNote(const std::vector<QuantileBounds>& listed) {
    for (const QuantileBounds& b : listed) {
        if (std::isinf(b.life)) {
            return "  (infinite: at that Sa fewer than a share p of the specimens ever fail, so "
                   "N_p does not exist and\n  no method bounds it)\n";
        }
    }
    return {};
}

std::string DesignCurveSection(const DesignAnalysis& a, const Units& units) {
    const double P = a.options.designProbability;
    const std::string C = PercentText(a.options.designConfidence);
    const std::string label = QuantileName(P);
    const std::string life = UnitSuffix(units.life);
    std::string s = FormatText(
        "\nDesign curve: %s at %s confidence, pointwise one-sided lower bounds (each holds at its "
        "own Sa)\n  quoted: %s\n",
        label.c_str(), C.c_str(), BasisWords(a).c_str());
    if (!a.fitConverged) {
        s += "  No bounds: the maximum-likelihood fit did not converge.\n";
    }
    if (a.designBasis == DesignBasis::kNone || !a.fitConverged) {
        s += FormatText("  %12s  %12s\n", ("Sa" + UnitSuffix(units.stress)).c_str(),
                        (label + " estimate").c_str());
        s += GridNote(a);
        const std::vector<QuantileBounds> listed = Listed(a, a.designCurve);
        for (const QuantileBounds& b : listed) {
            s += FormatText("  %12s  %12s\n", StressText(b.Sa).c_str(), Life(b.life).c_str());
        }
        return s + InfiniteNote(listed) + BootstrapLine(a);
    }
    s += FormatText(
        "  %s of pieces survive the quoted life at each Sa, with %s confidence at that Sa.\n",
        ComplementPercentText(P).c_str(), C.c_str());
    s += FormatText("  %12s  %12s  one-sided %s lower bound of %s%s\n", "", label.c_str(),
                    C.c_str(), label.c_str(), life.c_str());
    s += FormatText("  %12s  %12s  %12s  %12s  %12s  %12s\n",
                    ("Sa" + UnitSuffix(units.stress)).c_str(), "estimate", "quoted", "bootstrap-t",
                    "profile", "Wald");
    s += GridNote(a);
    const std::vector<QuantileBounds> listed = Listed(a, a.designCurve);
    for (const QuantileBounds& b : listed) {
        s += FormatText("  %12s  %12s  %12s  %12s  %12s  %12s\n", StressText(b.Sa).c_str(),
                        Life(b.life).c_str(),
                        BoundText(DesignLower(b, a.designBasis), LifeText).c_str(),
                        BoundText(b.bootstrap.oneSidedLower, LifeText).c_str(),
                        BoundText(b.profile.oneSidedLower, LifeText).c_str(),
                        BoundText(b.wald.oneSidedLower, LifeText).c_str());
    }
    return s + InfiniteNote(listed) + BootstrapLine(a);
}

std::string QuantileSection(const DesignAnalysis& a, const Units& units) {
    const std::string C = PercentText(a.options.confidence);
    std::string s = FormatText(
        "\nBounds of the quantiles N_p%s at %s confidence (two-sided, pointwise: each at its own "
        "Sa)\n",
        UnitSuffix(units.life).c_str(), C.c_str());
    if (a.designBasis == DesignBasis::kNone) {
        return s + "  not given: the data cannot support them (see CAUTION)\n";
    }
    s += GridNote(a);
    for (const QuantileCurve& curve : a.curves) {
        s += FormatText("  p = %s\n", PercentText(curve.prob).c_str());
        s += FormatText("  %9s  %9s  two-sided %s interval of N_p\n", "", "", C.c_str());
        s += FormatText("  %9s  %9s  %22s  %22s  %22s\n", ("Sa" + UnitSuffix(units.stress)).c_str(),
                        "estimate", "Wald", "profile", "bootstrap-t");
        const std::vector<QuantileBounds> listed = Listed(a, curve);
        for (const QuantileBounds& b : listed) {
            s += FormatText("  %9s  %9s  %22s  %22s  %22s\n", StressText(b.Sa).c_str(),
                            Life(b.life).c_str(), LifeInterval(b.wald).c_str(),
                            LifeInterval(b.profile).c_str(), LifeInterval(b.bootstrap).c_str());
        }
        s += InfiniteNote(listed);
    }
    return s;
}

// The words after a strength's row for a strength or life outside the tested range.
std::string ExtrapolationMark(const StrengthAtLife& s) {
    return s.extrapolation ? "  EXTRAPOLATION: outside the tested range" : "";
}

std::string StrengthRow(const DesignAnalysis& a, const char* name, const StrengthAtLife& s) {
    if (a.designBasis == DesignBasis::kNone) {
        return FormatText("  %10s  %-8s  %9s  no lower bound (see CAUTION)%s\n",
                          LifeText(s.life).c_str(), name, StressText(s.Sa).c_str(),
                          ExtrapolationMark(s).c_str());
    }
    return FormatText("  %10s  %-8s  %9s  %12s  %12s  %12s  %12s%s\n", LifeText(s.life).c_str(),
                      name, StressText(s.Sa).c_str(),
                      BoundText(DesignLower(s, a.designBasis), StressText).c_str(),
                      BoundText(s.bootstrapLower, StressText).c_str(),
                      BoundText(s.profileLower, StressText).c_str(),
                      BoundText(s.waldLower, StressText).c_str(), ExtrapolationMark(s).c_str());
}

std::string StrengthSection(const DesignAnalysis& a, const Units& units) {
    if (!a.options.referenceLives.empty() && a.testedLevels == 1) {
        return "\nFatigue strength at the lives asked for: cannot be computed. Every test is at "
               "one stress\n  level, which fixes no slope of the S-N curve; tests at two levels "
               "or more are needed.\n";
    }
    if (a.strengths.empty()) return {};
    const std::string C = PercentText(a.options.designConfidence);
    const std::string design = QuantileName(a.options.designProbability);
    std::string s = FormatText("\nFatigue strength Sa%s at each life N%s\n",
                               UnitSuffix(units.stress).c_str(), UnitSuffix(units.life).c_str());
    s += FormatText("  %10s  %-8s  %9s  pointwise one-sided %s lower bound of Sa\n", "", "", "",
                    C.c_str());
    s += FormatText("  %10s  %-8s  %9s  %12s  %12s  %12s  %12s\n", "N", "curve", "Sa", "quoted",
                    "bootstrap-t", "profile", "Wald");
    bool beyondDoubles = false;
    bool extrapolated = false;
    for (const LifeStrength& l : a.strengths) {
        s += StrengthRow(a, "median", l.median);
        s += StrengthRow(a, design.c_str(), l.design);
        beyondDoubles |= std::isnan(l.median.Sa) || std::isnan(l.design.Sa);
        extrapolated |= l.median.extrapolation || l.design.extrapolation;
    }
    if (beyondDoubles) {
        s += "  (-: the curve reaches this life only at an amplitude above 1e308 or below "
             "1e-308)\n";
    }
    const std::vector<QuantileBounds>& grid = a.designCurve.onGrid;
    if (!grid.empty() && extrapolated) {
        s += FormatText(
            "  (the tests span Sa %s to %s%s: a strength or life beyond the tests rests on the "
            "model alone)\n",
            StressText(grid.front().Sa).c_str(), StressText(grid.back().Sa).c_str(),
            UnitAfter(units.stress).c_str());
    }
    for (const LifeStrength& l : a.strengths) {
        const StrengthAtLife& d = l.design;
        const double bound = DesignLower(d, a.designBasis);
        if (!Quotable(a) || d.extrapolation || !std::isfinite(bound) || !(bound > 0.0)) continue;
        s += FormatText("  With %s confidence, %s of pieces survive %s %s at Sa = %s%s (%s).\n",
                        C.c_str(), ComplementPercentText(d.prob).c_str(), LifeText(d.life).c_str(),
                        units.life.c_str(), StressText(bound).c_str(),
                        UnitAfter(units.stress).c_str(), BasisName(a.designBasis));
    }
    return s;
}

std::string ParameterSection(const DesignAnalysis& a) {
    std::string s = FormatText("\nIntervals of the parameters at %s confidence (two-sided)\n",
                               PercentText(a.options.confidence).c_str());
    s += FormatText("  %-6s  %12s  %28s  %28s\n", "", "estimate", "two-sided Wald",
                    "two-sided profile likelihood");
    std::string logScaleNames;
    for (std::size_t j = 0; j < a.parameters.size(); ++j) {
        const ParameterInterval& p = a.parameters[j];
        if (p.fixed) {
            s += FormatText("  %-7s %12.7g  %28s\n", ParameterName(a, j), p.estimate,
                            "fixed: not estimated");
            continue;
        }
        const bool logScale = a.fit.model->IsLogScale(static_cast<Eigen::Index>(j));
        if (j == kSlope && a.testedLevels == 1) {
            s += FormatText("  %-7s not estimated: every test is at one stress level\n",
                            ParameterName(a, j));
            continue;
        }
        s +=
            FormatText("  %-7s %12.7g  %28s  %28s%s\n", ParameterName(a, j), p.estimate,
                       Interval(p.wald).c_str(), Interval(p.profile).c_str(), logScale ? " *" : "");
        if (logScale)
            logScaleNames += (logScaleNames.empty() ? "" : ", ") + std::string(ParameterName(a, j));
    }
    if (!logScaleNames.empty()) {
        s += FormatText("  (*: Wald on the logarithm of %s, which is positive)\n",
                        logScaleNames.c_str());
    }
    const bool reachesBound =
        std::any_of(a.parameters.begin(), a.parameters.end(), [](const ParameterInterval& p) {
            return std::isinf(p.profile.lower) || std::isinf(p.profile.upper);
        });
    if (reachesBound) {
        s += "  (bound: the likelihood excludes no value up to the search's bound on that side)\n";
    }
    const BootstrapResult& b = a.bootstrap;
    if (!b.fits.empty()) {
        const Eigen::Index k = a.fit.model->ScatterParameter();
        const char* name = ParameterName(a, static_cast<std::size_t>(k));
        const double corrected = a.parameters[static_cast<std::size_t>(k)].estimate - b.scatterBias;
        const ParameterBox box = a.fit.model->Box();
        s += FormatText("  bootstrap bias of %s: %+.4g (Monte Carlo standard error %.2g); ", name,
                        b.scatterBias, b.scatterBiasStandardError);
        s += corrected >= box.lower[k] && corrected <= box.upper[k]
                 ? FormatText("%s minus this bias: %.6g\n", name, corrected)
                 : FormatText(
                       "the bias-corrected %s, %.6g, lies outside the search's bounds "
                       "(%g to %g): no usable correction\n",
                       name, corrected, box.lower[k], box.upper[k]);
        s += FormatText(
            "  (the bias is the bootstrap's estimate of it, itself uncertain%s)\n",
            a.specimens < kReliableBiasSpecimens
                ? FormatText("; with %zu specimens, fewer than about %zu, the corrected value is "
                             "unreliable",
                             a.specimens, kReliableBiasSpecimens)
                      .c_str()
                : "");
    }
    return s;
}

// The quantiles of a random fatigue limit with their bounds, and the share of specimens that
// ever fail at each tested level.
std::string FatigueLimitSection(const DesignAnalysis& a) {
    if (a.limitQuantiles.empty()) return {};
    const bool varies = a.fit.model->LimitVaries();
    std::string s = FormatText(
        varies ? "\nFatigue limit: the Sa below which a specimen never fails, random from "
                 "specimen to specimen\n  quantiles with their bounds at %s confidence "
                 "(two-sided)\n"
               : "\nFatigue limit: the knee S_D, one Sa below which no specimen fails\n  with "
                 "its bounds at %s confidence (two-sided)\n",
        PercentText(a.options.confidence).c_str());
    s += FormatText("  %-6s  %9s  %24s  %24s  %24s\n", "share", "Sa", "Wald", "profile",
                    "bootstrap-t");
    for (const LimitQuantileBounds& q : a.limitQuantiles) {
        // One stress for all: every quantile is the same, written once.
        if (!varies && &q != &a.limitQuantiles.front()) break;
        s += FormatText("  %-6s  %9s  %24s  %24s  %24s\n",
                        varies ? PercentText(q.prob).c_str() : "all", StressText(q.Sa).c_str(),
                        Interval(q.wald).c_str(), Interval(q.profile).c_str(),
                        Interval(q.bootstrap).c_str());
    }
    if (QuotesBoundsNearLimit(a)) {
        const MeasuredCoverage& m = kLimitMedianCoverage;
        const MeasuredCoverage& n = kLowestLevelCoverage;
        s += Wrapped("  ",
                     FormatText("measured coverage of the one-sided %g %% lower bounds near the "
                                "limit (200 simulated data sets, 75 specimens; see CAUTION): the "
                                "median's Wald %.1f %%, profile %.1f %%, bootstrap-t %.1f %%; N_10 "
                                "at the lowest tested Sa Wald %.1f %%, profile %.1f %%, "
                                "bootstrap-t %.1f %%",
                                100.0 * kCoverageStudyConfidence, m.wald, m.profile, m.bootstrap,
                                n.wald, n.profile, n.bootstrap),
                     "    ");
    }
    if (!a.designCurve.atLevels.empty() &&
        LimitNearZero(a.limitQuantiles.front(), a.designCurve.atLevels.back().Sa)) {
        s += Wrapped("  ",
                     FormatText("A limit near zero cannot be excluded: the lower bound of the "
                                "median limit lies below %g of the lowest tested Sa, so the "
                                "limit is no strength to quote.",
                                kNearZeroLimitShare),
                     "    ");
    }
    if (a.boundsAtLevels && a.everFailing.size() == a.designCurve.atLevels.size()) {
        s += "  probability that a specimen ever fails, by tested Sa:\n";
        for (std::size_t i = 0; i < a.everFailing.size(); ++i) {
            s += FormatText("  %12g  %.6g\n", a.designCurve.atLevels[i].Sa, a.everFailing[i]);
        }
    }
    return s;
}

// "BETA" or "a1 and BETA": the parameters of a fit on a bound; empty when none.
std::string HeldNames(const ModelChoice* c) {
    if (c == nullptr) return {};
    std::string s;
    for (std::size_t i = 0; i < c->onBound.size(); ++i) {
        s += (i == 0 ? "" : (i + 1 == c->onBound.size() ? " and " : ", "));
        s += c->onBound[i];
    }
    return s;
}

// Which model the figures below are of, and its parameters held fixed.
std::string ModelLine(const DesignAnalysis& a) {
    std::string fixed;
    for (const FixedParameter& f : a.options.fixed) {
        fixed += FormatText("%s%s = %g", fixed.empty() ? "" : ", ", f.name.c_str(), f.value);
    }
    std::string s = "\n";
    s += Wrapped("", FormatText("Model of the design analysis: %s (%s)",
                                std::string(a.fit.model->Name()).c_str(),
                                std::string(a.fit.model->Description()).c_str()));
    if (!fixed.empty()) s += "  with " + fixed + " fixed (--fix): not estimated, no intervals\n";
    if (a.fixedTest) {
        const FixedValuesTest& t = *a.fixedTest;
        s += Wrapped("  ",
                     FormatText("likelihood-ratio test of the fixed values against the free fit: "
                                "2 (log L free - log L fixed) = %.6g on %d degree%s of freedom, "
                                "%s%s",
                                t.statistic, t.degreesOfFreedom, t.degreesOfFreedom == 1 ? "" : "s",
                                PValueText(t.pValue).c_str(),
                                t.pValue < kFixedValuesLevel ? ": the data reject them" : ""),
                     "    ");
    }
    return s;
}

// The parameters of a fitted model, name = value; without the slope when one stress level fixes
// none.
std::string ParameterList(const ModelChoice& c, bool withSlope) {
    std::string s;
    const std::span<const char* const> names = c.model->ParameterNames();
    for (std::size_t j = withSlope ? 0 : kSlope + 1; j < names.size(); ++j) {
        const auto k = static_cast<Eigen::Index>(j);
        s += FormatText("%s%s = %.6g%s", s.empty() ? "" : ", ", names[j], c.estimate[k],
                        IsFixed(*c.model, k) ? " (fixed)" : "");
    }
    return s + (withSlope ? "" : " (no slope: see CAUTION)");
}

// How far the data favour the best model over the analysed one, and the option that gives it.
std::string ChoiceSentence(const DesignAnalysis& a) {
    const ModelChoice& best = a.models.front();
    if (!best.converged) return "  No model's fit converged: no choice.\n";
    if (!Ranked(best)) return "  The data identify no model: no choice.\n";
    const std::string bestName(best.model->Name());
    if (best.model == a.fit.model) {
        const ModelChoice* next =
            a.models.size() > 1 && Ranked(a.models[1]) ? &a.models[1] : nullptr;
        if (next == nullptr) return FormatText("  The data favour %s.\n", bestName.c_str());
        return Wrapped("  ",
                       FormatText("The data favour %s, the model analysed: its AIC is lower by "
                                  "%.3g than that of %s.",
                                  bestName.c_str(), next->aic - best.aic,
                                  std::string(next->model->Name()).c_str()),
                       "    ");
    }
    const auto analysed = std::find_if(a.models.begin(), a.models.end(), [&](const ModelChoice& c) {
        return c.model == a.fit.model;
    });
    // The AIC of a fit that did not converge is of no maximum: nothing to compare.
    if (!analysed->converged) {
        return Wrapped("  ",
                       FormatText("The data favour %s; the fit of %s, the model analysed, did "
                                  "not converge, so their AICs are not compared.",
                                  bestName.c_str(), std::string(a.fit.model->Name()).c_str()),
                       "    ");
    }
    if (!Ranked(*analysed)) {
        return Wrapped("  ",
                       FormatText("The data favour %s; they cannot identify %s, the model "
                                  "analysed, so their AICs are not compared.",
                                  bestName.c_str(), std::string(a.fit.model->Name()).c_str()),
                       "    ");
    }
    const double difference = analysed->aic - best.aic;
    // A clearly beaten model is also a caution at the top of the text, with the option to use.
    return Wrapped(
        "  ",
        FormatText("The data favour %s: its AIC is lower by %.3g than that of %s, the "
                   "model analysed.",
                   bestName.c_str(), difference, std::string(a.fit.model->Name()).c_str()),
        "    ");
}

// Every model fitted to the data, by increasing AIC.
std::string ModelTableSection(const DesignAnalysis& a) {
    if (a.models.empty()) return {};
    std::string s = "\nModels fitted to the data (log-likelihood on the density of N)\n";
    s += FormatText("  %-18s  %16s  %2s  %12s  %12s\n", "model", "log-likelihood", "k", "AIC",
                    "BIC");
    for (const ModelChoice& c : a.models) {
        const std::string name(c.model->Name());
        if (!c.converged) {
            s += FormatText("  %-18s  the fit did not converge\n", name.c_str());
            continue;
        }
        s += FormatText("  %-18s  %16.10g  %2d  %12.8g  %12.8g\n", name.c_str(), c.logLikelihood,
                        c.parameters, c.aic, c.bic);
        s += Wrapped(std::string(22, ' '), ParameterList(c, !SlopeUndetermined(a.cautions)),
                     std::string(22, ' '));
        if (!c.unidentified.empty()) {
            s += Wrapped(std::string(22, ' '), "not identifiable, not ranked: " + c.unidentified,
                         std::string(22, ' '));
        }
    }
    s += ChoiceSentence(a);
    for (const LeftOutModel& m : a.leftOutByFixes) {
        s += Wrapped("  ",
                     FormatText("Left out by --fix: %s, as %s.",
                                std::string(m.model->Name()).c_str(), m.reason.c_str()),
                     "    ");
    }
    for (const ModelChoice& c : a.models) {
        if (!c.converged || c.onBound.empty()) continue;
        s +=
            FormatText("  The AIC of %s compares a constrained fit: %s on a bound of the search.\n",
                       std::string(c.model->Name()).c_str(), HeldNames(&c).c_str());
    }
    return s;
}

// Why the analysis has no simultaneous band.
const char* NoBandReason(const DesignAnalysis& a) {
    if (!a.fitConverged) return "the maximum-likelihood fit did not converge";
    if (a.designBasis == DesignBasis::kNone) return "the data cannot support a bound (see CAUTION)";
    if (a.bootstrap.requested == 0) return "it needs the bootstrap (--bootstrap B)";
    if (!a.basisReason.empty()) return "the bootstrap has too few fitted replicates";
    return "the bootstrap's fits give no finite critical value";
}

}  // namespace

std::string FormatSimultaneousBand(const DesignAnalysis& a, const Units& units) {
    const std::string label = QuantileName(a.options.designProbability);
    const std::string C = PercentText(a.options.designConfidence);
    if (!a.band.available) {
        return FormatText("\nSimultaneous lower band of %s: not given: %s.\n", label.c_str(),
                          NoBandReason(a));
    }
    std::string s = FormatText(
        "\nSimultaneous lower band of %s%s at %s confidence (bootstrap): the true %s lies above "
        "it\n  at every tested Sa at once; critical value %.4g studentised standard errors\n",
        label.c_str(), UnitSuffix(units.life).c_str(), C.c_str(), label.c_str(), a.band.critical);
    s += FormatText("  %12s  %12s  %16s  %12s\n", ("Sa" + UnitSuffix(units.stress)).c_str(),
                    "estimate", "pointwise quoted", "simultaneous");
    const std::vector<QuantileBounds> pointwise = Listed(a, a.designCurve);
    const std::vector<BandPoint> band =
        a.boundsAtLevels ? a.band.atLevels
                         : std::vector<BandPoint>(a.band.onGrid.rbegin(), a.band.onGrid.rend());
    for (std::size_t i = 0; i < pointwise.size() && i < band.size(); ++i) {
        s += FormatText("  %12s  %12s  %16s  %12s\n", StressText(pointwise[i].Sa).c_str(),
                        Life(pointwise[i].life).c_str(),
                        BoundText(DesignLower(pointwise[i], a.designBasis), LifeText).c_str(),
                        BoundText(band[i].lower, LifeText).c_str());
    }
    return s;
}

std::string FormatDesignAnalysis(const DesignAnalysis& a, const Units& units) {
    // Of a model that could not be fitted only the other models' fits are shown.
    if (FitFailed(a.fit)) return ModelLine(a) + ModelTableSection(a);
    return ModelLine(a) + DesignCurveSection(a, units) + FormatSimultaneousBand(a, units) +
           QuantileSection(a, units) + StrengthSection(a, units) + ParameterSection(a) +
           FatigueLimitSection(a) + ModelTableSection(a) + FormatLackOfFit(a);
}

}  // namespace sncurve
