#pragma once

#include <string>
#include <vector>

#include "documents/quantity_text.hpp"
#include "inference/evidence_cautions.hpp"
#include "inference/staircase_analysis.hpp"

namespace sncurve {

// What the staircase's texts say about where the data came from and what was asked.
struct StaircaseContext {
    std::string dataPath;
    Units units;
    double designProbability = 0.1;    // P of the sentence to quote: the strength S_P's bound
    std::vector<std::string> outputs;  // one line each, such as "JSON: run.json"
};

// The cautions of a staircase evaluation, in the order of the checks: too few tests, the
// up-and-down rule, Dixon-Mood's event, those of the exact likelihood, and wherever a bound is
// given the coverage its method reached in simulation.
std::vector<Caution> StaircaseCautions(const StaircaseAnalysis& a, const std::string& unit);

// One screen in lines of at most 100 characters: the title, the cautions, the tests in one line
// with the rule's verdict, each method's S_D with its interval, scatter and T_S, the fallback's
// note, the sentence to quote (the exact likelihood's lower bound of S_P), the method and the
// outputs.
std::string FormatStaircaseSummary(const StaircaseAnalysis& a, const StaircaseContext& context);

// The full account: the tests in order with their places on the staircase, each method's sums
// and figures, the exact likelihood's strengths with their two-sided and one-sided bounds.
std::string FormatStaircaseDetails(const StaircaseAnalysis& a, const StaircaseContext& context);

}  // namespace sncurve
