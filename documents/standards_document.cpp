#include "documents/standards_document.hpp"

#include <nlohmann/json.hpp>

#include "documents/json_text.hpp"

namespace sncurve {
namespace {

using Json = nlohmann::ordered_json;

Json Points(const std::vector<RecipePoint>& points) {
    Json list = Json::array();
    for (const RecipePoint& p : points) {
        list.push_back({{"sa", JsonNumber(p.Sa)},
                        {"median", JsonNumber(p.median)},
                        {"lower", JsonNumber(p.lower)},
                        {"upper", JsonNumber(p.upper)}});
    }
    return list;
}

Json Linearity(const LinearityTest& t) {
    return {{"done", t.done},
            {"levels", t.levels},
            {"lack_of_fit_squares", JsonNumber(t.done ? t.lackOfFitSquares : kNoFigure)},
            {"pure_error_squares", JsonNumber(t.done ? t.pureErrorSquares : kNoFigure)},
            {"lack_of_fit_degrees", t.lackOfFitDegrees},
            {"pure_error_degrees", t.pureErrorDegrees},
            {"statistic", JsonNumber(t.statistic)},
            {"critical", JsonNumber(t.critical)},
            {"p_value", JsonNumber(t.pValue)},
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
    j["x_mean"] = JsonNumber(g.xMean);
    j["y_mean"] = JsonNumber(g.yMean);
    j["sxx"] = JsonNumber(g.sxx);
    j["slope_from_data"] = r.slopeFromData;
    j["slope"] = JsonNumber(r.slope);
    j["intercept"] = JsonNumber(r.intercept);
    j["degrees"] = r.degrees;
    j["s"] = JsonNumber(r.s);
    j["F"] = JsonNumber(r.F);
    j["k"] = JsonNumber(r.k);
    j["survival"] = JsonNumber(r.survival);
    j["confidence"] = JsonNumber(r.confidence);
    j["two_sided"] = r.twoSided;
    j["design_intercept"] = JsonNumber(r.designIntercept);
    j["fat"] = JsonNumber(r.fat);
    j["detail_category"] = r.detailCategory > 0 ? Json(r.detailCategory) : Json(nullptr);
    j["at_levels"] = Points(r.atLevels);
    j["at_lives"] = Points(r.atLives);
    j["linearity"] = Linearity(r.linearity);
    if (r.knee) {
        const RecipeKnee& k = *r.knee;
        j["knee"] = {{"horizons", k.horizons},
                     {"horizon_tests", k.horizonTests},
                     {"sa", JsonNumber(k.Sa)},
                     {"n", JsonNumber(k.N)},
                     {"strength_sd", JsonNumber(k.strengthSd)},
                     {"design_sa", JsonNumber(k.designSa)},
                     {"design_n", JsonNumber(k.designN)}};
    }
    const DesignComparison& c = r.comparison;
    j["comparison"] = {{"sa", JsonNumber(c.Sa)},
                       {"recipe_life", JsonNumber(c.recipeLife)},
                       {"program_life", JsonNumber(c.programLife)},
                       {"factor", JsonNumber(c.factor)}};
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
