#pragma once

#include <array>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "inference/design_options.hpp"
#include "inference/group_design.hpp"
#include "inference/nested_fits.hpp"
#include "model/model.hpp"

namespace sncurve {

// The significance level at which the comparison calls a difference shown.
inline constexpr double kComparisonLevel = 0.05;

// A likelihood-ratio test of a fit against the larger fit it is nested in.
struct LikelihoodRatioTest {
    double statistic = 0.0;  // 2 (log-likelihood of the larger fit - of the smaller), >= 0
    int degreesOfFreedom = 0;
    double pValue = 1.0;  // chi-square upper tail
};

// A two-sided interval of a positive factor; NaN ends where the method could not give them,
// infinite ones where the likelihood excludes nothing beyond.
struct FactorInterval {
    double lower = std::numeric_limits<double>::quiet_NaN();
    double upper = std::numeric_limits<double>::quiet_NaN();
};

// One group against the reference, at common slope and scatter.
struct GroupFactor {
    int group = 0;
    // N of the group over N of the reference at the same Sa and probability: the same at every
    // Sa, as the curves are parallel.
    double life = 1.0;
    FactorInterval lifeWald;     // Wald on ln of the factor, two-sided 95 %
    FactorInterval lifeProfile;  // profile likelihood, two-sided 95 %
    // Sa of the group over Sa of the reference at the same life: the life factor to the power
    // 1 / k.
    double strength = 1.0;
    FactorInterval strengthWald;     // Wald on ln of the factor, the slope's uncertainty included
    FactorInterval strengthProfile;  // profile likelihood, two-sided 95 %
};

// What a group holds, and whether it can carry its own slope.
struct GroupCheck {
    int tests = 0;
    int failures = 0;
    int failureLevels = 0;  // distinct stress levels with a failure
    // Fewer than three failures, or failures at one level only: its own slope and scatter are
    // not estimable, and the tests of slope and scatter are not to be trusted.
    bool tooSmall = false;
};

// Which fit describes the groups, from the tests at kComparisonLevel.
enum class CurveChoice {
    kOneCurve,        // no difference shown: the pooled curve for every group
    kShiftedCurves,   // positions differ, slope and scatter do not: the common-slope curves
    kSeparateCurves,  // slope or scatter differ: each group's own curve
};

// The comparison under one model.
struct LineComparison {
    const Model* model = nullptr;
    std::array<GroupedFit, 4> fits;    // in the order of kNestedFits
    LikelihoodRatioTest sameScatter;   // separate against common scatter
    LikelihoodRatioTest sameSlope;     // common scatter against common slope
    LikelihoodRatioTest samePosition;  // common slope against one curve
    LikelihoodRatioTest allAtOnce;     // separate against one curve
    double commonSlope = 0.0;          // k of the common-slope fit
    std::vector<GroupFactor> factors;  // every group but the reference, in group order
    CurveChoice choice = CurveChoice::kOneCurve;
    // Each group as a data set of its own, in group order, then every group pooled.
    std::vector<GroupDesign> designs;
};

// The comparison of several groups.
struct ConditionComparison {
    std::vector<std::string> names;  // of the groups, in group order
    int reference = 0;               // the group the factors are measured from
    std::vector<GroupCheck> checks;  // in group order
    std::vector<LineComparison> models;
};

// What a group holds.
GroupCheck CheckGroup(const CensoredSample& sample);

// The test of `smaller` nested in `larger`.
LikelihoodRatioTest TestNested(const GroupedFit& larger, const GroupedFit& smaller);

// Compares the groups (at least two, each with a failure) under each comparable line of
// `models` (IsComparableLine), the factors measured from group `reference`; each group and the
// pool are checked as single data sets and, with `design`, given their design lines and
// strengths.
ConditionComparison CompareConditions(const std::vector<TestGroup>& groups, int reference,
                                      std::span<const Model* const> models,
                                      const DesignOptions* design = nullptr);

}  // namespace sncurve
