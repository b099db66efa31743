#include "optimizer/dasa_class_modif.hpp"

namespace sncurve {
namespace {

// Share of the new scale that an improvement takes off to give the width.
constexpr double kImprovedReduction = 0.5;

}  // namespace

void DASA_Class_Modif::Intensify() {
    DasaState& s = MutableState();
    s.scale = (1 + s.scaleIncrease) * s.scale;
    s.scaleReduction = kImprovedReduction * s.scale;
    const double width = AdaptedWidth();
    CenterOnBestPath();
    AccumulateWeights(width);
}

void DASA_Class_Modif::Relax() {
    DasaState& s = MutableState();
    s.scale = (1 - s.scaleDecrease) * s.scale;
    s.scaleReduction = (1 - s.evaporation) * s.scaleReduction;
    const double width = AdaptedWidth();
    DrawCentersToMiddle();
    AccumulateWeights(width);
}

void DASA_Class_Modif::AccumulateWeights(double width) {
    DasaState& s = MutableState();
    const auto params = static_cast<std::size_t>(s.nParams);
    for (std::size_t i = 1; i <= params; ++i) {
        const std::size_t last = 2 * static_cast<std::size_t>(s.nLevels[i]) + 1;
        for (std::size_t j = 1; j <= last; ++j) {
            s.pheromone[i][j] = s.pheromone[i][j] + WeightAt(i, j, width);
        }
    }
    // Every entry is positive, so the largest is too and the division is
    // defined; it leaves the draw probabilities as they were.
    for (std::size_t i = 1; i <= params; ++i) {
        std::vector<double>& row = s.pheromone[i];
        const std::size_t last = 2 * static_cast<std::size_t>(s.nLevels[i]) + 1;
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
