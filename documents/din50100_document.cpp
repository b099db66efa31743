#include "documents/din50100_document.hpp"

#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>

#include "documents/din50100_text.hpp"
#include "documents/json_text.hpp"

namespace sncurve {
namespace {

using Json = nlohmann::ordered_json;

Json Number(const std::optional<double>& value) {
    return value ? JsonNumber(*value) : Json(nullptr);
}

Json FiniteLifePart(const PearlStringEvaluation& f) {
    Json part;
    part["method"] = kDin50100FiniteMethod;
    part["failures"] = f.failures;
    part["levels"] = f.levels;
    const bool line = f.line.has_value();
    part["k"] = line ? Number(f.line->k) : Json(nullptr);
    part["log10_C"] = line ? Number(f.line->log10C) : Json(nullptr);
    part["C"] = line ? Number(std::pow(10.0, f.line->log10C)) : Json(nullptr);
    part["mean_Sa"] = line ? Number(f.meanSa) : Json(nullptr);
    const bool scatter = f.scatter.has_value();
    part["probit_slope"] = scatter ? Number(f.scatter->slope) : Json(nullptr);
    part["probit_intercept"] = scatter ? Number(f.scatter->intercept) : Json(nullptr);
    part["T_N"] = scatter ? Number(f.scatter->TN) : Json(nullptr);
    part["T_S"] = scatter ? Number(f.scatter->TS) : Json(nullptr);
    Json points = Json::array();
    for (const PearlStringPoint& p : f.points) {
        Json point;
        point["Sa"] = p.Sa;
        point["N"] = p.N;
        point["shifted_N"] = Number(p.shiftedN);
        point["probability"] = p.probability;
        point["z"] = p.quantile;
        points.push_back(std::move(point));
    }
    part["points"] = std::move(points);
    return part;
}

Json HorizonPart(const HorizonProbit& h) {
    Json part;
    part["method"] = kDin50100HorizonMethod;
    Json levels = Json::array();
    for (const ProbitPoint& p : h.points) {
        Json level;
        level["Sa"] = p.Sa;
        level["tests"] = p.tests;
        level["failures"] = p.failures;
        level["probability"] = p.probability;
        level["z"] = p.quantile;
        levels.push_back(std::move(level));
    }
    part["levels"] = std::move(levels);
    const bool fit = h.fit.has_value();
    part["probit_slope"] = fit ? Number(h.fit->slope) : Json(nullptr);
    part["probit_intercept"] = fit ? Number(h.fit->intercept) : Json(nullptr);
    part["S_D"] = fit ? Number(h.fit->SD) : Json(nullptr);
    part["T_S"] = fit ? Number(h.fit->TS) : Json(nullptr);
    return part;
}

Json BoundsPart(const MethodBounds& b) {
    Json part;
    part["lower"] = b.available ? Number(b.lower) : Json(nullptr);
    part["upper"] = b.available ? Number(b.upper) : Json(nullptr);
    part["one_sided_lower"] = b.available ? Number(b.oneSidedLower) : Json(nullptr);
    return part;
}

// Null without a fit; the figures null where it gives no estimate.
Json LikelihoodPart(const std::optional<PassFailFit>& fit) {
    if (!fit) return nullptr;
    Json part;
    part["scale"] = "log-normal";
    part["confidence"] = fit->confidence;
    part["tests"] = fit->tests;
    part["run_outs"] = fit->survivals;
    part["levels"] = fit->levels;
    part["estimated"] = fit->estimated;
    part["mean_log10_Sa"] = Number(fit->mean);
    part["mean_bounds"] = BoundsPart(fit->meanBounds);
    part["sd_log10_Sa"] = Number(fit->sd);
    part["sd_bounds"] = BoundsPart(fit->sdBounds);
    part["log_likelihood"] = Number(fit->logLikelihood);
    part["T_S"] = Number(fit->scatterRatio);
    Json strengths = Json::array();
    for (const PassFailStrength& s : fit->strengths) {
        Json strength;
        strength["failure_probability"] = s.failureProbability;
        strength["Sa"] = Number(s.estimate);
        strength["bounds"] = BoundsPart(s.bounds);
        strengths.push_back(std::move(strength));
    }
    part["strengths"] = std::move(strengths);
    return part;
}

Json ComparisonPart(const Din50100Comparison& fit) {
    Json part;
    part["model"] = fit.model;
    const bool line = fit.line.has_value();
    part["k"] = line ? Number(fit.line->slope) : Json(nullptr);
    part["C"] = line ? Number(fit.line->medianC) : Json(nullptr);
    part["T_N"] = line ? Number(fit.line->lifeScatter) : Json(nullptr);
    part["T_S"] = line ? Number(fit.line->stressScatter) : Json(nullptr);
    part["median_Sa_at_N_D"] = Number(fit.kneeStrength);
    return part;
}

}  // namespace

nlohmann::ordered_json Din50100Section(const Din50100Evaluation& e, const Din50100Comparison& fit) {
    Json section;
    section["standard"] = kDin50100Standard;
    section["highest_runout_Sa"] = Number(e.highestRunoutSa);
    section["finite_life"] = FiniteLifePart(e.finiteLife);
    section["horizons"] = HorizonPart(e.horizons);
    section["likelihood"] = LikelihoodPart(e.likelihood);
    section["N_D"] = Number(e.ND);
    section["maximum_likelihood"] = ComparisonPart(fit);
    Json cautions = Json::array();
    for (const Caution& c : e.cautions) {
        Json entry;
        entry["code"] = c.code;
        entry["text"] = c.sentence;
        cautions.push_back(std::move(entry));
    }
    section["cautions"] = std::move(cautions);
    return section;
}

}  // namespace sncurve
