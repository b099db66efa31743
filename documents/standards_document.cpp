#include "documents/standards_document.hpp"

#include <cmath>
#include <nlohmann/json.hpp>

namespace sncurve {
namespace {

using Json = nlohmann::ordered_json;

Json Number(double value) {
    if (std::isfinite(value)) return value;
    return nullptr;
}

Json Points(const std::vector<RecipePoint>& points) {
    Json list = Json::array();
    for (const RecipePoint& p : points) {
        list.push_back({{"sa", Number(p.Sa)},
                        {"median", Number(p.median)},
                        {"lower", Number(p.lower)},
                        {"upper", Number(p.upper)}});
    }
    return list;
}

Json Linearity(const LinearityTest& t) {
    return {{"done", t.done},
            {"levels", t.levels},
            {"lack_of_fit_squares", Number(t.done ? t.lackOfFitSquares : kNoFigure)},
            {"pure_error_squares", Number(t.done ? t.pureErrorSquares : kNoFigure)},
            {"lack_of_fit_degrees", t.lackOfFitDegrees},
            {"pure_error_degrees", t.pureErrorDegrees},
            {"statistic", Number(t.statistic)},
            {"critical", Number(t.critical)},
            {"p_value", Number(t.pValue)},
            {"linear", t.done ? Json(t.linear) : Json(nullptr)}};
}

Json Recipe(const StandardResult& r) {
    const LogLifeRegression& g = r.regression;
    Json j;
    j["name"] = r.name;
    j["fault"] = r.fault.empty() ? Json(nullptr) : Json(r.fault);
    j["failures"] = g.failures;
    j["run_outs"] = g.runOuts;
    j["levels"] = g.levels;
    j["x_mean"] = Number(g.xMean);
    j["y_mean"] = Number(g.yMean);
    j["sxx"] = Number(g.sxx);
    j["slope_from_data"] = r.slopeFromData;
    j["slope"] = Number(r.slope);
    j["intercept"] = Number(r.intercept);
    j["degrees"] = r.degrees;
    j["s"] = Number(r.s);
    j["F"] = Number(r.F);
    j["k"] = Number(r.k);
    j["survival"] = Number(r.survival);
    j["confidence"] = Number(r.confidence);
    j["two_sided"] = r.twoSided;
    j["design_intercept"] = Number(r.designIntercept);
    j["fat"] = Number(r.fat);
    j["detail_category"] = r.detailCategory > 0 ? Json(r.detailCategory) : Json(nullptr);
    j["at_levels"] = Points(r.atLevels);
    j["at_lives"] = Points(r.atLives);
    j["linearity"] = Linearity(r.linearity);
    const DesignComparison& c = r.comparison;
    j["comparison"] = {{"sa", Number(c.Sa)},
                       {"recipe_life", Number(c.recipeLife)},
                       {"program_life", Number(c.programLife)},
                       {"factor", Number(c.factor)}};
    j["ignores"] = r.ignores;
    return j;
}

}  // namespace

Json StandardsJson(const std::vector<StandardResult>& results) {
    Json list = Json::array();
    for (const StandardResult& r : results) list.push_back(Recipe(r));
    return list;
}

}  // namespace sncurve
