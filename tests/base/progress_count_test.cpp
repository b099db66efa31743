#include "base/progress_count.hpp"

#include <gtest/gtest.h>

#include "base/parallel_indices.hpp"

namespace sncurve {
namespace {

// Workers of a parallel loop count every step; a stage ends with its count readable, and the
// next one starts from nothing.
TEST(ProgressCount, CountsTheStepsOfParallelWorkersStageByStage) {
    ProgressCount count;
    EXPECT_EQ(count.Read().stage, ProgressStage::kNone);
    {
        const CountedStage stage(&count, ProgressStage::kReplicates, 20000);
        ForEachIndexInParallel(20000, 4, [&stage](std::size_t) { stage.Step(); });
        const ProgressState during = count.Read();
        EXPECT_EQ(during.stage, ProgressStage::kReplicates);
        EXPECT_EQ(during.steps, 20000);
        EXPECT_EQ(during.done, 20000);
    }
    const ProgressState after = count.Read();
    EXPECT_EQ(after.stage, ProgressStage::kNone);
    EXPECT_EQ(after.done, 20000);

    const CountedStage next(&count, ProgressStage::kBounds, 3);
    next.Step();
    const ProgressState bounds = count.Read();
    EXPECT_EQ(bounds.stage, ProgressStage::kBounds);
    EXPECT_EQ(bounds.steps, 3);
    EXPECT_EQ(bounds.done, 1);
}

}  // namespace
}  // namespace sncurve
