#pragma once

#include <Eigen/Core>
#include <array>
#include <string>
#include <vector>

#include "model/censored_sample.hpp"
#include "model/model.hpp"
#include "model/parameter_box.hpp"
#include "model/smooth_cost.hpp"

namespace sncurve {

// The tests of one condition (a heat treatment, a batch, a load ratio) under its name.
struct TestGroup {
    std::string name;
    CensoredSample sample;
};

// The four nested fits of a line to several groups, from the most parameters to the fewest.
enum class NestedFit {
    kSeparate,       // each group its own slope, position and scatter
    kCommonScatter,  // each group its own slope and position, one scatter
    kCommonSlope,    // one slope and scatter, each group its own position
    kOneCurve,       // one curve for every group
};
inline constexpr std::array<NestedFit, 4> kNestedFits = {
    NestedFit::kSeparate, NestedFit::kCommonScatter, NestedFit::kCommonSlope, NestedFit::kOneCurve};

// Whether the model is a line the nested fits apply to: three parameters (slope, intercept,
// scatter) and one slope at every probability.
bool IsComparableLine(const Model& model);

// The coordinates of one nested fit: group g's parameters (in the model's order) are
// maps[g] * theta, theta within box. The common-slope fit's coordinates are (slope, scatter,
// the reference group's intercept, then each other group's intercept less the reference's, in
// group order), so that a group's shift of position is a coordinate of its own.
struct SharedCoordinates {
    std::vector<Eigen::MatrixXd> maps;
    ParameterBox box;
};

// The coordinates of `fit` for a comparable line and `groups` groups (>= 2), `reference` the
// group the shifts are measured from.
SharedCoordinates CoordinatesOf(NestedFit fit, const Model& model, int groups, int reference);

// The coordinate of the common-slope fit that holds group g's shift of position from the
// reference group (g != reference).
Eigen::Index ShiftCoordinate(int group, int reference);

// The negative log-likelihood of every group at theta, summed in group order, with its gradient
// and Hessian in theta.
SmoothCost GroupedCost(const Model& model, const std::vector<TestGroup>& groups,
                       const SharedCoordinates& coordinates, const Eigen::VectorXd& theta);

// One nested fit of the model to all the groups at once, run-outs censored.
struct GroupedFit {
    bool converged = false;
    double logLikelihood = 0.0;  // of the lives N themselves
    int parameters = 0;          // the number of coordinates
    Eigen::VectorXd theta;       // the fit's coordinates (CoordinatesOf)
    SmoothCost atTheta;          // the negative log-likelihood with its derivatives there
    std::vector<Eigen::VectorXd> groupEstimates;  // each group's parameters, model's order
};

// The four fits, in the order of kNestedFits. Each fit with fewer parameters starts from the
// one with more or fewer next to it, and every fit keeps the better of its starts, so the
// log-likelihoods fall from the first fit to the last as they must.
std::array<GroupedFit, 4> FitNested(const Model& model, const std::vector<TestGroup>& groups,
                                    int reference);

}  // namespace sncurve
