#pragma once

#include <atomic>
#include <chrono>
#include <mutex>

namespace sncurve {

// The long stages of a run that a progress line may name.
enum class ProgressStage {
    kNone,         // between stages
    kRepetitions,  // the search's repetitions
    kModelFits,    // the fits of the model table
    kReplicates,   // the bootstrap's replicates
    kBounds,       // the profile-likelihood bounds of the quantile curves
};

// Where a run stands: its stage, the stage's steps, those done and when the stage began.
struct ProgressState {
    ProgressStage stage = ProgressStage::kNone;
    int steps = 0;
    int done = 0;
    std::chrono::steady_clock::time_point began{};
};

// Follows a long computation from another thread. The computation begins a stage, counts each
// finished step and ends the stage (its steps stay readable until the next begins); a watcher
// reads where it stands whenever it likes. Steps may
// be counted from any thread at once (the workers of a parallel loop), and counting touches
// nothing the computation uses, so its results are the same with a count or without.
class ProgressCount {
  public:
    void Begin(ProgressStage stage, int steps);
    void Step();
    void End();
    ProgressState Read() const;

  private:
    mutable std::mutex mutex_;  // keeps the stage, its steps and its start together
    ProgressStage stage_ = ProgressStage::kNone;
    int steps_ = 0;
    std::chrono::steady_clock::time_point began_{};
    std::atomic<int> done_{0};
};

// One stage counted on `count` (none, or made without one: nothing counted): begun when made,
// ended when it goes.
class CountedStage {
  public:
    CountedStage() = default;
    CountedStage(ProgressCount* count, ProgressStage stage, int steps);
    ~CountedStage();
    CountedStage(const CountedStage&) = delete;
    CountedStage& operator=(const CountedStage&) = delete;

    // Counts one finished step; safe from any thread.
    void Step() const;

  private:
    ProgressCount* count_ = nullptr;
};

}  // namespace sncurve
