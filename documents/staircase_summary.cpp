/*
 * Writes a staircase evaluation as plain text for a reader: a list of cautions, a short summary
 * and a detailed account. The summary starts with the cautions, describes the data and then sets
 * the three methods side by side in a table, ending with the strength that may be quoted. The
 * details list each test and the intermediate figures of each method. Both stop after the data
 * when there were too few tests, since no method's figures are shown then. The small helpers ahead
 * of them turn missing values into "-" so that the columns stay filled.
 */
#include "documents/staircase_summary.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>

#include "base/printable_text.hpp"
#include "base/text_format.hpp"
#include "documents/caution_text.hpp"
#include "documents/pass_fail_caution_text.hpp"
#include "documents/staircase_text.hpp"

namespace sncurve {
namespace {

// The widest line the summary writes.
constexpr std::size_t kTextWidth = 100;

// Zero takes the plural too: "0 failures", "1 failure".
const char* Plural(int n) {
    return n == 1 ? "" : "s";
}

// `text` broken at spaces into lines of at most kTextWidth characters, the later ones indented by
// two spaces.
std::string Wrapped(const std::string& text) {
    // Fills each line greedily. With 90 characters on the line, a word of 9 still fits (90 + 1 + 9
    // = 100) and a word of 10 starts a new line. A word longer than the limit is never split and
    // stands on a line of its own. Lengths are counted in bytes.
    std::string out;
    std::string line;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find(' ', at);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(at, end - at);
        at = end + 1;
        // A line holding nothing but the indent counts as empty; otherwise an overlong word would
        // leave a blank line before it.
        if (!line.empty() && line != "  " && line.size() + 1 + word.size() > kTextWidth) {
            out += line + "\n";
            line = "  ";
        }
        line += (line.empty() || line == "  " ? "" : " ") + word;
    }
    return out + line + "\n";
}

// A strength's bound: a normal strength's likelihood may leave Sa <= 0 inside its interval,
// which bounds nothing, and says so.
std::string StrengthBoundText(double value) {
    return value <= 0.0 ? "<= 0" : BoundText(value, StressText);
}

// An interval "a to b", "-" where not available.
std::string IntervalText(const MethodBounds& b) {
    // Checked first, because the ends mean nothing when the interval is not available.
    if (!b.available) return "-";
    return StrengthBoundText(b.lower) + " to " + StrengthBoundText(b.upper);
}

// The step: "20.00 MPa in Sa" or "0.02119 in log10 Sa".
std::string StepText(const StaircaseSequence& s, const std::string& unit) {
    if (s.scale == StepScale::kLogarithmic) {
        // The factor in brackets is the ratio of neighbouring levels, 10 to the power of the step:
        // 0.02119 gives x 1.05.
        return FormatText("%.4g in log10 Sa (x %.4g)", s.step, std::pow(10.0, s.step));
    }
    return StressText(s.step) + UnitAfter(unit) + " in Sa";
}

// A scatter on the staircase's scale: "10.60 MPa" or "0.02523 log".
std::string ScatterText(double sd, bool logarithmic, const std::string& unit) {
    // A logarithmic scatter is a plain number in log10 and takes no unit; only one on the linear
    // scale is a stress.
    if (std::isnan(sd)) return "-";
    return logarithmic ? FormatText("%.4g in log10", sd) : StressText(sd) + UnitAfter(unit);
}

std::string RatioText(double ts) {
    return std::isnan(ts) ? "-" : FormatText("%.4g", ts);
}

// Finds the strength by exact comparison, so `p` must be the very value the fit was asked for, not
// one recomputed with rounding. The pointer leads into `fit` and lasts as long as its list; null
// means that probability is not there.
const PassFailStrength* StrengthAt(const PassFailFit& fit, double p) {
    for (const PassFailStrength& s : fit.strengths) {
        if (s.failureProbability == p) return &s;
    }
    return nullptr;
}

std::string ExactName(const PassFailFit& fit) {
    return FormatText(text::kStaircaseExactName,
                      fit.scale == StrengthScale::kLogNormal ? "log-normal" : "normal");
}

void Add(std::vector<Caution>& cautions, const char* code, const std::string& sentence) {
    Caution c;
    c.code = code;
    c.sentence = sentence;
    cautions.push_back(std::move(c));
}

}  // namespace

