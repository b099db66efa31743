#pragma once

#include <span>
#include <vector>

#include "inference/pass_fail_likelihood.hpp"
#include "model/data_table.hpp"

namespace sncurve {

// How the levels of a staircase are spaced: a constant step in Sa, or in log10 Sa.
enum class StepScale { kLinear, kLogarithmic };

// A level within this share of the step from the one the rule asks for counts as it: levels are
// written rounded, and a geometric step rounded to whole megapascals moves by a few per cent.
inline constexpr double kStepTolerance = 0.1;

// A staircase (up-and-down) test: the tests in the order they were run, and how they keep the
// rule that after a failure the next test runs one step lower and after a survival one step
// higher.
struct StaircaseSequence {
    std::vector<PassFailOutcome> outcomes;  // in test order; a run-out survived
    std::vector<double> lives;              // each test's cycles, in test order
    double limitLife = 0.0;                 // the longest life of a run-out; 0 when none
    StepScale scale = StepScale::kLinear;   // the spacing that fits the sequence best
    double step = 0.0;  // d on that scale (MPa or log10 units); 0 when the level never changes
    // The first test (1-based) that breaks the rule, 0 when every test keeps it; its level, the
    // level before it and the level the rule asked for.
    int firstBreak = 0;
    double breakLevel = 0.0;
    double previousLevel = 0.0;
    double expectedLevel = 0.0;
    // When the rule holds: each test's level as a number of steps above the lowest level tested.
    std::vector<int> levelIndex;
};

// Whether the sequence keeps the up-and-down rule with a constant step (and has a step).
inline bool KeepsUpAndDown(const StaircaseSequence& s) {
    return s.firstBreak == 0 && s.step > 0.0;
}

// Reads the tests of a staircase in test order: a failure is a test that failed before the limit
// life, anything else survived. The step of each scale is the median of the changes of level
// from test to test; the scale is the one whose rule the sequence keeps (the linear one when both
// fit, the one kept longer when neither does).
StaircaseSequence ReadStaircase(std::span<const TestRecord> tests);

// A level on the staircase's scale, and back.
double StepCoordinate(double level, StepScale scale);
double LevelOfCoordinate(double x, StepScale scale);

}  // namespace sncurve
