#pragma once

#include <Eigen/Core>
#include <optional>
#include <string>

#include "inference/curve_terms.hpp"
#include "inference/din50100_evaluation.hpp"
#include "model/model.hpp"

namespace sncurve {

// The maximum-likelihood answer for the same data, in the figures the evaluation gives.
struct Din50100Comparison {
    std::string model;                   // the name of the model fitted
    std::optional<CurveTerms> line;      // k, C, T_N, T_S where the model is a line
    std::optional<double> kneeStrength;  // the fit's median Sa at N_D, where both exist
};

// The evaluation of a run's data with the run's fit beside it.
struct Din50100Report {
    Din50100Evaluation evaluation;
    Din50100Comparison fit;
};

// The fit `estimate` of `model` beside `evaluation`.
Din50100Comparison CompareWithFit(const Din50100Evaluation& evaluation, const Model& model,
                                  const Eigen::VectorXd& estimate);

// The relative difference (ours - theirs) / theirs.
double RelativeDifference(double ours, double theirs);

}  // namespace sncurve