// Collects the cautions in the order they are shown: first those on the test series, then those on
// the estimates. `unit` is only for the sentences; the codes do not depend on it.
std::vector<Caution> StaircaseCautions(const StaircaseAnalysis& a, const std::string& unit) {
    std::vector<Caution> cautions;
    const StaircaseSequence& s = a.sequence;
    const std::string after = UnitAfter(unit);
    // This caution stands alone: the checks below it concern the step and the estimates.
    if (a.tooFewTests) {
        Add(cautions, "few_tests",
            FormatText(text::kStaircaseTooFew, static_cast<int>(s.outcomes.size()),
                       kLeastStaircaseTests));
        return cautions;
    }
    // A step of zero gets its own wording, since without a step there is no expected level to
    // name.
    if (s.firstBreak > 0 && s.step == 0.0) {
        Add(cautions, "no_step",
            FormatText(text::kStaircaseNoStep, s.firstBreak, StressText(s.breakLevel).c_str(),
                       after.c_str()));
    } else if (s.firstBreak > 0) {
        // firstBreak counts from 1, so the test before it has index firstBreak - 2: a break at
        // test 4 looks at outcomes[2], the third test. A break therefore has to be at test 2 or
        // later. That outcome is named because it decides which way the level should have moved.
        const bool survivedBefore = s.outcomes[static_cast<std::size_t>(s.firstBreak - 2)].survived;
        Add(cautions, "up_and_down_rule_broken",
            FormatText(text::kStaircaseRuleBroken, s.firstBreak, StressText(s.breakLevel).c_str(),
                       after.c_str(), StressText(s.previousLevel).c_str(), after.c_str(),
                       survivedBefore ? "survived" : "failed", StressText(s.expectedLevel).c_str(),
                       after.c_str()));
    }
    const PassFailFit& fit = a.likelihood;
    // No survivals means that all tests failed, as many survivals as tests that none did. Only a
    // series that kept the rule is reported here; for a broken one the fit's own caution on one
    // outcome is let through in the loop below. The two conditions belong together: changing one
    // alone would give the message twice or not at all.
    const bool oneOutcome = fit.survivals == 0 || fit.survivals == fit.tests;
    if (KeepsUpAndDown(s) && oneOutcome) {
        Add(cautions, "one_event",
            FormatText(text::kStaircaseOneEvent, fit.survivals == 0 ? "failed" : "survived"));
    }
    // The estimate itself stands in this case, but its interval is shown as "-", which needs an
    // explanation.
    if (a.dixonMood.estimated && !a.dixonMood.medianBounds.available) {
        Add(cautions, "one_counted_test", text::kStaircaseFewForDixonMood);
    }
    for (const PassFailCaution c : fit.cautions) {
        if (c == PassFailCaution::kOneOutcome && KeepsUpAndDown(s)) continue;  // said above
        Add(cautions, PassFailCautionCode(c), PassFailCautionSentence(c, s.outcomes, after));
    }
    // Added as soon as the likelihood has an estimate or Dixon-Mood an interval, as it speaks of
    // the bounds printed for them.
    if (fit.estimated || a.dixonMood.medianBounds.available) {
        Add(cautions, "bounds_short_of_confidence", text::kStaircaseBoundsShort);
    }
    return cautions;
}

