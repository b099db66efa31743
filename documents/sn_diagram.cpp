#include "documents/sn_diagram.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <limits>
#include <numbers>
#include <optional>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "base/text_format.hpp"
#include "documents/label_place.hpp"
#include "documents/label_spread.hpp"
#include "documents/log_axis.hpp"
#include "documents/quantity_text.hpp"
#include "documents/standards_diagram.hpp"
#include "documents/svg_text.hpp"

namespace sncurve {
namespace {

// Canvas and plot area in pixels; the canvas grows downwards with the rows of the legend.
constexpr double kWidth = 860.0;
constexpr double kLeft = 95.0;
constexpr double kRight = kWidth - 30.0;
constexpr double kTop = 104.0;
constexpr double kBottom = 536.0;
constexpr double kLegendTop = kBottom + 74.0;
constexpr double kLegendRow = 20.0;
constexpr int kLegendColumns = 2;

constexpr double kLabelFont = 12.0;
constexpr double kCountFont = 11.0;
constexpr double kLegendFont = 12.0;
constexpr double kMarkerRadius = 4.5;
constexpr double kArrowLength = 17.0;  // of a run-out's arrow, from the marker's centre

constexpr const char* kDataColour = "#1f4e9c";
constexpr const char* kCurveColour = "#b2182b";
// The DIN 50100 evaluation's S_D and its band.
constexpr const char* kKneeBandColour = "#1b7837";
constexpr const char* kDesignColour = "#1b7837";
constexpr const char* kDashed = "8 4";
// The extrapolated parts of the quantile lines: their own style, faint.
constexpr const char* kExtrapolatedOpacity = "0.35";

// The style of one quantile line: the median solid and heavy, the others each its own colour
// and dashes, in the order of their probabilities.
struct LineStyle {
    const char* colour;
    const char* dashes;  // empty: solid
    const char* width;
};

bool IsMedian(double prob) {
    return std::abs(prob - 0.5) < 1e-12;
}

LineStyle StyleOf(const std::vector<double>& probabilities, double prob) {
    static constexpr LineStyle kOthers[] = {
        {"#d6604d", "7 3", "1.5"}, {"#762a83", "2 2.5", "1.6"}, {"#e08214", "10 3 2 3", "1.5"},
        {"#35978f", "4 2", "1.5"}, {"#8c510a", "1 3", "1.8"},   {"#c51b7d", "12 4", "1.4"},
    };
    if (IsMedian(prob)) return {kCurveColour, "", "2.2"};
    std::size_t index = 0;
    for (const double p : probabilities) {
        if (p == prob) break;
        if (!IsMedian(p)) ++index;
    }
    return kOthers[index % std::size(kOthers)];
}

// ` stroke-dasharray="..."` where the style has dashes.
std::string DashAttribute(const char* dashes) {
    return dashes[0] == '\0' ? std::string() : FormatText(" stroke-dasharray=\"%s\"", dashes);
}

// The box a text of `fontSize` takes whose left end is at x and baseline at y.
Box TextBox(double x, double y, double width, double fontSize) {
    return {x, y - 0.8 * fontSize, x + width, y + 0.25 * fontSize};
}

// Whether an axis labels its ticks as powers of ten: when any label would need more than five
// digits or lies below 0.01, so that one axis never mixes "1000" with a power.
bool LabelsAsPowers(const std::vector<Tick>& ticks) {
    return std::any_of(ticks.begin(), ticks.end(), [](const Tick& t) {
        return t.labelled && (t.value >= 1e5 * (1.0 - 1e-9) || t.value < 0.01 * (1.0 - 1e-9));
    });
}

// A tick label: plain digits, or a power of ten with a raised exponent, times its mantissa where
// that is not 1.
std::string TickLabel(double value, bool asPower, double x, double y, const char* anchor) {
    const int k = static_cast<int>(std::floor(std::log10(value) + 1e-9));
    if (!asPower) {
        return FormatText("<text x=\"%.2f\" y=\"%.2f\" text-anchor=\"%s\">%g</text>\n", x, y,
                          anchor, value);
    }
    const std::string mantissa = FormatText("%.3g", value / std::pow(10.0, k));
    return FormatText(
        "<text x=\"%.2f\" y=\"%.2f\" text-anchor=\"%s\">%s10<tspan dy=\"-7\" "
        "font-size=\"10\">%d</tspan></text>\n",
        x, y, anchor, mantissa == "1" ? "" : (mantissa + "\u00D7").c_str(), k);
}

std::string Grid(const LogAxis& xAxis, const LogAxis& yAxis, const Units& units) {
    const std::vector<Tick> xTicks = LogTicks(xAxis);
    const std::vector<Tick> yTicks = LogTicks(yAxis);
    std::string s = "<g class=\"grid\" fill=\"none\">\n";
    for (const Tick& t : xTicks) {
        const double x = xAxis.Pixel(std::log10(t.value));
        s +=
            FormatText("<line x1=\"%.2f\" y1=\"%.2f\" x2=\"%.2f\" y2=\"%.2f\" stroke=\"%s\"/>\n", x,
                       kTop, x, kBottom + (t.decade ? 6.0 : 3.0), t.decade ? "#a8a8a8" : "#e2e2e2");
    }
    for (const Tick& t : yTicks) {
        const double y = yAxis.Pixel(std::log10(t.value));
        s += FormatText("<line x1=\"%.2f\" y1=\"%.2f\" x2=\"%.2f\" y2=\"%.2f\" stroke=\"%s\"/>\n",
                        kLeft - (t.decade ? 6.0 : 3.0), y, kRight, y,
                        t.decade ? "#a8a8a8" : "#e2e2e2");
    }
    s +=
        FormatText("<rect x=\"%.2f\" y=\"%.2f\" width=\"%.2f\" height=\"%.2f\" stroke=\"#333\"/>\n",
                   kLeft, kTop, kRight - kLeft, kBottom - kTop);
    s += "</g>\n<g class=\"tick-labels\" font-size=\"13\" fill=\"#222\">\n";
    const bool xPowers = LabelsAsPowers(xTicks);
    const bool yPowers = LabelsAsPowers(yTicks);
    for (const Tick& t : xTicks) {
        if (t.labelled) {
            s += TickLabel(t.value, xPowers, xAxis.Pixel(std::log10(t.value)), kBottom + 22.0,
                           "middle");
        }
    }
    for (const Tick& t : yTicks) {
        if (t.labelled) {
            s += TickLabel(t.value, yPowers, kLeft - 9.0, yAxis.Pixel(std::log10(t.value)) + 4.5,
                           "end");
        }
    }
    s += "</g>\n";
    s += FormatText(
        "<text class=\"life-axis\" x=\"%.2f\" y=\"%.2f\" text-anchor=\"middle\" "
        "font-size=\"14\">Life N [%s]</text>\n",
        (kLeft + kRight) / 2.0, kBottom + 48.0, SvgText(units.life).c_str());
    const std::string unit = units.stress.empty() ? "" : " [" + SvgText(units.stress) + "]";
    s += FormatText(
        "<text class=\"stress-axis\" transform=\"translate(26 %.2f) rotate(-90)\" "
        "text-anchor=\"middle\" font-size=\"14\">Stress amplitude Sa%s</text>\n",
        (kTop + kBottom) / 2.0, unit.c_str());
    return s;
}

// A pixel coordinate as "%.2f" writes it, appended (to_chars: a diagram of many records stays
// quick to write).
void AppendPixel(std::string& s, double value) {
    char buffer[32];
    const auto end =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2);
    s.append(buffer, end.ptr);
}

// Filled, somewhat transparent, so that dense records still show their density.
std::string FailureMarker(double x, double y, std::string_view cssClass) {
    std::string s = "<circle class=\"";
    s.append(cssClass).append("\" cx=\"");
    AppendPixel(s, x);
    s += "\" cy=\"";
    AppendPixel(s, y);
    return s + "\" r=\"4.5\" fill=\"" + kDataColour + "\" fill-opacity=\"0.75\"/>\n";
}

// Open, with an arrow to the right: the life goes on beyond N.
std::string RunoutMarker(double x, double y, std::string_view cssClass) {
    std::string s = "<g class=\"";
    s.append(cssClass).append("\"><circle cx=\"");
    AppendPixel(s, x);
    s += "\" cy=\"";
    AppendPixel(s, y);
    s += "\" r=\"4.5\" fill=\"white\"/><path d=\"M";
    AppendPixel(s, x + 5.0);
    s += " ";
    AppendPixel(s, y);
    return s + "h12m-4 -3.5l4 3.5l-4 3.5\" fill=\"none\"/></g>\n";
}

// Records at one point of the diagram: one marker, with their count when there are several.
struct MarkerGroup {
    bool failure;
    double N;
    double Sa;
    int count;
};

// The records grouped by kind and place on the drawing, in the order of their first record: a
// failure joins the group of the same point; a run-out, whose open marker and arrow show no
// overlap, the first group of run-outs whose marker lies within a marker's radius of its own in
// both directions.
std::vector<MarkerGroup> GroupRecords(std::span<const TestRecord> table, const LogAxis& xAxis,
                                      const LogAxis& yAxis) {
    std::vector<MarkerGroup> groups;
    const auto near = [](const LogAxis& axis, double a, double b) {
        return std::abs(axis.Pixel(std::log10(a)) - axis.Pixel(std::log10(b))) < kMarkerRadius;
    };
    const auto joins = [&](const MarkerGroup& g, const TestRecord& r) {
        if (g.failure != IsFailure(r)) return false;
        if (g.failure) return g.N == r.N && g.Sa == r.Sa;
        return near(xAxis, g.N, r.N) && near(yAxis, g.Sa, r.Sa);
    };
    for (const TestRecord& r : table) {
        const auto group = std::find_if(groups.begin(), groups.end(),
                                        [&](const MarkerGroup& g) { return joins(g, r); });
        if (group == groups.end()) {
            groups.push_back({IsFailure(r), r.N, r.Sa, 1});
        } else {
            ++group->count;
        }
    }
    return groups;
}

// The box a marker takes, its arrow included.
Box MarkerBox(const MarkerGroup& g, double x, double y) {
    const double r = kMarkerRadius + 1.5;
    return {x - r, y - r, x + (g.failure ? r : kArrowLength + 1.0), y + r};
}

std::string Markers(const std::vector<MarkerGroup>& groups, const LogAxis& xAxis,
                    const LogAxis& yAxis) {
    std::string s =
        FormatText("<g class=\"records\" stroke=\"%s\" stroke-width=\"1.5\">\n", kDataColour);
    for (const MarkerGroup& g : groups) {
        const double x = xAxis.Pixel(std::log10(g.N));
        const double y = yAxis.Pixel(std::log10(g.Sa));
        s += g.failure ? FailureMarker(x, y, "failure") : RunoutMarker(x, y, "runout");
    }
    return s + "</g>\n";
}

// The quantile line of one probability: straight in log-log space,
// log10 N = a0 + a1 log10 Sa + log10(-ln(1 - p)) / BETA.
struct QuantileLine {
    double prob;
    double a1;
    double intercept;  // log10 N at Sa = 1
    LineStyle style;
    double LogN(double logSa) const { return intercept + a1 * logSa; }
    double LogSa(double logN) const { return (logN - intercept) / a1; }
};

QuantileLine LineOf(const RunAnalysis& a, const std::vector<double>& probabilities, double prob) {
    const double a1 = a.parameters[0].value;
    const double a0 = a.parameters[1].value;
    const double beta = a.parameters[2].value;
    return {prob, a1, a0 + std::log10(-std::log1p(-prob)) / beta, StyleOf(probabilities, prob)};
}

std::string Segment(const QuantileLine& line, double fromLogSa, double toLogSa,
                    const LogAxis& xAxis, const LogAxis& yAxis, const char* cssClass,
                    bool extrapolated) {
    return FormatText(
        "<path class=\"%s\" d=\"M%.2f %.2fL%.2f %.2f\" stroke=\"%s\" stroke-width=\"%s\"%s%s/>\n",
        cssClass, xAxis.Pixel(line.LogN(fromLogSa)), yAxis.Pixel(fromLogSa),
        xAxis.Pixel(line.LogN(toLogSa)), yAxis.Pixel(toLogSa), line.style.colour, line.style.width,
        DashAttribute(line.style.dashes).c_str(),
        extrapolated ? FormatText(" stroke-opacity=\"%s\"", kExtrapolatedOpacity).c_str() : "");
}

// The analysed model when its quantile curves, not the straight lines of the search's Weibull
// line (`a`), are to be drawn: a converged fit of another model.
const Model* CurveModel(const RunAnalysis& a, const DiagramOptions& options) {
    const DesignAnalysis* design = options.design;
    if (design == nullptr || !design->fitConverged || design->fit.model == a.refined.model) {
        return nullptr;
    }
    return design->fit.model;
}

// Points of a model's quantile curve, (log10 N, log10 Sa), from the top of the Sa axis down.
// Where N_p becomes infinite the curve bends into the fatigue limit's quantile of p: its last
// point lies there, far right of the plot, so that the clipped curve runs into the asymptote.
constexpr int kCurvePoints = 160;

std::vector<std::pair<double, double>> ModelCurvePoints(const DesignAnalysis& design, double prob,
                                                        const LogAxis& xAxis,
                                                        const LogAxis& yAxis) {
    const Model& model = *design.fit.model;
    const Eigen::VectorXd& p = design.fit.estimate;
    std::vector<std::pair<double, double>> points;
    const double far = xAxis.hi + 2.0 * (xAxis.hi - xAxis.lo);
    for (int i = 0; i <= kCurvePoints; ++i) {
        const double logSa = yAxis.hi - (yAxis.hi - yAxis.lo) * i / kCurvePoints;
        const double lnN = model.LogQuantileLife(p, logSa, prob).value;
        if (std::isinf(lnN) && lnN > 0.0) {
            if (model.HasFatigueLimit()) {
                const double limit = model.LogLimitQuantile(p, prob).value / std::numbers::ln10;
                if (std::isfinite(limit)) points.emplace_back(far, limit);
            }
            break;
        }
        if (!std::isfinite(lnN)) continue;
        points.emplace_back(std::min(lnN / std::numbers::ln10, far), logSa);
    }
    return points;
}

std::string PathOf(const std::vector<std::pair<double, double>>& points, const LogAxis& xAxis,
                   const LogAxis& yAxis) {
    std::string path;
    for (const auto& [logN, logSa] : points) {
        path += FormatText("%s%.2f %.2f", path.empty() ? "M" : "L", xAxis.Pixel(logN),
                           yAxis.Pixel(logSa));
    }
    return path;
}

// The analysed model's quantile curves, in the styles of `lines`: full over the tested range of
// Sa and faint beyond it, clipped to the plot; for a model with a fatigue limit, its median as a
// dashed line, into which the median curve bends.
std::string ModelCurves(const DesignAnalysis& design, const std::vector<QuantileLine>& lines,
                        const DataSummary& d, const LogAxis& xAxis, const LogAxis& yAxis) {
    const double testedHigh = std::log10(d.maxSa);
    const double testedLow = std::log10(d.minSa);
    const Model& model = *design.fit.model;
    std::string s = FormatText(
        "<g class=\"curves\" clip-path=\"url(#plot-area)\" fill=\"none\" data-model=\"%s\">\n",
        std::string(model.Name()).c_str());
    for (const QuantileLine& line : lines) {
        const std::vector<std::pair<double, double>> points =
            ModelCurvePoints(design, line.prob, xAxis, yAxis);
        std::vector<std::pair<double, double>> above, tested, below;
        for (const auto& point : points) {
            const double logSa = point.second;
            (logSa > testedHigh ? above : logSa < testedLow ? below : tested).push_back(point);
        }
        // Each part starts where the one before ended, so the curve has no gaps.
        if (!above.empty() && !tested.empty()) tested.insert(tested.begin(), above.back());
        if (!tested.empty() && !below.empty()) below.insert(below.begin(), tested.back());
        s += FormatText("<g class=\"quantile\" data-p=\"%g\">\n", line.prob);
        const auto part = [&](const std::vector<std::pair<double, double>>& piece,
                              const char* cssClass, bool extrapolated) {
            if (piece.size() < 2) return std::string();
            return FormatText(
                "<path class=\"%s\" d=\"%s\" stroke=\"%s\" stroke-width=\"%s\"%s%s/>\n", cssClass,
                PathOf(piece, xAxis, yAxis).c_str(), line.style.colour, line.style.width,
                DashAttribute(line.style.dashes).c_str(),
                extrapolated ? FormatText(" stroke-opacity=\"%s\"", kExtrapolatedOpacity).c_str()
                             : "");
        };
        s += part(above, "extrapolated", true);
        s += part(tested, "tested", false);
        s += part(below, "extrapolated", true);
        s += "</g>\n";
    }
    if (model.HasFatigueLimit()) {
        const double y = yAxis.Pixel(model.LogLimitQuantile(design.fit.estimate, 0.5).value /
                                     std::numbers::ln10);
        s += FormatText(
            "<path class=\"fatigue-limit\" d=\"M%.2f %.2fH%.2f\" stroke=\"%s\" "
            "stroke-width=\"1\" stroke-dasharray=\"8 4\"/>\n<text x=\"%.2f\" y=\"%.2f\" "
            "font-size=\"12\" fill=\"%s\" stroke=\"none\" text-anchor=\"end\">%s</text>\n",
            kLeft, y, kRight, kCurveColour, kRight - 4.0, y - 4.0, kCurveColour,
            model.LimitVaries() ? "median fatigue limit" : "fatigue limit S_D (knee)");
    }
    return s + "</g>\n";
}

// A straight line through the upper end of a model's curve, in the line's style: where its
// label goes.
QuantileLine LabelLineOf(const DesignAnalysis& design, const QuantileLine& line,
                         const LogAxis& xAxis, const LogAxis& yAxis) {
    const std::vector<std::pair<double, double>> points =
        ModelCurvePoints(design, line.prob, xAxis, yAxis);
    if (points.size() < 2) return {line.prob, -1.0, -1e300, line.style};
    const auto& [n0, s0] = points[0];
    const auto& [n1, s1] = points[1];
    const double a1 = n1 != n0 ? (n1 - n0) / (s1 - s0) : -1.0;
    return {line.prob, a1, n0 - a1 * s0, line.style};
}

// The quantile lines, each in its own style: full over the tested range of Sa and faint beyond
// it, clipped to the plot.
std::string Curves(const std::vector<QuantileLine>& lines, const DataSummary& d,
                   const LogAxis& xAxis, const LogAxis& yAxis) {
    const double testedHigh = std::log10(d.maxSa);
    const double testedLow = std::log10(d.minSa);
    std::string s = "<g class=\"curves\" clip-path=\"url(#plot-area)\" fill=\"none\">\n";
    for (const QuantileLine& line : lines) {
        s += FormatText("<g class=\"quantile\" data-p=\"%g\">\n", line.prob);
        s += Segment(line, yAxis.hi, testedHigh, xAxis, yAxis, "extrapolated", true);
        s += Segment(line, testedHigh, testedLow, xAxis, yAxis, "tested", false);
        s += Segment(line, testedLow, yAxis.lo, xAxis, yAxis, "extrapolated", true);
        s += "</g>\n";
    }
    return s + "</g>\n";
}

// The obstacles of the plot for labels: every marker and every line.
LabelPlacer PlotPlacer(const std::vector<MarkerGroup>& groups,
                       const std::vector<QuantileLine>& lines,
                       const std::vector<std::vector<std::pair<double, double>>>& lowerCurves,
                       const LogAxis& xAxis, const LogAxis& yAxis) {
    LabelPlacer placer({kLeft + 2.0, kTop + 2.0, kRight - 2.0, kBottom - 2.0});
    for (const MarkerGroup& g : groups) {
        placer.Block(MarkerBox(g, xAxis.Pixel(std::log10(g.N)), yAxis.Pixel(std::log10(g.Sa))));
    }
    constexpr double kLineRoom = 2.0;  // half a line's width and a little air
    for (const QuantileLine& line : lines) {
        const double x1 = xAxis.Pixel(line.LogN(yAxis.hi));
        const double x2 = xAxis.Pixel(line.LogN(yAxis.lo));
        for (const double offset : {-kLineRoom, kLineRoom}) {
            placer.BlockSegment(x1 + offset, yAxis.Pixel(yAxis.hi), x2 + offset,
                                yAxis.Pixel(yAxis.lo));
        }
    }
    for (const std::vector<std::pair<double, double>>& points : lowerCurves) {
        for (std::size_t i = 1; i < points.size(); ++i) {
            const auto& [n0, s0] = points[i - 1];
            const auto& [n1, s1] = points[i];
            for (const double offset : {-kLineRoom, kLineRoom}) {
                placer.BlockSegment(xAxis.Pixel(n0) + offset, yAxis.Pixel(s0),
                                    xAxis.Pixel(n1) + offset, yAxis.Pixel(s1));
            }
        }
    }
    return placer;
}

// A text placed in `box`, its left end and baseline from the box.
std::string PlacedText(const Box& box, double fontSize, const std::string& attributes,
                       const std::string& text) {
    return FormatText("<text x=\"%.2f\" y=\"%.2f\" font-size=\"%g\"%s>%s</text>\n", box.left,
                      box.bottom - 0.25 * fontSize, fontSize, attributes.c_str(), text.c_str());
}

// The count beside each marker of several records, where it meets no marker, line or label;
// nearest first, farther out when the near places are taken.
std::string CountLabels(const std::vector<MarkerGroup>& groups, const LogAxis& xAxis,
                        const LogAxis& yAxis, LabelPlacer& placer) {
    std::string s;
    for (const MarkerGroup& g : groups) {
        if (g.count < 2) continue;
        const std::string text = FormatText("\u00D7%d", g.count);
        const double width = TextWidth(text, kCountFont);
        const double height = 1.05 * kCountFont;
        const double x = xAxis.Pixel(std::log10(g.N));
        const double y = yAxis.Pixel(std::log10(g.Sa));
        std::vector<Box> candidates =
            CandidatesAround(x, y, width, height, kMarkerRadius + 2.0, 60.0);
        if (!g.failure) {
            // Clear of the arrow first: beyond its tip.
            candidates.insert(candidates.begin(),
                              Box{x + kArrowLength + 3.0, y - height / 2.0,
                                  x + kArrowLength + 3.0 + width, y + height / 2.0});
        }
        const std::optional<Box> box = placer.Place(candidates);
        if (!box) continue;  // no free place within reach: the marker stands without its count
        s += PlacedText(*box, kCountFont, FormatText(" class=\"count\" data-count=\"%d\"", g.count),
                        text);
    }
    return s.empty() ? s
                     : FormatText("<g class=\"counts\" fill=\"%s\">\n", kDataColour) + s + "</g>\n";
}

// The labels of the lines at the upper ends of their visible parts: above the frame where a line
// leaves through the top, spread apart so that none covers another; inside the frame beside the
// left edge where it leaves through the left, where it meets no marker, line or other label.
// A label moved away from its line's end on the top gets a short leader to it.
std::string CurveLabels(const std::vector<QuantileLine>& lines, const LogAxis& xAxis,
                        const LogAxis& yAxis, LabelPlacer& placer) {
    struct Placed {
        std::string text;
        double edgePixel;  // where the line meets its edge
        const char* colour;
    };
    std::vector<Placed> top;
    std::vector<LabelSlot> topSlots;
    std::string left;
    for (const QuantileLine& line : lines) {
        // a1 < 0: N falls as Sa rises, so the upper end is at the top edge unless the line
        // leaves through the left edge first.
        const double upper = std::min(yAxis.hi, line.LogSa(xAxis.lo));
        const double lower = std::max(yAxis.lo, line.LogSa(xAxis.hi));
        if (!(upper > lower)) continue;  // the line misses the plot
        const std::string text = PercentText(line.prob);
        const double width = TextWidth(text, kLabelFont);
        if (upper == yAxis.hi) {
            const double x = xAxis.Pixel(line.LogN(upper));
            top.push_back({text, x, line.style.colour});
            topSlots.push_back({x, width});
            continue;
        }
        const double y = yAxis.Pixel(upper);
        // Beside the edge near the line's end first, then farther along and into the plot: the
        // label has its line's colour.
        std::vector<Box> candidates;
        for (const double x : {kLeft + 5.0, kLeft + 60.0, kLeft + 120.0, kLeft + 180.0}) {
            for (double d = 0.0; d <= kBottom - kTop; d += 3.0) {
                for (const double shift : {d, -d}) {
                    candidates.push_back(TextBox(x, y + 4.0 + shift, width, kLabelFont));
                }
            }
        }
        if (const std::optional<Box> box = placer.Place(candidates)) {
            left += PlacedText(*box, kLabelFont,
                               FormatText(" fill=\"%s\" stroke=\"none\"", line.style.colour), text);
        }
    }
    const std::vector<double> x = SpreadApart(topSlots, kLeft, kRight, 6.0);
    std::string s = FormatText("<g class=\"curve-labels\" stroke-width=\"0.8\">\n");
    for (std::size_t i = 0; i < top.size(); ++i) {
        s += FormatText(
            "<text x=\"%.2f\" y=\"%.2f\" text-anchor=\"middle\" font-size=\"%g\" fill=\"%s\">%s"
            "</text>\n",
            x[i], kTop - 8.0, kLabelFont, top[i].colour, top[i].text.c_str());
        if (std::abs(x[i] - top[i].edgePixel) > 2.0) {
            s += FormatText("<path d=\"M%.2f %.2fL%.2f %.2f\" stroke=\"%s\"/>\n", x[i], kTop - 5.0,
                            top[i].edgePixel, kTop, top[i].colour);
        }
    }
    return s + left + "</g>\n";
}

// The design curve's points: the bounds it quotes on the grid over the tested range,
// (log10 N, log10 Sa), where they are finite.
std::vector<std::pair<double, double>> DesignPoints(const DesignAnalysis& design) {
    std::vector<std::pair<double, double>> points;
    for (const QuantileBounds& b : design.designCurve.onGrid) {
        const double bound = DesignLower(b, design.designBasis);
        if (std::isfinite(bound) && bound > 0.0) {
            points.emplace_back(std::log10(bound), std::log10(b.Sa));
        }
    }
    return points;
}

// The simultaneous band's points on the grid, (log10 N, log10 Sa), where they are finite.
std::vector<std::pair<double, double>> BandPoints(const DesignAnalysis& design) {
    std::vector<std::pair<double, double>> points;
    if (!design.band.available) return points;
    for (const BandPoint& b : design.band.onGrid) {
        if (std::isfinite(b.lower) && b.lower > 0.0) {
            points.emplace_back(std::log10(b.lower), std::log10(b.Sa));
        }
    }
    return points;
}

// The points of a curve, (log10 N, log10 Sa), at log10 N of `lowest` or more.
std::vector<std::pair<double, double>> WithinReach(std::vector<std::pair<double, double>> points,
                                                   double lowest) {
    std::erase_if(points, [&](const std::pair<double, double>& p) { return p.first < lowest; });
    return points;
}

// How a lower curve of the design quantile is drawn and labelled.
struct LowerCurveStyle {
    const char* group;  // the group's class; its label's class adds "-label"
    const char* label;
    const char* dashes;
    const char* width;
};

constexpr LowerCurveStyle kPointwiseStyle = {"design", "design", kDashed, "2"};
constexpr LowerCurveStyle kBandStyle = {"design-band", "simultaneous", "12 3 2 3", "1.5"};

// A lower curve of the design quantile, joined in log-log space.
std::string LowerCurve(const DesignAnalysis& design,
                       const std::vector<std::pair<double, double>>& points, const LogAxis& xAxis,
                       const LogAxis& yAxis, const LowerCurveStyle& style) {
    if (points.empty()) return {};
    std::string path;
    for (const auto& [logN, logSa] : points) {
        path += FormatText("%s%.2f %.2f", path.empty() ? "M" : "L", xAxis.Pixel(logN),
                           yAxis.Pixel(logSa));
    }
    return FormatText(
        "<g class=\"%s\" data-p=\"%g\" data-confidence=\"%g\">\n"
        "<path d=\"%s\" fill=\"none\" stroke=\"%s\" stroke-width=\"%s\" "
        "stroke-dasharray=\"%s\" clip-path=\"url(#plot-area)\"/>\n</g>\n",
        style.group, design.options.designProbability, design.options.designConfidence,
        path.c_str(), kDesignColour, style.width, style.dashes);
}

// A lower curve's label: left of its lower end where that is free, else the nearest free place
// along the curve.
std::string LowerCurveLabel(const std::vector<std::pair<double, double>>& points,
                            const LogAxis& xAxis, const LogAxis& yAxis,
                            const LowerCurveStyle& style, LabelPlacer& placer) {
    if (points.empty()) return {};
    const std::string text = style.label;
    const double width = TextWidth(text, kLabelFont);
    const double height = 1.05 * kLabelFont;
    std::vector<Box> candidates;
    for (const auto& [logN, logSa] : points) {
        const double x = xAxis.Pixel(logN);
        const double y = yAxis.Pixel(logSa);
        // Left of the point first: the lines of the estimate lie at more cycles.
        candidates.push_back({x - 6.0 - width, y - height / 2.0, x - 6.0, y + height / 2.0});
    }
    const auto& [lowN, lowSa] = points.front();
    const std::vector<Box> around =
        CandidatesAround(xAxis.Pixel(lowN), yAxis.Pixel(lowSa), width, height, 6.0, 80.0);
    candidates.insert(candidates.end(), around.begin(), around.end());
    const std::optional<Box> box = placer.Place(candidates);
    if (!box) return {};
    return PlacedText(*box, kLabelFont,
                      FormatText(" class=\"%s-label\" fill=\"%s\"", style.group, kDesignColour),
                      text);
}

// The legend's words for the design curve: what it bounds, at what confidence, on what basis.
std::string DesignLegendText(const DesignAnalysis& design) {
    return FormatText("design, pointwise: %s of pieces survive, %s confidence at each Sa (%s)",
                      ComplementPercentText(design.options.designProbability).c_str(),
                      PercentText(design.options.designConfidence).c_str(),
                      BasisName(design.designBasis));
}

// The legend's words for the simultaneous band.
std::string BandLegendText(const DesignAnalysis& design) {
    return FormatText("simultaneous: %s confidence over the tested Sa at once (bootstrap)",
                      PercentText(design.options.designConfidence).c_str());
}

// The legend below the axis title, in two columns.
struct LegendBlock {
    std::string svg;
    int rows = 0;
};

// Lists only what the diagram shows.
LegendBlock Legend(const DataSummary& d, const std::vector<QuantileLine>& lines,
                   const DesignAnalysis* design, bool counts, bool band,
                   const std::vector<std::pair<std::string, std::string>>& recipes) {
    std::vector<std::pair<std::string, std::string>> entries;  // sample, text
    const auto sample = [](const LineStyle& style, const char* extra) {
        return FormatText("<path d=\"M0 0h30\" stroke=\"%s\" stroke-width=\"%s\"%s%s/>",
                          style.colour, style.width, DashAttribute(style.dashes).c_str(), extra);
    };
    if (d.failures > 0) {
        entries.push_back({FormatText("<g stroke=\"%s\" stroke-width=\"1.5\">", kDataColour) +
                               FailureMarker(15.0, 0.0, "legend-failure") + "</g>",
                           "failure"});
    }
    if (d.runouts > 0) {
        entries.push_back({FormatText("<g stroke=\"%s\" stroke-width=\"1.5\">", kDataColour) +
                               RunoutMarker(10.0, 0.0, "legend-runout") + "</g>",
                           "run-out (unbroken at N)"});
    }
    if (counts) {
        entries.push_back({FormatText("<text x=\"6\" y=\"4.5\" font-size=\"%g\" fill=\"%s\">"
                                      "\u00D7n</text>",
                                      kCountFont, kDataColour),
                           "n records at one point"});
    }
    for (const QuantileLine& line : lines) {
        entries.push_back({sample(line.style, ""),
                           IsMedian(line.prob) ? "median, failure probability 50 %"
                                               : "failure probability " + PercentText(line.prob)});
    }
    if (design != nullptr) {
        entries.push_back({FormatText("<path d=\"M0 0h30\" stroke=\"%s\" stroke-width=\"2\" "
                                      "stroke-dasharray=\"%s\"/>",
                                      kDesignColour, kDashed),
                           DesignLegendText(*design)});
    }
    if (design != nullptr && band) {
        entries.push_back({FormatText("<path d=\"M0 0h30\" stroke=\"%s\" stroke-width=\"%s\" "
                                      "stroke-dasharray=\"%s\"/>",
                                      kDesignColour, kBandStyle.width, kBandStyle.dashes),
                           BandLegendText(*design)});
    }
    entries.insert(entries.end(), recipes.begin(), recipes.end());
    if (!lines.empty()) {
        entries.push_back(
            {sample(lines.front().style,
                    FormatText(" stroke-opacity=\"%s\"", kExtrapolatedOpacity).c_str()),
             "faint: beyond the tested Sa, extrapolated"});
    }
    std::string s =
        FormatText("<g class=\"legend\" font-size=\"%g\" fill=\"#222\">\n", kLegendFont);
    // Entries fill the columns row by row; one too wide for a column takes a row of its own.
    const double columnWidth = (kRight - kLeft) / kLegendColumns;
    int row = 0;
    int column = 0;
    for (const auto& [mark, text] : entries) {
        const bool wide = 38.0 + TextWidth(text, kLegendFont) + 12.0 > columnWidth;
        if (wide && column > 0) {
            ++row;
            column = 0;
        }
        s += FormatText(
            "<g transform=\"translate(%.2f %.2f)\">%s<text x=\"38\" y=\"4.5\">%s</text>"
            "</g>\n",
            kLeft + columnWidth * column, kLegendTop + kLegendRow * row, mark.c_str(),
            text.c_str());
        column = wide ? kLegendColumns : column + 1;
        if (column == kLegendColumns) {
            ++row;
            column = 0;
        }
    }
    const int rows = row + (column > 0 ? 1 : 0);
    return {s + "</g>\n", rows};
}

// One line under the title naming the cautions of the data and what the design curve then shows;
// empty when there are none.
std::string CautionLine(const std::vector<Caution>& cautions, const DesignAnalysis* design,
                        double baseline) {
    if (cautions.empty()) return {};
    std::string names;
    for (const Caution& c : cautions) {
        std::string name = c.code;
        std::replace(name.begin(), name.end(), '_', ' ');
        names += (names.empty() ? "" : ", ") + name;
    }
    const char* consequence = design == nullptr ? "see the text"
                              : design->designBasis == DesignBasis::kNone
                                  ? "no design curve is drawn"
                                  : "the design curve is the lowest of the methods' bounds";
    if (design != nullptr && design->designBasis == DesignBasis::kProfile) {
        consequence = "the design curve is the profile-likelihood bound";
    } else if (design != nullptr && design->designBasis == DesignBasis::kBootstrap) {
        consequence = "the design curve is the bootstrap-t bound";
    }
    return FormatText(
        "<text class=\"caution\" x=\"%.2f\" y=\"%g\" text-anchor=\"middle\" font-size=\"12\" "
        "font-weight=\"bold\" fill=\"%s\">CAUTION: %s; %s</text>\n",
        kWidth / 2.0, baseline, kCurveColour, SvgText(names).c_str(), consequence);
}

// The baselines of the title's lines: the title, the parameters, the source and the caution line.
// A caution line takes room from the others, so that it stays clear of the labels at the plot's
// top edge.
struct TitleRows {
    double title;
    double parameters;
    double source;
    double caution;
};
constexpr TitleRows kTitleRows = {28.0, 50.0, 70.0, 0.0};
constexpr TitleRows kTitleRowsWithCaution = {24.0, 43.0, 60.0, 77.0};

std::string Title(const RunAnalysis& a, const DiagramOptions& options, const TitleRows& rows) {
    const std::string title =
        options.title.empty()
            ? FormatText("S-N curve of %s, %s model", options.source.c_str(),
                         std::string((CurveModel(a, options) != nullptr ? CurveModel(a, options)
                                                                        : a.refined.model)
                                         ->Name())
                             .c_str())
            : options.title;
    std::string s = FormatText(
        "<text class=\"title\" x=\"%.2f\" y=\"%g\" text-anchor=\"middle\" font-size=\"16\" "
        "font-weight=\"bold\">%s</text>\n",
        kWidth / 2.0, rows.title, SvgText(title).c_str());
    // The parameters of the model whose lines are drawn, one on a bound marked.
    std::string parameters;
    const auto add = [&parameters](const char* name, double value, bool onBound, bool lower) {
        const std::string text = FormatText("%s = %.7g", name, value);
        parameters += parameters.empty() ? "" : ", ";
        parameters += onBound ? FormatText(
                                    "<tspan class=\"on-bound\" fill=\"%s\" "
                                    "font-weight=\"bold\">%s (on its %s bound)</tspan>",
                                    kCurveColour, text.c_str(), lower ? "lower" : "upper")
                              : text;
    };
    const Model* model = CurveModel(a, options);
    if (model == nullptr) {
        for (const ParameterReport& p : a.parameters) {
            add(p.name, p.value, p.onBound, p.onLowerBound);
        }
    } else {
        const Refinement& fit = options.design->fit;
        const ParameterBox box = model->Box();
        const std::span<const char* const> names = model->ParameterNames();
        for (std::size_t j = 0; j < names.size(); ++j) {
            const auto k = static_cast<Eigen::Index>(j);
            add(names[j], fit.estimate[k], fit.onBound[j], fit.estimate[k] <= box.lower[k]);
        }
    }
    s += FormatText(
        "<text class=\"parameters\" x=\"%.2f\" y=\"%g\" text-anchor=\"middle\" "
        "font-size=\"13\">%s; n = %d, %d failures</text>\n",
        kWidth / 2.0, rows.parameters, parameters.c_str(), a.data.n, a.data.failures);
    const std::string lines =
        model == nullptr ? std::string("N_p = 10^(a0 + a1 log10 Sa) (-ln(1 - p))^(1/BETA)")
                         : "the quantiles N_p of the " + std::string(model->Name()) + " model";
    s += FormatText(
        "<text class=\"source\" x=\"%.2f\" y=\"%g\" text-anchor=\"middle\" font-size=\"12\" "
        "fill=\"#555\">%s; lines: %s</text>\n",
        kWidth / 2.0, rows.source, SvgText(options.source).c_str(), lines.c_str());
    return s;
}

}  // namespace

