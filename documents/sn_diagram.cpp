#include "documents/sn_diagram.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <string_view>
#include <utility>
#include <vector>

#include "base/text_format.hpp"
#include "documents/label_spread.hpp"
#include "documents/log_axis.hpp"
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
constexpr double kLegendRow = 22.0;

constexpr double kLabelFont = 12.0;
constexpr double kLegendFont = 13.0;

constexpr const char* kDataColour = "#1f4e9c";
constexpr const char* kCurveColour = "#b2182b";
constexpr const char* kDesignColour = "#1b7837";
constexpr const char* kDotted = "2 3";
constexpr const char* kDashed = "8 4";

// A tick label: plain digits from 0.01 to 1000, beyond that a power of ten with a raised
// exponent, times its mantissa where that is not 1.
std::string TickLabel(double value, double x, double y, const char* anchor) {
    const int k = static_cast<int>(std::floor(std::log10(value) + 1e-9));
    if (k <= 3 && k >= -2) {
        return FormatText("<text x=\"%.2f\" y=\"%.2f\" text-anchor=\"%s\">%g</text>\n", x, y,
                          anchor, value);
    }
    const std::string mantissa = FormatText("%.3g", value / std::pow(10.0, k));
    return FormatText(
        "<text x=\"%.2f\" y=\"%.2f\" text-anchor=\"%s\">%s10<tspan dy=\"-7\" "
        "font-size=\"10\">%d</tspan></text>\n",
        x, y, anchor, mantissa == "1" ? "" : (mantissa + "\u00D7").c_str(), k);
}