// Needs at least one test, because the data line reads the lowest and highest level from the set.
// The cautions come before the figures so that they are read first.
std::string FormatStaircaseSummary(const StaircaseAnalysis& a, const StaircaseContext& context) {
    const StaircaseSequence& s = a.sequence;
    const std::string& unit = context.units.stress;
    const std::string after = UnitAfter(unit);
    std::string out = FormatText(
        text::kStaircaseTitle,
        PrintableText(std::filesystem::path(context.dataPath).filename().string()).c_str());
    out += FormatCautions(StaircaseCautions(a, unit));

    const int tests = static_cast<int>(s.outcomes.size());
    const int survivals = static_cast<int>(std::count_if(
        s.outcomes.begin(), s.outcomes.end(), [](const PassFailOutcome& o) { return o.survived; }));
    // The set is sorted and free of duplicates, so it gives the number of levels by its size and
    // the lowest and highest by its two ends.
    std::set<double> levels;
    for (const PassFailOutcome& o : s.outcomes) levels.insert(o.level);
    out += Wrapped(FormatText(
        text::kStaircaseData, tests, tests - survivals, Plural(tests - survivals), survivals,
        Plural(survivals), LifeText(s.limitLife).c_str(), static_cast<int>(levels.size()),
        Plural(static_cast<int>(levels.size())), StressText(*levels.begin()).c_str(),
        StressText(*levels.rbegin()).c_str(), after.c_str()));
    // A broken rule names the test where it broke in place of a step. If the rule is not kept but
    // no break is recorded, neither line is written.
    if (KeepsUpAndDown(s)) {
        out += FormatText(text::kStaircaseStep, StepText(s, unit).c_str());
    } else if (s.firstBreak > 0) {
        out += FormatText(text::kStaircaseStepBroken, s.firstBreak);
    }
    if (a.tooFewTests) return out;

    const PassFailFit& fit = a.likelihood;
    out += FormatText(text::kStaircaseHeading, LifeText(s.limitLife).c_str(),
                      PercentText(fit.confidence).c_str());
    // The heading and the rows share one format with text arguments only, so a change of width
    // moves them together.
    out += FormatText(text::kStaircaseColumns, "Method", ("S_D" + UnitSuffix(unit)).c_str(),
                      "interval", "scatter s", "T_S");
    const auto row = [&](const std::string& name, double median, const MethodBounds& bounds,
                         const std::string& scatter, double ratio) {
        // NaN is the sign for a method without a result, whichever method it is. The row then
        // holds the name and a remark, and the other arguments are ignored.
        if (std::isnan(median)) {
            return FormatText("  %-30s %11s\n", name.c_str(), text::kStaircaseNotEvaluated);
        }
        return FormatText(text::kStaircaseColumns, name.c_str(), StressText(median).c_str(),
                          IntervalText(bounds).c_str(), scatter.c_str(), RatioText(ratio).c_str());
    };
    const bool logStep = s.scale == StepScale::kLogarithmic;
    const DixonMoodEstimate& dm = a.dixonMood;
    out +=
        row(text::kStaircaseDixonMoodName, dm.median, dm.medianBounds,
            ScatterText(dm.sd, logStep, unit) + (dm.fallback ? text::kStaircaseFallbackMark : ""),
            dm.scatterRatio);
    // This variant works on log Sa whatever the step's scale, hence the fixed `true` for its
    // scatter. It has no interval, so empty bounds are passed and the column shows "-".
    const IabgEstimate& iabg = a.iabg;
    out += row(
        text::kStaircaseIabgName, iabg.median, MethodBounds{},
        ScatterText(iabg.sdLog, true, unit) + (iabg.fallback ? text::kStaircaseFallbackMark : ""),
        iabg.scatterRatio);
    // The median strength is the one at failure probability 0.5, a value a double holds exactly,
    // so the exact lookup works.
    const PassFailStrength* median = StrengthAt(fit, 0.5);
    // A scatter at its lower bound shows where the search ended and is no estimate of the scatter.
    // It and the ratio are then shown as "-", while the median stays in the row.
    const bool sdKnown =
        fit.estimated && std::find(fit.cautions.begin(), fit.cautions.end(),
                                   PassFailCaution::kScatterAtLowerBound) == fit.cautions.end();
    out += row(ExactName(fit), median && fit.estimated ? median->estimate : NAN,
               median ? median->bounds : MethodBounds{},
               sdKnown ? ScatterText(fit.sd, fit.scale == StrengthScale::kLogNormal, unit) : "-",
               sdKnown ? fit.scatterRatio : NAN);
    // The note is written once even if both methods fell back; the spread it cites is then
    // Dixon-Mood's.
    if (dm.fallback)
        out += FormatText(text::kStaircaseFallbackNote, dm.sums.Spread());
    else if (iabg.fallback)
        out += FormatText(text::kStaircaseFallbackNote, iabg.sums.Spread());

    // The quoted strength is the one-sided lower bound at the design probability, not the
    // estimate. It is given only if the fit holds that probability and the bound is positive. An
    // unavailable, NaN or non-positive bound, which says nothing about a stress, leads to the
    // sentence that nothing can be quoted.
    const PassFailStrength* design = StrengthAt(fit, context.designProbability);
    if (fit.estimated && design && design->bounds.available && design->bounds.oneSidedLower > 0.0) {
        out += Wrapped(FormatText(text::kStaircaseQuote, PercentText(fit.confidence).c_str(),
                                  ComplementPercentText(context.designProbability).c_str(),
                                  LifeText(s.limitLife).c_str(),
                                  BoundText(design->bounds.oneSidedLower, StressText).c_str(),
                                  after.c_str(), text::kStaircaseQuoteMethod));
    } else {
        out += Wrapped(text::kStaircaseNoQuote);
    }
    out += Wrapped(FormatText(text::kStaircaseMethod,
                              fit.scale == StrengthScale::kLogNormal ? "log-normal" : "normal"));
    for (const std::string& line : context.outputs) out += line + "\n";
    return out;
}

