#pragma once

#include <cstddef>
#include <vector>

#include "numeric/matrix.hpp"

namespace sncurve {

// The position in a 1-based table of index v, which is never negative.
inline std::size_t Slot(int v) {
    return static_cast<std::size_t>(v);
}

// Everything an ant-stigmergy optimizer holds between two steps.
//
// Tables are 1-based: by parameter nParams+1 entries, by ant nAnts+1 rows; slot
// 0 holds no data. Step index d of parameter i (k = nLevels[i]) runs 1..2k+1;
// k+1 is the middle index, whose step is 0.
struct DasaState {
    int iteration = 0;                       // completed SelectBest calls
    int nAnts = 0;                           // ants per iteration
    double base = 0.0;                       // every step magnitude is a power of base
    double evaporation = 0.0;                // decay factor of the adaptations
    double scaleIncrease = 0.0;              // relative growth of scale on improvement
    double scaleDecrease = 0.0;              // relative shrinking of scale otherwise
    double scale = 0.0;                      // scale term of the width scale - scaleReduction
    double scaleReduction = 0.0;             // amount subtracted from scale to give the width
    double initScale = 0.0;                  // scale after construction and every reset
    double initScaleReduction = 0.0;         // scaleReduction likewise
    int nParams = 0;                         // parameters of a candidate
    std::vector<int> topExp;                 // by parameter: exponent of the largest step
    std::vector<int> lowExp;                 // by parameter: exponent of the smallest step
    std::vector<int> nLevels;                // by parameter: k, step magnitudes per sign; [0] = 1
    std::vector<double> center;              // by parameter: centre on the index axis (index units)
    std::vector<double> lower;               // by parameter: lower bound
    std::vector<double> upper;               // by parameter: upper bound
    std::vector<double> precision;           // by parameter: smallest step wanted
    std::vector<std::vector<double>> steps;  // [parameter][index 1..2k+1]: signed step
    std::vector<std::vector<double>> pheromone;  // [parameter][index 1..2k+1]: choice weight
    std::vector<double> spacing;                 // by parameter: 8 / (2k)
    std::vector<std::vector<int>> paths;         // [ant][parameter]: chosen step index
    Matrix solutions;                            // [ant][parameter]: candidate point
    std::vector<double> costs;                   // by ant: cost, or >= its bar if it stopped early
    std::vector<double> startPoint;              // by parameter: start point of the run
    double startCost = 0.0;                      // cost of startPoint
    std::vector<int> bestPath;                   // by parameter: best step indices
    std::vector<double> bestPoint;               // by parameter: best point so far
    double bestCost = 0.0;                       // cost of bestPoint
};

}  // namespace sncurve
