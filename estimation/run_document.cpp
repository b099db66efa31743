/*
 * Builds the JSON document of one analysis section by section and renders it as text. A value that
 * cannot be given becomes null, and the reason goes into a Notes object that the sections share.
 * The notes are therefore taken out last, after every section has had its chance to add to them.
 * The JSON type keeps insertion order, so the order of the assignments is the order of the keys in
 * the output.
 */
#include "estimation/run_document.hpp"

#include <cmath>
#include <cstddef>

#include "estimation/settings.hpp"
#include "estimation/text_format.hpp"
#include "model/quantile.hpp"

namespace sncurve {
namespace {

using Json = nlohmann::ordered_json;

// 1-based like ParamVector, slot 0 unused.
constexpr const char* kParamKeys[] = {"", "a1", "a0", "beta"};
constexpr const char* kParamNames[] = {"", "a1", "a0", "BETA"};

// Builds the document's values and collects the notes that explain its nulls.
class Notes {
  public:
    // `value` where it is a finite number; else null, with a note naming `where`.
    Json Number(double value, const std::string& where) {
        // JSON has no notation for NaN or infinity; testing here lets the null carry its reason,
        // which the serialiser would drop.
        if (std::isfinite(value)) return value;
        Add(where + " is null: its value is " + (std::isnan(value) ? "not a number" : "infinite"));
        return nullptr;
    }

    void Add(const std::string& note) { notes_.push_back(note); }

    // Moves the array out, so it is to be called once, after the last Add.
    Json Take() { return std::move(notes_); }

  private:
    // Starts as an array rather than a default null, so a document without notes shows [].
    Json notes_ = Json::array();
};

Json DataPart(const RunAnalysis& a, const RunSources& sources) {
    Json data;
    data["file"] = sources.dataPath;
    data["records"] = a.data.n;
    data["failures"] = a.data.failures;
    data["runouts"] = a.data.runouts;
    return data;
}

// Lists the repetitions in their own order, not by cost; best_repetition holds the 1-based number
// that matches an entry's "rep".
Json SearchPart(const RunAnalysis& a, const RunSources& sources, Notes& notes) {
    Json search;
    search["result_file"] = sources.resultPath;
    if (sources.iterations) {
        search["iterations"] = *sources.iterations;
    } else {
        search["iterations"] = nullptr;
        notes.Add("search.iterations is null: the result file does not record the iteration count");
    }
    search["best_repetition"] = a.run.best;
    Json repetitions = Json::array();
    const EstimationResults& r = a.run.results;
    for (std::size_t k = 1; k <= static_cast<std::size_t>(settings::kRepetitions); ++k) {
        // Notes address the JSON array, which counts from 0, while repetitions count from 1: a NaN
        // cost in repetition 3 is reported as search.repetitions[2].cost.
        const std::string where = FormatText("search.repetitions[%zu].", k - 1);
        Json rep;
        rep["rep"] = k;
        rep["cost"] = notes.Number(r.repBestCost[k], where + "cost");
        for (std::size_t j = 1; j <= 3; ++j) {
            rep[kParamKeys[j]] = notes.Number(r.repBestPoint[k][j], where + kParamKeys[j]);
        }
        repetitions.push_back(std::move(rep));
    }
    search["repetitions"] = std::move(repetitions);
    return search;
}

// The values are written even when the refinement stopped early; a note then qualifies them
// instead of nulls replacing them.
Json EstimatePart(const RunAnalysis& a, Notes& notes) {
    Json estimate;
    for (std::size_t j = 1; j <= 3; ++j) {
        estimate[kParamKeys[j]] =
            notes.Number(a.refined.point[j], std::string("estimate.") + kParamKeys[j]);
    }
    estimate["log_likelihood"] = notes.Number(a.logLikelihood, "estimate.log_likelihood");
    estimate["converged"] = a.verdict == Verdict::kConverged;
    estimate["gap"] = notes.Number(a.gap, "estimate.gap");
    if (a.verdict == Verdict::kOutsideBounds) {
        notes.Add(
            "estimate.gap compares the refined estimate with the best repetition inside "
            "the bounds: the best repetition lies outside them");
    }
    if (!a.refined.ok) {
        notes.Add("estimate: the refinement did not finish normally (" + a.refined.message +
                  "); the estimate may not be the maximum of the likelihood");
    }
    return estimate;
}

// Each parameter takes one of three paths: on a bound gives null with a note of its own, no
// interval gives null with a note shared by all such parameters, and otherwise the number is
// written.
Json StandardErrorPart(const RunAnalysis& a, Notes& notes) {
    Json errors;
    // A matrix that is not positive definite denies a standard error to every free parameter at
    // once, so the reason is given a single time.
    bool notedNotPositive = false;
    for (std::size_t j = 1; j <= 3; ++j) {
        const std::string where = std::string("standard_errors.") + kParamKeys[j];
        // The reports count from 0, the keys and names from 1.
        const ParameterReport& p = a.parameters[j - 1];
        // Tested before hasInterval, so that a parameter on its bound is explained by the bound
        // and not by the matrix.
        if (p.onBound) {
            errors[kParamKeys[j]] = nullptr;
            notes.Add(
                FormatText("%s is null: %s lies on its %s bound, where the observed "
                           "information gives no standard error",
                           where.c_str(), kParamNames[j], p.onLowerBound ? "lower" : "upper"));
        } else if (!p.hasInterval) {
            errors[kParamKeys[j]] = nullptr;
            if (!notedNotPositive) {
                notes.Add(
                    "standard_errors are null: the observed information at the estimate "
                    "is not positive definite");
                notedNotPositive = true;
            }
        } else {
            errors[kParamKeys[j]] = notes.Number(p.standardError, where);
        }
    }
    return errors;
}

// One flat array, stress levels outermost: with two probabilities, entries 0 and 1 belong to the
// first level and entry 2 opens the second.
Json QuantilePart(const RunAnalysis& a, const std::vector<double>& probabilities, Notes& notes) {
    Json quantiles = Json::array();
    for (const StressLevel& level : a.data.levels) {
        for (const double p : probabilities) {
            // The size before the push is the index this entry will get, so the note points at the
            // right element.
            const std::string where = FormatText("quantiles[%zu].n", quantiles.size());
            Json q;
            q["sa"] = level.Sa;
            q["p"] = p;
            q["n"] = notes.Number(QuantileLife(a.refined.point, level.Sa, p), where);
            quantiles.push_back(std::move(q));
        }
    }
    return quantiles;
}

}  // namespace

// The section calls also fix the order of the notes: search first, then estimate, standard errors
// and quantiles.
Json RunDocument(const RunAnalysis& analysis, const RunSources& sources,
                 const std::vector<double>& probabilities) {
    Notes notes;
    Json document;
    document["schema_version"] = kRunDocumentSchema;
    document["data"] = DataPart(analysis, sources);
    document["search"] = SearchPart(analysis, sources, notes);
    document["estimate"] = EstimatePart(analysis, notes);
    document["standard_errors"] = StandardErrorPart(analysis, notes);
    document["quantiles"] = QuantilePart(analysis, probabilities, notes);
    document["notes"] = notes.Take();
    return document;
}

// Indents by two spaces, leaves non-ASCII characters unescaped and ends the text with a newline.
std::string RunDocumentText(const Json& document) {
    // A file name that is not valid UTF-8 is written with replacement characters rather than
    // refused.
    return document.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

}  // namespace sncurve