// Gives the figures behind the summary's table, so that each method can be followed by hand. The
// tests and the step come first and are printed even when too few tests leave the methods out.
std::string FormatStaircaseDetails(const StaircaseAnalysis& a, const StaircaseContext& context) {
    const StaircaseSequence& s = a.sequence;
    const std::string& unit = context.units.stress;
    const std::string after = UnitAfter(unit);
    std::string out = "Staircase: the tests in the order they were run\n";
    out += FormatText("  %4s  %11s  %11s  %-8s  %s\n", "test", ("Sa" + UnitSuffix(unit)).c_str(),
                      "N", "outcome", KeepsUpAndDown(s) ? "level i" : "");
    for (std::size_t t = 0; t < s.outcomes.size(); ++t) {
        const PassFailOutcome& o = s.outcomes[t];
        // The text handed over by c_str() belongs to temporaries that live until the end of this
        // statement. Taking such a pointer out into a variable would leave it dangling. The level
        // index is read only when the rule was kept.
        out += FormatText("  %4zu  %11s  %11s  %-8s  %s\n", t + 1, StressText(o.level).c_str(),
                          LifeText(s.lives[t]).c_str(), o.survived ? "survived" : "failed",
                          KeepsUpAndDown(s) ? FormatText("%d", s.levelIndex[t]).c_str() : "");
    }
    out += FormatText("  limit life %s cycles; step %s\n", LifeText(s.limitLife).c_str(),
                      s.step > 0.0 ? StepText(s, unit).c_str() : "none");
    if (s.firstBreak > 0)
        out += FormatText("  the up-and-down rule breaks at test %d\n", s.firstBreak);
    if (a.tooFewTests) return out;

    const DixonMoodEstimate& dm = a.dixonMood;
    out += "\nDixon-Mood (ISO 12107)\n";
    if (dm.estimated) {
        // S0 is the lowest level from which the mean below is reckoned, and d is the step between
        // levels.
        out += FormatText("  event counted: %s (the less frequent); S0 = %s%s, d = %s\n",
                          dm.failuresCounted ? "failures" : "survivals",
                          StressText(dm.lowestLevel).c_str(), after.c_str(),
                          StepText(s, unit).c_str());
        out += FormatText("  F = %d, A = %d, B = %d, (F B - A^2)/F^2 = %.4g\n", dm.sums.F,
                          dm.sums.A, dm.sums.B, dm.sums.Spread());
        // The half step is subtracted when failures are counted and added when survivals are. With
        // S0 = 300, d = 20, A = 3 and F = 4 the mean is 300 + 20 (0.75 - 0.5) = 305 for failures
        // and 325 for survivals. A ratio of 0.6875 gives s = 1.62 x 20 x 0.7165 = 23.21, whereas
        // the fallback gives 0.53 x 20 = 10.6 whatever the ratio.
        out += FormatText(
            "  mean = S0 + d (A/F %s 1/2) = %.6g, s = %.4g%s\n", dm.failuresCounted ? "-" : "+",
            dm.mean, dm.sd,
            dm.fallback ? " (the standard's fallback 0.53 d)" : " = 1.62 d (ratio + 0.029)");
        out += FormatText(
            "  S_D = %s%s, T_S = %s\n  interval mean -+ t s / sqrt(F): %s, one-sided "
            "lower bound %s\n",
            StressText(dm.median).c_str(), after.c_str(), RatioText(dm.scatterRatio).c_str(),
            IntervalText(dm.medianBounds).c_str(),
            dm.medianBounds.available ? BoundText(dm.medianBounds.oneSidedLower, StressText).c_str()
                                      : "-");
    } else {
        out += "  not evaluated\n";
    }

    const IabgEstimate& iabg = a.iabg;
    out += "\nIABG variant (log Sa, the first test left out, the fictitious next one added)\n";
    // Mean, step and scatter are printed in log10, the median and the fictitious level as
    // stresses.
    if (iabg.estimated) {
        out += FormatText(
            "  fictitious test at %s%s; every test counted: F = %d, A = %d, B = %d, "
            "ratio %.4g\n",
            StressText(iabg.fictitiousLevel).c_str(), after.c_str(), iabg.sums.F, iabg.sums.A,
            iabg.sums.B, iabg.sums.Spread());
        out += FormatText(
            "  mean log10 Sa = %.6g (S_D = %s%s), d = %.4g, s = %.4g in log10%s, "
            "T_S = %s\n",
            iabg.meanLog, StressText(iabg.median).c_str(), after.c_str(), iabg.logStep, iabg.sdLog,
            iabg.fallback ? " (fallback 0.53 d)" : "", RatioText(iabg.scatterRatio).c_str());
    } else {
        out += "  not evaluated\n";
    }

    const PassFailFit& fit = a.likelihood;
    out +=
        FormatText("\n%s: each test survives with probability 1 - F(%s)\n", ExactName(fit).c_str(),
                   fit.scale == StrengthScale::kLogNormal ? "log10 Sa" : "Sa");
    // Nothing after this point has a meaning without an estimate, so the account ends here.
    if (!fit.estimated) {
        out += "  no estimate\n";
        return out;
    }
    // For a log-normal fit these are log10 values and take no stress unit; the strengths in the
    // table below are stresses again.
    out += FormatText("  mean %.6g, standard deviation %.4g (on %s), log-likelihood %.8g\n",
                      fit.mean, fit.sd, fit.scale == StrengthScale::kLogNormal ? "log10 Sa" : "Sa",
                      fit.logLikelihood);
    // These ends are on the fit's own scale, where a logarithm may rightly be negative. They are
    // therefore printed as plain numbers and not through the "<= 0" wording used for strengths.
    out += FormatText(
        "  mean's interval %s; standard deviation's interval %s\n",
        fit.meanBounds.available
            ? FormatText("%.6g to %.6g", fit.meanBounds.lower, fit.meanBounds.upper).c_str()
            : "-",
        fit.sdBounds.available
            ? FormatText("%.4g to %.4g", fit.sdBounds.lower, fit.sdBounds.upper).c_str()
            : "-");
    out +=
        FormatText("  %-10s %14s  %-24s %s\n", "strength", ("estimate" + UnitSuffix(unit)).c_str(),
                   (PercentText(fit.confidence) + " interval").c_str(),
                   (PercentText(fit.confidence) + " lower bound").c_str());
    for (const PassFailStrength& st : fit.strengths) {
        // The label is the failure probability in percent: 0.5 becomes S_50 and 0.1 becomes S_10.
        out += FormatText(
            "  S_%-8g %14s  %-24s %s\n", 100.0 * st.failureProbability,
            StressText(st.estimate).c_str(), IntervalText(st.bounds).c_str(),
            st.bounds.available ? BoundText(st.bounds.oneSidedLower, StressText).c_str() : "-");
    }
    return out;
}

}  // namespace sncurve
