#pragma once

#include <array>

namespace sncurve::settings {

// Precision of the search by parameter, 1-based like the bounds of model/search_space.hpp.
inline constexpr std::array<double, 4> kPrecision = {0.0, 1e-4, 1e-4, 1e-4};

// Spread of the random start points of repetitions 2..10 as a fraction of each
// parameter's range (upper minus lower), 1-based like the bounds.
inline constexpr std::array<double, 4> kRange = {0.0, 49.99, 1050.0, 49.499999};
inline constexpr std::array<double, 4> kSpread = {0.0, 0.1, 0.01, 0.1};

// Optimizer factors.
inline constexpr double kBase = 10.0;
inline constexpr double kEvaporation = 0.2;
inline constexpr double kScaleIncrease = 0.02;
inline constexpr double kScaleDecrease = 0.01;

// Repetitions and their fixed seeds, 1-based: seeds[r] restarts the generator
// for repetition r.
inline constexpr int kRepetitions = 10;
inline constexpr std::array<int, 11> kSeeds = {0,     -100, -123,   -765,  -9684, -10000,
                                               -8675, -11,  -24567, -3435, -1000};

}  // namespace sncurve::settings

namespace sncurve {

// Iterations of each repetition when -n is not given (see the help's footer for why).
inline constexpr int kDefaultIterations = 2000;

}  // namespace sncurve
