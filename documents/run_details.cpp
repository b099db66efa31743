/*
 * Writes the long text report of a run as one string, section by section. FormatDetails joins the
 * estimate, the table of search repetitions and the maximum-likelihood check; it then leaves the
 * rest to FormatDesignAnalysis or, with a null design, adds the stress levels and point quantiles
 * itself. The section builders only read the analysis and return text, so they share no state.
 * Points of the search and the bounds in settings count parameters from 1, while the parameter
 * reports count from 0, so code that uses both shifts the index by one.
 */
#include "documents/run_details.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <span>

#include "base/text_format.hpp"
#include "documents/analysed_estimate.hpp"
#include "documents/design_text.hpp"
#include "documents/details_text.hpp"
#include "inference/design_analysis.hpp"
#include "inference/failed_fit.hpp"
#include "inference/run_analysis.hpp"
#include "model/box_place.hpp"
#include "model/search_space.hpp"

namespace sncurve {
namespace {

// A result file whose cost disagrees with its own parameters by more than
// this (relative) was not made from the data at hand.
constexpr double kForeignCostRelative = 1e-4;

// 1-based like ParamVector, slot 0 unused.
constexpr const char* kParamNames[] = {"", "a1", "a0", "BETA"};

// `text` right-aligned in `width` columns.
std::string Right(const std::string& text, std::size_t width) {
    // The comparison comes before the subtraction because both sizes are unsigned: width 4 with a
    // text of 6 characters would wrap to a huge count. A text that is too long is kept whole and
    // widens its row.
    return std::string(width > text.size() ? width - text.size() : 0, ' ') + text;
}

// "failure probability 10 % (survival 90 %)" in the short form of a column heading.
std::string ProbabilityHeading(double p) {
    return PercentText(p) + " (survival " + ComplementPercentText(p) + ")";
}

// The notes begin with spaces because they are appended straight after the last column of a
// repetition's row. The return after the switch answers a value that matches no case.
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

// Lists every repetition with its place, then gives the spread of the costs over the interior ones
// alone, then counts those left out, and last compares the best cost computed on these data with
// the one in the result file.
std::string RepetitionSection(const RunAnalysis& a) {
    std::string s = "\nRepetitions of the search of the Weibull line\n";
    s += FormatText("  %4s  %16s  %14s  %14s  %14s\n", "rep", "cost", "a1", "a0", "BETA");
    for (const RepetitionOutcome& r : a.repetitions) {
        s += FormatText("  %4d  %16.10g  %14.7g  %14.7g  %14.7g%s%s\n", r.number, r.cost,
                        r.point[1], r.point[2], r.point[3], r.number == a.run.best ? "   best" : "",
                        PlaceNote(r.place));
    }
    // The smallest and largest interior costs are printed only if at least one repetition ended
    // inside the bounds. With exactly one, both are the same cost and the spread is 0.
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
    const double fileCost = a.run.results.repBestCost[static_cast<std::size_t>(a.run.best)];
    // The tolerance is relative, but never below 1e-4 absolute: a file cost of 250 allows a
    // difference of 0.025, a file cost of 0.3 allows 0.0001. The test is written as a negated "<="
    // so that a NaN on either side also brings the warning.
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
    // Crossings are joined by commas in the order a1, a0, BETA; the result is empty if no
    // parameter is beyond a bound.
    std::string s;
    for (int j = 1; j <= 3; ++j) {
        if (!BeyondABound(p, j)) continue;
        const auto k = static_cast<std::size_t>(j);
        // A parameter that gets this far is beyond one of its bounds, so if it is not above the
        // upper one it must be below the lower one.
        const bool upper = p[k] > settings::kUpper[k];
        s += FormatText("%s%s = %.7g %s its %s bound %g", s.empty() ? "" : ", ", kParamNames[k],
                        p[k], upper ? "above" : "below", upper ? "upper" : "lower",
                        upper ? settings::kUpper[k] : settings::kLower[k]);
    }
    return s;
}

// The widths must match the heading row in CheckSection, or the columns no longer line up. The
// point is read from index 1, so an estimate counted from 0 has to go through ToParamVector first.
std::string PointRow(const std::string& label, const ParamVector& p, double cost) {
    return FormatText("  %-22s  %14.7g  %14.7g  %14.7g  %16.10g\n", label.c_str(), p[1], p[2], p[3],
                      cost);
}

// Puts the verdict into words for the "search" line of CheckSection. Longer verdicts break their
// own lines with kIndent, which starts a new line and lines it up with the text after the label; a
// change to the label's width has to be made there too.
std::string VerdictText(const RunAnalysis& a) {
    constexpr const char* kIndent = "\n                          ";
    switch (a.verdict) {
        case Verdict::kConverged:
        case Verdict::kNotConverged:
            // The short summary's search line gives the gap and what a larger -n would do.
            return FormatText(
                "the result file holds the best repetition's curve; the refined%s"
                "estimate does not depend on the search",
                kIndent);
        case Verdict::kOutsideBounds: {
            std::string s = FormatText(
                "NOT a valid estimate: the best repetition %d lies outside the bounds%s"
                "of the search (%s),%s"
                "so its cost cannot be compared with points the model admits",
                a.run.best, kIndent, BoundsCrossed(a.bestPoint).c_str(), kIndent);
            // A start of 0 means that no repetition lies within the bounds, so there is no gap to
            // quote.
            if (a.start == 0) return s + ";" + kIndent + "no repetition lies within the bounds";
            return s + FormatText(
                           ";%sthe best repetition within them, %d, lies %.3g units below"
                           "%sthe maximum",
                           kIndent, a.start, a.gap, kIndent);
        }
        // Two causes lead here, and the unfinished refinement is named first. If the refinement
        // did finish, it ended at a higher cost than the best repetition and the gap is negative:
        // a gap of -0.5 is printed as 0.5 units above.
        case Verdict::kUndecided:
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

// Sets the best repetition, the refined estimate and, where needed, the best repetition within the
// bounds below one another, so that their costs can be compared, and then gives the gap, the
// verdict and how the refinement ended.
std::string CheckSection(const RunAnalysis& a) {
    std::string s = "\nMaximum-likelihood check of the Weibull line\n";
    s += FormatText("  %-22s  %14s  %14s  %14s  %16s\n", "", "a1", "a0", "BETA", "cost");
    s += PointRow(FormatText("best repetition %d", a.run.best), a.bestPoint, a.bestCost);
    // The extra row appears only if the best repetition within the bounds is not the best one
    // overall. Repetition numbers start at 1 and the vector at 0, so start 3 reads element 2.
    if (a.start != 0 && a.start != a.run.best) {
        s += PointRow(FormatText("best within bounds %d", a.start),
                      a.repetitions[static_cast<std::size_t>(a.start - 1)].point, a.startCost);
    }
    s += PointRow("refined", ToParamVector(a.refined.estimate), a.refinedCost);
    if (a.start != 0) {
        s += FormatText("  gap to the maximum      %.3g log-likelihood units (repetition %d)\n",
                        a.gap, a.start);
    }
    s += "  search                  " + VerdictText(a) + "\n";
    // If no repetition lies within the bounds, the refinement is reported as starting from the
    // best one overall.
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
    // The last name is joined by " and ", those between by a comma; a single name gets no
    // separator, and an empty list gives an empty text.
    for (std::size_t i = 0; i < names.size(); ++i) {
        s += i == 0 ? "" : (i + 1 == names.size() ? " and " : ", ");
        s += names[i];
    }
    return s;
}

// What parameters on their bounds do to the figures of the others.
std::string BoundNotes(const RunAnalysis& a) {
    // Parameters on a bound go into one list and those with an interval into the other; one in
    // neither state is not mentioned. The first note needs both lists, since it tells how the held
    // parameters affect the errors of the free ones. With BETA held and a1 and a0 free it reads
    // "BETA is held on its bound: the standard errors of a1 and a0 are computed with it fixed".
    std::vector<const char*> held;
    std::vector<const char*> free;
    for (const ParameterReport& p : a.parameters) {
        if (p.onBound) held.push_back(p.name);
        if (p.hasInterval) free.push_back(p.name);
    }
    std::string s;
    if (!held.empty() && !free.empty()) {
        const bool oneHeld = held.size() == 1;
        const bool oneFree = free.size() == 1;
        s += FormatText(
            "  * %s %s held on %s bound%s: the standard error%s of %s %s computed with\n"
            "    %s fixed, leave%s out %s uncertainty and %s therefore too small.\n",
            NameList(held).c_str(), oneHeld ? "is" : "are", oneHeld ? "its" : "their",
            oneHeld ? "" : "s", oneFree ? "" : "s", NameList(free).c_str(), oneFree ? "is" : "are",
            oneHeld ? "it" : "them", oneFree ? "s" : "", oneHeld ? "its" : "their",
            oneFree ? "is" : "are");
    }
    // This note is independent of the first: it appears even if no other parameter has a standard
    // error.
    for (const ParameterReport& p : a.parameters) {
        if (!p.risesBeyond) continue;
        s += FormatText(
            "  * The likelihood still rises beyond the bound of %s: its maximum over all %s\n"
            "    lies %s %.7g, outside the bounds of the search.\n",
            p.name, p.name, p.onLowerBound ? "below" : "above", p.value);
    }
    return s;
}

// Where a Wald interval of the Weibull line reaches beyond the search's bounds.
std::string CrossingNotes(const RunAnalysis& a) {
    std::string s;
    for (std::size_t k = 0; k < a.parameters.size(); ++k) {
        const ParameterReport& p = a.parameters[k];
        if (!p.crossesBound) continue;
        // The reports start at 0 with a1 and the bounds at 1, so report 0 is checked against
        // kUpper[1].
        const auto j = k + 1;
        // Only one side is named: an interval that reaches beyond both bounds is reported at the
        // upper one. The remark on slopes is added only for a1, and only at its upper bound.
        const bool upper = p.upper > settings::kUpper[j];
        s += FormatText(
            "  * The Wald interval of %s reaches %s its %s bound %g, into values the model\n"
            "    excludes%s: take it as a rough guide only.\n",
            p.name, upper ? "above" : "below", upper ? "upper" : "lower",
            upper ? settings::kUpper[j] : settings::kLower[j],
            k == 0 && upper ? " (slopes near zero or rising)" : "");
    }
    return s;
}

// One parameter's line, its name in a column `width` wide.
std::string ParameterLine(const ParameterReport& p, int width, bool noSlope) {
    // The order of the tests decides which reason is given if several apply: an undetermined slope
    // hides its value altogether, and a parameter held by the model is not described as fixed by
    // the user. The standard error is printed only after every reason for its absence has been
    // ruled out.
    if (noSlope) return FormatText(text::kDetailsNoSlope, width, p.name);
    if (p.heldByModel) return FormatText(text::kDetailsParameterHeld, width, p.name, p.value);
    if (p.fixed) return FormatText(text::kDetailsParameterFixed, width, p.name, p.value);
    if (p.onBound) {
        return FormatText(text::kDetailsParameterAtBound, width, p.name, p.value,
                          p.onLowerBound ? "lower" : "upper");
    }
    if (p.flat) return FormatText(text::kDetailsParameterFlat, width, p.name, p.value);
    if (!p.hasInterval) return FormatText(text::kDetailsParameterNoError, width, p.name, p.value);
    return FormatText(text::kDetailsParameter, width, p.name, p.value, p.standardError);
}

// The width of the names' column: the longest name, at least four characters.
int NameWidth(std::span<const ParameterReport> parameters) {
    std::size_t width = 4;
    for (const ParameterReport& p : parameters) width = std::max(width, std::strlen(p.name));
    return static_cast<int>(width);
}

// The estimate of the analysed model (EstimateOf) with its standard errors and log-likelihood;
// for the Weibull line refined from the search, what its bounds do to these figures.
std::string EstimateSection(const RunAnalysis& a, const DesignAnalysis* design) {
    const AnalysedEstimate e = EstimateOf(a, design);
    std::string s = "\n";
    // A failed fit gets one sentence naming the model and no figures, as its point is no estimate.
    if (design != nullptr && FitFailed(design->fit)) {
        return s + FormatText(text::kDetailsNoEstimate, std::string(e.fit->model->Name()).c_str());
    }
    s += e.fromSearch ? std::string(text::kDetailsEstimateHeader)
                      : FormatText(text::kDetailsModelEstimateHeader,
                                   std::string(e.fit->model->Name()).c_str());
    const int width = NameWidth(e.parameters);
    const std::vector<Caution>& cautions = design != nullptr ? design->cautions : a.cautions;
    for (std::size_t j = 0; j < e.parameters.size(); ++j) {
        // Every model's slope comes first; the data may fix none.
        s += ParameterLine(e.parameters[j], width, j == 0 && SlopeUndetermined(cautions));
    }
    s += FormatText(text::kDetailsLogLikelihood, e.logLikelihood);
    // With a design analysis its table of models gives every model's AIC and BIC.
    if (design == nullptr) s += FormatText(text::kDetailsInformation, a.aic, a.bic);
    // The correlation and the notes below describe the Weibull line refined from the search, so an
    // estimate of any other origin ends here.
    if (!e.fromSearch) return s;
    if (a.hasCorrelation) s += FormatText(text::kDetailsCorrelation, a.correlationA1A0);
    return s + CrossingNotes(a) + BoundNotes(a);
}

// Sets the observed median of each tested level beside the fitted one, which is the life at
// failure probability 0.5, so that a poor fit at one level shows in its row.
std::string LevelSection(const RunAnalysis& a) {
    std::string s =
        "\nStress levels\n"
        "  (observed median: Kaplan-Meier, each run-out a life of at least its N; \"> N\": half\n"
        "  or more of the tests at the level were still running at N, the median lies beyond)\n";
    s += FormatText("  %10s  %6s  %8s  %8s  %17s  %16s\n", "Sa", "tests", "failures", "run-outs",
                    "median N observed", "median N fitted");
    for (const StressLevel& level : a.data.levels) {
        // If the median lies beyond the observed lives, the figure is only a lower limit and gets
        // the mark "> " in front. The mark is joined before the padding, so the column stays
        // aligned.
        const std::string observed =
            (level.medianBeyond ? "> " : "") + LifeText(level.observedMedian);
        s += "  " + Right(StressText(level.Sa), 10) + "  " + Right(std::to_string(level.tests), 6) +
             "  " + Right(std::to_string(level.failures), 8) + "  " +
             Right(std::to_string(level.runouts), 8) + "  " + Right(observed, 17) + "  " +
             Right(LifeText(FittedLife(a, level.Sa, 0.5)), 16) + "\n";
    }
    return s;
}

std::string QuantileSection(const RunAnalysis& a, const std::vector<double>& probabilities) {
    std::string s =
        "\nQuantiles N_p(Sa) of the refined estimate: the life by which a fraction p of the\n"
        "specimens has failed, for each failure probability p (survival probability 1 - p)\n";
    // All headings are made first, because the widest one sets the width of every probability
    // column, in the heading row and in the rows below; the width is at least 10.
    std::vector<std::string> headings;
    std::size_t width = 10;
    for (double p : probabilities) {
        headings.push_back(ProbabilityHeading(p));
        width = std::max(width, headings.back().size());
    }
    s += "  " + Right("Sa", 10);
    for (const std::string& h : headings) s += "  " + Right(h, width);
    s += "\n";
    for (const StressLevel& level : a.data.levels) {
        s += "  " + Right(StressText(level.Sa), 10);
        for (double p : probabilities) {
            s += "  " + Right(LifeText(FittedLife(a, level.Sa, p)), width);
        }
        s += "\n";
    }
    s += "  These are point estimates, not design curves: the true share of specimens failing\n"
         "  before an estimated N_p exceeds p in about half of all data sets, or more often.\n";
    return s;
}

}  // namespace

std::string FormatDetails(const RunAnalysis& a, const DesignAnalysis* design,
                          const DetailsContext& c) {
    // These three sections appear with or without a design analysis. The level and quantile tables
    // below are added only without one.
    std::string s = EstimateSection(a, design) + RepetitionSection(a) + CheckSection(a);
    if (design != nullptr) return s + FormatDesignAnalysis(*design, c.units);
    return s + LevelSection(a) + QuantileSection(a, c.probabilities);
}

}  // namespace sncurve
