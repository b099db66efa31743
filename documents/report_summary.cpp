/*
 * Builds the plain-text report of a curve search from a RunAnalysis made beforehand; verdict, gap
 * and flags are taken from it as they stand. Each section is a function that reads the analysis
 * and returns its own text, and FormatSummary joins them in reading order, so they share no state
 * but the analysis. Two ways of counting meet here. Repetitions are numbered from 1, with start ==
 * 0 when none lies within the bounds; parameters are stored from 0 in the order a1, a0, BETA, but
 * from 1 in a ParamVector and in the bounds of the search.
 */
#include "documents/report_summary.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>

#include "base/printable_text.hpp"
#include "base/text_format.hpp"
#include "documents/quantity_text.hpp"
#include "model/box_place.hpp"
#include "model/search_space.hpp"

namespace sncurve {
namespace {

// A result file whose cost disagrees with its own parameters by more than
// this (relative) was not made from the data at hand.
constexpr double kForeignCostRelative = 1e-4;

// 1-based like ParamVector, slot 0 unused.
constexpr const char* kParamNames[] = {"", "a1", "a0", "BETA"};

// A life or a stress in the one format of the text: four significant digits, as "%.4g" writes
// them (to_chars, which also keeps a table of many levels quick).
std::string Quantity(double value) {
    // Four significant digits with sign and exponent take at most 11 characters, as in
    // -1.234e-308, so the buffer cannot run out and the error code is not looked at. 171.64
    // becomes 171.6, and 250 stays 250 without trailing zeros.
    char buffer[32];
    const auto end =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 4);
    return std::string(buffer, end.ptr);
}

// `text` right-aligned in `width` columns.
std::string Right(const std::string& text, std::size_t width) {
    // The comparison guards the unsigned subtraction, which would wrap to a huge count for a text
    // longer than the column. Such a text is kept whole and pushes the rest of its row to the
    // right.
    return std::string(width > text.size() ? width - text.size() : 0, ' ') + text;
}

// "failure probability 10 % (survival 90 %)" in the short form of a column heading.
std::string ProbabilityHeading(double p) {
    return PercentText(p) + " (survival " + PercentText(1.0 - p) + ")";
}

std::string Header(const std::string& dataPath, const std::string& resultPath) {
    return FormatText("S-N report\n  data file     %s\n  result file   %s\n",
                      PrintableText(dataPath).c_str(), PrintableText(resultPath).c_str());
}

std::string DataSection(const RunAnalysis& a) {
    const DataSummary& d = a.data;
    std::string s = "\nTest data\n";
    s += FormatText("  records        %5d\n", d.n);
    s += FormatText("  failures       %5d\n", d.failures);
    // The factor 100.0 comes first and makes the division one of doubles: 5 run-outs among 40
    // records give 12.5, where integers would give 0.
    s += FormatText("  run-outs       %5d   (%.1f %% censored)\n", d.runouts,
                    100.0 * d.runouts / d.n);
    s += FormatText("  stress levels  %5zu   (Sa %s to %s)\n", d.levels.size(),
                    Quantity(d.minSa).c_str(), Quantity(d.maxSa).c_str());
    return s;
}

// The notes bring their own leading blanks, because they are appended straight to the end of a
// row.
const char* PlaceNote(BoxPlace place) {
    switch (place) {
        case BoxPlace::kInterior:
            return "";
        case BoxPlace::kStuck:
            return "   stuck on bounds";
        case BoxPlace::kOutside:
            return "   outside the bounds";
    }
    return "";
}

std::string RepetitionSection(const RunAnalysis& a) {
    std::string s = "\nRepetitions of the run\n";
    s += FormatText("  %4s  %16s  %14s  %14s  %14s\n", "rep", "cost", "a1", "a0", "BETA");
    for (const RepetitionOutcome& r : a.repetitions) {
        // The two marks are independent: a best repetition that ended outside the bounds shows
        // both "best" and its place.
        s += FormatText("  %4d  %16.10g  %14.7g  %14.7g  %14.7g%s%s\n", r.number, r.cost,
                        r.point[1], r.point[2], r.point[3], r.number == a.run.best ? "   best" : "",
                        PlaceNote(r.place));
    }
    // The least and greatest costs are used only when at least one repetition ended inside the
    // bounds; the spread is their difference.
    if (a.interior > 0) {
        s += FormatText(
            "  costs of the %d repetitions inside the bounds: %.10g to %.10g, spread %.4g\n",
            a.interior, a.minInteriorCost, a.maxInteriorCost,
            a.maxInteriorCost - a.minInteriorCost);
    } else {
        s += "  no repetition ended inside the bounds: no spread of the costs\n";
    }
    if (a.stuck > 0) {
        s += FormatText(
            "  %d stuck where two or more parameters reach their bounds, left out of the spread\n",
            a.stuck);
    }
    if (a.outside > 0) {
        s += FormatText("  %d outside the bounds of the search, left out of the spread\n",
                        a.outside);
    }
    // The costs in the result file are indexed by the repetition number itself, unlike
    // a.repetitions, where repetition n sits at n - 1.
    const double fileCost = a.run.results.repBestCost[static_cast<std::size_t>(a.run.best)];
    // Written as a negated <= so that a NaN cost also raises the warning, since every comparison
    // with NaN is false. The tolerance is relative for costs above 1 in size and a flat 1e-4 below
    // that: a file cost of 250 allows a difference of 0.025.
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
        // The parameter is already known to lie beyond a bound, so if it is not above the upper
        // one it is reported as below the lower one.
        const bool upper = p[k] > settings::kUpper[k];
        s += FormatText("%s%s = %.7g %s its %s bound %g", s.empty() ? "" : ", ", kParamNames[k],
                        p[k], upper ? "above" : "below", upper ? "upper" : "lower",
                        upper ? settings::kUpper[k] : settings::kLower[k]);
    }
    return s;
}

