#pragma once

#include <optional>
#include <span>
#include <vector>

#include "inference/evidence_cautions.hpp"
#include "model/data_table.hpp"

namespace sncurve {

// The finite-life line N = C Sa^-k, from least squares of log10 N on log10 Sa of the failures.
struct FiniteLifeLine {
    double k = 0.0;       // the slope, positive
    double log10C = 0.0;  // log10 of C
};

// One failure of the pearl string: moved along the finite-life line to the mean load.
struct PearlStringPoint {
    double Sa = 0.0;
    double N = 0.0;
    double shiftedN = 0.0;     // its life at the mean load
    double probability = 0.0;  // (3i - 1) / (3n + 1), i its rank by shiftedN from 1
    double quantile = 0.0;     // the standard normal quantile of probability
};

// The scatter of the pearl string: the probit line z = intercept + slope log10 N.
struct PearlStringScatter {
    double slope = 0.0;  // per decade of N, positive
    double intercept = 0.0;
    double TN = 1.0;  // N at 90 % over N at 10 %, ProbitScatterRatio(slope)
    double TS = 1.0;  // TN^(1/k)
};

// The finite-life evaluation of a set of failures by the pearl-string method.
struct PearlStringEvaluation {
    int failures = 0;
    int levels = 0;
    std::optional<FiniteLifeLine> line;         // absent with fewer than two levels or k <= 0
    double meanSa = 0.0;                        // the mean load, 10^(mean log10 Sa); 0 without line
    std::vector<PearlStringPoint> points;       // by increasing shiftedN; empty without line
    std::optional<PearlStringScatter> scatter;  // absent without line or with one shifted life
};

// The pearl-string evaluation of `failures` (every record a failure, `levels` of them distinct
// stress levels). Where a figure is not defined, a caution in `cautions` says why.
PearlStringEvaluation EvaluatePearlString(std::span<const TestRecord> failures, int levels,
                                          std::vector<Caution>& cautions);

// The life of the line at Sa.
double LifeOnLine(const FiniteLifeLine& line, double Sa);

}  // namespace sncurve
