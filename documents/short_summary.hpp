#pragma once

#include <optional>
#include <string>
#include <vector>

#include "documents/quantity_text.hpp"
#include "inference/design_analysis.hpp"
#include "inference/run_analysis.hpp"

namespace sncurve {

// What the short summary says about where the run came from and went.
struct SummaryContext {
    std::string dataPath;
    std::string resultPath;         // the result file written or read; empty: none written
    std::optional<int> iterations;  // of the search run now; none: read from a result file
    Units units;
    // Cautions from elsewhere, each one sentence, shown at the top with the summary's own.
    std::vector<std::string> cautions;
    std::vector<std::string> outputs;  // one line each, such as "JSON: run.json"
    // Further evaluations of the data, whole lines, shown after the S-N line's and before the
    // search.
    std::string evaluations;
};

// The default text of both programs, one screen in lines of at most 100 characters: the title,
// the cautions (those of the evidence first), the data in one line, the estimate with its equation
// N = C Sa^-k and the scatter T_N and T_S where the model is a line, the model comparison in one
// line, the design curve with its confidence statement, the strength at each reference life, the
// search and the outputs. `design` may be null (no design analysis).
std::string FormatShortSummary(const RunAnalysis& a, const DesignAnalysis* design,
                               const SummaryContext& context);

}  // namespace sncurve
