/*
 * Counts the profile-likelihood bounds an analysis could not give and words one caution about
 * them. MissingProfileCaution walks the curves, strengths, parameters and limit quantiles,
 * collects the counts by cause in a MissingCount, and returns nothing when both are zero.
 */
#include "inference/missing_bounds.hpp"

#include <algorithm>
#include <string>

#include "base/text_format.hpp"
#include "inference/profile_likelihood.hpp"

namespace sncurve {
namespace {

// The missing profile bounds, by why.
struct MissingCount {
    int outOfBudget = 0;
    int failed = 0;

    // A set of bounds with both flags counts once, as out of budget, so the two counts can be
    // added without overlap.
    void Add(const MethodBounds& b) {
        outOfBudget += b.outOfBudget ? 1 : 0;
        failed += b.searchFailed && !b.outOfBudget ? 1 : 0;
    }
    void Add(const QuantileCurve& curve) {
        for (const auto* places : {&curve.atLevels, &curve.onGrid}) {
            for (const QuantileBounds& b : *places) Add(b.profile);
        }
    }
};

// Whether the design curve is one of the quantile curves, bounded once for both.
bool DesignCurveShared(const DesignAnalysis& a) {
    // The comparison is exact: a design probability or confidence that differs in the last digit
    // makes the design curve a separate one.
    const DesignOptions& o = a.options;
    return o.designConfidence == o.confidence &&
           std::find(o.probabilities.begin(), o.probabilities.end(), o.designProbability) !=
               o.probabilities.end();
}

}  // namespace

std::optional<Caution> MissingProfileCaution(const DesignAnalysis& a) {
    MissingCount count;
    for (const QuantileCurve& curve : a.curves) count.Add(curve);
    // A shared design curve has already been counted among the curves, and adding it again would
    // double its missing bounds.
    if (!DesignCurveShared(a)) count.Add(a.designCurve);
    for (const LifeStrength& s : a.strengths) {
        // The median and the design strength count separately, so one life can add two.
        count.outOfBudget += (s.median.profileGap == StrengthGap::kOutOfBudget ? 1 : 0) +
                             (s.design.profileGap == StrengthGap::kOutOfBudget ? 1 : 0);
    }
    for (const ParameterInterval& p : a.parameters) count.Add(p.profile);
    for (const LimitQuantileBounds& q : a.limitQuantiles) count.Add(q.profile);
    const int missing = count.outOfBudget + count.failed;
    if (missing == 0) return std::nullopt;
    std::string why;
    if (count.outOfBudget > 0) {
        why = FormatText(
            "%d stopped after %d evaluations of the likelihood, where it is too flat "
            "or too costly to follow",
            count.outOfBudget, kProfileEvaluations);
    }
    if (count.failed > 0) {
        // The joining words appear only after a first cause. With 2 out of budget and 1 failed the
        // total is 3, and the text reads "2 stopped after ..., and 1 found no maximum ...".
        why += FormatText("%s%d found no maximum of the likelihood with the bound's value held",
                          why.empty() ? "" : ", and ", count.failed);
    }
    return Caution{kMissingProfileCode,
                   FormatText("%d profile-likelihood %s missing (shown as -): of the searches, "
                              "%s; the other methods' bounds are given",
                              missing, missing == 1 ? "bound is" : "bounds are", why.c_str()),
                   false};
}

}  // namespace sncurve
