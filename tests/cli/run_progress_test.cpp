#include "cli/run_progress.hpp"

#include <gtest/gtest.h>

namespace sncurve {
namespace {

using namespace std::chrono_literals;

// Each stage names its steps; the bootstrap counts the replicates to go and names the option
// that sets them; the time left follows the first step.
TEST(RunProgressText, NamesEachStageAndItsTime) {
    struct Case {
        ProgressStage stage;
        int steps;
        int done;
        std::chrono::milliseconds elapsed;
        const char* text;
    };
    const Case cases[] = {
        {ProgressStage::kNone, 10, 4, 3000ms, ""},
        {ProgressStage::kRepetitions, 10, 0, 3200ms,
         "Search: 0 of 10 repetitions done, 0:03 elapsed"},
        {ProgressStage::kRepetitions, 10, 4, 22000ms,
         "Search: 4 of 10 repetitions done, about 0:33 left"},
        {ProgressStage::kModelFits, 6, 6, 65000ms,
         "Model table: 6 of 6 models fitted, 1:05 elapsed"},
        {ProgressStage::kReplicates, 2000, 0, 2500ms,
         "Bootstrap: 2000 of 2000 replicates to go (set by --bootstrap), 0:02 elapsed"},
        {ProgressStage::kReplicates, 2000, 500, 10000ms,
         "Bootstrap: 1500 of 2000 replicates to go (set by --bootstrap), about 0:30 left"},
        {ProgressStage::kBounds, 90, 30, 3601000ms,
         "Profile bounds: 30 of 90 done, about 120:02 left"},
    };
    const auto now = std::chrono::steady_clock::now();
    for (const Case& c : cases) {
        const ProgressState state{c.stage, c.steps, c.done, now - c.elapsed};
        EXPECT_EQ(RunProgressText(state, now), c.text);
    }
}

}  // namespace
}  // namespace sncurve
