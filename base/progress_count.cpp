/*
 * Keeps a stage's description under a mutex and its step count in an atomic, so that workers count
 * without taking the lock.
 */
#include "base/progress_count.hpp"

namespace sncurve {

void ProgressCount::Begin(ProgressStage stage, int steps) {
    const std::lock_guard lock(mutex_);
    stage_ = stage;
    steps_ = steps;
    began_ = std::chrono::steady_clock::now();
    // Reset under the lock, so Read cannot pair the new stage with the old count. Steps of the
    // previous stage must have finished, or they count here.
    done_.store(0);
}

void ProgressCount::Step() {
    done_.fetch_add(1, std::memory_order_relaxed);
}

void ProgressCount::End() {
    const std::lock_guard lock(mutex_);
    stage_ = ProgressStage::kNone;
}

ProgressState ProgressCount::Read() const {
    const std::lock_guard lock(mutex_);
    return {stage_, steps_, done_.load(std::memory_order_relaxed), began_};
}

CountedStage::CountedStage(ProgressCount* count, ProgressStage stage, int steps) : count_(count) {
    if (count_ != nullptr) count_->Begin(stage, steps);
}

CountedStage::~CountedStage() {
    if (count_ != nullptr) count_->End();
}

void CountedStage::Step() const {
    if (count_ != nullptr) count_->Step();
}

}  // namespace sncurve
