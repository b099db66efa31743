/*
 * Builds the whole S-N diagram as one SVG string, with no drawing library. The data extremes fix
 * two logarithmic axes, and grid, curves and markers then place everything through those same
 * axes, so they agree on every position. Each helper returns a fragment with its own balanced
 * group tags, and the fragments are joined in painting order. Styles such as stroke and fill are
 * often set on a group and inherited by the shapes inside it, so a shape moved to another group
 * can change its look or vanish.
 */
#include "report/sn_diagram.hpp"

#include <algorithm>
#include <cmath>

#include "estimation/data_summary.hpp"
#include "estimation/text_format.hpp"

namespace sncurve {
namespace {

// Canvas and plot area in pixels.
constexpr double kWidth = 860.0;
constexpr double kHeight = 600.0;
// The margins around the plot hold the tick labels and axis titles on the left and below, and the
// title lines and curve labels above. The plot area itself runs from 95 to 830 across and from 78
// to 532 down.
constexpr double kLeft = 95.0;
constexpr double kRight = kWidth - 30.0;
constexpr double kTop = 78.0;
constexpr double kBottom = kHeight - 68.0;

constexpr const char* kDataColour = "#1f4e9c";
constexpr const char* kCurveColour = "#b2182b";

// A logarithmic axis: the decimal logarithms lo..hi are mapped onto the
// pixels from..to.
struct LogAxis {
    double lo;
    double hi;
    double from;
    double to;
    // Linear interpolation, which also works when from is greater than to; the Sa axis relies on
    // this, because SVG pixels grow downwards while Sa has to grow upwards. hi must differ from
    // lo, which MakeAxis ensures through a positive minSpan.
    double Pixel(double log10Value) const {
        return from + (log10Value - lo) / (hi - lo) * (to - from);
    }
};

// The data range in decimal logarithms, widened to at least `minSpan` and by
// the given fractions of that span below and above.
LogAxis MakeAxis(double minValue, double maxValue, double minSpan, double below, double above,
                 double from, double to) {
    double lo = std::log10(minValue);
    double hi = std::log10(maxValue);
    // The minimum span keeps the axis usable when all values are equal. For N from 1e4 to 1e6 with
    // margins 0.08 and 0.25, the span is 2 and the axis runs from 3.84 to 6.5. For a single Sa of
    // 100 with minSpan 0.1 and margins 0.12, it runs from 1.938 to 2.062.
    const double span = std::max(hi - lo, minSpan);
    const double centre = (lo + hi) / 2.0;
    lo = centre - span / 2.0 - below * span;
    hi = centre + span / 2.0 + above * span;
    return {lo, hi, from, to};
}

// decade selects the longer and darker grid line, labelled decides whether a text is written; a
// tick can have the label without being a decade.
struct Tick {
    double value;
    bool decade;
    bool labelled;
};

// Smallest distance in pixels between two labelled ticks.
constexpr double kMinTickGap = 28.0;

// Over two or more decades: ticks at 1..9 times each decade, labelled at the
// decades. Over less: the roundest values first (decades, then 2 and 5, the
// other digits, halves, even tenths, odd tenths), each kept when it is at least kMinTickGap
// from those kept before, all labelled.
std::vector<Tick> LogTicks(const LogAxis& axis) {
    // Rounded outwards so that the partly visible decades at both ends are searched too; inRange
    // then drops what falls off the axis.
    const int first = static_cast<int>(std::floor(axis.lo));
    const int last = static_cast<int>(std::ceil(axis.hi));
    const auto inRange = [&](double value) {
        const double l = std::log10(value);
        return l >= axis.lo && l <= axis.hi;
    };
    std::vector<Tick> ticks;
    int decades = 0;
    // Counts the powers of ten that lie on the axis, not its length: from 3.84 to 6.5 these are
    // 1e4, 1e5 and 1e6, so 3.
    for (int k = first; k <= last; ++k) decades += inRange(std::pow(10.0, k)) ? 1 : 0;
    if (decades >= 2) {
        for (int k = first; k <= last; ++k) {
            for (int m = 1; m <= 9; ++m) {
                const double value = m * std::pow(10.0, k);
                if (inRange(value)) ticks.push_back({value, m == 1, m == 1});
            }
        }
        return ticks;
    }
    // Multipliers of a decade in tenths, by decreasing roundness.
    std::vector<int> tenths = {10, 20, 50};
    // The remaining whole digits, 3, 4 and 6 to 9; 2 and 5 already stand in front.
    for (int m = 30; m < 100; m += 10) {
        if (m != 50) tenths.push_back(m);
    }
    // The halves: 1.5, 2.5 and so on up to 9.5.
    for (int m = 15; m < 100; m += 10) tenths.push_back(m);
    // The tenths not listed so far, even ones first. Multiples of 5 are skipped because the whole
    // digits and the halves are already in the list.
    for (int parity : {0, 1}) {
        for (int m = 11; m < 100; ++m) {
            if (m % 5 != 0 && m % 2 == parity) tenths.push_back(m);
        }
    }
    // The multiplier is the outer loop so that a round value claims its place in every decade
    // before a less round one is tried. The ticks therefore come out unsorted, which does not
    // matter as each is drawn from its own value.
    for (int m : tenths) {
        for (int k = first; k <= last; ++k) {
            // m counts tenths, hence the exponent k - 1: m = 15 with k = 3 gives 1500.
            const double value = m * std::pow(10.0, k - 1);
            if (!inRange(value)) continue;
            const double pixel = axis.Pixel(std::log10(value));
            const bool crowded = std::any_of(ticks.begin(), ticks.end(), [&](const Tick& t) {
                return std::abs(axis.Pixel(std::log10(t.value)) - pixel) < kMinTickGap;
            });
            if (!crowded) ticks.push_back({value, m == 10, true});
        }
    }
    return ticks;
}

// A tick label: plain digits from 0.01 to 1000, a power of ten with a raised
// exponent beyond.
std::string TickLabel(double value, double x, double y, const char* anchor) {
    // The nearest whole exponent is tried, and the value counts as a power of ten if it matches
    // within a relative 1e-9, which absorbs rounding from pow. So 100000 becomes 10 with a raised
    // 5, while 1000 (k = 3) and 20000 (no power of ten) go through %g.
    const int k = static_cast<int>(std::lround(std::log10(value)));
    const bool power = std::abs(value - std::pow(10.0, k)) < 1e-9 * value && (k > 3 || k < -2);
    if (power) {
        return FormatText(
            "<text x=\"%.2f\" y=\"%.2f\" text-anchor=\"%s\">10<tspan dy=\"-7\" "
            "font-size=\"10\">%d</tspan></text>\n",
            x, y, anchor, k);
    }
    return FormatText("<text x=\"%.2f\" y=\"%.2f\" text-anchor=\"%s\">%g</text>\n", x, y, anchor,
                      value);
}

// Works on one input character at a time, so the ampersands it inserts are not escaped again.
// Bytes outside ASCII pass through unchanged.
std::string EscapeXml(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// Each grid line runs 6 or 3 pixels past the frame, at the bottom or on the left, so that one line
// serves as both grid line and tick mark. The frame is drawn after the lines and covers their
// crossings with it.
std::string Grid(const LogAxis& xAxis, const LogAxis& yAxis) {
    std::string s = "<g class=\"grid\" fill=\"none\">\n";
    for (const Tick& t : LogTicks(xAxis)) {
        const double x = xAxis.Pixel(std::log10(t.value));
        s +=
            FormatText("<line x1=\"%.2f\" y1=\"%.2f\" x2=\"%.2f\" y2=\"%.2f\" stroke=\"%s\"/>\n", x,
                       kTop, x, kBottom + (t.decade ? 6.0 : 3.0), t.decade ? "#a8a8a8" : "#e2e2e2");
    }
    for (const Tick& t : LogTicks(yAxis)) {
        const double y = yAxis.Pixel(std::log10(t.value));
        s += FormatText("<line x1=\"%.2f\" y1=\"%.2f\" x2=\"%.2f\" y2=\"%.2f\" stroke=\"%s\"/>\n",
                        kLeft - (t.decade ? 6.0 : 3.0), y, kRight, y,
                        t.decade ? "#a8a8a8" : "#e2e2e2");
    }
    s +=
        FormatText("<rect x=\"%.2f\" y=\"%.2f\" width=\"%.2f\" height=\"%.2f\" stroke=\"#333\"/>\n",
                   kLeft, kTop, kRight - kLeft, kBottom - kTop);
    s += "</g>\n<g class=\"tick-labels\" font-size=\"13\" fill=\"#222\">\n";
    // A second pass over the same ticks, because the labels need a group of their own: the grid
    // group sets fill to none, which would make text invisible.
    for (const Tick& t : LogTicks(xAxis)) {
        if (t.labelled)
            s += TickLabel(t.value, xAxis.Pixel(std::log10(t.value)), kBottom + 22.0, "middle");
    }
    // The 4.5 pixels lower the text baseline so that the digits sit centred on their grid line.
    for (const Tick& t : LogTicks(yAxis)) {
        if (t.labelled)
            s += TickLabel(t.value, kLeft - 9.0, yAxis.Pixel(std::log10(t.value)) + 4.5, "end");
    }
    s += "</g>\n";
    s += FormatText(
        "<text x=\"%.2f\" y=\"%.2f\" text-anchor=\"middle\" font-size=\"14\">"
        "Number of cycles N</text>\n",
        (kLeft + kRight) / 2.0, kHeight - 20.0);
    s += FormatText(
        "<text transform=\"translate(26 %.2f) rotate(-90)\" text-anchor=\"middle\" "
        "font-size=\"14\">Stress amplitude Sa</text>\n",
        (kTop + kBottom) / 2.0);
    return s;
}

// Sets no stroke of its own; the outline comes from the group that Markers opens.
std::string FailureMarker(double x, double y) {
    return FormatText("<circle class=\"failure\" cx=\"%.2f\" cy=\"%.2f\" r=\"4.5\" fill=\"%s\"/>\n",
                      x, y, kDataColour);
}

// `cssClass` tells the records ("runout") from the legend's sample.
std::string RunoutMarker(double x, double y, const char* cssClass) {
    // The arrow starts 5 pixels right of the centre and is 12 long, so its tip lies at x + 17.
    // Stroke colour and width must come from the enclosing group; without them the arrow would not
    // show.
    return FormatText(
        "<g class=\"%s\"><circle cx=\"%.2f\" cy=\"%.2f\" r=\"4.5\" fill=\"white\"/>"
        "<path d=\"M%.2f %.2fh12m-4 -3.5l4 3.5l-4 3.5\" fill=\"none\"/></g>\n",
        cssClass, x, y, x + 5.0, y);
}

std::string Markers(std::span<const TestRecord> table, const LogAxis& xAxis, const LogAxis& yAxis) {
    std::string s =
        FormatText("<g class=\"records\" stroke=\"%s\" stroke-width=\"1.5\">\n", kDataColour);
    for (const TestRecord& r : table) {
        const double x = xAxis.Pixel(std::log10(r.N));
        const double y = yAxis.Pixel(std::log10(r.Sa));
        s += IsFailure(r) ? FailureMarker(x, y) : RunoutMarker(x, y, "runout");
    }
    return s + "</g>\n";
}

// Shared by Curves and Legend, so that the line drawn solid is the one the legend calls the
// median.
bool IsMedian(double prob) {
    return std::abs(prob - 0.5) < 1e-12;
}

std::string PercentText(double prob) {
    return FormatText("%g %%", 100.0 * prob);
}

// The quantile lines: straight in log-log space, log10 N = a0 + a1 log10 Sa
// + log10(-ln(1 - p)) / BETA, drawn over the whole Sa axis and clipped to the
// plot; each is labelled at the upper end of its visible part.
std::string Curves(const ParamVector& p, const std::vector<double>& probabilities,
                   const LogAxis& xAxis, const LogAxis& yAxis) {
    std::string s = "<g class=\"curves\" clip-path=\"url(#plot-area)\" fill=\"none\">\n";
    std::string labels =
        FormatText("<g class=\"curve-labels\" font-size=\"12\" fill=\"%s\">\n", kCurveColour);
    for (double prob : probabilities) {
        // log1p keeps its accuracy for a small probability, where 1 - p would lose digits. With p
        // = 0.5 and BETA = 2, -ln(0.5) is 0.693, its logarithm -0.159 and the shift -0.080. The
        // probability must lie strictly between 0 and 1.
        const double shift = std::log10(-std::log1p(-prob)) / p[3];
        const auto logN = [&](double logSa) { return p[2] + p[1] * logSa + shift; };
        // Two end points are enough for a straight line. They may lie far outside the plot, where
        // the group's clip path cuts the line off.
        s += FormatText(
            "<path class=\"quantile\" data-p=\"%g\" d=\"M%.2f %.2fL%.2f %.2f\" stroke=\"%s\" "
            "stroke-width=\"%s\"%s/>\n",
            prob, xAxis.Pixel(logN(yAxis.lo)), yAxis.Pixel(yAxis.lo), xAxis.Pixel(logN(yAxis.hi)),
            yAxis.Pixel(yAxis.hi), kCurveColour, IsMedian(prob) ? "2" : "1.5",
            IsMedian(prob) ? "" : " stroke-dasharray=\"7 4\"");

        // a1 < 0: log10 N falls as Sa rises, so the upper end of the visible
        // part is at the top edge or, when the line leaves through the left
        // edge first, at the left edge.
        const double logSaAtLeft = (xAxis.lo - p[2] - shift) / p[1];
        // Both values solve logN(logSa) = edge for logSa, one for each side edge of the plot.
        const double logSaAtRight = (xAxis.hi - p[2] - shift) / p[1];
        // The visible part is where the Sa range of the axis and the range between the two side
        // edges overlap. With an Sa axis from 2 to 3 and a line that meets the left edge at 2.8,
        // top is 2.8 and the label goes to the left edge.
        const double top = std::min(yAxis.hi, logSaAtLeft);
        const double bottom = std::max(yAxis.lo, logSaAtRight);
        if (top <= bottom) continue;  // the line misses the plot
        // Exact comparison is sound here, because std::min returns one of its two arguments
        // unchanged.
        if (top == yAxis.hi) {
            labels += FormatText("<text x=\"%.2f\" y=\"%.2f\" text-anchor=\"middle\">%s</text>\n",
                                 xAxis.Pixel(logN(top)), kTop - 6.0, PercentText(prob).c_str());
        } else {
            // Above the exit point the falling line leaves the room free.
            labels += FormatText("<text x=\"%.2f\" y=\"%.2f\">%s</text>\n", kLeft + 4.0,
                                 yAxis.Pixel(top) - 6.0, PercentText(prob).c_str());
        }
    }
    // The labels stay outside the clipped group, since those at the top edge lie above the plot
    // area and would be cut away.
    return s + "</g>\n" + labels + "</g>\n";
}

// The dashed curves share one row that lists their probabilities, while the median gets a row of
// its own. Either row is left out when it has no curve.
std::string Legend(const std::vector<double>& probabilities) {
    std::string band;
    bool hasMedian = false;
    for (double prob : probabilities) {
        if (IsMedian(prob)) {
            hasMedian = true;
        } else {
            band += (band.empty() ? "" : ", ") + PercentText(prob);
        }
    }
    // Failure and run-out rows are always there. For 0.1, 0.5 and 0.9 this gives 4 rows and a box
    // 98 pixels high.
    const int rows = 2 + (hasMedian ? 1 : 0) + (band.empty() ? 0 : 1);
    const double x = kRight - 230.0;
    const double y = kTop + 12.0;
    std::string s = "<g class=\"legend\" font-size=\"13\">\n";
    s += FormatText(
        "<rect x=\"%.2f\" y=\"%.2f\" width=\"218\" height=\"%d\" fill=\"white\" "
        "fill-opacity=\"0.92\" stroke=\"#999\"/>\n",
        x, y, 10 + 22 * rows);
    // row is the vertical centre of a sample; the text baseline lies 4.5 below it.
    double row = y + 20.0;
    s += FormatText(
        "<circle cx=\"%.2f\" cy=\"%.2f\" r=\"4.5\" fill=\"%s\" stroke=\"%s\" "
        "stroke-width=\"1.5\"/><text x=\"%.2f\" y=\"%.2f\">failure</text>\n",
        x + 22.0, row, kDataColour, kDataColour, x + 48.0, row + 4.5);
    row += 22.0;
    s += FormatText("<g stroke=\"%s\" stroke-width=\"1.5\">", kDataColour) +
         RunoutMarker(x + 16.0, row, "legend-runout") +
         FormatText("</g><text x=\"%.2f\" y=\"%.2f\">run-out</text>\n", x + 48.0, row + 4.5);
    if (hasMedian) {
        row += 22.0;
        s += FormatText(
            "<path d=\"M%.2f %.2fh30\" stroke=\"%s\" stroke-width=\"2\"/>"
            "<text x=\"%.2f\" y=\"%.2f\">median (50 %%)</text>\n",
            x + 8.0, row, kCurveColour, x + 48.0, row + 4.5);
    }
    if (!band.empty()) {
        row += 22.0;
        s += FormatText(
            "<path d=\"M%.2f %.2fh30\" stroke=\"%s\" stroke-width=\"1.5\" "
            "stroke-dasharray=\"7 4\"/><text x=\"%.2f\" y=\"%.2f\">p = %s</text>\n",
            x + 8.0, row, kCurveColour, x + 48.0, row + 4.5, band.c_str());
    }
    return s + "</g>\n";
}

}  // namespace

std::string DrawSnDiagram(std::span<const TestRecord> table, const ParamVector& p,
                          const std::vector<double>& probabilities, const std::string& source) {
    const DataSummary d = SummariseData(table);
    // Room on the right for the run-out arrows and the legend.
    const LogAxis xAxis = MakeAxis(d.minN, d.maxN, 1.0, 0.08, 0.25, kLeft, kRight);
    // from is the bottom edge and to the top edge, which turns the axis so that larger Sa lies
    // higher.
    const LogAxis yAxis = MakeAxis(d.minSa, d.maxSa, 0.1, 0.12, 0.12, kBottom, kTop);

    std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    s += FormatText(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%g\" height=\"%g\" "
        "viewBox=\"0 0 %g %g\" font-family=\"Arial, Helvetica, sans-serif\">\n",
        kWidth, kHeight, kWidth, kHeight);
    s += FormatText(
        "<defs><clipPath id=\"plot-area\"><rect x=\"%.2f\" y=\"%.2f\" width=\"%.2f\" "
        "height=\"%.2f\"/></clipPath></defs>\n",
        kLeft, kTop, kRight - kLeft, kBottom - kTop);
    s += FormatText("<rect width=\"%g\" height=\"%g\" fill=\"white\"/>\n", kWidth, kHeight);
    s += FormatText(
        "<text class=\"title\" x=\"%.2f\" y=\"28\" text-anchor=\"middle\" font-size=\"16\" "
        "font-weight=\"bold\">S-N curve: a1 = %.7g, a0 = %.7g, BETA = %.7g, n = %d</text>\n",
        kWidth / 2.0, p[1], p[2], p[3], d.n);
    // source is free text, so it must be escaped or a character such as & would make the document
    // malformed.
    s += FormatText(
        "<text x=\"%.2f\" y=\"48\" text-anchor=\"middle\" font-size=\"12\" fill=\"#555\">"
        "%s; lines: N_p = 10^(a0 + a1 log10 Sa) (-ln(1 - p))^(1/BETA)</text>\n",
        kWidth / 2.0, EscapeXml(source).c_str());
    // SVG paints in document order: curves cover the grid, markers cover the curves, and the
    // legend's nearly opaque box lies on top.
    s += Grid(xAxis, yAxis);
    s += Curves(p, probabilities, xAxis, yAxis);
    s += Markers(table, xAxis, yAxis);
    s += Legend(probabilities);
    return s + "</svg>\n";
}

}  // namespace sncurve
