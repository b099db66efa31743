#include "documents/comparison_diagram.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <numbers>

#include "base/text_format.hpp"
#include "documents/log_axis.hpp"
#include "documents/svg_text.hpp"

namespace sncurve {
namespace {

constexpr double kWidth = 760.0;
constexpr double kHeight = 520.0;
constexpr double kLeft = 80.0;
constexpr double kRight = 600.0;
constexpr double kTop = 50.0;
constexpr double kBottom = 460.0;
constexpr double kArrow = 14.0;
constexpr double kMarker = 4.5;
constexpr char kOneCurveColour[] = "#000";

// Colours and markers told apart in grey print as in colour, repeated beyond eight groups.
constexpr const char* kColours[] = {"#1f77b4", "#d62728", "#2ca02c", "#9467bd",
                                    "#ff7f0e", "#8c564b", "#e377c2", "#17becf"};
enum class Shape { kCircle, kSquare, kTriangle, kDiamond };
constexpr Shape kShapes[] = {Shape::kCircle, Shape::kSquare, Shape::kTriangle, Shape::kDiamond};

const char* ColourOf(std::size_t g) {
    return kColours[g % std::size(kColours)];
}

std::string Marker(std::size_t g, double x, double y, bool filled) {
    const std::string fill = filled ? ColourOf(g) : "white";
    const std::string style =
        FormatText(" fill=\"%s\" stroke=\"%s\" stroke-width=\"1.5\"", fill.c_str(), ColourOf(g));
    const double r = kMarker;
    switch (kShapes[g % std::size(kShapes)]) {
        case Shape::kCircle:
            return FormatText("<circle cx=\"%.2f\" cy=\"%.2f\" r=\"%.2f\"%s/>\n", x, y, r,
                              style.c_str());
        case Shape::kSquare:
            return FormatText("<rect x=\"%.2f\" y=\"%.2f\" width=\"%.2f\" height=\"%.2f\"%s/>\n",
                              x - r, y - r, 2 * r, 2 * r, style.c_str());
        case Shape::kTriangle:
            return FormatText("<path d=\"M%.2f %.2fL%.2f %.2fL%.2f %.2fZ\"%s/>\n", x, y - 1.2 * r,
                              x + 1.1 * r, y + 0.8 * r, x - 1.1 * r, y + 0.8 * r, style.c_str());
        case Shape::kDiamond:
            break;
    }
    return FormatText("<path d=\"M%.2f %.2fL%.2f %.2fL%.2f %.2fL%.2f %.2fZ\"%s/>\n", x, y - 1.3 * r,
                      x + 1.3 * r, y, x, y + 1.3 * r, x - 1.3 * r, y, style.c_str());
}

std::string Axes(const LogAxis& life, const LogAxis& stress, const Units& units) {
    std::string s = FormatText(
        "<rect x=\"%.2f\" y=\"%.2f\" width=\"%.2f\" height=\"%.2f\" fill=\"none\" "
        "stroke=\"#333\"/>\n<g font-size=\"12\" fill=\"#222\">\n",
        kLeft, kTop, kRight - kLeft, kBottom - kTop);
    for (const Tick& t : LogTicks(life)) {
        const double x = life.Pixel(std::log10(t.value));
        s += FormatText("<line x1=\"%.2f\" y1=\"%.2f\" x2=\"%.2f\" y2=\"%.2f\" stroke=\"%s\"/>\n",
                        x, kTop, x, kBottom, t.decade ? "#ccc" : "#eee");
        if (t.labelled) {
            s += FormatText("<text x=\"%.2f\" y=\"%.2f\" text-anchor=\"middle\">%.3g</text>\n", x,
                            kBottom + 16.0, t.value);
        }
    }
    for (const Tick& t : LogTicks(stress)) {
        const double y = stress.Pixel(std::log10(t.value));
        s += FormatText("<line x1=\"%.2f\" y1=\"%.2f\" x2=\"%.2f\" y2=\"%.2f\" stroke=\"%s\"/>\n",
                        kLeft, y, kRight, y, t.decade ? "#ccc" : "#eee");
        if (t.labelled) {
            s += FormatText("<text x=\"%.2f\" y=\"%.2f\" text-anchor=\"end\">%.4g</text>\n",
                            kLeft - 6.0, y + 4.0, t.value);
        }
    }
    s += FormatText(
        "<text x=\"%.2f\" y=\"%.2f\" text-anchor=\"middle\" font-size=\"14\">Life N "
        "[%s]</text>\n",
        0.5 * (kLeft + kRight), kBottom + 40.0, SvgText(units.life).c_str());
    const std::string unit = units.stress.empty() ? "" : " [" + SvgText(units.stress) + "]";
    s += FormatText(
        "<text transform=\"translate(%.2f %.2f) rotate(-90)\" text-anchor=\"middle\" "
        "font-size=\"14\">Stress amplitude Sa%s</text>\n</g>\n",
        22.0, 0.5 * (kTop + kBottom), unit.c_str());
    return s;
}

}  // namespace

std::string DrawComparisonDiagram(const ConditionComparison& comparison,
                                  const std::vector<TestGroup>& groups, const Units& units) {
    double minN = std::numeric_limits<double>::infinity();
    double maxN = 0.0;
    double minSa = std::numeric_limits<double>::infinity();
    double maxSa = 0.0;
    for (const TestGroup& group : groups) {
        for (const CensoredLife& r : group.sample) {
            const double N = std::exp(r.lnN);
            const double Sa = std::pow(10.0, r.log10Sa);
            minN = std::min(minN, N);
            maxN = std::max(maxN, N);
            minSa = std::min(minSa, Sa);
            maxSa = std::max(maxSa, Sa);
        }
    }
    const LogAxis life = MakeAxis(minN, maxN, 1.0, 0.05, 0.12, kLeft, kRight);
    const LogAxis stress = MakeAxis(minSa, maxSa, 0.1, 0.08, 0.08, kBottom, kTop);

    std::string s = FormatText(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%g\" height=\"%g\" viewBox=\"0 0 %g "
        "%g\" font-family=\"sans-serif\">\n<rect width=\"100%%\" height=\"100%%\" "
        "fill=\"white\"/>\n",
        kWidth, kHeight, kWidth, kHeight);
    std::string title = "Comparison of " + std::to_string(groups.size()) + " groups";
    const LineComparison* first = comparison.models.empty() ? nullptr : &comparison.models[0];
    if (first != nullptr) title += ", median lines of the " + std::string(first->model->Name());
    s += FormatText("<text x=\"%.2f\" y=\"28\" text-anchor=\"middle\" font-size=\"16\">%s</text>\n",
                    0.5 * (kLeft + kRight), SvgText(title).c_str());
    s += Axes(life, stress, units);

    // The median lines, clipped to the plot.
    s += FormatText(
        "<clipPath id=\"plot\"><rect x=\"%.2f\" y=\"%.2f\" width=\"%.2f\" "
        "height=\"%.2f\"/></clipPath>\n<g clip-path=\"url(#plot)\" fill=\"none\" "
        "stroke-width=\"2\">\n",
        kLeft, kTop, kRight - kLeft, kBottom - kTop);
    if (first != nullptr) {
        const std::size_t fit = first->choice == CurveChoice::kSeparateCurves  ? 0
                                : first->choice == CurveChoice::kShiftedCurves ? 2
                                                                               : 3;
        for (std::size_t g = 0; g < groups.size(); ++g) {
            if (fit == 3 && g > 0) break;  // one curve for all, drawn once
            double lo = std::numeric_limits<double>::infinity();
            double hi = -lo;
            for (const TestGroup& group : fit == 3 ? groups : std::vector<TestGroup>{groups[g]}) {
                for (const CensoredLife& r : group.sample) {
                    lo = std::min(lo, r.log10Sa);
                    hi = std::max(hi, r.log10Sa);
                }
            }
            const Eigen::VectorXd& p = first->fits[fit].groupEstimates[g];
            std::string path;
            constexpr int kSteps = 24;
            for (int k = 0; k <= kSteps; ++k) {
                const double x = lo + (hi - lo) * k / kSteps;
                const double log10N =
                    first->model->LogQuantileLife(p, x, 0.5).value / std::numbers::ln10;
                if (!std::isfinite(log10N)) continue;
                path += FormatText("%s%.2f %.2f", path.empty() ? "M" : "L", life.Pixel(log10N),
                                   stress.Pixel(x));
            }
            s += FormatText("<path d=\"%s\" stroke=\"%s\"/>\n", path.c_str(),
                            fit == 3 ? kOneCurveColour : ColourOf(g));
        }
    }
    s += "</g>\n";

    // The records over the lines.
    for (std::size_t g = 0; g < groups.size(); ++g) {
        s += FormatText("<g class=\"group-%zu\">\n", g + 1);
        for (const CensoredLife& r : groups[g].sample) {
            const double x = life.Pixel(r.lnN / std::numbers::ln10);
            const double y = stress.Pixel(r.log10Sa);
            if (!r.failure) {
                s += FormatText(
                    "<path d=\"M%.2f %.2fh%.2fm-4 -3l4 3l-4 3\" fill=\"none\" "
                    "stroke=\"%s\"/>\n",
                    x + kMarker, y, kArrow - kMarker, ColourOf(g));
            }
            s += Marker(g, x, y, r.failure);
        }
        s += "</g>\n";
    }

    // The legend beside the plot.
    double y = kTop + 10.0;
    for (std::size_t g = 0; g < groups.size(); ++g, y += 22.0) {
        s += Marker(g, kRight + 24.0, y, true);
        s += FormatText("<text x=\"%.2f\" y=\"%.2f\" font-size=\"13\">%s</text>\n", kRight + 36.0,
                        y + 4.5, SvgText(comparison.names[g]).c_str());
    }
    s += FormatText(
        "<text x=\"%.2f\" y=\"%.2f\" font-size=\"11\" fill=\"#555\">open: run-out</text>\n",
        kRight + 18.0, y + 8.0);
    s += "</svg>\n";
    return s;
}

}  // namespace sncurve
