#include "documents/standards_diagram.hpp"

#include <cmath>
#include <iterator>

#include "base/text_format.hpp"
#include "documents/quantity_text.hpp"

namespace sncurve {
namespace {

// Enough points for the band's edges, which bend away from the median line.
constexpr int kCurvePoints = 25;
constexpr char kRecipeWidth[] = "1.6";

struct RecipeStyle {
    const char* colour;
    const char* dashes;
};

// Styles apart from the quantile lines' and the design curve's: greys and browns, dotted.
constexpr RecipeStyle kRecipeStyles[] = {
    {"#404040", "3 2"}, {"#a6611a", "9 2 2 2"}, {"#5e3c99", "1 2"}, {"#018571", "5 2 1 2"}};

std::string LegendText(const StandardResult& r) {
    if (std::isnan(r.designIntercept)) {
        return FormatText("%s: %s band of the median, failures only", r.name.c_str(),
                          PercentText(r.confidence).c_str());
    }
    std::string s = FormatText("%s: %s survival", r.name.c_str(), PercentText(r.survival).c_str());
    if (r.confidence > 0.5) s += ", " + PercentText(r.confidence) + " confidence";
    s += FormatText(", m = %.4g", -r.slope);
    if (r.knee) s += FormatText(", knee at Sa %.4g", r.knee->designSa);
    if (!std::isnan(r.fat)) s += FormatText(", FAT %.4g", r.fat);
    return s + (r.knee ? ", failures and horizons" : ", failures only");
}

}  // namespace

std::vector<RecipeCurve> RecipeCurves(const std::vector<StandardResult>& results, double low,
                                      double high, double maxLogN) {
    std::vector<RecipeCurve> curves;
    std::size_t index = 0;
    for (const StandardResult& r : results) {
        if (!r.fault.empty()) continue;
        const RecipeStyle& style = kRecipeStyles[index++ % std::size(kRecipeStyles)];
        const bool band = std::isnan(r.designIntercept);
        RecipeCurve lower{r.name, band ? "lower" : "design", {}, style.colour, style.dashes};
        RecipeCurve upper{r.name, "upper", {}, style.colour, style.dashes};
        // A knee below the top of the range: the horizontal from the right, then the line above
        // the knee (what lies below the plot is clipped).
        const double kneeX = r.knee ? std::log10(r.knee->designSa) : low;
        if (r.knee && kneeX <= high) {
            lower.points.emplace_back(maxLogN, kneeX);
            lower.points.emplace_back(std::log10(r.knee->designN), kneeX);
        }
        for (int i = 0; i < kCurvePoints; ++i) {
            const double x = low + (high - low) * i / (kCurvePoints - 1);
            if (x < kneeX) continue;
            const RecipePoint p = RecipeLives(r, x);
            lower.points.emplace_back(std::log10(p.lower), x);
            if (band) upper.points.emplace_back(std::log10(p.upper), x);
        }
        curves.push_back(lower);
        if (band) curves.push_back(upper);
    }
    return curves;
}

std::string DrawRecipeCurves(const std::vector<RecipeCurve>& curves, const LogAxis& xAxis,
                             const LogAxis& yAxis) {
    std::string s;
    for (const RecipeCurve& c : curves) {
        std::string path;
        for (const auto& [logN, logSa] : c.points) {
            if (!std::isfinite(logN)) continue;
            path += FormatText("%s%.2f %.2f", path.empty() ? "M" : "L", xAxis.Pixel(logN),
                               yAxis.Pixel(logSa));
        }
        if (path.empty()) continue;
        s += FormatText(
            "<g class=\"standard\" data-recipe=\"%s\" data-part=\"%s\">\n"
            "<path d=\"%s\" fill=\"none\" stroke=\"%s\" stroke-width=\"%s\" "
            "stroke-dasharray=\"%s\" clip-path=\"url(#plot-area)\"/>\n</g>\n",
            c.recipe.c_str(), c.part, path.c_str(), c.colour, kRecipeWidth, c.dashes);
    }
    return s;
}

std::vector<std::pair<std::string, std::string>> RecipeLegendEntries(
    const std::vector<StandardResult>& results, const std::vector<RecipeCurve>& curves) {
    std::vector<std::pair<std::string, std::string>> entries;
    for (const StandardResult& r : results) {
        for (const RecipeCurve& c : curves) {
            if (c.recipe != r.name) continue;
            entries.push_back({FormatText("<path d=\"M0 0h30\" stroke=\"%s\" stroke-width=\"%s\" "
                                          "stroke-dasharray=\"%s\"/>",
                                          c.colour, kRecipeWidth, c.dashes),
                               LegendText(r)});
            break;
        }
    }
    return entries;
}

}  // namespace sncurve
