#pragma once

#include <span>
#include <vector>

#include "estimation/estimation_results.hpp"
#include "model/data_table.hpp"
#include "model/param_vector.hpp"
#include "model/prepared_data.hpp"
#include "model/start_point.hpp"
#include "numeric/matrix.hpp"
#include "numeric/ran1.hpp"
#include "optimizer/dasa_class_modif.hpp"

namespace sncurve {

// Everything one repetition works in. Each repetition restarts the generator
// from its own negative seed and receives a fresh optimizer, so a repetition's
// result does not depend on what this workspace held before; several
// workspaces could run repetitions side by side with the same results.
struct RepetitionWorkspace {
    Ran1State generator;           // the repetition's random sequence
    int seed = 0;                  // the generator's seed variable
    DASA_Class_Modif optimizer;    // receives a fresh optimizer per repetition
    ParamVector startVector;       // 1-based by parameter: start point
    Matrix candidates;             // [ant 1..nAnts][parameter 1..nParams]
    std::vector<double> antCosts;  // 1-based by ant: cost of its candidate
};

// The least-squares start that every repetition builds on.
struct LeastSquaresFit {
    ParamVector startVector;  // (slope, intercept, 4): repetition 1 starts here
    LeastSquaresLine line;    // centre of the random starts of repetitions 2..10
};

// A DASA_Class_Modif in its initial state over the search space of the
// estimation.
DASA_Class_Modif MakeOptimizer();

// Assigns a fresh optimizer to work.optimizer and sizes the workspace's tables
// from its ant and parameter counts.
void PrepareWorkspace(RepetitionWorkspace& work);

// The least-squares start of the records, computed into work.startVector.
LeastSquaresFit FitStart(std::span<const TestRecord> table, RepetitionWorkspace& work);

// The best cost and point of one repetition.
struct RepetitionBest {
    double bestCost;
    ParamVector bestPoint;  // 1-based by parameter
};

// Runs repetition r (1..settings::kRepetitions) with itMax iterations over
// the prepared records in a prepared workspace. With itMax below 1 no
// iteration runs and the result is the start point and its cost.
RepetitionBest RunRepetition(const PreparedData& data, int itMax, int r, const LeastSquaresFit& fit,
                             RepetitionWorkspace& work);

// The same over the records of table, prepared for this repetition.
RepetitionBest RunRepetition(std::span<const TestRecord> table, int itMax, int r,
                             const LeastSquaresFit& fit, RepetitionWorkspace& work);

// Threads the estimation runs on by default: the hardware threads, at most
// one per repetition, at least 1.
int EstimationThreads();

// Runs repetitions 1..settings::kRepetitions over the records on `threads`
// threads and gathers each result in the slot of its repetition. With one
// thread they run in order in `work`; with more, the calling thread uses
// `work` and every other thread a workspace of its own. Each repetition
// restarts its own generator and optimizer, so the results are the same
// whatever the number of threads.
EstimationResults RunEstimation(std::span<const TestRecord> table, int itMax,
                                const LeastSquaresFit& fit, RepetitionWorkspace& work,
                                int threads = EstimationThreads());

}  // namespace sncurve