std::string Grid(const LogAxis& xAxis, const LogAxis& yAxis, const std::string& stressUnit) {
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
    for (const Tick& t : xTicks) {
        if (t.labelled)
            s += TickLabel(t.value, xAxis.Pixel(std::log10(t.value)), kBottom + 22.0, "middle");
    }
    for (const Tick& t : yTicks) {
        if (t.labelled)
            s += TickLabel(t.value, kLeft - 9.0, yAxis.Pixel(std::log10(t.value)) + 4.5, "end");
    }
    s += "</g>\n";
    s += FormatText(
        "<text x=\"%.2f\" y=\"%.2f\" text-anchor=\"middle\" font-size=\"14\">"
        "Number of cycles N</text>\n",
        (kLeft + kRight) / 2.0, kBottom + 48.0);
    const std::string unit = stressUnit.empty() ? "" : " [" + SvgText(stressUnit) + "]";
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

std::string Markers(std::span<const TestRecord> table, const LogAxis& xAxis, const LogAxis& yAxis) {
    std::string s =
        FormatText("<g class=\"records\" stroke=\"%s\" stroke-width=\"1.5\">\n", kDataColour);
    for (const TestRecord& r : table) {
        const double x = xAxis.Pixel(std::log10(r.N));
        const double y = yAxis.Pixel(std::log10(r.Sa));
        s += IsFailure(r) ? FailureMarker(x, y, "failure") : RunoutMarker(x, y, "runout");
    }
    return s + "</g>\n";
}

bool IsMedian(double prob) {
    return std::abs(prob - 0.5) < 1e-12;
}

std::string Percent(double fraction) {
    return FormatText("%g %%", 100.0 * fraction);
}

const char* LineWidth(double prob) {
    return IsMedian(prob) ? "2.2" : "1.4";
}

// The quantile line of one probability: straight in log-log space,
// log10 N = a0 + a1 log10 Sa + log10(-ln(1 - p)) / BETA.
struct QuantileLine {
    double prob;
    double a1;
    double intercept;  // log10 N at Sa = 1
    double LogN(double logSa) const { return intercept + a1 * logSa; }
    double LogSa(double logN) const { return (logN - intercept) / a1; }
};

QuantileLine LineOf(const RunAnalysis& a, double prob) {
    const double a1 = a.parameters[0].value;
    const double a0 = a.parameters[1].value;
    const double beta = a.parameters[2].value;
    return {prob, a1, a0 + std::log10(-std::log1p(-prob)) / beta};
}

std::string Segment(const QuantileLine& line, double fromLogSa, double toLogSa,
                    const LogAxis& xAxis, const LogAxis& yAxis, const char* cssClass,
                    const char* dashes) {
    return FormatText("<path class=\"%s\" d=\"M%.2f %.2fL%.2f %.2f\" stroke-width=\"%s\"%s%s%s/>\n",
                      cssClass, xAxis.Pixel(line.LogN(fromLogSa)), yAxis.Pixel(fromLogSa),
                      xAxis.Pixel(line.LogN(toLogSa)), yAxis.Pixel(toLogSa), LineWidth(line.prob),
                      dashes[0] != '\0' ? " stroke-dasharray=\"" : "", dashes,
                      dashes[0] != '\0' ? "\"" : "");
}

// The quantile lines, solid over the tested range of Sa and dotted beyond it, clipped to the
// plot.
std::string Curves(const std::vector<QuantileLine>& lines, const DataSummary& d,
                   const LogAxis& xAxis, const LogAxis& yAxis) {
    const double testedHigh = std::log10(d.maxSa);
    const double testedLow = std::log10(d.minSa);
    std::string s = FormatText(
        "<g class=\"curves\" clip-path=\"url(#plot-area)\" fill=\"none\" stroke=\"%s\">\n",
        kCurveColour);
    for (const QuantileLine& line : lines) {
        s += FormatText("<g class=\"quantile\" data-p=\"%g\">\n", line.prob);
        s += Segment(line, yAxis.hi, testedHigh, xAxis, yAxis, "extrapolated", kDotted);
        s += Segment(line, testedHigh, testedLow, xAxis, yAxis, "tested", "");
        s += Segment(line, testedLow, yAxis.lo, xAxis, yAxis, "extrapolated", kDotted);
        s += "</g>\n";
    }
    return s + "</g>\n";
}

// The analysed model when its quantile curves, not the Weibull line's, are to be drawn: a
// converged fit of another model.
const Model* CurveModel(const DiagramOptions& options) {
    const DesignAnalysis* design = options.design;
    if (design == nullptr || !design->fitConverged || design->fit.model == &WeibullLine()) {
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

// The model's quantile curves, solid over the tested range of Sa and dotted beyond it, clipped
// to the plot.
std::string ModelCurves(const DesignAnalysis& design, const std::vector<double>& probabilities,
                        const DataSummary& d, const LogAxis& xAxis, const LogAxis& yAxis) {
    const double testedHigh = std::log10(d.maxSa);
    const double testedLow = std::log10(d.minSa);
    std::string s = FormatText(
        "<g class=\"curves\" clip-path=\"url(#plot-area)\" fill=\"none\" stroke=\"%s\" "
        "data-model=\"%s\">\n",
        kCurveColour, std::string(design.fit.model->Name()).c_str());
    for (const double prob : probabilities) {
        const std::vector<std::pair<double, double>> points =
            ModelCurvePoints(design, prob, xAxis, yAxis);
        std::vector<std::pair<double, double>> above, tested, below;
        for (const auto& point : points) {
            const double logSa = point.second;
            (logSa > testedHigh ? above : logSa < testedLow ? below : tested).push_back(point);
        }
        // Each part starts where the one before ended, so the curve has no gaps.
        if (!above.empty() && !tested.empty()) tested.insert(tested.begin(), above.back());
        if (!tested.empty() && !below.empty()) below.insert(below.begin(), tested.back());
        s += FormatText("<g class=\"quantile\" data-p=\"%g\">\n", prob);
        const auto part = [&](const std::vector<std::pair<double, double>>& piece,
                              const char* cssClass, const char* dashes) {
            if (piece.size() < 2) return std::string();
            return FormatText("<path class=\"%s\" d=\"%s\" stroke-width=\"%s\"%s%s%s/>\n", cssClass,
                              PathOf(piece, xAxis, yAxis).c_str(), LineWidth(prob),
                              dashes[0] != '\0' ? " stroke-dasharray=\"" : "", dashes,
                              dashes[0] != '\0' ? "\"" : "");
        };
        s += part(above, "extrapolated", kDotted);
        s += part(tested, "tested", "");
        s += part(below, "extrapolated", kDotted);
        s += "</g>\n";
    }
    const Model& model = *design.fit.model;
    if (model.HasFatigueLimit()) {
        // The median fatigue limit, into which the median curve bends.
        const double y = yAxis.Pixel(model.LogLimitQuantile(design.fit.estimate, 0.5).value /
                                     std::numbers::ln10);
        s += FormatText(
            "<path class=\"fatigue-limit\" d=\"M%.2f %.2fH%.2f\" stroke-width=\"1\" "
            "stroke-dasharray=\"%s\"/>\n<text x=\"%.2f\" y=\"%.2f\" font-size=\"%g\" "
            "fill=\"%s\" stroke=\"none\" text-anchor=\"end\">median fatigue limit</text>\n",
            kLeft, y, kRight, kDashed, kRight - 4.0, y - 4.0, kLabelFont, kCurveColour);
    }
    return s + "</g>\n";
}

// A straight line through the upper end of a model's curve, where its label goes.
QuantileLine LabelLineOf(const DesignAnalysis& design, double prob, const LogAxis& xAxis,
                         const LogAxis& yAxis) {
    const std::vector<std::pair<double, double>> points =
        ModelCurvePoints(design, prob, xAxis, yAxis);
    if (points.size() < 2) return {prob, -1.0, -1e300};
    const auto& [n0, s0] = points[0];
    const auto& [n1, s1] = points[1];
    const double a1 = n1 != n0 ? (n1 - n0) / (s1 - s0) : -1.0;
    return {prob, a1, n0 - a1 * s0};
}

// The labels of the lines at the upper ends of their visible parts: above the frame where a line
// leaves through the top, inside the frame beside the left edge where it leaves through the
// left. Labels along the same edge are spread apart so that none covers another or passes the
// frame; a label moved away from its line's end gets a short leader to it.
std::string CurveLabels(const std::vector<QuantileLine>& lines, const LogAxis& xAxis,
                        const LogAxis& yAxis) {
    struct Placed {
        std::string text;
        double edgePixel;  // where the line meets its edge
    };
    std::vector<Placed> top;
    std::vector<Placed> left;
    std::vector<LabelSlot> topSlots;
    std::vector<LabelSlot> leftSlots;
    constexpr double kLineHeight = 14.0;
    for (const QuantileLine& line : lines) {
        // a1 < 0: N falls as Sa rises, so the upper end is at the top edge unless the line
        // leaves through the left edge first.
        const double upper = std::min(yAxis.hi, line.LogSa(xAxis.lo));
        const double lower = std::max(yAxis.lo, line.LogSa(xAxis.hi));
        if (!(upper > lower)) continue;  // the line misses the plot
        const std::string text = Percent(line.prob);
        if (upper == yAxis.hi) {
            const double x = xAxis.Pixel(line.LogN(upper));
            top.push_back({text, x});
            topSlots.push_back({x, TextWidth(text, kLabelFont)});
        } else {
            const double y = yAxis.Pixel(upper);
            left.push_back({text, y});
            leftSlots.push_back({y - 10.0, kLineHeight});
        }
    }
    const std::vector<double> x = SpreadApart(topSlots, kLeft, kRight, 6.0);
    const std::vector<double> y = SpreadApart(leftSlots, kTop + 4.0, kBottom - 4.0, 2.0);
    std::string s = FormatText(
        "<g class=\"curve-labels\" font-size=\"%g\" fill=\"%s\" stroke=\"%s\" "
        "stroke-width=\"0.8\">\n",
        kLabelFont, kCurveColour, kCurveColour);
    for (std::size_t i = 0; i < top.size(); ++i) {
        s += FormatText(
            "<text x=\"%.2f\" y=\"%.2f\" text-anchor=\"middle\" stroke=\"none\">%s</text>\n", x[i],
            kTop - 8.0, top[i].text.c_str());
        if (std::abs(x[i] - top[i].edgePixel) > 2.0) {
            s += FormatText("<path d=\"M%.2f %.2fL%.2f %.2f\"/>\n", x[i], kTop - 5.0,
                            top[i].edgePixel, kTop);
        }
    }
    for (std::size_t i = 0; i < left.size(); ++i) {
        s += FormatText("<text x=\"%.2f\" y=\"%.2f\" stroke=\"none\">%s</text>\n", kLeft + 5.0,
                        y[i] + 4.0, left[i].text.c_str());
    }
    return s + "</g>\n";
}

// The design curve's points: its one-sided lower bounds by the analysis's method on the grid over
// the tested range, (log10 N, log10 Sa), where the method gave a finite bound.
std::vector<std::pair<double, double>> DesignPoints(const DesignAnalysis& design) {
    std::vector<std::pair<double, double>> points;
    for (const QuantileBounds& b : design.designCurve.onGrid) {
        const double bound = OneSidedLower(b, design.designMethod);
        if (std::isfinite(bound) && bound > 0.0) {
            points.emplace_back(std::log10(bound), std::log10(b.Sa));
        }
    }
    return points;
}

// The design curve, joined in log-log space and labelled left of its lower end, where no line of
// the estimate passes: they all lie at more cycles.
std::string DesignCurve(const DesignAnalysis& design,
                        const std::vector<std::pair<double, double>>& points, const LogAxis& xAxis,
                        const LogAxis& yAxis) {
    if (points.empty()) return {};
    std::string path;
    for (const auto& [logN, logSa] : points) {
        path += FormatText("%s%.2f %.2f", path.empty() ? "M" : "L", xAxis.Pixel(logN),
                           yAxis.Pixel(logSa));
    }
    const auto& [lowN, lowSa] = points.front();
    return FormatText(
               "<g class=\"design\" data-p=\"%g\" data-confidence=\"%g\">\n"
               "<path d=\"%s\" fill=\"none\" stroke=\"%s\" stroke-width=\"2\" "
               "stroke-dasharray=\"%s\" clip-path=\"url(#plot-area)\"/>\n",
               design.options.designProbability, design.options.designConfidence, path.c_str(),
               kDesignColour, kDashed) +
           FormatText(
               "<text x=\"%.2f\" y=\"%.2f\" font-size=\"%g\" fill=\"%s\" "
               "text-anchor=\"end\">design</text>\n</g>\n",
               xAxis.Pixel(lowN) - 6.0, yAxis.Pixel(lowSa) + 4.0, kLabelFont, kDesignColour);
}

// The legend's words for the design curve: what it bounds, at what confidence, by which method.
std::string DesignLegendText(const DesignAnalysis& design) {
    return FormatText("design: %s of pieces survive, %s confidence (%s)",
                      Percent(1.0 - design.options.designProbability).c_str(),
                      Percent(design.options.designConfidence).c_str(),
                      MethodName(design.designMethod));
}

// The legend below the axis title, in as many rows as its entries need.
struct LegendBlock {
    std::string svg;
    int rows = 0;
};

// Lists only what the diagram shows.
LegendBlock Legend(const DataSummary& d, const std::vector<double>& probabilities,
                   const DesignAnalysis* design) {
    std::vector<std::pair<std::string, std::string>> entries;  // sample, text
    const auto line = [](const char* width, const char* dashes) {
        return FormatText("<path d=\"M0 0h30\" stroke=\"%s\" stroke-width=\"%s\"%s%s%s/>",
                          kCurveColour, width, dashes[0] != '\0' ? " stroke-dasharray=\"" : "",
                          dashes, dashes[0] != '\0' ? "\"" : "");
    };
    if (d.failures > 0) {
        entries.push_back({FormatText("<g stroke=\"%s\" stroke-width=\"1.5\">", kDataColour) +
                               FailureMarker(15.0, 0.0, "legend-failure") + "</g>",
                           "failure"});
    }
    if (d.runouts > 0) {
        entries.push_back({FormatText("<g stroke=\"%s\" stroke-width=\"1.5\">", kDataColour) +
                               RunoutMarker(10.0, 0.0, "legend-runout") + "</g>",
                           "run-out (still unbroken at N)"});
    }
    for (double prob : probabilities) {
        entries.push_back({line(LineWidth(prob), ""),
                           std::string(IsMedian(prob) ? "median: " : "") + "failure probability " +
                               Percent(prob) + " (survival " + Percent(1.0 - prob) + ")"});
    }
    if (design != nullptr) {
        entries.push_back({FormatText("<path d=\"M0 0h30\" stroke=\"%s\" stroke-width=\"2\" "
                                      "stroke-dasharray=\"%s\"/>",
                                      kDesignColour, kDashed),
                           DesignLegendText(*design)});
    }
    if (!probabilities.empty()) {
        entries.push_back({line("1.4", kDotted), "beyond the tested Sa: extrapolated"});
    }
    std::string s =
        FormatText("<g class=\"legend\" font-size=\"%g\" fill=\"#222\">\n", kLegendFont);
    double x = kLeft;
    int rows = entries.empty() ? 0 : 1;
    for (const auto& [sample, text] : entries) {
        const double width = 38.0 + TextWidth(text, kLegendFont) + 26.0;
        if (x > kLeft && x + width > kRight) {
            x = kLeft;
            ++rows;
        }
        const double y = kLegendTop + kLegendRow * (rows - 1);
        s += FormatText(
            "<g transform=\"translate(%.2f %.2f)\">%s<text x=\"38\" y=\"4.5\">%s</text>"
            "</g>\n",
            x, y, sample.c_str(), text.c_str());
        x += width;
    }
    return {s + "</g>\n", rows};
}

std::string Title(const RunAnalysis& a, const std::string& source) {
    std::string s = FormatText(
        "<text class=\"title\" x=\"%.2f\" y=\"28\" text-anchor=\"middle\" font-size=\"16\" "
        "font-weight=\"bold\">S-N curve of %s, maximum-likelihood estimate</text>\n",
        kWidth / 2.0, SvgText(source).c_str());
    std::string parameters;
    for (const ParameterReport& p : a.parameters) {
        const std::string value = FormatText("%s = %.7g", p.name, p.value);
        parameters += parameters.empty() ? "" : ", ";
        parameters += p.onBound
                          ? FormatText(
                                "<tspan class=\"on-bound\" fill=\"%s\" "
                                "font-weight=\"bold\">%s (on its %s bound)</tspan>",
                                kCurveColour, value.c_str(), p.onLowerBound ? "lower" : "upper")
                          : value;
    }
    s += FormatText(
        "<text class=\"parameters\" x=\"%.2f\" y=\"50\" text-anchor=\"middle\" "
        "font-size=\"13\">%s; n = %d, %d failures</text>\n",
        kWidth / 2.0, parameters.c_str(), a.data.n, a.data.failures);
    s += FormatText(
        "<text class=\"source\" x=\"%.2f\" y=\"70\" text-anchor=\"middle\" font-size=\"12\" "
        "fill=\"#555\">%s; lines: N_p = 10^(a0 + a1 log10 Sa) (-ln(1 - p))^(1/BETA)</text>\n",
        kWidth / 2.0, SvgText(source).c_str());
    return s;
}

}  // namespace

std::string DrawSnDiagram(std::span<const TestRecord> table, const RunAnalysis& a,
                          const DiagramOptions& options) {
    const DataSummary& d = a.data;
    // The axis of N reaches down to the design curve, which lies left of the data.
    const std::vector<std::pair<double, double>> designPoints =
        options.design != nullptr ? DesignPoints(*options.design)
                                  : std::vector<std::pair<double, double>>();
    double minN = d.minN;
    for (const auto& point : designPoints) minN = std::min(minN, std::pow(10.0, point.first));
    // A little room on the right for the run-out arrows.
    // A model with a fatigue limit: the Sa axis reaches down below the limit's quantile of the
    // lowest probability drawn, and the N axis a decade further, so its curves show their bend.
    double minSa = d.minSa;
    double maxN = d.maxN;
    if (const Model* model = CurveModel(options);
        model != nullptr && model->HasFatigueLimit() && !options.probabilities.empty()) {
        const double lowest =
            *std::min_element(options.probabilities.begin(), options.probabilities.end());
        const double limit =
            std::exp(model->LogLimitQuantile(options.design->fit.estimate, lowest).value);
        if (std::isfinite(limit) && limit > 0.0) minSa = std::min(minSa, 0.97 * limit);
        maxN = 10.0 * maxN;
    }
    const LogAxis xAxis = MakeAxis(minN, maxN, 1.0, 0.08, 0.12, kLeft, kRight);
    const LogAxis yAxis = MakeAxis(minSa, d.maxSa, 0.1, 0.12, 0.12, kBottom, kTop);
    std::vector<QuantileLine> lines;
    const Model* curveModel = CurveModel(options);
    for (double prob : options.probabilities) {
        lines.push_back(curveModel != nullptr ? LabelLineOf(*options.design, prob, xAxis, yAxis)
                                              : LineOf(a, prob));
    }

    // A design curve without a single bound (no converged fit) is neither drawn nor listed.
    const std::string design = options.design != nullptr
                                   ? DesignCurve(*options.design, designPoints, xAxis, yAxis)
                                   : std::string();
    const LegendBlock legend =
        Legend(d, options.probabilities, design.empty() ? nullptr : options.design);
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
    s += Title(a, options.source);
    s += Grid(xAxis, yAxis, options.stressUnit);
    s += curveModel != nullptr
             ? ModelCurves(*options.design, options.probabilities, d, xAxis, yAxis)
             : Curves(lines, d, xAxis, yAxis);
    s += CurveLabels(lines, xAxis, yAxis);
    s += design;
    s += Markers(table, xAxis, yAxis);
    s += legend.svg;
    return s + "</svg>\n";
}

}  // namespace sncurve
