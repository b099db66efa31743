/*
 * Builds the JSON document of a run and returns it as text. RunDocument fills an ordered object,
 * so the order of the assignments is the order of the members in the output; a failed fit goes to
 * FailedFitParts, anything else to FittedParts, which calls one function for each member. These
 * functions pass along one JsonNotes, where they record under a member's path why it is null or
 * how to read it. The notes must therefore be taken after the last part is written. Paths into
 * arrays use the number of entries already there, so they are made before the new entry is
 * appended.
 */
#include "documents/run_document.hpp"

#include <cmath>
#include <cstddef>
#include <nlohmann/json.hpp>

#include "base/text_format.hpp"
#include "documents/analysed_estimate.hpp"
#include "documents/din50100_document.hpp"
#include "documents/json_notes.hpp"
#include "documents/json_text.hpp"
#include "documents/missing_bound_text.hpp"
#include "documents/run_cautions.hpp"
#include "documents/standards_document.hpp"
#include "inference/curve_terms.hpp"
#include "inference/failed_fit.hpp"
#include "model/fixed_parameters.hpp"
#include "model/lognormal_cost.hpp"
#include "model/lognormal_line.hpp"
#include "model/model.hpp"
#include "model/weibull_line.hpp"
#include "search/search_settings.hpp"

