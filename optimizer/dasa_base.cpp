#include "optimizer/dasa_base.hpp"

#include <cmath>
#include <limits>

#include "base/check.hpp"
#include "numeric/round.hpp"
#include "optimizer/cauchy_weight.hpp"
#include "optimizer/cost_order.hpp"

namespace sncurve {
namespace {

constexpr int kAnts = 20;
constexpr int kParams = 3;
constexpr double kInitScale = 4.0;
constexpr double kInitScaleReduction = 0.0;
// The 2k+1 indices of every parameter span this length on the index axis.
constexpr double kAxisLength = 8.0;

}  // namespace

DASA_Base::DASA_Base(std::span<const double> lowerBounds, std::span<const double> upperBounds,
                     std::span<const double> precisions, double stepBase, double evaporationFactor,
                     double scaleIncreaseFactor, double scaleDecreaseFactor) {
    DasaState& s = state_;
    s.iteration = 0;
    s.nAnts = kAnts;
    s.base = stepBase;
    s.evaporation = evaporationFactor;
    s.scaleIncrease = scaleIncreaseFactor;
    s.scaleDecrease = scaleDecreaseFactor;
    s.scale = kInitScale;
    s.scaleReduction = kInitScaleReduction;
    s.initScale = kInitScale;
    s.initScaleReduction = kInitScaleReduction;
    s.nParams = kParams;

    const std::size_t params = Slot(s.nParams) + 1;
    const std::size_t ants = Slot(s.nAnts) + 1;
    SNCURVE_CHECK(lowerBounds.size() >= params && upperBounds.size() >= params &&
                  precisions.size() >= params);
    s.topExp.assign(params, 0);
    s.lowExp.assign(params, 0);
    s.nLevels.assign(params, 0);
    s.center.assign(params, 0.0);
    s.lower.assign(params, 0.0);
    s.upper.assign(params, 0.0);
    s.precision.assign(params, 0.0);
    s.spacing.assign(params, 0.0);
    s.bestPath.assign(params, 0);
    s.startPoint.assign(params, 0.0);
    s.bestPoint.assign(params, 0.0);
    s.paths.assign(ants, std::vector<int>(params, 0));
    s.solutions.assign(ants, std::vector<double>(params, 0.0));
    s.costs.assign(ants, 0.0);

    for (std::size_t i = 1; i < params; ++i) {
        s.lower[i] = lowerBounds[i];
        s.upper[i] = upperBounds[i];
        s.precision[i] = precisions[i];
    }
    for (std::size_t i = 1; i < params; ++i) {
        s.lowExp[i] = Round(std::log(s.precision[i]) / std::log(s.base));
        s.topExp[i] = Round(std::log(s.upper[i] - s.lower[i]) / std::log(s.base));
        s.nLevels[i] = s.topExp[i] - s.lowExp[i] + 1;
        s.center[i] = s.nLevels[i] + 1;
    }
    // Row 0 of steps and pheromone is sized from this entry; it holds no data.
    s.nLevels[0] = 1;

    s.steps.resize(params);
    s.pheromone.resize(params);
    for (std::size_t i = 0; i < params; ++i) {
        s.steps[i].assign(2 * Slot(s.nLevels[i]) + 2, 0.0);
        s.pheromone[i].assign(2 * Slot(s.nLevels[i]) + 2, 0.0);
    }
    for (std::size_t j = 0; j < ants; ++j) {
        for (std::size_t i = 1; i < params; ++i) {
            s.paths[j][i] = MiddleIndex(i);
        }
    }
    for (std::size_t i = 1; i < params; ++i) {
        s.bestPath[i] = MiddleIndex(i);
    }

    BuildSteps();
    InitPheromone();
}

namespace {

// The exact cost as a cost that never stops early.
DasaBoundedCost Unbounded(const DasaCost& cost) {
    return [&cost](const std::vector<double>& point, double) { return cost(point); };
}

// The lower of the bar and the cost, when the cost is a number below it.
double Lower(double bar, double cost) {
    return cost < bar ? cost : bar;
}

}  // namespace

DasaBest DASA_Base::Minimise(const DasaCost& cost, std::span<const double> start, int itMax,
                             Ran1State& generator, int& seed) {
    return Minimise(Unbounded(cost), start, itMax, generator, seed);
}

DasaBest DASA_Base::Minimise(const DasaBoundedCost& cost, std::span<const double> start, int itMax,
                             Ran1State& generator, int& seed) {
    return Search(cost, start, itMax, [&] { GenerateSolutions(generator, seed); });
}

DasaBest DASA_Base::Search(const DasaBoundedCost& cost, std::span<const double> start, int itMax,
                           const std::function<void()>& generate) {
    constexpr double kNoBar = std::numeric_limits<double>::infinity();
    DasaState& s = state_;
    SNCURVE_CHECK(start.size() > Slot(s.nParams));
    for (std::size_t i = 1; i <= Slot(s.nParams); ++i) {
        s.startPoint[i] = start[i];
        s.bestPoint[i] = start[i];
    }
    s.startCost = cost(s.startPoint, kNoBar);
    s.bestCost = s.startCost;
    for (int it = 1; it <= itMax; ++it) {
        generate();
        // Ant 1 starts SelectBest's comparisons, so its cost is exact. A later
        // ant gets as its bar the lowest number among the best cost and the
        // costs reported before it, and reports its exact cost when that is a
        // number below the bar, else a number at least the bar. SelectBest
        // takes over the first ant of the strictly lowest cost (ant 1 while
        // that is NaN) when it is cheaper than bestCost; this is why the
        // reports change nothing it does:
        // - Ant 1 NaN: it stays the iteration best whatever the others report
        //   (no number is below a NaN), and nothing is taken over.
        // - The exact costs take over ant w: c_w is a number below bestCost
        //   (or bestCost is NaN) and below every number before it. Each ant
        //   before w reports its cost or at least its bar, and inductively
        //   every bar up to w is above c_w, so w is below its bar and reports
        //   c_w exactly. After w every bar is c_w, so later ants report at
        //   least c_w: w is still the first of the lowest, and its exact cost
        //   is taken over.
        // - The exact costs take nothing over: ant 1 and every later number is
        //   at least bestCost, a number, so every bar is bestCost and every
        //   report at least it: nothing is taken over, and Relax reads no cost.
        // Only the entries of `costs` of the ants that stopped early differ.
        s.costs[1] = cost(s.solutions[1], kNoBar);
        double bar = Lower(Lower(kNoBar, s.bestCost), s.costs[1]);
        for (std::size_t a = 2; a <= Slot(s.nAnts); ++a) {
            s.costs[a] = cost(s.solutions[a], bar);
            bar = Lower(bar, s.costs[a]);
        }
        SelectBest();
    }
    // With no cheaper candidate, or no iteration at all, the start point is
    // the result.
    return DasaBest{s.bestCost, s.bestPoint};
}

void DASA_Base::BuildSteps() {
    DasaState& s = state_;
    for (std::size_t i = 1; i <= Slot(s.nParams); ++i) {
        const int k = s.nLevels[i];
        const std::size_t middle = Slot(k) + 1;
        s.steps[i][middle] = 0.0;
        for (int j = 1; j <= k; ++j) {
            const double magnitude = std::pow(s.base, s.lowExp[i] + j - 1);
            s.steps[i][middle - Slot(j)] = -magnitude;
            s.steps[i][middle + Slot(j)] = magnitude;
        }
    }
}

void DASA_Base::InitPheromone() {
    DasaState& s = state_;
    // The initial width is used as it is: the width limit belongs to the
    // adaptations only.
    const double width = s.initScale - s.initScaleReduction;
    s.scale = s.initScale;
    s.scaleReduction = s.initScaleReduction;
    for (std::size_t i = 1; i <= Slot(s.nParams); ++i) {
        const int k = s.nLevels[i];
        s.spacing[i] = kAxisLength / (2 * k);
        for (int t = -k; t <= k; ++t) {
            s.pheromone[i][Slot(k + 1 + t)] = CauchyWeight(t * s.spacing[i], width);
        }
        s.center[i] = k + 1;
    }
}

void DASA_Base::Intensify() {
    DasaState& s = state_;
    s.scale = (1 + s.scaleIncrease) * s.scale;
    s.scaleReduction = s.evaporation * s.scale;
    const double width = AdaptedWidth();
    CenterOnBestPath();
    SetPheromoneWeights(width);
}

void DASA_Base::Relax() {
    DasaState& s = state_;
    s.scale = (1 - s.scaleDecrease) * s.scale;
    s.scaleReduction = (1 - s.evaporation) * s.scaleReduction;
    const double width = AdaptedWidth();
    DrawCentersToMiddle();
    SetPheromoneWeights(width);
}

bool DASA_Base::SelectBest() {
    DasaState& s = state_;
    // The iteration best is kept as an ant number: paths and solutions do not
    // change during the call, so its row is the working copy. Strict, so the
    // lowest ant wins a tie and a later NaN never wins; a NaN at ant 1 stays
    // the iteration best, as it always has: the result files depend on it.
    std::size_t best = 1;
    for (std::size_t a = 2; a <= Slot(s.nAnts); ++a) {
        if (s.costs[a] < s.costs[best]) {
            best = a;
        }
    }
    // Against the best so far a NaN is dearer than any number, so a NaN start
    // cost gives way to the first iteration best that is a number.
    bool improved = false;
    if (IsCheaper(s.costs[best], s.bestCost)) {
        for (std::size_t i = 1; i <= Slot(s.nParams); ++i) {
            s.bestPath[i] = s.paths[best][i];
            s.bestPoint[i] = s.solutions[best][i];
        }
        s.bestCost = s.costs[best];
        Intensify();
        improved = true;
    } else {
        Relax();
    }
    ++s.iteration;
    return improved;
}

int DASA_Base::MiddleIndex(std::size_t i) const {
    return state_.nLevels[i] + 1;
}

double DASA_Base::AdaptedWidth() const {
    return LimitWidth(state_.scale - state_.scaleReduction);
}

double DASA_Base::WeightAt(std::size_t i, std::size_t j, double width) const {
    const double x = (static_cast<double>(j) - state_.center[i]) * state_.spacing[i];
    return CauchyWeight(x, width);
}

void DASA_Base::SetPheromoneWeights(double width) {
    DasaState& s = state_;
    for (std::size_t i = 1; i <= Slot(s.nParams); ++i) {
        for (std::size_t j = 1; j <= 2 * Slot(s.nLevels[i]) + 1; ++j) {
            s.pheromone[i][j] = WeightAt(i, j, width);
        }
    }
}

void DASA_Base::CenterOnBestPath() {
    DasaState& s = state_;
    for (std::size_t i = 1; i <= Slot(s.nParams); ++i) {
        s.center[i] = s.bestPath[i];
    }
}

void DASA_Base::DrawCentersToMiddle() {
    DasaState& s = state_;
    for (std::size_t i = 1; i <= Slot(s.nParams); ++i) {
        const int m = MiddleIndex(i);
        const int b = s.bestPath[i];
        double distance = 0.0;
        if (b > m) {
            distance = s.center[i] - m;
        } else if (b < m) {
            distance = m - s.center[i];
        }
        if (distance < 0) {
            distance = 0.0;
        }
        distance = (1 - s.evaporation) * distance;
        if (b > m) {
            s.center[i] = m + distance;
        } else if (b < m) {
            s.center[i] = m - distance;
        } else {
            s.center[i] = m;
        }
    }
}

}  // namespace sncurve
