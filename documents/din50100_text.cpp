#include "documents/din50100_text.hpp"

#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

#include "base/text_format.hpp"
#include "documents/caution_text.hpp"
#include "inference/probit_scatter.hpp"

namespace sncurve {
namespace {

constexpr double kMissing = std::numeric_limits<double>::quiet_NaN();

// The widest line of the texts.
constexpr std::size_t kTextWidth = 100;

// "%#.4g", or "-" for a figure the data leave undefined.
std::string Figure(const std::optional<double>& value) {
    return value ? FormatText("%#.4g", *value) : std::string("-");
}

std::string Stress(const std::optional<double>& Sa, const Units& units) {
    return Sa ? StressText(*Sa) + UnitAfter(units.stress) : std::string("-");
}

std::string Life(const std::optional<double>& N) {
    return LifeText(N ? *N : kMissing);
}

// "+1.2 %", the change from theirs to ours; "-" where either is missing.
std::string Change(const std::optional<double>& ours, const std::optional<double>& theirs) {
    if (!ours || !theirs) return "-";
    return FormatText("%+.1f %%", 100.0 * RelativeDifference(*ours, *theirs));
}

// A bound of a strength; "-" where the likelihood does not close it.
std::string BoundStress(double Sa) {
    return std::isfinite(Sa) && Sa > 0.0 ? StressText(Sa) : std::string("-");
}

// "S_10" of a failure probability.
std::string StrengthName(double failureProbability) {
    return FormatText("S_%g", 100.0 * failureProbability);
}

// The exact likelihood's median strength with its interval, the strength 90 % of pieces survive
// with its one-sided lower bound, and T_S, broken into lines of at most kTextWidth characters;
// nothing without a fit.
std::string LikelihoodSummary(const std::optional<PassFailFit>& fit) {
    if (!fit) return {};
    const std::string label = "  exact likelihood  ";
    if (!fit->estimated) return label + "no estimate (see the caution)\n";
    std::vector<std::string> parts;
    for (const PassFailStrength& strength : fit->strengths) {
        const std::string name = StrengthName(strength.failureProbability);
        if (strength.failureProbability == 0.5) {
            parts.push_back(FormatText(
                "%s = %s (%s: %s to %s)", name.c_str(), StressText(strength.estimate).c_str(),
                PercentText(fit->confidence).c_str(), BoundStress(strength.bounds.lower).c_str(),
                BoundStress(strength.bounds.upper).c_str()));
        } else if (strength.failureProbability == 0.1) {
            parts.push_back(FormatText("%s = %s (lower %s)", name.c_str(),
                                       StressText(strength.estimate).c_str(),
                                       BoundStress(strength.bounds.oneSidedLower).c_str()));
        }
    }
    parts.push_back(FormatText("T_S = %#.4g", fit->scatterRatio));
    std::string s;
    std::string line = label;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::string part = parts[i] + (i + 1 < parts.size() ? "," : "");
        if (line.size() > label.size() && line.size() + 1 + part.size() > kTextWidth) {
            s += line + "\n";
            line = std::string(label.size(), ' ');
        }
        line += (line.size() > label.size() ? " " : "") + part;
    }
    return s + line + "\n";
}

// An end of a profile interval in `digits` significant digits; "-" where the likelihood does not
// close it.
std::string ProfileEnd(int digits, double end) {
    return std::isfinite(end) ? FormatText("%.*g", digits, end) : std::string("-");
}

// The exact likelihood's estimate on its scale with the profile bounds, and each strength.
std::string LikelihoodDetails(const std::optional<PassFailFit>& fit) {
    if (!fit || !fit->estimated) return {};
    std::string s = FormatText(
        "  Exact likelihood of the horizons' %d outcomes (%d run-outs), log-normal strength\n",
        fit->tests, fit->survivals);
    s += FormatText("    maximum likelihood, profile bounds at %s\n",
                    PercentText(fit->confidence).c_str());
    s += FormatText("    mean log10 Sa %.6g (%s to %s), sd %.4g (%s to %s)\n", fit->mean,
                    ProfileEnd(6, fit->meanBounds.lower).c_str(),
                    ProfileEnd(6, fit->meanBounds.upper).c_str(), fit->sd,
                    ProfileEnd(4, fit->sdBounds.lower).c_str(),
                    ProfileEnd(4, fit->sdBounds.upper).c_str());
    s += FormatText(
        "    log-likelihood %.6g; S_P: the strength a share P of the pieces fails "
        "below\n",
        fit->logLikelihood);
    s += FormatText("    %10s %10s %10s %10s %12s\n", "S_P", "Sa", "lower", "upper", "one-sided");
    for (const PassFailStrength& strength : fit->strengths) {
        s += FormatText(
            "    %10s %10s %10s %10s %12s\n", StrengthName(strength.failureProbability).c_str(),
            StressText(strength.estimate).c_str(), BoundStress(strength.bounds.lower).c_str(),
            BoundStress(strength.bounds.upper).c_str(),
            BoundStress(strength.bounds.oneSidedLower).c_str());
    }
    return s + "    -: a bound the likelihood does not close within the searched range\n";
}

}  // namespace

