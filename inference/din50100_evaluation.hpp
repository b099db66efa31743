#pragma once

#include <optional>
#include <span>
#include <vector>

#include "inference/evidence_cautions.hpp"
#include "inference/horizon_probit.hpp"
#include "inference/horizons.hpp"
#include "inference/pass_fail_likelihood.hpp"
#include "inference/pearl_string.hpp"
#include "model/data_table.hpp"

namespace sncurve {

// The finite-life and horizon evaluation of DIN 50100 of one data set: the finite-life line and
// its scatter from the failures above the highest run-out level (pearl-string method), the median
// fatigue strength S_D and its scatter from the horizons (probit method), the knee where the two
// meet, and the exact likelihood of the horizons' outcomes beside the probit line.
struct Din50100Evaluation {
    std::optional<double> highestRunoutSa;  // absent when no test ran out
    PearlStringEvaluation finiteLife;
    HorizonProbit horizons;
    // The maximum likelihood of a log-normal strength from the horizons' pass/fail outcomes, with
    // profile bounds; absent where the probit line already lacks the horizons it needs.
    std::optional<PassFailFit> likelihood;
    std::optional<double> ND;       // the finite line's life at S_D, when both are defined
    std::vector<Caution> cautions;  // every figure left out, and why; in the order of the steps
};

// Whether the data have horizons to evaluate, as a test programme with horizons has them: two
// levels or more at or below the highest run-out level with two tests or more each. A run
// reports the evaluation for such data; it is defined, with cautions, for any data.
bool HasHorizons(std::span<const TestRecord> table);

// The failure probabilities of the strengths the exact likelihood bounds: the median and the
// strengths that 90 % and 99 % of pieces survive.
inline constexpr double kHorizonStrengthProbabilities[] = {0.5, 0.1, 0.01};

// The evaluation of at least one record with positive Sa and N; the likelihood's bounds at
// `confidence`, in (0, 1).
Din50100Evaluation EvaluateDin50100(std::span<const TestRecord> table, double confidence = 0.95);

}  // namespace sncurve
