#include "optimizer/dasa_base.hpp"

#include <cmath>

#include "numeric/round.hpp"
#include "optimizer/cauchy_weight.hpp"

namespace sncurve {
namespace {

constexpr int kAnts = 20;
constexpr int kParams = 3;
constexpr double kInitScale = 4.0;
constexpr double kInitScaleReduction = 0.0;
// The 2k+1 indices of every parameter span this length on the index axis.
constexpr double kAxisLength = 8.0;

std::size_t Slot(int v) {
    return static_cast<std::size_t>(v);
}

}  // namespace

DASA_Base::DASA_Base(std::span<const double> lowerBounds, std::span<const double> upperBounds,
                     std::span<const double> precisions, double stepBase, double evaporationFactor,
                     double scaleIncreaseFactor, double scaleDecreaseFactor)
    : iteration(0),
      nAnts(kAnts),
      base(stepBase),
      evaporation(evaporationFactor),
      scaleIncrease(scaleIncreaseFactor),
      scaleDecrease(scaleDecreaseFactor),
      scale(kInitScale),
      scaleReduction(kInitScaleReduction),
      initScale(kInitScale),
      initScaleReduction(kInitScaleReduction),
      nParams(kParams) {
    const std::size_t params = Slot(nParams) + 1;
    const std::size_t ants = Slot(nAnts) + 1;
    topExp.assign(params, 0);
    lowExp.assign(params, 0);
    nLevels.assign(params, 0);
    center.assign(params, 0.0);
    lower.assign(params, 0.0);
    upper.assign(params, 0.0);
    precision.assign(params, 0.0);
    spacing.assign(params, 0.0);
    bestPath.assign(params, 0);
    startPoint.assign(params, 0.0);
    bestPoint.assign(params, 0.0);
    paths.assign(ants, std::vector<int>(params, 0));
    solutions.assign(ants, std::vector<double>(params, 0.0));
    costs.assign(ants, 0.0);

    for (std::size_t i = 1; i < params; ++i) {
        lower[i] = lowerBounds[i];
        upper[i] = upperBounds[i];
        precision[i] = precisions[i];
    }
    for (std::size_t i = 1; i < params; ++i) {
        lowExp[i] = Round(std::log(precision[i]) / std::log(base));
        topExp[i] = Round(std::log(upper[i] - lower[i]) / std::log(base));
        nLevels[i] = topExp[i] - lowExp[i] + 1;
        center[i] = nLevels[i] + 1;
    }
    // Row 0 of steps and pheromone is sized from this entry; it holds no data.
    nLevels[0] = 1;

    steps.resize(params);
    pheromone.resize(params);
    for (std::size_t i = 0; i < params; ++i) {
        steps[i].assign(2 * Slot(nLevels[i]) + 2, 0.0);
        pheromone[i].assign(2 * Slot(nLevels[i]) + 2, 0.0);
    }
    for (std::size_t j = 0; j < ants; ++j) {
        for (std::size_t i = 1; i < params; ++i) {
            paths[j][i] = MiddleIndex(i);
        }
    }
    for (std::size_t i = 1; i < params; ++i) {
        bestPath[i] = MiddleIndex(i);
    }

    DASA_Base::BuildSteps();
    DASA_Base::InitPheromone();
}

void DASA_Base::BuildSteps() {
    for (std::size_t i = 1; i <= Slot(nParams); ++i) {
        const int k = nLevels[i];
        const std::size_t middle = Slot(k) + 1;
        steps[i][middle] = 0.0;
        for (int j = 1; j <= k; ++j) {
            const double magnitude = std::pow(base, lowExp[i] + j - 1);
            steps[i][middle - Slot(j)] = -magnitude;
            steps[i][middle + Slot(j)] = magnitude;
        }
    }
}

void DASA_Base::InitPheromone() {
    // The initial width is used as it is: the width limit belongs to the
    // adaptations only.
    const double width = initScale - initScaleReduction;
    scale = initScale;
    scaleReduction = initScaleReduction;
    for (std::size_t i = 1; i <= Slot(nParams); ++i) {
        const int k = nLevels[i];
        spacing[i] = kAxisLength / (2 * k);
        for (int t = -k; t <= k; ++t) {
            pheromone[i][Slot(k + 1 + t)] = CauchyWeight(t * spacing[i], width);
        }
        center[i] = k + 1;
    }
}

void DASA_Base::Intensify() {
    scale = (1 + scaleIncrease) * scale;
    scaleReduction = evaporation * scale;
    const double width = AdaptedWidth();
    CenterOnBestPath();
    SetPheromoneWeights(width);
}

void DASA_Base::Relax() {
    scale = (1 - scaleDecrease) * scale;
    scaleReduction = (1 - evaporation) * scaleReduction;
    const double width = AdaptedWidth();
    DrawCentersToMiddle();
    SetPheromoneWeights(width);
}

bool DASA_Base::SelectBest() {
    // The iteration best is kept as an ant number: paths and solutions do not
    // change during the call, so its row is the working copy.
    std::size_t best = 1;
    for (std::size_t a = 2; a <= Slot(nAnts); ++a) {
        // Strict: the lowest ant wins a tie, and a NaN cost never wins.
        if (costs[a] < costs[best]) {
            best = a;
        }
    }
    bool improved = false;
    if (costs[best] < bestCost) {
        for (std::size_t i = 1; i <= Slot(nParams); ++i) {
            bestPath[i] = paths[best][i];
            bestPoint[i] = solutions[best][i];
        }
        bestCost = costs[best];
        Intensify();
        improved = true;
    } else {
        Relax();
    }
    ++iteration;
    return improved;
}

int DASA_Base::MiddleIndex(std::size_t i) const {
    return nLevels[i] + 1;
}

double DASA_Base::AdaptedWidth() const {
    return LimitWidth(scale - scaleReduction);
}

double DASA_Base::WeightAt(std::size_t i, std::size_t j, double width) const {
    const double x = (static_cast<double>(j) - center[i]) * spacing[i];
    return CauchyWeight(x, width);
}

void DASA_Base::SetPheromoneWeights(double width) {
    for (std::size_t i = 1; i <= Slot(nParams); ++i) {
        for (std::size_t j = 1; j <= 2 * Slot(nLevels[i]) + 1; ++j) {
            pheromone[i][j] = WeightAt(i, j, width);
        }
    }
}

void DASA_Base::CenterOnBestPath() {
    for (std::size_t i = 1; i <= Slot(nParams); ++i) {
        center[i] = bestPath[i];
    }
}

void DASA_Base::DrawCentersToMiddle() {
    for (std::size_t i = 1; i <= Slot(nParams); ++i) {
        const int m = MiddleIndex(i);
        const int b = bestPath[i];
        double distance = 0.0;
        if (b > m) {
            distance = center[i] - m;
        } else if (b < m) {
            distance = m - center[i];
        }
        if (distance < 0) {
            distance = 0.0;
        }
        distance = (1 - evaporation) * distance;
        if (b > m) {
            center[i] = m + distance;
        } else if (b < m) {
            center[i] = m - distance;
        } else {
            center[i] = m;
        }
    }
}

}  // namespace sncurve