std::string FormatDin50100Summary(const Din50100Evaluation& e, const Din50100Comparison& fit,
                                  const Units& units) {
    const PearlStringEvaluation& f = e.finiteLife;
    std::optional<double> k;
    std::optional<double> C;
    std::optional<double> TN;
    std::optional<double> TS;
    if (f.line) {
        k = f.line->k;
        C = std::pow(10.0, f.line->log10C);
    }
    if (f.scatter) {
        TN = f.scatter->TN;
        TS = f.scatter->TS;
    }
    std::optional<double> SD;
    std::optional<double> horizonTS;
    if (e.horizons.fit) {
        SD = e.horizons.fit->SD;
        horizonTS = e.horizons.fit->TS;
    }
    std::string s = FormatText("%s evaluation: finite life by the %s, horizons by the %s\n",
                               kDin50100Standard, kDin50100FiniteMethod, kDin50100HorizonMethod);
    s += FormatText("  finite-life line  N = %s Sa^-%s, T_N = %s, T_S = T_N^(1/k) = %s\n",
                    Life(C).c_str(), Figure(k).c_str(), Figure(TN).c_str(), Figure(TS).c_str());
    s += FormatText("  knee              S_D = %s, N_D = %s; horizons' T_S = %s\n",
                    Stress(SD, units).c_str(), Life(e.ND).c_str(), Figure(horizonTS).c_str());
    s += LikelihoodSummary(e.likelihood);
    std::optional<double> mlK;
    std::optional<double> mlTN;
    std::optional<double> mlTS;
    if (fit.line) {
        mlK = fit.line->slope;
        mlTN = fit.line->lifeScatter;
        mlTS = fit.line->stressScatter;
    }
    s +=
        FormatText("  maximum likelihood (%s): k = %s, T_N = %s, T_S = %s, median Sa at N_D = %s\n",
                   fit.model.c_str(), Figure(mlK).c_str(), Figure(mlTN).c_str(),
                   Figure(mlTS).c_str(), Stress(fit.kneeStrength, units).c_str());
    s += FormatText("  difference of %s from it: k %s, T_N %s, T_S %s, S_D %s\n", kDin50100Standard,
                    Change(k, mlK).c_str(), Change(TN, mlTN).c_str(), Change(TS, mlTS).c_str(),
                    Change(SD, fit.kneeStrength).c_str());
    return s + FormatCautions(e.cautions);
}

std::string FormatDin50100Details(const Din50100Evaluation& e, const Units& units) {
    const std::string unit = UnitAfter(units.stress);
    std::string s = FormatText("%s evaluation\n", kDin50100Standard);
    if (e.highestRunoutSa) {
        s += FormatText(
            "  Highest run-out level Sa %s%s: horizons at and below it, finite life "
            "above it\n",
            StressText(*e.highestRunoutSa).c_str(), unit.c_str());
    } else {
        s += "  No run-out: every failure is of the finite life, and there are no horizons\n";
    }
    const PearlStringEvaluation& f = e.finiteLife;
    s += FormatText("  Finite life (%s): %d failures at %d levels\n", kDin50100FiniteMethod,
                    f.failures, f.levels);
    if (f.line) {
        s += FormatText(
            "    log10 N = %.6g - %.6g log10 Sa (least squares of log10 N on log10 "
            "Sa)\n",
            f.line->log10C, f.line->k);
        s += FormatText(
            "    mean load %s%s (10^ mean log10 Sa); the lives moved to it along k: "
            "%s to %s\n",
            StressText(f.meanSa).c_str(), unit.c_str(), LifeText(f.points.front().shiftedN).c_str(),
            LifeText(f.points.back().shiftedN).c_str());
    }
    if (f.scatter) {
        s += FormatText(
            "    ranks i = 1..n at P = (3i - 1)/(3n + 1); probit line z = %.6g + %.6g "
            "log10 N\n",
            f.scatter->intercept, f.scatter->slope);
        s += FormatText("    T_N = 10^(2 x %g / %.6g) = %#.4g, T_S = T_N^(1/k) = %#.4g\n",
                        kRoundedQuantile90, f.scatter->slope, f.scatter->TN, f.scatter->TS);
    }
    s += FormatText("  Horizons (%s): %zu levels\n", kDin50100HorizonMethod,
                    e.horizons.points.size());
    if (!e.horizons.points.empty()) {
        s += FormatText("    %10s %6s %9s %12s %10s\n", "Sa", "tests", "failures", "probability",
                        "probit z");
        for (const ProbitPoint& p : e.horizons.points) {
            s += FormatText("    %10s %6d %9d %12.4f %10.4f\n", StressText(p.Sa).c_str(), p.tests,
                            p.failures, p.probability, p.quantile);
        }
        s += "    probability (3f - 1)/(3n + 1); 0.5^(1/n) when all n failed, 1 - 0.5^(1/n) when "
             "none did\n";
    }
    if (e.horizons.fit) {
        const ProbitFit& h = *e.horizons.fit;
        s += FormatText("    probit line z = %.6g + %.6g log10 Sa\n", h.intercept, h.slope);
        s += FormatText("    S_D = 10^(%.6g / %.6g) = %s%s, T_S = 10^(2 x %g / %.6g) = %#.4g\n",
                        -h.intercept, h.slope, StressText(h.SD).c_str(), unit.c_str(),
                        kRoundedQuantile90, h.slope, h.TS);
    }
    s += LikelihoodDetails(e.likelihood);
    if (e.ND) {
        s += FormatText("  Knee: N_D = 10^(log10 C - k log10 S_D) = %s\n", LifeText(*e.ND).c_str());
    }
    return s;
}

}  // namespace sncurve
