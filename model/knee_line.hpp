#pragma once

#include "model/model.hpp"

namespace sncurve {

// Positions of the knee line's parameters (b1, b0, sigma, ln_SD, k2).
inline constexpr Eigen::Index kKneeB1 = 0;
inline constexpr Eigen::Index kKneeB0 = 1;
inline constexpr Eigen::Index kKneeSigma = 2;
inline constexpr Eigen::Index kKneeLnSD = 3;
inline constexpr Eigen::Index kKneeK2 = 4;

// The line with a knee: log10 N is normal with constant sigma about a median curve that follows
// b0 + b1 log10 Sa (N = C Sa^-k, k = -b1) down to the knee at Sa = S_D = exp(ln_SD), N_D = the
// line's median there, and beyond it N = N_D (Sa / S_D)^-k2. k2 = 0, the default, stands for a
// horizontal branch: below S_D no specimen ever fails, S_D is a fatigue limit. The likelihood is
// smooth in ln_SD only between the tested levels (PiecewiseParameter).
const Model& KneeLine();

}  // namespace sncurve
