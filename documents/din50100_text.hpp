#pragma once

#include <string>

#include "documents/quantity_text.hpp"
#include "inference/din50100_comparison.hpp"
#include "inference/din50100_evaluation.hpp"

namespace sncurve {

// The standard and its methods as the texts name them.
inline constexpr const char* kDin50100Standard = "DIN 50100:2022";
inline constexpr const char* kDin50100FiniteMethod = "pearl-string method";
inline constexpr const char* kDin50100HorizonMethod = "probit method";

// The evaluation in the engineer's form, in a few lines of at most 100 characters after the S-N
// line's summary: the standard and its methods, N = C Sa^-k with T_N and T_S, S_D with the T_S of
// the horizons, the knee N_D, the exact likelihood of the horizons' outcomes (S_50 with its
// interval, S_10 with its one-sided lower bound, T_S), the maximum-likelihood answer beside it with
// the differences, and the evaluation's cautions. A figure the data leave undefined shows as "-".
std::string FormatDin50100Summary(const Din50100Evaluation& e, const Din50100Comparison& fit,
                                  const Units& units);

// The intermediate figures: the split at the highest run-out level, the finite-life line, the
// mean load and the probit line of the pearl string, the table of the horizons with their
// probabilities and probits, the probit line of the horizons, the exact likelihood's estimate and
// strengths with their profile bounds, and the knee.
std::string FormatDin50100Details(const Din50100Evaluation& e, const Units& units);

}  // namespace sncurve