// The knee of the DIN 50100 evaluation: the horizons' S_D (the probit line's, else the exact
// likelihood's median) and the exact likelihood's two-sided bounds of the median strength, NaN
// where there are none.
struct KneeBand {
    double SD = std::numeric_limits<double>::quiet_NaN();
    double lower = std::numeric_limits<double>::quiet_NaN();
    double upper = std::numeric_limits<double>::quiet_NaN();
};

KneeBand KneeBandOf(const Din50100Evaluation* e) {
    KneeBand band;
    if (e == nullptr) return band;
    const PassFailStrength* median = nullptr;
    if (e->likelihood && e->likelihood->estimated) {
        for (const PassFailStrength& s : e->likelihood->strengths) {
            if (s.failureProbability == 0.5) median = &s;
        }
    }
    if (e->horizons.fit) {
        band.SD = e->horizons.fit->SD;
    } else if (median != nullptr) {
        band.SD = median->estimate;
    }
    if (median != nullptr && median->bounds.available && median->bounds.lower > 0.0 &&
        std::isfinite(median->bounds.upper)) {
        band.lower = median->bounds.lower;
        band.upper = median->bounds.upper;
    }
    return band;
}

// S_D as a dashed horizontal line, labelled, in the band of its bounds; clipped to the plot.
std::string KneeBandSvg(const KneeBand& band, const LogAxis& yAxis) {
    if (!(band.SD > 0.0) || !std::isfinite(band.SD)) return {};
    std::string s = "<g class=\"din50100-knee\" clip-path=\"url(#plot-area)\">\n";
    if (band.lower > 0.0) {
        const double top = std::max(yAxis.Pixel(std::log10(band.upper)), kTop);
        const double bottom = std::min(yAxis.Pixel(std::log10(band.lower)), kBottom);
        s += FormatText(
            "<rect x=\"%.2f\" y=\"%.2f\" width=\"%.2f\" height=\"%.2f\" fill=\"%s\" "
            "fill-opacity=\"0.12\" stroke=\"none\"/>\n",
            kLeft, top, kRight - kLeft, std::max(bottom - top, 0.5), kKneeBandColour);
    }
    const double y = yAxis.Pixel(std::log10(band.SD));
    s += FormatText(
        "<path d=\"M%.2f %.2fH%.2f\" stroke=\"%s\" stroke-width=\"1\" "
        "stroke-dasharray=\"2 3\"/>\n<text x=\"%.2f\" y=\"%.2f\" font-size=\"12\" "
        "fill=\"%s\" stroke=\"none\">%s</text>\n",
        kLeft, y, kRight, kKneeBandColour, kLeft + 4.0, y - 4.0, kKneeBandColour,
        band.lower > 0.0 ? "S_D of DIN 50100 with the bounds of the median strength"
                         : "S_D of DIN 50100");
    return s + "</g>\n";
}

