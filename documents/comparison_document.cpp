#include "documents/comparison_document.hpp"

#include <cmath>
#include <cstddef>
#include <nlohmann/json.hpp>
#include <vector>

#include "base/text_format.hpp"
#include "documents/json_notes.hpp"
#include "documents/json_text.hpp"

namespace sncurve {
namespace {

using Json = nlohmann::ordered_json;

// A two-sided interval as a pair of numbers, each null with a note where it is not finite.
Json IntervalJson(JsonNotes& notes, const FactorInterval& interval, const std::string& where) {
    return Json::array(
        {notes.Number(interval.lower, where + "[0]"), notes.Number(interval.upper, where + "[1]")});
}

// A constant C of a line; null with its power of ten in the note where it overflows.
Json ConstantJson(JsonNotes& notes, double C, double log10C, const std::string& where) {
    if (!std::isnormal(C) && std::isfinite(log10C)) {
        notes.Add(where + " is null: C = 10^" + FormatText("%.6f", log10C) +
                  " does not fit in a double");
        return nullptr;
    }
    return notes.Number(C, where);
}

const char* FitKey(NestedFit fit) {
    switch (fit) {
        case NestedFit::kSeparate:
            return "separate";
        case NestedFit::kCommonScatter:
            return "common_scatter";
        case NestedFit::kCommonSlope:
            return "common_slope";
        case NestedFit::kOneCurve:
            break;
    }
    return "one_curve";
}

const char* ChoiceKey(CurveChoice choice) {
    switch (choice) {
        case CurveChoice::kOneCurve:
            return "one_curve";
        case CurveChoice::kShiftedCurves:
            return "common_slope";
        case CurveChoice::kSeparateCurves:
            break;
    }
    return "separate";
}

Json StrengthPart(const GroupDesign& d, const StrengthAtLife& s, const std::string& where,
                  JsonNotes& notes) {
    Json strength;
    strength["p"] = s.prob;
    strength["sa"] = notes.Number(s.Sa, where + ".sa");
    strength["extrapolation"] = s.extrapolation;
    const bool withheld = d.basis == DesignBasis::kNone;
    strength["lower"] =
        withheld ? Json(nullptr) : notes.Number(DesignLower(s, d.basis), where + ".lower");
    strength["wald"] = withheld ? Json(nullptr) : notes.Number(s.waldLower, where + ".wald");
    strength["profile"] =
        withheld ? Json(nullptr) : notes.Number(s.profileLower, where + ".profile");
    return strength;
}

// A group, or the pool (group null), as a single data set: its cautions, its design line and its
// strengths at the reference lives.
Json DesignPart(const ConditionComparison& c, const GroupDesign& d, std::size_t s,
                const std::string& where, JsonNotes& notes) {
    Json design;
    design["group"] = s < c.names.size() ? Json(c.names[s]) : Json(nullptr);
    design["pooled"] = s >= c.names.size();
    design["converged"] = d.fit.converged;
    design["cautions"] = Json::array();
    for (const Caution& caution : d.cautions) {
        Json entry;
        entry["code"] = caution.code;
        entry["text"] = caution.sentence;
        entry["withholds_bounds"] = caution.withholdsBounds;
        design["cautions"].push_back(std::move(entry));
    }
    if (!d.designed) return design;
    design["design_method"] = DesignBasisJson(d.basis);
    design["quantile_p"] = d.designProbability;
    design["design_confidence"] = d.designConfidence;
    if (d.terms) {
        const CurveTerms& t = *d.terms;
        design["slope_k"] = notes.Number(t.slope, where + ".slope_k");
        design["median_c"] = ConstantJson(notes, t.medianC, t.log10MedianC, where + ".median_c");
        design["quantile_c"] =
            ConstantJson(notes, t.quantileC, t.log10QuantileC, where + ".quantile_c");
        design["design_c"] = ConstantJson(notes, t.designC, t.log10DesignC, where + ".design_c");
    } else {
        for (const char* key : {"slope_k", "median_c", "quantile_c", "design_c"}) {
            design[key] = notes.Number(std::nan(""), where + "." + key);
        }
    }
    design["strength_at_life"] = Json::array();
    for (std::size_t l = 0; l < d.strengths.size(); ++l) {
        const std::string at = where + ".strength_at_life[" + std::to_string(l) + "]";
        const LifeStrength& life = d.strengths[l];
        Json strength;
        strength["life"] = life.design.life;
        strength["median"] = StrengthPart(d, life.median, at + ".median", notes);
        strength["design"] = StrengthPart(d, life.design, at + ".design", notes);
        design["strength_at_life"].push_back(std::move(strength));
    }
    return design;
}

Json TestPart(const char* key, const LikelihoodRatioTest& t, const std::string& where,
              JsonNotes& notes) {
    Json test;
    test["test"] = key;
    test["statistic"] = notes.Number(t.statistic, where + ".statistic");
    test["degrees_of_freedom"] = t.degreesOfFreedom;
    test["p_value"] = notes.Number(t.pValue, where + ".p_value");
    test["difference_shown"] = t.pValue < kComparisonLevel;
    return test;
}

Json ModelPart(const ConditionComparison& c, const LineComparison& m, std::size_t index,
               JsonNotes& notes) {
    const std::string where = "comparison.models[" + std::to_string(index) + "]";
    const auto names = m.model->ParameterNames();
    Json model;
    model["model"] = std::string(m.model->Name());
    model["parameters"] = Json::array();
    for (const char* name : names) model["parameters"].push_back(name);
    model["fits"] = Json::array();
    for (std::size_t f = 0; f < kNestedFits.size(); ++f) {
        const GroupedFit& fit = m.fits[f];
        const std::string at = where + ".fits[" + std::to_string(f) + "]";
        Json part;
        part["fit"] = FitKey(kNestedFits[f]);
        part["converged"] = fit.converged;
        part["log_likelihood"] = notes.Number(fit.logLikelihood, at + ".log_likelihood");
        part["parameters"] = fit.parameters;
        part["groups"] = Json::array();
        for (std::size_t g = 0; g < fit.groupEstimates.size(); ++g) {
            Json estimate;
            estimate["group"] = c.names[g];
            for (std::size_t j = 0; j < names.size(); ++j) {
                estimate[names[j]] =
                    notes.Number(fit.groupEstimates[g][static_cast<Eigen::Index>(j)],
                                 at + ".groups[" + std::to_string(g) + "]." + names[j]);
            }
            part["groups"].push_back(std::move(estimate));
        }
        model["fits"].push_back(std::move(part));
    }
    model["tests"] =
        Json::array({TestPart("same_scatter", m.sameScatter, where + ".tests[0]", notes),
                     TestPart("same_slope", m.sameSlope, where + ".tests[1]", notes),
                     TestPart("same_position", m.samePosition, where + ".tests[2]", notes),
                     TestPart("all_at_once", m.allAtOnce, where + ".tests[3]", notes)});
    model["common_slope_k"] = notes.Number(m.commonSlope, where + ".common_slope_k");
    model["factors"] = Json::array();
    for (std::size_t k = 0; k < m.factors.size(); ++k) {
        const GroupFactor& f = m.factors[k];
        const std::string at = where + ".factors[" + std::to_string(k) + "]";
        Json factor;
        factor["group"] = c.names[static_cast<std::size_t>(f.group)];
        factor["life"] = notes.Number(f.life, at + ".life");
        factor["life_wald"] = IntervalJson(notes, f.lifeWald, at + ".life_wald");
        factor["life_profile"] = IntervalJson(notes, f.lifeProfile, at + ".life_profile");
        factor["strength"] = notes.Number(f.strength, at + ".strength");
        factor["strength_wald"] = IntervalJson(notes, f.strengthWald, at + ".strength_wald");
        factor["strength_profile"] =
            IntervalJson(notes, f.strengthProfile, at + ".strength_profile");
        model["factors"].push_back(std::move(factor));
    }
    model["use"] = ChoiceKey(m.choice);
    model["designs"] = Json::array();
    for (std::size_t s = 0; s < m.designs.size(); ++s) {
        model["designs"].push_back(
            DesignPart(c, m.designs[s], s, where + ".designs[" + std::to_string(s) + "]", notes));
    }
    return model;
}

}  // namespace

std::string ComparisonDocumentText(const ConditionComparison& c) {
    JsonNotes notes;
    Json comparison;
    comparison["level"] = kComparisonLevel;
    comparison["confidence"] = 0.95;
    comparison["reference"] = c.names[static_cast<std::size_t>(c.reference)];
    comparison["groups"] = Json::array();
    for (std::size_t g = 0; g < c.names.size(); ++g) {
        const GroupCheck& check = c.checks[g];
        Json group;
        group["name"] = c.names[g];
        group["records"] = check.tests;
        group["failures"] = check.failures;
        group["runouts"] = check.tests - check.failures;
        group["failure_levels"] = check.failureLevels;
        group["too_small"] = check.tooSmall;
        comparison["groups"].push_back(std::move(group));
    }
    comparison["models"] = Json::array();
    for (std::size_t k = 0; k < c.models.size(); ++k) {
        comparison["models"].push_back(ModelPart(c, c.models[k], k, notes));
    }
    Json document;
    document["schema"] = kComparisonDocumentSchema;
    document["comparison"] = std::move(comparison);
    document["notes"] = notes.Take();
    return JsonText(document);
}

}  // namespace sncurve
