/*
 * Fits a three-parameter line to several groups of tests under four degrees of sharing, from a
 * separate curve for each group to one curve for all. CoordinatesOf describes each case by a box
 * and one matrix per group that maps the shared vector theta to that group's model parameters.
 * GroupedCost sums the groups' costs through these maps, and BestOf minimises the sum. FitNested
 * runs the cases from the most restricted to the freest, so that each fit can supply a starting
 * point for the next.
 */
#include "inference/nested_fits.hpp"

#include <cmath>
#include <cstddef>
#include <optional>

#include "inference/bounded_newton.hpp"
#include "inference/refine.hpp"

namespace sncurve {
namespace {

// The positions of the line's slope, intercept and scatter in the model's parameters.
struct LineParts {
    Eigen::Index slope;
    Eigen::Index intercept;
    Eigen::Index scatter;
};

// The three positions are 0, 1 and 2 and sum to 3, so the slope's follows from the other two:
// intercept 0 and scatter 2 leave 1. This holds only for models that pass IsComparableLine.
LineParts PartsOf(const Model& model) {
    const Eigen::Index intercept = model.Intercept();
    const Eigen::Index scatter = model.ScatterParameter();
    return {3 - intercept - scatter, intercept, scatter};
}

std::size_t Index(int g) {
    return static_cast<std::size_t>(g);
}

// Sets coordinate k of the box to the bounds of parameter j of the model's box.
void Bound(ParameterBox& box, Eigen::Index k, const ParameterBox& modelBox, Eigen::Index j) {
    box.lower[k] = modelBox.lower[j];
    box.upper[k] = modelBox.upper[j];
}

// Minimises the grouped cost from each start and keeps the lowest finite minimum (the first on
// a tie).
BoundedNewtonResult BestOf(const Model& model, const std::vector<TestGroup>& groups,
                           const SharedCoordinates& coordinates,
                           const std::vector<Eigen::VectorXd>& starts) {
    const SmoothObjective cost = [&](const Eigen::VectorXd& theta) {
        return GroupedCost(model, groups, coordinates, theta);
    };
    std::optional<BoundedNewtonResult> best;
    for (const Eigen::VectorXd& start : starts) {
        BoundedNewtonResult r = MinimiseBoundedNewton(cost, start, coordinates.box);
        // The first result is kept even if its cost is not finite, so that there is something to
        // return; a later finite one replaces it. The list of starts must not be empty.
        if (!best || (std::isfinite(r.atX.value) &&
                      (!std::isfinite(best->atX.value) || r.atX.value < best->atX.value))) {
            best = std::move(r);
        }
    }
    return *best;
}

GroupedFit ToFit(const BoundedNewtonResult& r, const SharedCoordinates& coordinates) {
    GroupedFit fit;
    fit.converged = IsConvergence(r.stop);
    fit.logLikelihood = -r.atX.value;
    fit.parameters = static_cast<int>(r.x.size());
    fit.theta = r.x;
    fit.atTheta = r.atX;
    // Gives each group's parameters in the model's own order, whatever the sharing.
    for (const Eigen::MatrixXd& map : coordinates.maps) fit.groupEstimates.push_back(map * r.x);
    return fit;
}

}  // namespace

bool IsComparableLine(const Model& model) {
    if (model.Size() != 3 || model.HasFatigueLimit()) return false;
    // PartsOf would derive a wrong slope position if these two coincided.
    if (model.Intercept() == model.ScatterParameter()) return false;
    const ParameterBox box = model.Box();
    // The slope is asked for at the middle of the box, a point that lies within the bounds.
    return model.Slope(0.5 * (box.lower + box.upper)).has_value();
}

// The shifts follow the three common coordinates and skip the reference group. With three groups
// and reference 1, group 0 has coordinate 3 and group 2 has coordinate 4. The reference itself
// must not be passed, as its result would belong to another group or to a common coordinate.
Eigen::Index ShiftCoordinate(int group, int reference) {
    return 3 + (group < reference ? group : group - 1);
}

SharedCoordinates CoordinatesOf(NestedFit fit, const Model& model, int groups, int reference) {
    const LineParts line = PartsOf(model);
    const ParameterBox modelBox = model.Box();
    Eigen::Index size = 3;
    // For three groups the sizes are 9, 7, 5 and 3.
    switch (fit) {
        case NestedFit::kSeparate:
            size = 3 * groups;
            break;
        case NestedFit::kCommonScatter:
            size = 2 * groups + 1;
            break;
        case NestedFit::kCommonSlope:
            size = groups + 2;
            break;
        case NestedFit::kOneCurve:
            size = 3;
            break;
    }
    SharedCoordinates c;
    c.box = {Eigen::VectorXd::Zero(size), Eigen::VectorXd::Zero(size)};
    for (int g = 0; g < groups; ++g) {
        Eigen::MatrixXd map = Eigen::MatrixXd::Zero(3, size);
        switch (fit) {
            case NestedFit::kSeparate:
                for (Eigen::Index j = 0; j < 3; ++j) {
                    // Theta is the groups' parameter vectors laid end to end, so group 1 occupies
                    // coordinates 3 to 5.
                    map(j, 3 * g + j) = 1.0;
                    Bound(c.box, 3 * g + j, modelBox, j);
                }
                break;
            case NestedFit::kCommonScatter:
                // Slope and intercept pairs come first, group by group, and the one scatter comes
                // last. With three groups, group 2 uses coordinates 4 and 5, and the scatter is
                // coordinate 6.
                map(line.slope, 2 * g) = 1.0;
                map(line.intercept, 2 * g + 1) = 1.0;
                map(line.scatter, 2 * groups) = 1.0;
                Bound(c.box, 2 * g, modelBox, line.slope);
                Bound(c.box, 2 * g + 1, modelBox, line.intercept);
                Bound(c.box, 2 * groups, modelBox, line.scatter);
                break;
            case NestedFit::kCommonSlope: {
                // Coordinates 0, 1 and 2 are the common slope, the common scatter and the
                // reference group's intercept. Another group's intercept is the reference's plus
                // its own shift, so the shift measures the distance between two parallel lines.
                map(line.slope, 0) = 1.0;
                map(line.scatter, 1) = 1.0;
                map(line.intercept, 2) = 1.0;
                Bound(c.box, 0, modelBox, line.slope);
                Bound(c.box, 1, modelBox, line.scatter);
                Bound(c.box, 2, modelBox, line.intercept);
                // Leaves the switch, not the loop: the reference group's map is still stored
                // below, without a shift.
                if (g == reference) break;
                const Eigen::Index k = ShiftCoordinate(g, reference);
                map(line.intercept, k) = 1.0;
                // Any two intercepts of the box apart.
                const double width =
                    modelBox.upper[line.intercept] - modelBox.lower[line.intercept];
                c.box.lower[k] = -width;
                c.box.upper[k] = width;
                break;
            }
            case NestedFit::kOneCurve:
                map.setIdentity();
                c.box = modelBox;
                break;
        }
        c.maps.push_back(std::move(map));
    }
    return c;
}

// Theta must have the size for which the coordinates were made, and the maps must be in the order
// of the groups.
SmoothCost GroupedCost(const Model& model, const std::vector<TestGroup>& groups,
                       const SharedCoordinates& coordinates, const Eigen::VectorXd& theta) {
    SmoothCost total;
    total.gradient = Eigen::VectorXd::Zero(theta.size());
    total.hessian = Eigen::MatrixXd::Zero(theta.size(), theta.size());
    for (std::size_t g = 0; g < groups.size(); ++g) {
        const Eigen::MatrixXd& map = coordinates.maps[g];
        const SmoothCost c = model.Cost(groups[g].sample, map * theta);
        total.value += c.value;
        // A coordinate shared by several groups collects a contribution from each. The maps are
        // linear, so the Hessian needs no further term.
        total.gradient += map.transpose() * c.gradient;
        total.hessian += map.transpose() * c.hessian * map;
    }
    return total;
}

// The result is in the order separate, common scatter, common slope, one curve, and the fixed
// indices below rely on kNestedFits having that order. The reference must be the index of a group.
std::array<GroupedFit, 4> FitNested(const Model& model, const std::vector<TestGroup>& groups,
                                    int reference) {
    const LineParts line = PartsOf(model);
    const int count = static_cast<int>(groups.size());
    std::array<SharedCoordinates, 4> coordinates;
    for (std::size_t f = 0; f < kNestedFits.size(); ++f) {
        coordinates[f] = CoordinatesOf(kNestedFits[f], model, count, reference);
    }
    const auto& separateCoordinates = coordinates[0];
    const auto& scatterCoordinates = coordinates[1];
    const auto& slopeCoordinates = coordinates[2];
    const auto& oneCoordinates = coordinates[3];

    // Each group alone, from the model's own start.
    std::vector<Eigen::VectorXd> alone;
    CensoredSample pooled;
    for (const TestGroup& group : groups) {
        // These estimates serve only as starting points for the wider fits below.
        alone.push_back(RefineEstimate(model, group.sample, model.Start(group.sample)).estimate);
        pooled.insert(pooled.end(), group.sample.begin(), group.sample.end());
    }

    std::array<GroupedFit, 4> fits;
    const BoundedNewtonResult one = BestOf(model, groups, oneCoordinates, {model.Start(pooled)});
    fits[3] = ToFit(one, oneCoordinates);
    const Eigen::VectorXd& p1 = fits[3].theta;

    // The shifts stay at zero, which places every group on the one curve just fitted, so the
    // search starts from that fit's likelihood.
    Eigen::VectorXd slopeStart = Eigen::VectorXd::Zero(count + 2);
    slopeStart[0] = p1[line.slope];
    slopeStart[1] = p1[line.scatter];
    slopeStart[2] = p1[line.intercept];
    fits[2] = ToFit(BestOf(model, groups, slopeCoordinates, {slopeStart}), slopeCoordinates);

    // The common scatter from the common-slope fit, or from the groups alone at their mean
    // scatter.
    Eigen::VectorXd fromSlope(2 * count + 1);
    Eigen::VectorXd fromAlone(2 * count + 1);
    double meanScatter = 0.0;
    for (int g = 0; g < count; ++g) {
        // The parallel lines are a special case of the common-scatter model, so the first start
        // reproduces the common-slope fit exactly.
        const Eigen::VectorXd& shifted = fits[2].groupEstimates[Index(g)];
        fromSlope[2 * g] = shifted[line.slope];
        fromSlope[2 * g + 1] = shifted[line.intercept];
        fromAlone[2 * g] = alone[Index(g)][line.slope];
        fromAlone[2 * g + 1] = alone[Index(g)][line.intercept];
        // Dividing within the sum gives the plain mean over the groups, whatever their number of
        // tests: scatters of 0.2 and 0.4 start at 0.3.
        meanScatter += alone[Index(g)][line.scatter] / count;
    }
    // Coordinate 1 of the common-slope fit is its scatter.
    fromSlope[2 * count] = fits[2].theta[1];
    fromAlone[2 * count] = meanScatter;
    fits[1] = ToFit(BestOf(model, groups, scatterCoordinates, {fromSlope, fromAlone}),
                    scatterCoordinates);

    // Each group its own curve: the groups alone, or the common-scatter fit.
    Eigen::VectorXd separateAlone(3 * count);
    Eigen::VectorXd separateFromScatter(3 * count);
    for (int g = 0; g < count; ++g) {
        // Both starts are already in the model's parameter order, which is also the order within
        // each group's block. The second start repeats the common-scatter fit, so the freest model
        // has a start that matches the narrower one.
        separateAlone.segment(3 * g, 3) = alone[Index(g)];
        separateFromScatter.segment(3 * g, 3) = fits[1].groupEstimates[Index(g)];
    }
    fits[0] =
        ToFit(BestOf(model, groups, separateCoordinates, {separateAlone, separateFromScatter}),
              separateCoordinates);
    return fits;
}

}  // namespace sncurve
