#pragma once

#include <array>

#include "inference/standard_recipes.hpp"
#include "model/censored_sample.hpp"

namespace sncurve {

inline constexpr char kCharacteristicName[] = "characteristic";
inline constexpr double kDefaultCharacteristicSlope = 3.0;
// The life at which the characteristic strength is the detail category's value.
inline constexpr double kFatLife = 2e6;
// The classes of the detail categories, increasing.
inline constexpr std::array<int, 14> kDetailCategories = {36, 40, 45,  50,  56,  63,  71,
                                                          80, 90, 100, 112, 125, 140, 160};

// The highest class not above `strength`; 0 below the lowest or for NaN.
int DetailCategory(double strength);

// The line of fixed slope m (options.slope, else kDefaultCharacteristicSlope; or the data's
// least-squares slope) through the failures: log10 C_i = log10 N_i + m log10 Sa_i, their mean
// and standard deviation s, and the characteristic log10 C_k = mean - k s, k the one-sided
// tolerance factor for options.survival at options.confidence with n - 1 degrees of freedom;
// with the characteristic strength at kFatLife and its detail category.
StandardResult ComputeCharacteristicCurve(const CensoredSample& sample,
                                          const StandardOptions& options);

}  // namespace sncurve
