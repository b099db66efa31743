#include "documents/staircase_document.hpp"

#include <cmath>
#include <nlohmann/json.hpp>

#include "documents/json_text.hpp"

namespace sncurve {
namespace {

using Json = nlohmann::ordered_json;

Json Number(double value) {
    return std::isfinite(value) ? Json(value) : Json(nullptr);
}

Json Bounds(const MethodBounds& b) {
    if (!b.available) return nullptr;
    Json j;
    j["lower"] = Number(b.lower);
    j["upper"] = Number(b.upper);
    j["one_sided_lower"] = Number(b.oneSidedLower);
    return j;
}

Json Sums(const LevelSums& sums) {
    Json j;
    j["F"] = sums.F;
    j["A"] = sums.A;
    j["B"] = sums.B;
    j["spread"] = Number(sums.Spread());
    return j;
}

Json DixonMoodPart(const DixonMoodEstimate& dm) {
    if (!dm.estimated) return nullptr;
    Json j;
    j["event_counted"] = dm.failuresCounted ? "failures" : "survivals";
    j["lowest_level"] = dm.lowestLevel;
    j["sums"] = Sums(dm.sums);
    j["mean"] = Number(dm.mean);
    j["sd"] = Number(dm.sd);
    j["fallback"] = dm.fallback;
    j["median"] = Number(dm.median);
    j["median_bounds"] = Bounds(dm.medianBounds);
    j["scatter_ratio"] = Number(dm.scatterRatio);
    return j;
}

Json IabgPart(const IabgEstimate& e) {
    if (!e.estimated) return nullptr;
    Json j;
    j["fictitious_level"] = e.fictitiousLevel;
    j["sums"] = Sums(e.sums);
    j["log_step"] = Number(e.logStep);
    j["mean_log10"] = Number(e.meanLog);
    j["sd_log10"] = Number(e.sdLog);
    j["fallback"] = e.fallback;
    j["median"] = Number(e.median);
    j["scatter_ratio"] = Number(e.scatterRatio);
    return j;
}

Json ExactPart(const PassFailFit& fit) {
    Json j;
    j["strength"] = fit.scale == StrengthScale::kLogNormal ? "log-normal" : "normal";
    j["estimated"] = fit.estimated;
    j["confidence"] = fit.confidence;
    j["mean"] = Number(fit.mean);
    j["sd"] = Number(fit.sd);
    j["mean_bounds"] = Bounds(fit.meanBounds);
    j["sd_bounds"] = Bounds(fit.sdBounds);
    j["log_likelihood"] = Number(fit.logLikelihood);
    j["scatter_ratio"] = Number(fit.scatterRatio);
    Json strengths = Json::array();
    for (const PassFailStrength& s : fit.strengths) {
        Json st;
        st["failure_probability"] = s.failureProbability;
        st["estimate"] = Number(s.estimate);
        st["bounds"] = Bounds(s.bounds);
        strengths.push_back(std::move(st));
    }
    j["strengths"] = std::move(strengths);
    return j;
}

}  // namespace

std::string StaircaseDocumentText(const StaircaseAnalysis& a, const StaircaseContext& context) {
    const StaircaseSequence& s = a.sequence;
    Json document;
    document["schema_version"] = kStaircaseDocumentSchema;
    Json cautions = Json::array();
    for (const Caution& c : StaircaseCautions(a, context.units.stress)) {
        Json caution;
        caution["code"] = c.code;
        caution["sentence"] = c.sentence;
        cautions.push_back(std::move(caution));
    }
    document["cautions"] = std::move(cautions);
    Json data;
    data["path"] = context.dataPath;
    data["tests"] = s.outcomes.size();
    document["data"] = std::move(data);
    Json units;
    units["stress"] = context.units.stress.empty() ? Json(nullptr) : Json(context.units.stress);
    units["life"] = context.units.life;
    document["units"] = std::move(units);

    Json staircase;
    Json tests = Json::array();
    for (std::size_t t = 0; t < s.outcomes.size(); ++t) {
        Json test;
        test["test"] = t + 1;
        test["Sa"] = s.outcomes[t].level;
        test["N"] = s.lives[t];
        test["survived"] = s.outcomes[t].survived;
        test["level_index"] = KeepsUpAndDown(s) ? Json(s.levelIndex[t]) : Json(nullptr);
        tests.push_back(std::move(test));
    }
    staircase["tests"] = std::move(tests);
    staircase["limit_life"] = s.limitLife;
    Json step;
    step["scale"] = s.scale == StepScale::kLogarithmic ? "log10 Sa" : "Sa";
    step["d"] = s.step;
    staircase["step"] = std::move(step);
    Json rule;
    rule["kept"] = KeepsUpAndDown(s);
    if (s.firstBreak > 0) {
        Json broken;
        broken["test"] = s.firstBreak;
        broken["level"] = s.breakLevel;
        broken["previous_level"] = s.previousLevel;
        broken["expected_level"] = s.expectedLevel;
        rule["first_break"] = std::move(broken);
    } else {
        rule["first_break"] = nullptr;
    }
    staircase["up_and_down"] = std::move(rule);
    staircase["too_few_tests"] = a.tooFewTests;
    staircase["dixon_mood"] = DixonMoodPart(a.dixonMood);
    staircase["iabg"] = IabgPart(a.iabg);
    staircase["exact_likelihood"] = a.tooFewTests ? Json(nullptr) : ExactPart(a.likelihood);
    document["staircase"] = std::move(staircase);
    return JsonText(document);
}

}  // namespace sncurve
