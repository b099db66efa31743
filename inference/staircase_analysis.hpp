#pragma once

#include <span>
#include <vector>

#include "inference/dixon_mood.hpp"
#include "inference/iabg_staircase.hpp"
#include "inference/pass_fail_likelihood.hpp"
#include "inference/staircase_sequence.hpp"
#include "model/data_table.hpp"

namespace sncurve {

// A staircase of fewer tests than this is not evaluated: with four tests the up-and-down
// evaluations rest on one or two pieces of each outcome.
inline constexpr int kLeastStaircaseTests = 5;

// What a staircase evaluation is asked for.
struct StaircaseOptions {
    double confidence = 0.95;  // of every interval and one-sided bound
    // The strengths S_P sought from the exact likelihood; the analysis adds 0.5 (the median)
    // first when it is missing.
    std::vector<double> failureProbabilities = {0.1, 0.01};
};

// The evaluations of a staircase test.
struct StaircaseAnalysis {
    StaircaseSequence sequence;
    bool tooFewTests = false;  // fewer than kLeastStaircaseTests: nothing is estimated
    DixonMoodEstimate dixonMood;
    IabgEstimate iabg;
    // The exact likelihood, normal in Sa for a linear step and log-normal for a logarithmic one;
    // its strengths start with S_50%.
    PassFailFit likelihood;
};

// Reads the tests (in test order) as a staircase and evaluates it by every method it allows:
// Dixon-Mood and the IABG variant where it keeps the up-and-down rule, the exact likelihood
// whatever the order.
StaircaseAnalysis AnalyseStaircase(std::span<const TestRecord> tests,
                                   const StaircaseOptions& options);

}  // namespace sncurve