std::string PointRow(const std::string& label, const ParamVector& p, double cost) {
    return FormatText("  %-22s  %14.7g  %14.7g  %14.7g  %16.10g\n", label.c_str(), p[1], p[2], p[3],
                      cost);
}

std::string VerdictText(const RunAnalysis& a) {
    // Continuation lines start under the first word of the verdict, so this indent must match the
    // width of the "search" label in CheckSection.
    constexpr const char* kIndent = "\n                          ";
    switch (a.verdict) {
        case Verdict::kConverged:
        case Verdict::kNotConverged:
            // Both verdicts share this sentence, and only kNotConverged adds the advice on itMax.
            // The inner FormatText result is a temporary that lives until the whole return
            // expression is done, so its c_str() is still valid when the outer call reads it.
            return FormatText(
                "the best repetition lies %.3g log-likelihood units below the maximum;%s"
                "the result file holds its curve; the refined estimate does not%s"
                "depend on the search%s",
                a.gap, kIndent, kIndent,
                a.verdict == Verdict::kNotConverged
                    ? FormatText(";%sa larger itMax brings the result file's curve closer", kIndent)
                          .c_str()
                    : "");
        case Verdict::kOutsideBounds: {
            std::string s = FormatText(
                "NOT a valid estimate: the best repetition %d lies outside the bounds%s"
                "of the search (%s),%s"
                "so its cost cannot be compared with points the model admits",
                a.run.best, kIndent, BoundsCrossed(a.bestPoint).c_str(), kIndent);
            // With start == 0 there is no repetition to measure a gap from, so a.gap must not be
            // quoted.
            if (a.start == 0) return s + ";" + kIndent + "no repetition lies within the bounds";
            return s + FormatText(
                           ";%sthe best repetition within them, %d, lies %.3g units below"
                           "%sthe maximum",
                           kIndent, a.start, a.gap, kIndent);
        }
        case Verdict::kUndecided:
            // An abnormal stop is reported first, since the gap then says little. In the other
            // case the refinement ended at a worse point than the repetition, the gap is negative
            // and its sign is turned for the text: -0.02 reads as 0.02 units above.
            if (!a.refined.converged) {
                return FormatText("undecided: the refinement did not finish normally (%s)",
                                  DescribeNewtonStop(a.refined.stop));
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
    // The second row appears only when the best repetition within the bounds is another one than
    // the best of all; otherwise it would repeat the row above.
    if (a.start != 0 && a.start != a.run.best) {
        s += PointRow(FormatText("best within bounds %d", a.start),
                      a.repetitions[static_cast<std::size_t>(a.start - 1)].point, a.startCost);
    }
    s += PointRow("refined", ToParamVector(a.refined.estimate), a.refinedCost);
    // The gap belongs to repetition a.start, which need not be a.run.best, so the line names the
    // repetition and is left out when there is none.
    if (a.start != 0) {
        s += FormatText("  gap to the maximum      %.3g log-likelihood units (repetition %d)\n",
                        a.gap, a.start);
    }
    s += "  search                  " + VerdictText(a) + "\n";
    // The refinement is said to begin at the best repetition within the bounds or, with none
    // there, at the best of all.
    s += FormatText(
        "  refinement              bounded Newton from repetition %d, %d evaluations,\n"
        "                          stopped with %s\n",
        a.start == 0 ? a.run.best : a.start, a.refined.evaluations,
        DescribeNewtonStop(a.refined.stop));
    return s;
}

// "a1", "a1 and a0" or "a1, a0 and BETA".
std::string NameList(const std::vector<const char*>& names) {
    std::string s;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // With two names the second is also the last, so it gets "and" without a comma before it.
        s += i == 0 ? "" : (i + 1 == names.size() ? " and " : ", ");
        s += names[i];
    }
    return s;
}

// What parameters on their bounds do to the figures of the others.
std::string BoundNotes(const RunAnalysis& a) {
    // A parameter can be in neither list: off its bounds, yet without an interval because the
    // information is not positive definite.
    std::vector<const char*> held;
    std::vector<const char*> free;
    for (const ParameterReport& p : a.parameters) {
        if (p.onBound) held.push_back(p.name);
        if (p.hasInterval) free.push_back(p.name);
    }
    std::string s;
    // The note needs both sides: a parameter that was held, and another whose standard error
    // suffers from it.
    if (!held.empty() && !free.empty()) {
        const bool oneHeld = held.size() == 1;
        const bool oneFree = free.size() == 1;
        // The many arguments only switch between singular and plural and must keep the order of
        // the format. With BETA held and two others free it reads: BETA is held on its bound: the
        // standard errors of a1 and a0 are computed with it fixed, leave out its uncertainty and
        // are therefore too small.
        s += FormatText(
            "  * %s %s held on %s bound%s: the standard error%s of %s %s computed with\n"
            "    %s fixed, leave%s out %s uncertainty and %s therefore too small.\n",
            NameList(held).c_str(), oneHeld ? "is" : "are", oneHeld ? "its" : "their",
            oneHeld ? "" : "s", oneFree ? "" : "s", NameList(free).c_str(), oneFree ? "is" : "are",
            oneHeld ? "it" : "them", oneFree ? "s" : "", oneHeld ? "its" : "their",
            oneFree ? "is" : "are");
    }
    for (const ParameterReport& p : a.parameters) {
        if (!p.risesBeyond) continue;
        s += FormatText(
            "  * The likelihood still rises beyond the bound of %s: its maximum over all %s\n"
            "    lies %s %.7g, outside the bounds of the search.\n",
            p.name, p.name, p.onLowerBound ? "below" : "above", p.value);
    }
    return s;
}

std::string UncertaintySection(const RunAnalysis& a) {
    std::string s = "\nUncertainty of the refined estimate (observed information)\n";
    s += FormatText("  %-6s  %14s  %12s  %30s\n", "", "estimate", "std. error", "95 % interval");
    // The position k carries meaning: 0 is a1 and 2 is BETA. Reordering a.parameters would give
    // the wrong notes here and the wrong scatter note in FitSection.
    for (std::size_t k = 0; k < a.parameters.size(); ++k) {
        const ParameterReport& p = a.parameters[k];
        // This case is tested first, because with a single stress level any figure for the slope
        // would be arbitrary; no value is printed, whatever the other flags say.
        if (k == 0 && a.data.levels.size() == 1) {
            s += FormatText(
                "  %-6s  not estimated: every test is at one stress level, which fixes no slope\n",
                p.name);
        } else if (p.onBound) {
            // A parameter on its bound still shows its value, but the columns for error and
            // interval give way to the reason they are missing.
            s += FormatText("  %-6s  %14.7g  on its %s bound: no standard error or interval\n",
                            p.name, p.value, p.onLowerBound ? "lower" : "upper");
        } else if (!p.hasInterval) {
            s += FormatText(
                "  %-6s  %14.7g  not available: the information is not positive definite\n", p.name,
                p.value);
        } else {
            // An interval formed on ln BETA and turned back stays positive but is not centred on
            // the estimate: 0 plus or minus 0.69 on the logarithm becomes about 0.5 to 2 around 1.
            s += FormatText("  %-6s  %14.7g  %12.4g  %14.7g .. %-14.7g  %s%s\n", p.name, p.value,
                            p.standardError, p.lower, p.upper,
                            k == 2 ? "Wald on ln BETA (positive)" : "Wald",
                            p.crossesBound ? ", crosses a bound" : "");
        }
    }
    if (a.hasCorrelation) {
        s += FormatText("  correlation of a1 and a0: %.6f\n", a.correlationA1A0);
    }
    for (std::size_t k = 0; k < a.parameters.size(); ++k) {
        const ParameterReport& p = a.parameters[k];
        if (!p.crossesBound) continue;
        // Shifts from the 0-based list of parameters to the 1-based arrays of bounds.
        const auto j = k + 1;
        // One side is named for each interval; if it passes both bounds, the upper one is
        // reported.
        const bool upper = p.upper > settings::kUpper[j];
        s += FormatText(
            "  * The interval of %s reaches %s its %s bound %g, into values the model\n"
            "    excludes%s: take it as a rough guide only.\n",
            p.name, upper ? "above" : "below", upper ? "upper" : "lower",
            upper ? settings::kUpper[j] : settings::kLower[j],
            k == 0 && upper ? " (slopes near zero or rising)" : "");
    }
    return s + BoundNotes(a);
}

std::string FitSection(const RunAnalysis& a) {
    const ParameterReport& beta = a.parameters[2];
    std::string s = "\nFit\n";
    s += FormatText("  log-likelihood   %.10g\n", a.logLikelihood);
    s += FormatText("  AIC              %.10g\n", a.aic);
    s += FormatText("  BIC              %.10g\n", a.bic);
    // When BETA sits on its bound, the ratio follows from that bound and not from the data, and
    // the line says so.
    s += FormatText(
        "  scatter N_90/N_10 at every Sa: %.4g%s\n", a.scatterRatio,
        beta.onBound
            ? FormatText("   (set by the bound of BETA, %.7g, not estimated)", beta.value).c_str()
            : "");
    return s;
}

std::string LevelSection(const RunAnalysis& a) {
    std::string s =
        "\nStress levels\n"
        "  (observed median: Kaplan-Meier, each run-out a life of at least its N; \"> N\": half\n"
        "  or more of the tests at the level were still running at N, the median lies beyond)\n";
    s += FormatText("  %10s  %6s  %8s  %8s  %17s  %16s\n", "Sa", "tests", "failures", "run-outs",
                    "median N observed", "median N fitted");
    for (const StressLevel& level : a.data.levels) {
        // The mark tells a limit from an estimate: a level whose median lies beyond 2000000 cycles
        // shows "> 2e+06".
        const std::string observed =
            (level.medianBeyond ? "> " : "") + Quantity(level.observedMedian);
        // The widths 10, 6, 8, 8, 17 and 16 repeat those of the heading above, and the two must be
        // changed together.
        s += "  " + Right(Quantity(level.Sa), 10) + "  " + Right(std::to_string(level.tests), 6) +
             "  " + Right(std::to_string(level.failures), 8) + "  " +
             Right(std::to_string(level.runouts), 8) + "  " + Right(observed, 17) + "  " +
             Right(Quantity(FittedLife(a, level.Sa, 0.5)), 16) + "\n";
    }
    return s;
}

std::string QuantileSection(const RunAnalysis& a, const std::vector<double>& probabilities) {
    std::string s =
        "\nQuantiles N_p(Sa) of the refined estimate: the life by which a fraction p of the\n"
        "specimens has failed, for each failure probability p (survival probability 1 - p)\n";
    // All headings are made before anything is written, because the longest one sets the width of
    // every quantile column: "10 % (survival 90 %)" makes them 20 wide. Ten is the least, which
    // leaves room for the numbers.
    std::vector<std::string> headings;
    std::size_t width = 10;
    for (double p : probabilities) {
        headings.push_back(ProbabilityHeading(p));
        width = std::max(width, headings.back().size());
    }
    s += "  " + Right("Sa", 10);
    for (const std::string& h : headings) s += "  " + Right(h, width);
    s += "\n";
    // Rows are the tested stress levels, so the curve is evaluated only at those and not between
    // or beyond them.
    for (const StressLevel& level : a.data.levels) {
        s += "  " + Right(Quantity(level.Sa), 10);
        for (double p : probabilities)
            s += "  " + Right(Quantity(FittedLife(a, level.Sa, p)), width);
        s += "\n";
    }
    s += "  These are point estimates, not design curves: the true share of specimens failing\n"
         "  before an estimated N_p exceeds p in about half of all data sets, or more often.\n";
    return s;
}

}  // namespace

std::string FormatSummary(const RunAnalysis& a, const std::vector<double>& probabilities,
                          const std::string& dataPath, const std::string& resultPath) {
    // Every section after the header starts with a line break of its own, which makes the blank
    // line between them. The sections only read the analysis, so the order in which the calls are
    // evaluated does not matter; the order of the operands is the order on the page.
    return Header(dataPath, resultPath) + DataSection(a) + RepetitionSection(a) + CheckSection(a) +
           UncertaintySection(a) + FitSection(a) + LevelSection(a) +
           QuantileSection(a, probabilities);
}

}  // namespace sncurve
