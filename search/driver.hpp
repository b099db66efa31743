#pragma once

#include <functional>
#include <span>

#include "base/progress_count.hpp"
#include "model/data_table.hpp"
#include "model/param_vector.hpp"
#include "model/prepared_data.hpp"
#include "model/start_point.hpp"
#include "numeric/ran1.hpp"
#include "optimizer/dasa_class_modif.hpp"
#include "search/search_results.hpp"

namespace sncurve {

// The least-squares start that every repetition builds on.
struct LeastSquaresFit {
    ParamVector startVector;  // (slope, intercept, 4): repetition 1 starts here
    LeastSquaresLine line;    // centre of the random starts of repetitions 2..10
};

// A DASA_Class_Modif in its initial state over the search space of the
// estimation.
DASA_Class_Modif MakeOptimizer();

// The least-squares start of the records.
LeastSquaresFit FitStart(std::span<const TestRecord> table);

// The start point of repetition r (1..settings::kRepetitions): the
// least-squares start as it is for r = 1, even outside the bounds; for r >= 2
// a random point around it, brought into the bounds, from the first three
// numbers of `generator` through `seed`.
ParamVector RepetitionStart(int r, const LeastSquaresFit& fit, Ran1State& generator, int& seed);

// The best cost and point of one repetition.
struct RepetitionBest {
    double bestCost;
    ParamVector bestPoint;  // 1-based by parameter
};

// Runs repetition r (1..settings::kRepetitions) with itMax iterations over
// the prepared records: a generator restarted from the repetition's seed, its
// start point and a fresh optimizer. With itMax below 1 no iteration runs and
// the result is the start point and its cost.
RepetitionBest RunRepetition(const PreparedData& data, int itMax, int r,
                             const LeastSquaresFit& fit);

// The same over the records of table, prepared for this repetition.
RepetitionBest RunRepetition(std::span<const TestRecord> table, int itMax, int r,
                             const LeastSquaresFit& fit);

// Threads the estimation runs on by default: the hardware threads, at most
// one per repetition, at least 1.
int EstimationThreads();

// Calls repetition(r) once for every r = 1..settings::kRepetitions on
// `threads` threads, the calling thread among them; each thread takes the next
// repetition not yet taken. When a call throws, no further repetition starts,
// and after every thread has ended the first exception caught is rethrown
// here. A thread that cannot be started leaves its share to the others.
void ForEachRepetition(int threads, const std::function<void(int r)>& repetition);

// Runs repetitions 1..settings::kRepetitions over the records on `threads`
// threads and gathers each result in the slot of its repetition. Each
// repetition restarts its own generator and optimizer, so the results are the
// same whatever the number of threads. With `progress`, the repetitions are
// its stage kRepetitions, each finished one a step.
EstimationResults RunEstimation(std::span<const TestRecord> table, int itMax,
                                const LeastSquaresFit& fit, int threads = EstimationThreads(),
                                ProgressCount* progress = nullptr);

}  // namespace sncurve
