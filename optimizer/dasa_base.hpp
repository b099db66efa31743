#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "numeric/matrix.hpp"

namespace sncurve {

class Ran1State;

// Ant-stigmergy optimizer over a vector of parameters, 1-based. Each
// parameter's range is discretised into signed steps that are powers of
// `base`; one pheromone distribution per parameter over those steps decides
// which step an ant adds to the best point. The members are public because the
// driver writes the start and best point and the costs, and reads the counts.
//
// Tables are 1-based: by parameter nParams+1 entries, by ant nAnts+1 rows; slot
// 0 holds no data. Step index d of parameter i (k = nLevels[i]) runs 1..2k+1;
// k+1 is the middle index, whose step is 0.
class DASA_Base {
  public:
    // An empty optimizer (no tables) that only serves as an assignment target.
    DASA_Base() = default;

    // Discretises lower..upper of every parameter with steps from the power of
    // `stepBase` nearest to precision up to the one nearest to the range; the
    // bound tables are 1-based, entries 1..3 are read. Requires stepBase > 1,
    // precision > 0 and upper - lower >= precision.
    DASA_Base(std::span<const double> lowerBounds, std::span<const double> upperBounds,
              std::span<const double> precisions, double stepBase, double evaporationFactor,
              double scaleIncreaseFactor, double scaleDecreaseFactor);

    // Copies take every member; assigning to a subclass object keeps its class.
    DASA_Base(const DASA_Base&) = default;
    DASA_Base(DASA_Base&&) = default;
    DASA_Base& operator=(const DASA_Base&) = default;
    DASA_Base& operator=(DASA_Base&&) = default;

    // Fills `steps`: 0 at the middle index, +-base^(lowExp + j - 1) at k+1+-j.
    virtual void BuildSteps();
    // Restores scale, scale reduction, spacing, centres and the plain Cauchy
    // weights of width initScale - initScaleReduction.
    virtual void InitPheromone();
    // Adaptation after an iteration that improved bestCost: centres on bestPath.
    virtual void Intensify();
    // Adaptation after an iteration without improvement: centres drift back.
    virtual void Relax();
    virtual ~DASA_Base() = default;

    // Lets every ant choose one step index per parameter and writes its
    // candidate (bestPoint plus a multiple 1..base-1 of the steps, clipped to
    // the bounds) into `solutions` and into `candidates`, a caller-owned table
    // of nAnts+1 rows of nParams+1 entries (row 0 and column 0 not written).
    // Draws from the process-wide generator. True when the pheromone was reset.
    bool GenerateSolutions(int& seed, Matrix& candidates);
    // The same, drawing from a caller-owned generator.
    bool GenerateSolutions(Ran1State& generator, int& seed, Matrix& candidates);

    // Takes over the cheapest ant when it is strictly cheaper than bestCost and
    // intensifies, else relaxes; counts the iteration. True on improvement.
    bool SelectBest();

    int iteration = 0;                // completed SelectBest calls
    int nAnts = 0;                    // ants per iteration
    double base = 0.0;                // every step magnitude is a power of base
    double evaporation = 0.0;         // decay factor of the adaptations
    double scaleIncrease = 0.0;       // relative growth of scale on improvement
    double scaleDecrease = 0.0;       // relative shrinking of scale otherwise
    double scale = 0.0;               // scale term of the width scale - scaleReduction
    double scaleReduction = 0.0;      // amount subtracted from scale to give the width
    double initScale = 0.0;           // scale after construction and every reset
    double initScaleReduction = 0.0;  // scaleReduction likewise
    int nParams = 0;                  // parameters of a candidate
    std::vector<int> topExp;          // 1-based by parameter: exponent of the largest step
    std::vector<int> lowExp;          // 1-based by parameter: exponent of the smallest step
    std::vector<int> nLevels;         // 1-based by parameter: k, step magnitudes per sign; [0] = 1
    std::vector<double> center;     // 1-based by parameter: centre on the index axis (index units)
    std::vector<double> lower;      // 1-based by parameter: lower bound
    std::vector<double> upper;      // 1-based by parameter: upper bound
    std::vector<double> precision;  // 1-based by parameter: smallest step wanted
    std::vector<std::vector<double>> steps;      // [parameter][index 1..2k+1]: signed step
    std::vector<std::vector<double>> pheromone;  // [parameter][index 1..2k+1]: choice weight
    std::vector<double> spacing;                 // 1-based by parameter: 8 / (2k)
    std::vector<std::vector<int>> paths;         // [ant][parameter]: chosen step index
    Matrix solutions;                            // [ant][parameter]: candidate point
    std::vector<double> costs;                   // 1-based by ant: cost of its candidate
    std::vector<double> startPoint;              // start point of the repetition
    double startCost = 0.0;                      // cost of startPoint
    std::vector<int> bestPath;                   // 1-based by parameter: best step indices
    std::vector<double> bestPoint;               // best point so far
    double bestCost = 0.0;                       // cost of bestPoint

  protected:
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
};

}  // namespace sncurve
