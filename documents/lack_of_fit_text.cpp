/*
 * Writes the lack-of-fit section of a design analysis as a plain-text table, one row for each
 * stress level, followed by notes and a verdict. FormatLackOfFit walks the levels once; while it
 * writes the rows it gathers whether a median was unreached and how many levels are flagged, and
 * these two facts choose the text under the table. Whether a level is flagged is read from the
 * analysis and not worked out here.
 */
#include "documents/lack_of_fit_text.hpp"

#include <algorithm>
#include <cmath>

#include "base/text_format.hpp"
#include "documents/quantity_text.hpp"
#include "documents/wrapped_text.hpp"

namespace sncurve {
namespace {

std::string Number(double value) {
    if (std::isnan(value)) return "-";
    // Plus infinity is a life at which failure never comes, minus infinity the least life there
    // is; 123456789 would go on to print as 1.23457e+08.
    if (std::isinf(value)) return value > 0.0 ? "never" : "0";
    return FormatText("%.6g", value);
}

std::string Interval(const MethodBounds& b) {
    if (!b.available) return "-";
    return FormatText("[%s, %s]", Number(b.lower).c_str(), Number(b.upper).c_str());
}

}  // namespace

std::string FormatLackOfFit(const DesignAnalysis& a) {
    const LackOfFit& l = a.lackOfFit;
    std::string s = "\n";
    s += Wrapped("", FormatText("Lack of fit: observed and fitted median lives "
                                "(%s, %s intervals by the %s method)",
                                std::string(a.fit.model->Name()).c_str(),
                                PercentText(a.options.confidence).c_str(), MethodName(l.method)));
    // Returning here also keeps the closing sentence from saying that every median lies within its
    // interval, which zero flagged levels would otherwise bring about.
    if (l.levels.empty()) {
        return s + FormatText(
                       "  not listed: the data have %zu stress levels, more than %zu; the "
                       "probability plot shows the fit\n",
                       a.testedLevels, kMaxBoundedLevels);
    }
    s += FormatText("  %12s  %5s  %14s  %14s  %26s\n", "Sa", "tests", "observed N_50",
                    "fitted N_50", "interval");
    bool unreached = false;
    int flagged = 0;
    for (const LevelFit& f : l.levels) {
        // One such level is enough: the note that explains "none" is printed once, however many
        // rows show it.
        unreached |= !f.observedReached;
        flagged += f.outside ? 1 : 0;
        s += FormatText("  %12g  %5d  %14s  %14s  %26s%s\n", f.Sa, f.tests,
                        f.observedReached ? Number(f.observedMedian).c_str() : "none",
                        Number(f.fittedMedian).c_str(), Interval(f.interval).c_str(),
                        f.outside ? "  << outside" : "");
    }
    if (unreached) {
        s += "  (none: half of the tests or more ran out, so the Kaplan-Meier survival never "
             "falls to one half)\n";
    }
    s += flagged > 0
             ? Wrapped("  ",
                       FormatText("At %d of %zu levels the observed median lies outside the "
                                  "model's interval: the model does not follow the data there.",
                                  flagged, l.levels.size()),
                       "    ")
             : std::string("  Every observed median lies within the model's interval.\n");
    return s;
}

}  // namespace sncurve
