#include "optimizer/dasa_class_modif.hpp"

namespace sncurve {
namespace {

// Share of the new scale that an improvement takes off to give the width.
constexpr double kImprovedReduction = 0.5;

}  // namespace

void DASA_Class_Modif::Intensify() {
    scale = (1 + scaleIncrease) * scale;
    scaleReduction = kImprovedReduction * scale;
    const double width = AdaptedWidth();
    CenterOnBestPath();
    AccumulateWeights(width);
}

void DASA_Class_Modif::Relax() {
    scale = (1 - scaleDecrease) * scale;
    scaleReduction = (1 - evaporation) * scaleReduction;
    const double width = AdaptedWidth();
    DrawCentersToMiddle();
    AccumulateWeights(width);
}

void DASA_Class_Modif::AccumulateWeights(double width) {
    const auto params = static_cast<std::size_t>(nParams);
    for (std::size_t i = 1; i <= params; ++i) {
        const std::size_t last = 2 * static_cast<std::size_t>(nLevels[i]) + 1;
        for (std::size_t j = 1; j <= last; ++j) {
            pheromone[i][j] = pheromone[i][j] + WeightAt(i, j, width);
        }
    }
    // Every entry is positive, so the largest is too and the division is
    // defined; it leaves the draw probabilities as they were.
    for (std::size_t i = 1; i <= params; ++i) {
        std::vector<double>& row = pheromone[i];
        const std::size_t last = 2 * static_cast<std::size_t>(nLevels[i]) + 1;
        double largest = row[1];
        for (std::size_t j = 2; j <= last; ++j) {
            if (row[j] > largest) {
                largest = row[j];
            }
        }
        for (std::size_t j = 1; j <= last; ++j) {
            row[j] = row[j] / largest;
        }
    }
}

}  // namespace sncurve
