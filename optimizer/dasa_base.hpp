#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <vector>

#include "optimizer/dasa_state.hpp"

namespace sncurve {

class Ran1State;

// Cost of a candidate point (1-based, entries 1..nParams). Lower is better; a
// NaN counts as dearer than any number.
using DasaCost = std::function<double(const std::vector<double>& point)>;

// Cost of a candidate point that may stop early. It returns the cost, bit for
// bit, whenever that is a number below `bar`; otherwise it may return instead
// any number at least bar. An infinite bar asks for the exact cost.
using DasaBoundedCost = std::function<double(const std::vector<double>& point, double bar)>;

// The cheapest point a run found, 1-based by parameter, and its cost.
struct DasaBest {
    double cost = 0.0;
    std::vector<double> point;
};

// Ant-stigmergy optimizer over a vector of parameters, 1-based. Each
// parameter's range is discretised into signed steps that are powers of
// `base`; one pheromone distribution per parameter over those steps decides
// which step an ant adds to the best point. Minimise runs the whole search;
// the steps of an iteration and the state are open to the variants, which
// replace the adaptations Intensify and Relax. This class adapts by replacing
// each pheromone table with the Cauchy weights around the new centres.
class DASA_Base {
  public:
    // Discretises lower..upper of every parameter with steps from the power of
    // `stepBase` nearest to precision up to the one nearest to the range; the
    // bound tables are 1-based, entries 1..3 are read. Requires stepBase > 1,
    // precision > 0 and upper - lower >= precision.
    DASA_Base(std::span<const double> lowerBounds, std::span<const double> upperBounds,
              std::span<const double> precisions, double stepBase, double evaporationFactor,
              double scaleIncreaseFactor, double scaleDecreaseFactor);
    virtual ~DASA_Base() = default;

    // No assignment: through a reference to the base it would give one
    // variant's state to an object that keeps adapting as another.
    DASA_Base& operator=(const DASA_Base&) = delete;
    DASA_Base& operator=(DASA_Base&&) = delete;

    // Searches from `start` (1-based, entries 1..nParams read) for itMax
    // iterations, drawing from `generator` through `seed`, and returns the
    // best point that SelectBest kept, or the start point when none was
    // cheaper than it. `cost` is called once for the start point and then once
    // per ant in ant order in every iteration. With itMax below 1 the result is
    // the start point and its cost. A fresh optimizer per search makes
    // searches independent of one another.
    DasaBest Minimise(const DasaCost& cost, std::span<const double> start, int itMax,
                      Ran1State& generator, int& seed);

    // The same search with a cost that may stop early: ants 2..nAnts get as
    // their bar the lowest number among the best cost so far and the costs
    // reported by the ants before them in the iteration; the start point and
    // ant 1 get an infinite bar. Every choice, the best point, the best cost
    // and the result are those of the search with the exact costs, bit for
    // bit (the argument is at Search); only the costs of ants that stopped
    // early differ.
    DasaBest Minimise(const DasaBoundedCost& cost, std::span<const double> start, int itMax,
                      Ran1State& generator, int& seed);

    // The state after construction or the last step, for inspection.
    const DasaState& State() const { return state_; }

  protected:
    // Copies only as whole objects of a variant: a DASA_Base cut out of a
    // variant would lose its adaptations.
    DASA_Base(const DASA_Base&) = default;
    DASA_Base(DASA_Base&&) = default;

    // Lets every ant choose one step index per parameter and writes its
    // candidate (bestPoint plus a multiple 1..base-1 of the steps, clipped to
    // the bounds) into solutions. True when the pheromone was reset.
    bool GenerateSolutions(Ran1State& generator, int& seed);

    // Takes over the iteration's best ant (the first of the strictly smallest
    // cost; ant 1 while its cost is NaN) when it is cheaper than bestCost, a
    // NaN dearer than any number, and intensifies, else relaxes; counts the
    // iteration. True on improvement.
    bool SelectBest();

    // Adaptation after an iteration that improved bestCost: centres on bestPath.
    virtual void Intensify();
    // Adaptation after an iteration without improvement: centres drift back.
    virtual void Relax();

    // Fills `steps`: 0 at the middle index, +-base^(lowExp + j - 1) at k+1+-j.
    void BuildSteps();
    // Restores scale, scale reduction, spacing, centres and the plain Cauchy
    // weights of width initScale - initScaleReduction.
    void InitPheromone();

    // The state, for the adaptations of the variants.
    DasaState& MutableState() { return state_; }

    // Middle index k+1 of parameter i, the index whose step is 0.
    int MiddleIndex(std::size_t i) const;
    // Width of an adaptation: scale - scaleReduction within the width limit.
    double AdaptedWidth() const;
    // Cauchy weight of index j of parameter i at its distance from center[i].
    double WeightAt(std::size_t i, std::size_t j, double width) const;
    // Sets every pheromone entry of every parameter to its WeightAt(i, j, width).
    void SetPheromoneWeights(double width);
    // Puts every centre on the index of the best path.
    void CenterOnBestPath();
    // Keeps 1 - evaporation of every centre's distance from the middle index,
    // on the side of the best path's index; a centre on the other side goes to
    // the middle index.
    void DrawCentersToMiddle();

  private:
    // The search of Minimise with `generate` as the first step of an iteration.
    DasaBest Search(const DasaBoundedCost& cost, std::span<const double> start, int itMax,
                    const std::function<void()>& generate);

    DasaState state_;
};

}  // namespace sncurve
