/*
 * Draws the probability plot of the residuals as one SVG string. Range picks a single interval of
 * z that serves both axes, Frame draws the grid, the tick labels and the axis titles over it, and
 * DrawProbabilityPlot adds the title, the model line and the failures. SVG paints in document
 * order, so the background has to come first and the circles last, on top of the line. Residuals
 * go across, and the family's quantiles of the plotting positions go up the side.
 */
#include "documents/probability_plot.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/text_format.hpp"
#include "documents/svg_text.hpp"

namespace sncurve {
namespace {

// Canvas and plot area in pixels.
constexpr double kWidth = 640.0;
constexpr double kHeight = 640.0;
constexpr double kLeft = 90.0;
constexpr double kRight = kWidth - 30.0;
constexpr double kTop = 80.0;
constexpr double kBottom = kHeight - 90.0;

constexpr const char* kDataColour = "#1f4e9c";
constexpr const char* kLineColour = "#b2182b";

// The probabilities labelled down the side, where they fall within the plot.
constexpr std::array<double, 11> kLabelled = {0.001, 0.01, 0.05, 0.1,  0.25, 0.5,
                                              0.75,  0.9,  0.95, 0.99, 0.999};

// A linear axis over [lo, hi] mapped onto pixels from `from` to `to`.
struct Axis {
    double lo;
    double hi;
    double from;
    double to;
    // Nothing requires from < to, so an axis can run upwards although SVG counts y downwards. With
    // lo = -3, hi = 3, from = 550 and to = 80, v = 0 lands at 550 - 235 = 315. hi must differ from
    // lo.
    double Pixel(double v) const { return from + (v - lo) / (hi - lo) * (to - from); }
};

// The range of z the plot shows: every point and the line through them, out to whole numbers.
std::pair<double, double> Range(const LackOfFit& l) {
    // Starting at -2 and 2 keeps the plot from shrinking around a few close points, and keeps hi
    // above lo even without points.
    double lo = -2.0;
    double hi = 2.0;
    for (const ResidualPoint& p : l.points) {
        const double y = FamilyQuantile(l.family, p.position);
        lo = std::min({lo, p.residual, y});
        hi = std::max({hi, p.residual, y});
    }
    // The quarter added before rounding keeps a point on a whole number off the frame: a largest
    // value of 2 gives ceil(2.25) = 3, and 2.8 gives ceil(3.05) = 4.
    return {std::floor(lo - 0.25), std::ceil(hi + 0.25)};
}

std::string Frame(const Axis& x, const Axis& y, Family family) {
    std::string s = "<g class=\"grid\" fill=\"none\" stroke=\"#e2e2e2\">\n";
    // The limits from Range are whole numbers and steps of 1 are exact in a double, so the last
    // line at hi is not lost to rounding.
    for (double v = std::ceil(x.lo); v <= x.hi; v += 1.0) {
        s += FormatText("<line x1=\"%.2f\" y1=\"%.2f\" x2=\"%.2f\" y2=\"%.2f\"/>\n", x.Pixel(v),
                        kTop, x.Pixel(v), kBottom);
    }
    for (double p : kLabelled) {
        const double z = FamilyQuantile(family, p);
        // Probabilities beyond the plot get no line. A standard normal, for example, puts 0.001 at
        // z = -3.09, outside a plot from -3 to 3. The labels below repeat this test, so that each
        // label has its line.
        if (z < y.lo || z > y.hi) continue;
        s += FormatText("<line x1=\"%.2f\" y1=\"%.2f\" x2=\"%.2f\" y2=\"%.2f\"/>\n", kLeft,
                        y.Pixel(z), kRight, y.Pixel(z));
    }
    s += FormatText(
        "<rect x=\"%.2f\" y=\"%.2f\" width=\"%.2f\" height=\"%.2f\" stroke=\"#333\"/>\n</g>\n",
        kLeft, kTop, kRight - kLeft, kBottom - kTop);
    s += "<g class=\"tick-labels\" font-size=\"13\" fill=\"#222\">\n";
    for (double v = std::ceil(x.lo); v <= x.hi; v += 1.0) {
        s += FormatText("<text x=\"%.2f\" y=\"%.2f\" text-anchor=\"middle\">%g</text>\n",
                        x.Pixel(v), kBottom + 20.0, v);
    }
    for (double p : kLabelled) {
        const double z = FamilyQuantile(family, p);
        if (z < y.lo || z > y.hi) continue;
        // An SVG text hangs on its baseline, so 4.5 pixels are added to bring the middle of the
        // figures level with the grid line.
        s += FormatText("<text x=\"%.2f\" y=\"%.2f\" text-anchor=\"end\">%g %%</text>\n",
                        kLeft - 8.0, y.Pixel(z) + 4.5, 100.0 * p);
    }
    s += "</g>\n";
    s += FormatText(
        "<text x=\"%.2f\" y=\"%.2f\" text-anchor=\"middle\" font-size=\"14\">Standardised "
        "residual z (%s)</text>\n",
        (kLeft + kRight) / 2.0, kBottom + 46.0, FamilyName(family));
    // The move comes before the turn, so the title rotates about its own anchor at mid-height and
    // reads upwards.
    s += FormatText(
        "<text transform=\"translate(22 %.2f) rotate(-90)\" text-anchor=\"middle\" "
        "font-size=\"14\">Kaplan-Meier probability of failure</text>\n",
        (kTop + kBottom) / 2.0);
    return s;
}

}  // namespace

std::string DrawProbabilityPlot(const DesignAnalysis& analysis, const std::string& source) {
    const LackOfFit& l = analysis.lackOfFit;
    const auto [lo, hi] = Range(l);
    const Axis x{lo, hi, kLeft, kRight};
    // The pixels are given bottom first, so that higher quantiles stand higher.
    const Axis y{lo, hi, kBottom, kTop};
    const std::string model(analysis.fit.model->Name());

    std::string s = FormatText(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%.0f\" height=\"%.0f\" "
        "viewBox=\"0 0 %.0f %.0f\" font-family=\"sans-serif\">\n"
        "<rect width=\"100%%\" height=\"100%%\" fill=\"white\"/>\n",
        kWidth, kHeight, kWidth, kHeight);
    // The model's name and the source are escaped, because a bare & or < in them would break the
    // XML.
    s += FormatText(
        "<text x=\"%.2f\" y=\"30\" text-anchor=\"middle\" font-size=\"16\">Probability plot of "
        "the residuals of %s: %s</text>\n",
        kWidth / 2.0, SvgText(model).c_str(), SvgText(source).c_str());
    s += FormatText(
        "<text x=\"%.2f\" y=\"52\" text-anchor=\"middle\" font-size=\"12\" fill=\"#444\">%zu "
        "failures at their Kaplan-Meier positions; %d run-outs enter through the positions; the "
        "line is the model</text>\n",
        kWidth / 2.0, l.points.size(), l.runOuts);
    s += Frame(x, y, l.family);
    // Both axes cover the same lo..hi, so y = x runs from the lower left corner of the plot area
    // to the upper right. The area is 520 by 470 pixels, so the line is not at 45 degrees.
    s += FormatText(
        "<path class=\"model-line\" d=\"M%.2f %.2fL%.2f %.2f\" stroke=\"%s\" stroke-width=\"1.8\" "
        "fill=\"none\"/>\n",
        x.Pixel(lo), y.Pixel(lo), x.Pixel(hi), y.Pixel(hi), kLineColour);
    s += FormatText("<g class=\"failures\" fill=\"%s\" fill-opacity=\"0.75\" stroke=\"%s\">\n",
                    kDataColour, kDataColour);
    for (const ResidualPoint& p : l.points) {
        s += FormatText("<circle cx=\"%.2f\" cy=\"%.2f\" r=\"4\"/>\n", x.Pixel(p.residual),
                        y.Pixel(FamilyQuantile(l.family, p.position)));
    }
    return s + "</g>\n</svg>\n";
}

}  // namespace sncurve
