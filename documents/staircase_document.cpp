/*
 * Turns a staircase evaluation into JSON text. One helper per method builds that method's part,
 * and StaircaseDocumentText puts the parts together with the cautions, the data, the units and the
 * list of tests. The ordered JSON type keeps keys as inserted, so the order of the assignments is
 * the order in the text. A missing result is written as null under its usual key, which lets a
 * reader count on the keys of the staircase section.
 */
#include "documents/staircase_document.hpp"

#include <nlohmann/json.hpp>

#include "documents/json_text.hpp"

namespace sncurve {
namespace {

using Json = nlohmann::ordered_json;

// Null stands for an interval that was not available at all; a single end that is not finite
// becomes null inside the object.
Json Bounds(const MethodBounds& b) {
    if (!b.available) return nullptr;
    Json j;
    j["lower"] = JsonNumber(b.lower);
    j["upper"] = JsonNumber(b.upper);
    j["one_sided_lower"] = JsonNumber(b.oneSidedLower);
    return j;
}

// Writes the spread next to the sums it is derived from, (F B - A^2)/F^2: F = 4, A = 3 and B = 5
// give (20 - 9)/16 = 0.6875.
Json Sums(const LevelSums& sums) {
    Json j;
    j["F"] = sums.F;
    j["A"] = sums.A;
    j["B"] = sums.B;
    j["spread"] = JsonNumber(sums.Spread());
    return j;
}

// The bounds can be null although the estimate exists, so a reader must test them separately.
Json DixonMoodPart(const DixonMoodEstimate& dm) {
    if (!dm.estimated) return nullptr;
    Json j;
    j["event_counted"] = dm.failuresCounted ? "failures" : "survivals";
    j["lowest_level"] = dm.lowestLevel;
    j["sums"] = Sums(dm.sums);
    j["mean"] = JsonNumber(dm.mean);
    j["sd"] = JsonNumber(dm.sd);
    j["fallback"] = dm.fallback;
    j["median"] = JsonNumber(dm.median);
    j["median_bounds"] = Bounds(dm.medianBounds);
    j["scatter_ratio"] = JsonNumber(dm.scatterRatio);
    return j;
}

// The mean, scatter and step are in log10 Sa, as some keys say, while the fictitious level and the
// median are stresses. This method carries no bounds.
Json IabgPart(const IabgEstimate& e) {
    if (!e.estimated) return nullptr;
    Json j;
    j["fictitious_level"] = e.fictitiousLevel;
    j["sums"] = Sums(e.sums);
    j["log_step"] = JsonNumber(e.logStep);
    j["mean_log10"] = JsonNumber(e.meanLog);
    j["sd_log10"] = JsonNumber(e.sdLog);
    j["fallback"] = e.fallback;
    j["median"] = JsonNumber(e.median);
    j["scatter_ratio"] = JsonNumber(e.scatterRatio);
    return j;
}

// Unlike the other two parts this one is an object even without an estimate; "estimated" tells
// whether its figures count. Mean and sd are on the scale named by "strength", so for a log-normal
// fit they are log10 values.
Json ExactPart(const PassFailFit& fit) {
    Json j;
    j["strength"] = fit.scale == StrengthScale::kLogNormal ? "log-normal" : "normal";
    j["estimated"] = fit.estimated;
    j["confidence"] = fit.confidence;
    j["mean"] = JsonNumber(fit.mean);
    j["sd"] = JsonNumber(fit.sd);
    j["mean_bounds"] = Bounds(fit.meanBounds);
    j["sd_bounds"] = Bounds(fit.sdBounds);
    j["log_likelihood"] = JsonNumber(fit.logLikelihood);
    j["scatter_ratio"] = JsonNumber(fit.scatterRatio);
    Json strengths = Json::array();
    for (const PassFailStrength& s : fit.strengths) {
        Json st;
        st["failure_probability"] = s.failureProbability;
        st["estimate"] = JsonNumber(s.estimate);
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
    // Built by the same function the summary uses, so both outputs give the same cautions in the
    // same order.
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
    // Both branches are made Json because the conditional operator needs one common type for null
    // and text.
    units["stress"] = context.units.stress.empty() ? Json(nullptr) : Json(context.units.stress);
    units["life"] = context.units.life;
    document["units"] = std::move(units);

    Json staircase;
    Json tests = Json::array();
    // Outcomes, lives and level indices are parallel lists in test order. The index list is read
    // only when the up-and-down rule was kept; otherwise each test gets null. Test numbers start
    // at 1.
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
    // Zero means no break; otherwise this is the test's number counted from 1, matching "test" in
    // the list above.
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
    // Too few tests drop the whole part, while the two other methods decide by their own estimated
    // flags.
    staircase["exact_likelihood"] = a.tooFewTests ? Json(nullptr) : ExactPart(a.likelihood);
    document["staircase"] = std::move(staircase);
    return JsonText(document);
}

}  // namespace sncurve