std::string DrawSnDiagram(std::span<const TestRecord> table, const RunAnalysis& a,
                          const DiagramOptions& options) {
    const DataSummary& d = a.data;
    // The axis of N reaches down to the design curve, which lies left of the data, as far as a
    // factor 100 below the shortest life tested: a bound further out, as of a scatter on its bound,
    // would squeeze the tests into a corner and is not drawn.
    const double shortestLog10N = std::log10(d.minN) - 2.0;
    const std::vector<std::pair<double, double>> designPoints =
        options.design != nullptr ? WithinReach(DesignPoints(*options.design), shortestLog10N)
                                  : std::vector<std::pair<double, double>>();
    const std::vector<std::pair<double, double>> bandPoints =
        options.design != nullptr ? WithinReach(BandPoints(*options.design), shortestLog10N)
                                  : std::vector<std::pair<double, double>>();
    // A little room on the right for the run-out arrows.
    // A model with a fatigue limit: the Sa axis reaches down below the limit's quantile of the
    // lowest probability drawn, and the N axis a decade further, so its curves show their bend.
    const Model* curveModel = CurveModel(a, options);
    double minSa = d.minSa;
    double maxN = d.maxN;
    if (curveModel != nullptr && curveModel->HasFatigueLimit() && !options.probabilities.empty()) {
        const double lowest =
            *std::min_element(options.probabilities.begin(), options.probabilities.end());
        const double limit =
            std::exp(curveModel->LogLimitQuantile(options.design->fit.estimate, lowest).value);
        if (std::isfinite(limit) && limit > 0.0) minSa = std::min(minSa, 0.97 * limit);
        maxN = 10.0 * maxN;
    }
    const std::vector<RecipeCurve> recipes =
        options.standards != nullptr ? RecipeCurves(*options.standards, std::log10(d.minSa),
                                                    std::log10(d.maxSa), std::log10(maxN))
                                     : std::vector<RecipeCurve>();
    double minN = d.minN;
    for (const auto& point : designPoints) minN = std::min(minN, std::pow(10.0, point.first));
    for (const auto& point : bandPoints) minN = std::min(minN, std::pow(10.0, point.first));
    for (const RecipeCurve& curve : recipes) {
        for (const auto& point : curve.points) minN = std::min(minN, std::pow(10.0, point.first));
    }
    // The Sa axis reaches down to the knee where it lies less than a factor 2 below the tests;
    // its band is clipped to the plot, as weak horizons leave its bounds far out.
    const KneeBand kneeBand = KneeBandOf(options.din50100);
    if (kneeBand.SD >= 0.5 * d.minSa) minSa = std::min(minSa, 0.97 * kneeBand.SD);
    const LogAxis xAxis = MakeAxis(minN, maxN, 1.0, 0.08, 0.12, kLeft, kRight);
    const LogAxis yAxis = MakeAxis(minSa, d.maxSa, 0.1, 0.12, 0.12, kBottom, kTop);
    std::vector<QuantileLine> lines;
    for (double prob : options.probabilities) {
        const QuantileLine line = LineOf(a, options.probabilities, prob);
        lines.push_back(curveModel != nullptr ? LabelLineOf(*options.design, line, xAxis, yAxis)
                                              : line);
    }
    const std::vector<MarkerGroup> groups = GroupRecords(table, xAxis, yAxis);

    // A design curve without a single bound (no converged fit) is neither drawn nor listed.
    const std::string design = options.design != nullptr ? LowerCurve(*options.design, designPoints,
                                                                      xAxis, yAxis, kPointwiseStyle)
                                                         : std::string();
    const std::string band = options.design != nullptr && !design.empty()
                                 ? LowerCurve(*options.design, bandPoints, xAxis, yAxis, kBandStyle)
                                 : std::string();
    // The labels in the plot, those with the fewest good places first.
    std::vector<std::vector<std::pair<double, double>>> lowerCurves = {designPoints, bandPoints};
    for (const RecipeCurve& curve : recipes) lowerCurves.push_back(curve.points);
    LabelPlacer placer = PlotPlacer(groups, lines, lowerCurves, xAxis, yAxis);
    const std::string designLabel =
        design.empty() ? std::string()
                       : LowerCurveLabel(designPoints, xAxis, yAxis, kPointwiseStyle, placer);
    const std::string bandLabel =
        band.empty() ? std::string()
                     : LowerCurveLabel(bandPoints, xAxis, yAxis, kBandStyle, placer);
    const std::string curveLabels = CurveLabels(lines, xAxis, yAxis, placer);
    const std::string counts = CountLabels(groups, xAxis, yAxis, placer);
    const LegendBlock legend =
        Legend(d, lines, design.empty() ? nullptr : options.design, !counts.empty(), !band.empty(),
               options.standards != nullptr ? RecipeLegendEntries(*options.standards, recipes)
                                            : std::vector<std::pair<std::string, std::string>>());
    const double height = kLegendTop + kLegendRow * legend.rows + 8.0;

    std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    s += FormatText(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%g\" height=\"%g\" "
        "viewBox=\"0 0 %g %g\" font-family=\"Arial, Helvetica, sans-serif\">\n",
        kWidth, height, kWidth, height);
    s += FormatText(
        "<defs><clipPath id=\"plot-area\"><rect x=\"%.2f\" y=\"%.2f\" width=\"%.2f\" "
        "height=\"%.2f\"/></clipPath></defs>\n",
        kLeft, kTop, kRight - kLeft, kBottom - kTop);
    s += FormatText("<rect width=\"%g\" height=\"%g\" fill=\"white\"/>\n", kWidth, height);
    const std::vector<Caution>& cautions =
        options.design != nullptr ? options.design->cautions : a.cautions;
    const TitleRows& rows = cautions.empty() ? kTitleRows : kTitleRowsWithCaution;
    s += Title(a, options, rows);
    s += CautionLine(cautions, options.design, rows.caution);
    s += Grid(xAxis, yAxis, options.units);
    s += KneeBandSvg(kneeBand, yAxis);
    s += curveModel != nullptr ? ModelCurves(*options.design, lines, d, xAxis, yAxis)
                               : Curves(lines, d, xAxis, yAxis);
    s += curveLabels;
    s += design;
    s += band;
    s += DrawRecipeCurves(recipes, xAxis, yAxis);
    s += Markers(groups, xAxis, yAxis);
    s += designLabel;
    s += bandLabel;
    s += counts;
    s += legend.svg;
    return s + "</svg>\n";
}

}  // namespace sncurve
