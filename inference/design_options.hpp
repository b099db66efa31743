#pragma once

#include <vector>

#include "inference/bootstrap_options.hpp"
#include "model/fixed_parameter.hpp"
#include "model/weibull_line.hpp"

namespace sncurve {

// The failure probabilities of the quantile curves both programs report unless asked otherwise.
inline const std::vector<double> kDefaultProbabilities = {0.1, 0.5, 0.9};

// What the design analysis computes, and how.
struct DesignOptions {
    std::vector<double> probabilities = kDefaultProbabilities;  // of the quantile curves, in (0, 1)
    double confidence = 0.95;            // of the quantiles' and the parameters' intervals
    double designProbability = 0.1;      // P of the design curve: the lower bound of N_P
    double designConfidence = 0.95;      // C of the design curve and of the strength's bounds
    std::vector<double> referenceLives;  // cycles of the fatigue strengths; empty: none sought
    int gridPoints = 25;                 // stress amplitudes from the lowest to the highest tested
    BootstrapOptions bootstrap;          // replicates 0: the bootstrap's bounds are not available
    // The model analysed, one of the catalogue (model/model_catalogue.hpp); null: the model of
    // the lowest AIC among those whose fit converged.
    const Model* model = &WeibullLine();
    // Parameters held at given values in every model fitted. Only the models that have each
    // named parameter are fitted, listed and, under kLowestAic, chosen from.
    std::vector<FixedParameter> fixed;
};

// The name that asks for the model of the lowest AIC where a model's name may stand.
inline constexpr char kLowestAic[] = "auto";

}  // namespace sncurve