namespace sncurve {
namespace {

using Json = nlohmann::ordered_json;

Json DataPart(const RunAnalysis& a, const RunSources& sources) {
    Json data;
    data["file"] = sources.dataPath;
    data["records"] = a.data.n;
    data["failures"] = a.data.failures;
    data["runouts"] = a.data.runouts;
    return data;
}

Json SearchPart(const RunAnalysis& a, const RunSources& sources, JsonNotes& notes) {
    Json search;
    search["result_file"] = sources.resultPath;
    // The iteration count is known only for a search run now. For a result file the member stays
    // in the document as null, so that readers find the same keys in both cases.
    if (sources.iterations) {
        search["iterations"] = *sources.iterations;
    } else {
        search["iterations"] = nullptr;
        notes.Add("search.iterations is null: the result file does not record the iteration count");
    }
    // This is the repetition's number, counted from 1 like "rep" below, not an index into the
    // array: best repetition 4 is the entry repetitions[3].
    search["best_repetition"] = a.run.best;
    Json repetitions = Json::array();
    const EstimationResults& r = a.run.results;
    // The result arrays count repetitions from 1 and JSON arrays from 0, so the cost in
    // repBestCost[1] is noted under search.repetitions[0].
    for (std::size_t k = 1; k <= static_cast<std::size_t>(settings::kRepetitions); ++k) {
        const std::string where = FormatText("search.repetitions[%zu].", k - 1);
        Json rep;
        rep["rep"] = k;
        rep["cost"] = notes.Number(r.repBestCost[k], where + "cost");
        // The search estimates the Weibull line; its points are 1-based.
        const std::span<const char* const> keys = WeibullLine().ParameterKeys();
        // The keys count from 0 and the point from 1: keys[0] names the value at index 1 of the
        // point.
        for (std::size_t j = 1; j <= keys.size(); ++j) {
            rep[keys[j - 1]] = notes.Number(r.repBestPoint[k][j], where + keys[j - 1]);
        }
        repetitions.push_back(std::move(rep));
    }
    search["repetitions"] = std::move(repetitions);
    return search;
}

// Writes the values of the analysed model and how far they can be relied on. "converged" and "gap"
// have two sources: the check of the search if the estimate was refined from it, and the model's
// own fit otherwise.
Json EstimatePart(const RunAnalysis& a, const AnalysedEstimate& e, JsonNotes& notes) {
    Json estimate;
    for (const ParameterReport& p : e.parameters) {
        estimate[p.key] = notes.Number(p.value, std::string("estimate.") + p.key);
    }
    estimate["log_likelihood"] = notes.Number(e.logLikelihood, "estimate.log_likelihood");
    if (e.fromSearch) {
        // Here "converged" is the verdict on the search, not the state of the refinement. It can
        // be false although the refinement finished normally, for example when the best repetition
        // lies outside the bounds.
        estimate["converged"] = a.verdict == Verdict::kConverged;
        estimate["gap"] = notes.Number(a.gap, "estimate.gap");
        if (a.verdict == Verdict::kOutsideBounds) {
            notes.Add(
                "estimate.gap compares the refined estimate with the best repetition inside "
                "the bounds: the best repetition lies outside them");
        }
    } else {
        estimate["converged"] = e.fit->converged;
        // The gap measures the search, which is made for the result file's model only; beside the
        // estimate of another model it would be misleading.
        estimate["gap"] = nullptr;
        notes.Add(
            FormatText("estimate.gap is null: the search and its gap are of %s, the result "
                       "file's model, not of %s",
                       std::string(a.refined.model->Name()).c_str(),
                       std::string(e.fit->model->Name()).c_str()));
    }
    // This applies to both sources: the values above stay in the document, and the note tells the
    // reader that they may not be the maximum.
    if (!e.fit->converged) {
        notes.Add("estimate: the refinement did not finish normally (" +
                  std::string(DescribeNewtonStop(e.fit->stop)) +
                  "); the estimate may not be the maximum of the likelihood");
    }
    return estimate;
}

// Gives every parameter a member, either its standard error or null with the reason. The first
// test that applies decides the reason, so the order matters.
Json StandardErrorPart(const AnalysedEstimate& e, JsonNotes& notes) {
    Json errors;
    bool notedNotPositive = false;
    for (const ParameterReport& p : e.parameters) {
        const std::string where = std::string("standard_errors.") + p.key;
        // This test comes before the one for fixed parameters because a parameter held by the
        // model can also count as fixed, and its note must not blame the --fix option.
        if (p.heldByModel) {
            errors[p.key] = nullptr;
            notes.Add(
                FormatText("%s is null: the model holds %s, not estimated", where.c_str(), p.name));
        } else if (p.fixed) {
            errors[p.key] = nullptr;
            notes.Add(FormatText("%s is null: %s is fixed (--fix), not estimated", where.c_str(),
                                 p.name));
        } else if (p.onBound) {
            errors[p.key] = nullptr;
            notes.Add(
                FormatText("%s is null: %s lies on its %s bound, where the observed "
                           "information gives no standard error",
                           where.c_str(), p.name, p.onLowerBound ? "lower" : "upper"));
        } else if (p.flat) {
            errors[p.key] = nullptr;
            notes.Add(
                FormatText("%s is null: the likelihood is flat in %s between two tested "
                           "levels",
                           where.c_str(), p.name));
        } else if (!p.hasInterval) {
            errors[p.key] = nullptr;
            // The cause lies in the information matrix as a whole, not in one parameter, so it is
            // noted once: three parameters without an interval give three nulls and one note.
            if (!notedNotPositive) {
                notes.Add(
                    "standard_errors are null: the observed information at the estimate "
                    "is not positive definite");
                notedNotPositive = true;
            }
        } else {
            errors[p.key] = notes.Number(p.standardError, where);
        }
    }
    return errors;
}

// A two-sided interval {lower, upper}, or null with a note when the method gave none.
// `explained`: a note elsewhere already says why the method gave nothing anywhere.
Json IntervalPart(const MethodBounds& b, const std::string& where, const char* method,
                  JsonNotes& notes, bool explained = false) {
    // The result is null whether or not the absence is explained elsewhere; "explained" only
    // suppresses the note, so that one cause is not repeated for each quantile.
    if (!b.available) {
        if (!explained)
            notes.Add(where + " is null: the " + method + " method gave no interval here");
        return nullptr;
    }
    Json interval;
    interval["lower"] = notes.Bound(b.lower, where + ".lower");
    interval["upper"] = notes.Number(b.upper, where + ".upper");
    return interval;
}

// The analysis's bounds of N_p at the level-th tested Sa: both list the levels by decreasing Sa.
const QuantileBounds* BoundsAt(const DesignAnalysis* design, std::size_t level, std::size_t levels,
                               double p) {
    // Returns null without a design analysis, for a probability that has no curve, and for a curve
    // that does not cover each tested level. QuantilePart then writes the quantile without
    // interval members. The probabilities are compared exactly, so the caller has to pass the same
    // double the curve was made for.
    if (design == nullptr) return nullptr;
    for (const QuantileCurve& curve : design->curves) {
        if (curve.prob == p && curve.atLevels.size() == levels) return &curve.atLevels[level];
    }
    return nullptr;
}

// Whether the bootstrap gave no bounds at all, which the "bootstrap" member's note explains.
bool WithoutBootstrap(const DesignAnalysis& d) {
    // This holds both when no bootstrap was run and when none of its replicates could be fitted;
    // BootstrapPart tells the cases apart in its note.
    return d.bootstrap.fits.empty();
}

// The bounds' members of a quantile's entry: the two-sided interval by each method.
void AddIntervals(Json& entry, const DesignAnalysis& d, const QuantileBounds& b,
                  const std::string& where, JsonNotes& notes) {
    // If the data support no bound, the intervals are null without a note of their own, as
    // FittedParts adds a single note for all of them.
    if (d.designBasis == DesignBasis::kNone) {
        entry["wald"] = entry["profile"] = entry["bootstrap"] = nullptr;
        return;
    }
    entry["wald"] = IntervalPart(b.wald, where + ".wald", "Wald", notes);
    entry["profile"] = IntervalPart(b.profile, where + ".profile", "profile", notes);
    entry["bootstrap"] =
        IntervalPart(b.bootstrap, where + ".bootstrap", "bootstrap-t", notes, WithoutBootstrap(d));
}

// Lists the quantiles level by level and, within a level, in the order of the probabilities. With
// three probabilities, the third one at the second level is quantiles[5].
Json QuantilePart(const RunAnalysis& a, const std::vector<double>& probabilities,
                  const DesignAnalysis* design, const Refinement& fit, JsonNotes& notes) {
    Json quantiles = Json::array();
    const std::size_t levels = a.data.levels.size();
    for (std::size_t i = 0; i < levels; ++i) {
        const StressLevel& level = a.data.levels[i];
        for (const double p : probabilities) {
            const std::string where = FormatText("quantiles[%zu]", quantiles.size());
            Json q;
            q["sa"] = level.Sa;
            q["p"] = p;
            const QuantileBounds* b = BoundsAt(design, i, levels, p);
            // The life is computed from the fit passed in and not read from the design's curves,
            // so it is given even where no bounds exist.
            const double life = fit.model->QuantileLife(fit.estimate, level.Sa, p);
            q["n"] = notes.Life(life, where + ".n");
            if (b != nullptr) {
                AddIntervals(q, *design, *b, where, notes);
            }
            quantiles.push_back(std::move(q));
        }
    }
    return quantiles;
}

// Every curve's bounds on the grid, the highest Sa first and at each Sa every probability.
Json QuantileGridPart(const DesignAnalysis& d, JsonNotes& notes) {
    Json grid = Json::array();
    // The first curve sets the number of grid points for all, so every curve must have at least as
    // many. Without curves the count is 0 and the array stays empty.
    const std::size_t points = d.curves.empty() ? 0 : d.curves.front().onGrid.size();
    // The index is compared before it is lowered, which lets an unsigned counter run down to 0 and
    // stop: with 3 points the body sees 2, 1 and 0.
    for (std::size_t i = points; i-- > 0;) {
        for (const QuantileCurve& curve : d.curves) {
            const QuantileBounds& b = curve.onGrid[i];
            const std::string where = FormatText("quantile_grid[%zu]", grid.size());
            Json q;
            q["sa"] = b.Sa;
            q["p"] = b.prob;
            q["n"] = notes.Life(b.life, where + ".n");
            AddIntervals(q, d, b, where, notes);
            grid.push_back(std::move(q));
        }
    }
    return grid;
}

// These strings are member names in the document and also the value of lack_of_fit.method, so
// changing one changes the format that readers rely on.
const char* MethodKey(BoundMethod method) {
    switch (method) {
        case BoundMethod::kWald:
            return "wald";
        case BoundMethod::kProfile:
            return "profile";
        case BoundMethod::kBootstrap:
            return "bootstrap";
    }
    return "";
}

// One point of the design curve: the pointwise one-sided lower bound it quotes, and each
// method's.
Json DesignEntry(const DesignAnalysis& d, const QuantileBounds& b, double Sa,
                 const std::string& where, JsonNotes& notes) {
    Json entry;
    entry["sa"] = Sa;
    entry["p"] = d.options.designProbability;
    entry["confidence"] = d.options.designConfidence;
    entry["n"] = notes.Life(b.life, where + ".n");
    entry["method"] = DesignBasisJson(d.designBasis);
    // "lower" can be null for two reasons. If the data support no bound, it is withheld without a
    // note here, since FittedParts notes that once; if a basis was chosen but gives NaN at this
    // point, the entry gets its own note with the cause.
    const bool withheld = d.designBasis == DesignBasis::kNone;
    const double lower = DesignLower(b, d.designBasis);
    if (!withheld && std::isnan(lower)) {
        notes.Add(where + ".lower is null: " + MissingLifeBound(b, d.designBasis));
        entry["lower"] = nullptr;
    } else {
        entry["lower"] = withheld ? Json(nullptr) : notes.Bound(lower, where + ".lower");
    }
    // The bound of each method is listed beside the quoted one, so that a reader can compare them.
    // The bootstrap's is null without a note if there are no fitted replicates, because the note
    // on "bootstrap" covers it.
    for (const BoundMethod m :
         {BoundMethod::kWald, BoundMethod::kProfile, BoundMethod::kBootstrap}) {
        entry[MethodKey(m)] = withheld || (m == BoundMethod::kBootstrap && WithoutBootstrap(d))
                                  ? Json(nullptr)
                                  : notes.Bound(OneSidedLower(b, m), where + "." + MethodKey(m));
    }
    return entry;
}

// The simultaneous lower band beside the design curve, or null with a note; at the tested levels
// with their Sa as the data give them, like the design curve.
Json BandPart(const RunAnalysis& a, const DesignAnalysis& d, JsonNotes& notes) {
    // A missing band has three causes: no bound can be supported, there is no bootstrap, or the
    // bootstrap is there but did not give a band. The first and the last are noted here.
    if (!d.band.available) {
        // Without any bootstrap the "bootstrap" member's note says why.
        if (d.designBasis == DesignBasis::kNone) {
            notes.Add("design_band is null: the data cannot support a bound (see cautions)");
        } else if (!WithoutBootstrap(d)) {
            notes.Add("design_band is null: it needs a bootstrap with enough fitted replicates");
        }
        return nullptr;
    }
    Json band;
    band["p"] = d.options.designProbability;
    band["confidence"] = d.options.designConfidence;
    band["kind"] = "simultaneous";
    band["critical_value"] = notes.Number(d.band.critical, "design_band.critical_value");
    Json levels = Json::array();
    // The band's levels can be paired with those of the data by position only if there are equally
    // many; otherwise the band's own Sa is written.
    const bool sameLevels = d.band.atLevels.size() == a.data.levels.size();
    for (const BandPoint& b : d.band.atLevels) {
        const std::string where = FormatText("design_band.levels[%zu]", levels.size());
        Json point;
        // levels.size() is the index of the point being built, as it is appended only at the end
        // of the loop body.
        point["sa"] = sameLevels ? a.data.levels[levels.size()].Sa : b.Sa;
        point["lower"] = notes.Bound(b.lower, where + ".lower");
        levels.push_back(std::move(point));
    }
    band["levels"] = std::move(levels);
    Json grid = Json::array();
    // The grid is walked backwards, so its last point becomes design_band.grid[0], in the same
    // order as quantile_grid and design_grid.
    for (auto b = d.band.onGrid.rbegin(); b != d.band.onGrid.rend(); ++b) {
        const std::string where = FormatText("design_band.grid[%zu]", grid.size());
        Json point;
        point["sa"] = b->Sa;
        point["lower"] = notes.Bound(b->lower, where + ".lower");
        grid.push_back(std::move(point));
    }
    band["grid"] = std::move(grid);
    return band;
}

// The checks of the data and the fit, each {code, text}.
Json CautionPart(const std::vector<Caution>& cautions) {
    // The member withholds_bounds lets a program tell a caution that withholds the bounds from one
    // that only warns, without reading the text. The list is empty, not null, if there is nothing
    // to caution about.
    Json list = Json::array();
    for (const Caution& c : cautions) {
        Json entry;
        entry["code"] = c.code;
        entry["text"] = c.sentence;
        entry["withholds_bounds"] = c.withholdsBounds;
        list.push_back(std::move(entry));
    }
    return list;
}

// The design curve at the tested levels, with their Sa as the data give them.
Json DesignPart(const RunAnalysis& a, const DesignAnalysis& d, JsonNotes& notes) {
    Json design = Json::array();
    // The loop below reads the data's levels by the index of the design curve, so both must have
    // the same length. If they do not, or if no bounds were computed at the levels, the array is
    // returned empty with a note.
    if (!d.boundsAtLevels || d.designCurve.atLevels.size() != a.data.levels.size()) {
        notes.Add(FormatText(
            "quantiles carry no intervals and design is empty: the data have %zu stress levels, "
            "more than %zu; quantile_grid and design_grid hold the bounds",
            d.testedLevels, kMaxBoundedLevels));
        return design;
    }
    for (std::size_t i = 0; i < d.designCurve.atLevels.size(); ++i) {
        design.push_back(DesignEntry(d, d.designCurve.atLevels[i], a.data.levels[i].Sa,
                                     FormatText("design[%zu]", i), notes));
    }
    return design;
}

// The design curve on the grid, the highest Sa first.
Json DesignGridPart(const DesignAnalysis& d, JsonNotes& notes) {
    Json grid = Json::array();
    const std::vector<QuantileBounds>& points = d.designCurve.onGrid;
    // The number in the path is the position in the output, not in onGrid: of 50 points,
    // onGrid[49] is written first, as design_grid[0].
    for (auto b = points.rbegin(); b != points.rend(); ++b) {
        grid.push_back(
            DesignEntry(d, *b, b->Sa, FormatText("design_grid[%zu]", grid.size()), notes));
    }
    return grid;
}

// The counterpart of DesignEntry with the axes exchanged: the life is given and the stress is the
// figure sought, so the bounds are bounds of Sa. StrengthAtLifePart calls it twice for each life,
// for the median and for the design probability.
Json StrengthPart(const DesignAnalysis& d, const StrengthAtLife& s, const std::string& where,
                  JsonNotes& notes) {
    Json strength;
    strength["p"] = s.prob;
    strength["sa"] = notes.Number(s.Sa, where + ".sa");
    strength["extrapolation"] = s.extrapolation;
    const bool withheld = d.designBasis == DesignBasis::kNone;
    strength["method"] = DesignBasisJson(d.designBasis);
    const double lower = DesignLower(s, d.designBasis);
    // As in DesignEntry, a NaN bound gets a note with its own cause, while a withheld one is null
    // without a note here.
    if (!withheld && std::isnan(lower)) {
        notes.Add(where + ".lower is null: " + MissingStrengthBound(s, d.designBasis));
        strength["lower"] = nullptr;
    } else {
        strength["lower"] = withheld ? Json(nullptr) : notes.Bound(lower, where + ".lower");
    }
    strength["wald"] = withheld ? Json(nullptr) : notes.Bound(s.waldLower, where + ".wald");
    strength["profile"] =
        withheld ? Json(nullptr) : notes.Bound(s.profileLower, where + ".profile");
    strength["bootstrap"] =
        withheld ? Json(nullptr) : notes.Bound(s.bootstrapLower, where + ".bootstrap");
    return strength;
}

// One entry per reference life, by increasing life; an empty array when none was asked for.
Json StrengthAtLifePart(const DesignAnalysis& d, JsonNotes& notes) {
    // Lives that were asked for but gave no strengths are an absence to explain, hence null with a
    // note; if none were asked for, the empty array is the full answer. One tested level means
    // that all tests share it; with more levels, the note says that the failures do.
    if (!d.options.referenceLives.empty() && d.strengths.empty()) {
        notes.Add(
            FormatText("strength_at_life is null: every %s is at one stress level, which "
                       "fixes no slope of the S-N curve",
                       d.testedLevels == 1 ? "test" : "failure"));
        return nullptr;
    }
    Json strengths = Json::array();
    for (const LifeStrength& l : d.strengths) {
        const std::string where = FormatText("strength_at_life[%zu]", strengths.size());
        Json strength;
        strength["life"] = l.design.life;
        strength["confidence"] = d.options.designConfidence;
        strength["median"] = StrengthPart(d, l.median, where + ".median", notes);
        strength["design"] = StrengthPart(d, l.design, where + ".design", notes);
        strengths.push_back(std::move(strength));
    }
    return strengths;
}

// The analysed model's line N = C Sa^-k with its scatter; null where the model is not a line.
Json CurvePart(const DesignAnalysis& d, JsonNotes& notes) {
    // LineTerms gives nothing for a model that is not a line, and then the whole member is null,
    // since slope and constants have no meaning for it.
    const std::optional<CurveTerms> t = LineTerms(d);
    if (!t) {
        notes.Add("curve is null: the model " + std::string(d.fit.model->Name()) +
                  " is not a straight line in log-log coordinates");
        return nullptr;
    }
    Json curve;
    // A slope the data do not fix is no figure, nor the constants and T_S, which rest on it; T_S
    // only of a falling line.
    const bool slopeFixed = !SlopeUndetermined(d.cautions);
    // One note covers the slope and the three constants; the lambda below therefore returns null
    // for them without adding another.
    if (!slopeFixed) {
        notes.Add(
            "curve.slope_k and its constants are null: the data fix no slope (see the "
            "cautions)");
    }
    // A constant beyond the range of a double is null, its power of ten in the note.
    const auto constant = [&](double C, double log10C, const std::string& where) {
        if (!slopeFixed) return Json(nullptr);
        // A C of zero, infinity or a subnormal value is not normal, yet its logarithm can still be
        // finite; this shows that the constant exists but left the range of a double. With log10C
        // = 320.5, C is infinite, and the note gives 10^320.500000. If the logarithm is not finite
        // either, the value goes the usual way through notes.Number.
        if (!std::isnormal(C) && std::isfinite(log10C)) {
            notes.Add(FormatText("%s is null: C = 10^%.6f does not fit in a double", where.c_str(),
                                 log10C));
            return Json(nullptr);
        }
        return notes.Number(C, where);
    };
    curve["slope_k"] = slopeFixed ? notes.Number(t->slope, "curve.slope_k") : Json(nullptr);
    curve["median_c"] = constant(t->medianC, t->log10MedianC, "curve.median_c");
    curve["quantile_p"] = d.options.designProbability;
    curve["quantile_c"] = constant(t->quantileC, t->log10QuantileC, "curve.quantile_c");
    curve["design_c"] = constant(t->designC, t->log10DesignC, "curve.design_c");
    curve["design_confidence"] = d.options.designConfidence;
    curve["design_method"] = DesignBasisJson(d.designBasis);
    curve["scatter_life"] = notes.Number(t->lifeScatter, "curve.scatter_life");
    // The scatter in stress follows from the scatter in life by the slope: T_N = 32 with k = 5
    // gives T_S = 2. A slope of zero would leave 1/k undefined, so both conditions must hold.
    if (slopeFixed && t->slope > 0.0) {
        curve["scatter_stress"] = notes.Number(t->stressScatter, "curve.scatter_stress");
    } else {
        notes.Add(
            "curve.scatter_stress is null: T_S = T_N^(1/k) needs a falling line of a slope the "
            "data fix");
        curve["scatter_stress"] = nullptr;
    }
    return curve;
}

Json BootstrapPart(const DesignAnalysis& d, JsonNotes& notes) {
    const BootstrapResult& b = d.bootstrap;
    Json bootstrap;
    bootstrap["replicates"] = d.options.bootstrap.replicates;
    bootstrap["seed"] = d.options.bootstrap.seed;
    // "fitted" counts the replicates that the bounds rest on. The counts in left_out give the
    // reasons why others were dropped, so a reader can see how much of the requested number was
    // lost and to what.
    bootstrap["fitted"] = b.fits.size();
    Json leftOut;
    leftOut["no_failures"] = b.noFailures;
    leftOut["not_converged"] = b.notConverged;
    leftOut["on_bound"] = b.onBound;
    leftOut["no_information"] = b.noInformation;
    bootstrap["left_out"] = std::move(leftOut);
    // Without fitted replicates there is no bias to estimate. This is also the one place that
    // explains the missing bootstrap figures, which the other parts leave null without a note
    // wherever WithoutBootstrap holds.
    if (b.fits.empty()) {
        bootstrap["beta_bias"] = nullptr;
        bootstrap["beta_bias_se"] = nullptr;
        notes.Add(
            std::string(d.options.bootstrap.replicates <= 0
                            ? "bootstrap: no replicates were requested"
                        : !d.fitConverged
                            ? "bootstrap: not run, the maximum-likelihood fit did not converge"
                            : "bootstrap: no replicate could be fitted") +
            "; every bootstrap interval and bound is null");
    } else {
        bootstrap["beta_bias"] = notes.Number(b.scatterBias, "bootstrap.beta_bias");
        bootstrap["beta_bias_se"] =
            notes.Number(b.scatterBiasStandardError, "bootstrap.beta_bias_se");
    }
    return bootstrap;
}

// The key of parameter j (0-based) of a model.
std::string ParameterKey(const Model& model, std::size_t j) {
    return model.ParameterKeys()[j];
}

// Writes the Wald and profile intervals of each parameter under its key. The bootstrap has no
// member here, as a parameter's interval is kept for these two methods only.
Json ParameterIntervalPart(const DesignAnalysis& d, JsonNotes& notes) {
    Json intervals;
    for (std::size_t j = 0; j < d.parameters.size(); ++j) {
        const std::string key = ParameterKey(*d.fit.model, j);
        const std::string where = "intervals.parameters." + key;
        const ParameterInterval& p = d.parameters[j];
        Json interval;
        // A fixed parameter has a value but no uncertainty: the value goes under "fixed", both
        // intervals are null, and a single note replaces the one that IntervalPart would add for
        // each.
        if (p.fixed) {
            interval["fixed"] = p.estimate;
            interval["wald"] = nullptr;
            interval["profile"] = nullptr;
            // The size is tested first because the list of estimates may be shorter than the list
            // of intervals; a parameter without an entry there is described as fixed by --fix.
            const bool heldByModel = j < d.estimate.size() && d.estimate[j].heldByModel;
            notes.Add(where +
                      (heldByModel
                           ? " has no intervals: the model holds the parameter, not estimated"
                           : " has no intervals: the parameter is fixed (--fix), not estimated"));
            intervals[key] = std::move(interval);
            continue;
        }
        interval["wald"] = IntervalPart(p.wald, where + ".wald", "Wald", notes);
        interval["profile"] = IntervalPart(p.profile, where + ".profile", "profile", notes);
        intervals[key] = std::move(interval);
    }
    return intervals;
}

// Every model fitted to the data, by increasing AIC.
Json ModelTablePart(const DesignAnalysis& d, JsonNotes& notes) {
    Json models = Json::array();
    for (const ModelChoice& c : d.models) {
        const std::string where = FormatText("models[%zu]", models.size());
        Json entry;
        entry["name"] = std::string(c.model->Name());
        entry["converged"] = c.converged;
        // Only a model the data cannot identify says why; it takes no part in the ranking.
        if (!c.unidentified.empty()) entry["not_identifiable"] = c.unidentified;
        Json parameters;
        for (std::size_t j = 0; j < c.model->ParameterNames().size(); ++j) {
            const std::string key = ParameterKey(*c.model, j);
            // The name's index is also the index into the estimate, both counted from 0, unlike
            // the points of the search.
            parameters[key] = notes.Number(c.estimate[static_cast<Eigen::Index>(j)],
                                           where + ".parameters." + key);
        }
        entry["parameters"] = std::move(parameters);
        Json fixed = Json::array();
        for (std::size_t j = 0; j < c.model->ParameterNames().size(); ++j) {
            if (IsFixed(*c.model, static_cast<Eigen::Index>(j))) {
                fixed.push_back(ParameterKey(*c.model, j));
            }
        }
        // The member appears only if the model has at least one fixed parameter, so readers have
        // to treat its absence as "none fixed".
        if (!fixed.empty()) entry["fixed"] = std::move(fixed);
        entry["log_likelihood"] = notes.Number(c.logLikelihood, where + ".log_likelihood");
        entry["parameter_count"] = c.parameters;
        entry["aic"] = notes.Number(c.aic, where + ".aic");
        entry["bic"] = notes.Number(c.bic, where + ".bic");
        models.push_back(std::move(entry));
    }
    return models;
}

// The observed medians beside the fitted ones, and the residuals of the probability plot. The
// levels' Sa and observed medians are the data summary's, as the data give them.
Json LackOfFitPart(const RunAnalysis& a, const DesignAnalysis& d, JsonNotes& notes) {
    const LackOfFit& l = d.lackOfFit;
    Json lack;
    lack["method"] = MethodKey(l.method);
    lack["confidence"] = d.options.confidence;
    Json levels = Json::array();
    // The levels are matched with the data's by position, which is valid only if both lists have
    // the same length; otherwise the fit's own Sa and median are written.
    const bool asData = a.data.levels.size() == l.levels.size();
    for (const LevelFit& f : l.levels) {
        const std::size_t i = levels.size();
        const std::string where = FormatText("lack_of_fit.levels[%zu]", i);
        Json level;
        level["sa"] = asData ? a.data.levels[i].Sa : f.Sa;
        level["tests"] = f.tests;
        level["failures"] = f.failures;
        // The observed median exists only if enough tests failed. If 4 of 10 specimens fail before
        // the other 6 run out, the survival ends at 0.6 and the median is null, while the fitted
        // median beside it is still given.
        if (f.observedReached) {
            level["observed_median"] = asData ? a.data.levels[i].observedMedian : f.observedMedian;
        } else {
            level["observed_median"] = nullptr;
            notes.Add(where +
                      ".observed_median is null: the Kaplan-Meier survival does not fall to one "
                      "half");
        }
        level["fitted_median"] = notes.Number(f.fittedMedian, where + ".fitted_median");
        level["interval"] =
            IntervalPart(f.interval, where + ".interval", MethodName(l.method), notes);
        level["outside"] = f.outside;
        levels.push_back(std::move(level));
    }
    // An empty list would look like a model without any lack of fit, so the note says that the
    // levels were too many to be checked.
    if (l.levels.empty()) {
        notes.Add(FormatText(
            "lack_of_fit.levels is empty: the data have %zu stress levels, more than %zu",
            d.testedLevels, kMaxBoundedLevels));
    }
    lack["levels"] = std::move(levels);
    // The points of the probability plot do not depend on the levels, so they are written even if
    // the list of levels is empty.
    Json plot;
    plot["family"] = FamilyName(l.family);
    plot["run_outs"] = l.runOuts;
    Json points = Json::array();
    for (const ResidualPoint& p : l.points) {
        Json point;
        point["residual"] = p.residual;
        point["position"] = p.position;
        points.push_back(std::move(point));
    }
    plot["failures"] = std::move(points);
    lack["probability_plot"] = std::move(plot);
    return lack;
}

// The quantiles of a random fatigue limit with their bounds, and the probability of ever
// failing at each tested level; null with a note where the fit did not converge.
Json FatigueLimitPart(const RunAnalysis& a, const DesignAnalysis& d, JsonNotes& notes) {
    // This return also protects the call of front() below, which needs at least one quantile.
    if (d.limitQuantiles.empty()) {
        notes.Add("fatigue_limit is null: the model's fit did not converge");
        return nullptr;
    }
    Json limit;
    Json quantiles = Json::array();
    for (const LimitQuantileBounds& q : d.limitQuantiles) {
        const std::string where = FormatText("fatigue_limit.quantiles[%zu]", quantiles.size());
        Json entry;
        entry["p"] = q.prob;
        entry["sa"] = notes.Number(q.Sa, where + ".sa");
        entry["wald"] = IntervalPart(q.wald, where + ".wald", "Wald", notes);
        entry["profile"] = IntervalPart(q.profile, where + ".profile", "profile", notes);
        entry["bootstrap"] = IntervalPart(q.bootstrap, where + ".bootstrap", "bootstrap-t", notes,
                                          WithoutBootstrap(d));
        quantiles.push_back(std::move(entry));
    }
    limit["quantiles"] = std::move(quantiles);
    // Only where its bounds reach near zero: the limit is then no strength to quote.
    if (LimitNearZero(d.limitQuantiles.front(), a.data.minSa)) limit["near_zero"] = true;
    Json failing = Json::array();
    // The probabilities are matched with the data's levels by position, and the shorter list ends
    // the loop, so neither is read beyond its end.
    for (std::size_t i = 0; i < d.everFailing.size() && i < a.data.levels.size(); ++i) {
        Json entry;
        entry["sa"] = a.data.levels[i].Sa;
        entry["probability"] = d.everFailing[i];
        failing.push_back(std::move(entry));
    }
    limit["ever_failing"] = std::move(failing);
    return limit;
}

// The log-normal line's entry of the model table, as the documents before the table gave it.
Json LogNormalPart(const DesignAnalysis& d, JsonNotes& notes) {
    const ModelChoice* ln = FindChoice(d, LogNormalLine());
    // A missing entry and a fit that did not converge are told apart in the notes: the first means
    // that the model was left out of the table, the second that it was tried. The pointer must be
    // tested before its members are read.
    if (ln == nullptr) {
        notes.Add("lognormal is null: the log-normal line has no parameter --fix names");
        return nullptr;
    }
    if (!ln->converged) {
        notes.Add("lognormal is null: its fit did not converge");
        return nullptr;
    }
    Json lognormal;
    lognormal["b0"] = notes.Number(ln->estimate[kB0], "lognormal.b0");
    lognormal["b1"] = notes.Number(ln->estimate[kB1], "lognormal.b1");
    lognormal["sigma"] = notes.Number(ln->estimate[kSigma], "lognormal.sigma");
    lognormal["log_likelihood"] = notes.Number(ln->logLikelihood, "lognormal.log_likelihood");
    lognormal["aic"] = notes.Number(ln->aic, "lognormal.aic");
    return lognormal;
}

// The Weibull line's AIC of the model table, as the documents before the table gave it.
Json WeibullAicPart(const DesignAnalysis& d, JsonNotes& notes) {
    const ModelChoice* weibull = FindChoice(d, WeibullLine());
    if (weibull == nullptr) {
        notes.Add("weibull_aic is null: the Weibull line has no parameter --fix names");
        return nullptr;
    }
    return notes.Number(weibull->aic, "weibull_aic");
}

// The parts of a fitted model: its estimate, quantiles and, with a design analysis, its bounds,
// design curve, strengths and tables.
void FittedParts(Json& document, const RunAnalysis& analysis,
                 const std::vector<double>& probabilities, const DesignAnalysis* design,
                 JsonNotes& notes) {
    // The estimate is chosen once, and the values, standard errors and quantiles are all made from
    // it, so these three members describe the same model.
    const AnalysedEstimate estimate = EstimateOf(analysis, design);
    document["estimate"] = EstimatePart(analysis, estimate, notes);
    document["standard_errors"] = StandardErrorPart(estimate, notes);
    document["quantiles"] = QuantilePart(analysis, probabilities, design, *estimate.fit, notes);
    // Without a design analysis, the members below are absent from the document, not null. Readers
    // must allow for both.
    if (design != nullptr) {
        Json intervals;
        intervals["confidence"] = design->options.confidence;
        intervals["parameters"] = ParameterIntervalPart(*design, notes);
        document["intervals"] = std::move(intervals);
        document["quantile_grid"] = QuantileGridPart(*design, notes);
        document["design"] = DesignPart(analysis, *design, notes);
        document["design_grid"] = DesignGridPart(*design, notes);
        document["curve"] = CurvePart(*design, notes);
        document["design_band"] = BandPart(analysis, *design, notes);
        // One note here stands for all the bounds that AddIntervals, DesignEntry and StrengthPart
        // leave null without a word. The reason for falling back on the profile method matters
        // only if there is a basis at all, hence the else.
        if (design->designBasis == DesignBasis::kNone) {
            notes.Add(
                "every bound of the quantiles, the design and the strength is null: the data "
                "cannot support one (see cautions)");
        } else if (!design->basisReason.empty()) {
            notes.Add("design.method is profile, not bootstrap: " + design->basisReason);
        }
        document["strength_at_life"] = StrengthAtLifePart(*design, notes);
        document["bootstrap"] = BootstrapPart(*design, notes);
        document["lognormal"] = LogNormalPart(*design, notes);
        document["weibull_aic"] = WeibullAicPart(*design, notes);
        document["model"] = std::string(design->fit.model->Name());
        document["models"] = ModelTablePart(*design, notes);
        // This member and fixed_test are written only if there is something to report: models left
        // out because of fixed parameters, and a test of the fixed values.
        if (!design->leftOutByFixes.empty()) {
            Json leftOut = Json::array();
            for (const LeftOutModel& m : design->leftOutByFixes) {
                Json entry;
                entry["name"] = std::string(m.model->Name());
                entry["reason"] = m.reason;
                leftOut.push_back(std::move(entry));
            }
            document["left_out_by_fix"] = std::move(leftOut);
        }
        if (design->fixedTest) {
            Json test;
            test["statistic"] = notes.Number(design->fixedTest->statistic, "fixed_test.statistic");
            test["degrees_of_freedom"] = design->fixedTest->degreesOfFreedom;
            test["p_value"] = notes.Number(design->fixedTest->pValue, "fixed_test.p_value");
            document["fixed_test"] = std::move(test);
        }
        document["lack_of_fit"] = LackOfFitPart(analysis, *design, notes);
        // Only a model with a fatigue limit gets this member, so its absence says that the model
        // has none, while null says that its fit gave no figures.
        if (design->fit.model->HasFatigueLimit()) {
            document["fatigue_limit"] = FatigueLimitPart(analysis, *design, notes);
        }
    }
}

// The parts of a model that could not be fitted: no figure of it, the fit marked failed, and the
// table of the models that were fitted.
void FailedFitParts(Json& document, const DesignAnalysis& d, JsonNotes& notes) {
    Json estimate;
    estimate["failed"] = true;
    estimate["reason"] = DescribeNewtonStop(d.fit.stop);
    estimate["log_likelihood"] = nullptr;
    estimate["converged"] = false;
    document["estimate"] = std::move(estimate);
    // The keys stay in the document as null, so a reader that expects them after a design analysis
    // does not fail on a missing member. The optional members left_out_by_fix, fixed_test and
    // fatigue_limit are not written at all.
    for (const char* part : {"standard_errors", "quantiles", "intervals", "quantile_grid", "design",
                             "design_grid", "curve", "design_band", "strength_at_life"}) {
        document[part] = nullptr;
    }
    // These members do not depend on the failed model's estimate: the table still holds the other
    // models that were fitted, and the bootstrap part explains why it has no replicates if it is
    // empty.
    document["bootstrap"] = BootstrapPart(d, notes);
    document["lognormal"] = LogNormalPart(d, notes);
    document["weibull_aic"] = WeibullAicPart(d, notes);
    document["model"] = std::string(d.fit.model->Name());
    document["models"] = ModelTablePart(d, notes);
    document["lack_of_fit"] = nullptr;
    notes.Add("estimate.failed: the " + std::string(d.fit.model->Name()) +
              " model could not be fitted (see cautions); its standard errors, quantiles, "
              "intervals, design, curve, strengths and lack of fit are null");
}

// Joins the parts that every run has, the cautions, data, units and search, with those of the fit,
// and then adds the optional sections. The design, the DIN 50100 report and the standards may be
// null.
Json RunDocument(const RunAnalysis& analysis, const RunSources& sources,
                 const std::vector<double>& probabilities, const DesignAnalysis* design,
                 const Din50100Report* din50100) {
    JsonNotes notes;
    Json document;
    document["schema_version"] = kRunDocumentSchema;
    document["cautions"] = CautionPart(RunCautions(analysis, design));
    document["data"] = DataPart(analysis, sources);
    Json units;
    // An empty stress unit means that none was given; it becomes null, so that readers do not take
    // an empty text for a unit.
    units["stress"] = sources.units.stress.empty() ? Json(nullptr) : Json(sources.units.stress);
    units["life"] = sources.units.life;
    document["units"] = std::move(units);
    document["search"] = SearchPart(analysis, sources, notes);
    // A failure is looked for only in a design analysis; without one, the estimate refined from
    // the search is written, with a note if it did not converge.
    if (design != nullptr && FitFailed(design->fit)) {
        FailedFitParts(document, *design, notes);
    } else {
        FittedParts(document, analysis, probabilities, design, notes);
    }
    if (din50100 != nullptr) {
        document["din50100"] = Din50100Section(din50100->evaluation, din50100->fit);
    }
    // A list that is there but empty is treated like a missing one, so "standards" never appears
    // without content.
    if (sources.standards != nullptr && !sources.standards->empty()) {
        document["standards"] = StandardsJson(*sources.standards);
    }
    // This has to stay behind every call that is given the notes, since a note added later would
    // not reach the document.
    document["notes"] = notes.Take();
    return document;
}

}  // namespace

std::string RunDocumentText(const RunAnalysis& analysis, const RunSources& sources,
                            const std::vector<double>& probabilities, const DesignAnalysis* design,
                            const Din50100Report* din50100) {
    return JsonText(RunDocument(analysis, sources, probabilities, design, din50100));
}

}  // namespace sncurve
