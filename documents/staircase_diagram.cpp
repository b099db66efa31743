/*
 * Draws a staircase series as one SVG string. A first pass over the outcomes, widened by the
 * usable ends of the S_D band, fixes the vertical range, and two lambdas then turn a test's index
 * and a level into pixels. Everything is appended to one string, and SVG paints later elements
 * over earlier ones, so the order of the appends is the stacking order: the band lies under its
 * line, and the marks lie on top of the path that joins them.
 */
#include "documents/staircase_diagram.hpp"

#include <algorithm>
#include <cmath>

#include "base/text_format.hpp"
#include "documents/quantity_text.hpp"
#include "documents/svg_text.hpp"

namespace sncurve {
namespace {

constexpr double kWidth = 720;
constexpr double kHeight = 420;
constexpr double kLeft = 80;
constexpr double kRight = 20;
constexpr double kTop = 50;
constexpr double kBottom = 50;
// Half the width of a cross and the radius of a ring, so both marks span 10 pixels.
constexpr double kMark = 5;

}  // namespace

// Needs at least one outcome: the range starts from the first level, and the test positions divide
// by the number of tests.
std::string DrawStaircaseDiagram(const StaircaseAnalysis& a, const std::string& unit,
                                 const std::string& title) {
    const auto& outcomes = a.sequence.outcomes;
    const std::size_t n = outcomes.size();
    double low = outcomes.front().level;
    double high = low;
    for (const PassFailOutcome& o : outcomes) {
        low = std::min(low, o.level);
        high = std::max(high, o.level);
    }
    // The line and band of S_D: Dixon-Mood's where it was evaluated, else the exact likelihood's.
    double median = NAN;
    MethodBounds band;
    const char* method = "";
    if (a.dixonMood.estimated) {
        median = a.dixonMood.median;
        band = a.dixonMood.medianBounds;
        method = "Dixon-Mood";
    } else if (a.likelihood.estimated && !a.likelihood.strengths.empty()) {
        // Relies on the first strength being the one at failure probability 0.5, since its
        // estimate is labelled S_D.
        median = a.likelihood.strengths.front().estimate;
        band = a.likelihood.strengths.front().bounds;
        method = "exact likelihood";
    }
    // An interval end may be infinite, NaN or not positive. Such an end must not stretch the
    // range, and the band is then drawn to the edge of the plot instead.
    const auto shown = [](double v) { return std::isfinite(v) && v > 0.0; };
    if (band.available && shown(band.lower)) low = std::min(low, band.lower);
    if (band.available && shown(band.upper)) high = std::max(high, band.upper);
    // With a single level and no wider band the range has no height, so the margin is taken from
    // the level itself: 200 gives 180 to 220. This keeps the division by high - low in y() away
    // from zero.
    const double margin = high > low ? 0.1 * (high - low) : 0.1 * high;
    low -= margin;
    high += margin;

    const double plotWidth = kWidth - kLeft - kRight;
    const double plotHeight = kHeight - kTop - kBottom;
    // Centres each test in its own slot. The plot is 620 wide, so with 10 tests the first lies at
    // 80 + 31 = 111 and the last at 669.
    const auto x = [&](std::size_t test) {
        return kLeft + plotWidth * (static_cast<double>(test) + 0.5) / static_cast<double>(n);
    };
    // SVG's y grows downwards, so the level is measured from the top: high falls on 50 and low on
    // 370.
    const auto y = [&](double level) { return kTop + plotHeight * (high - level) / (high - low); };

    std::string svg = FormatText(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%g\" height=\"%g\" "
        "font-family=\"sans-serif\" font-size=\"12\">\n"
        "<rect width=\"100%%\" height=\"100%%\" fill=\"white\"/>\n"
        "<text x=\"%g\" y=\"24\" font-size=\"15\">%s</text>\n"
        "<rect x=\"%g\" y=\"%g\" width=\"%g\" height=\"%g\" fill=\"none\" stroke=\"black\"/>\n",
        kWidth, kHeight, kLeft, SvgText(title).c_str(), kLeft, kTop, plotWidth, plotHeight);
    // The median stays NaN when neither method gave an estimate; the picture then shows the tests
    // alone.
    if (std::isfinite(median)) {
        if (band.available) {
            const double top = shown(band.upper) ? y(band.upper) : kTop;
            const double bottom = shown(band.lower) ? y(band.lower) : kTop + plotHeight;
            svg += FormatText(
                "<rect x=\"%g\" y=\"%.2f\" width=\"%g\" height=\"%.2f\" "
                "fill=\"#cfe0f5\"/>\n",
                kLeft, top, plotWidth, bottom - top);
        }
        svg += FormatText(
            "<line x1=\"%g\" y1=\"%.2f\" x2=\"%g\" y2=\"%.2f\" stroke=\"#1f5fa8\" "
            "stroke-dasharray=\"6 3\"/>\n"
            "<text x=\"%g\" y=\"%.2f\" fill=\"#1f5fa8\">S_D = %s (%s)</text>\n",
            kLeft, y(median), kLeft + plotWidth, y(median), kLeft + 6, y(median) - 4,
            StressText(median).c_str(), method);
    }
    // The levels tested, labelled on the axis.
    std::vector<double> levels;
    for (const PassFailOutcome& o : outcomes) levels.push_back(o.level);
    std::sort(levels.begin(), levels.end());
    // unique() removes only neighbours, hence the sort before it. Levels count as one only if they
    // are exactly equal.
    levels.erase(std::unique(levels.begin(), levels.end()), levels.end());
    for (const double level : levels) {
        svg += FormatText("<text x=\"%g\" y=\"%.2f\" text-anchor=\"end\">%s</text>\n", kLeft - 6,
                          y(level) + 4, StressText(level).c_str());
    }
    svg += FormatText(
        "<text x=\"16\" y=\"%g\" transform=\"rotate(-90 16 %g)\" "
        "text-anchor=\"middle\">Sa%s</text>\n",
        kTop + plotHeight / 2, kTop + plotHeight / 2,
        SvgText(unit.empty() ? "" : " [" + unit + "]").c_str());
    svg += FormatText(
        "<text x=\"%g\" y=\"%g\" text-anchor=\"middle\">test, in the order run "
        "(x failed, o survived)</text>\n",
        kLeft + plotWidth / 2, kHeight - 12);
    std::string path;
    for (std::size_t t = 0; t < n; ++t) {
        path += FormatText("%s%.2f %.2f", t == 0 ? "M" : " L", x(t), y(outcomes[t].level));
        // Up to 60 tests are all numbered; beyond that only every fifth is, to keep the numbers
        // from running together.
        if (n <= 60 || (t + 1) % 5 == 0) {
            svg += FormatText("<text x=\"%.2f\" y=\"%g\" text-anchor=\"middle\">%zu</text>\n", x(t),
                              kTop + plotHeight + 16, t + 1);
        }
    }
    svg += "<path d=\"" + path + "\" fill=\"none\" stroke=\"#888\"/>\n";
    for (std::size_t t = 0; t < n; ++t) {
        const double cx = x(t);
        const double cy = y(outcomes[t].level);
        if (outcomes[t].survived) {
            svg += FormatText(
                "<circle cx=\"%.2f\" cy=\"%.2f\" r=\"%g\" fill=\"white\" "
                "stroke=\"black\"/>\n",
                cx, cy, kMark);
        } else {
            // Two diagonal strokes through the centre, each started by its own M so that no line
            // joins them.
            svg += FormatText(
                "<path d=\"M%.2f %.2f L%.2f %.2f M%.2f %.2f L%.2f %.2f\" "
                "stroke=\"#b00\" stroke-width=\"2\"/>\n",
                cx - kMark, cy - kMark, cx + kMark, cy + kMark, cx - kMark, cy + kMark, cx + kMark,
                cy - kMark);
        }
    }
    return svg + "</svg>\n";
}

}  // namespace sncurve
