#pragma once

#include <optional>
#include <string>
#include <vector>

#include "documents/quantity_text.hpp"
#include "inference/design_analysis.hpp"
#include "inference/din50100_comparison.hpp"
#include "inference/run_analysis.hpp"
#include "inference/standard_recipes.hpp"

namespace sncurve {

// Version of the document's layout; it grows when a key changes meaning or goes away.
inline constexpr int kRunDocumentSchema = 3;

// Where an analysed run came from.
struct RunSources {
    std::string dataPath;
    std::string resultPath;
    std::optional<int> iterations;  // empty when unknown: a result file does not record it
    Units units{};                  // of Sa (none: null) and of N
    // The standards' recipes computed; null or empty: the document has no "standards".
    const std::vector<StandardResult>* standards = nullptr;
};

// The machine-readable account of an analysed run that both programs write, as text: indented
// by two spaces, ending in a line feed, numbers in enough digits (at most 17) to read back as the
// same double. It holds the data's counts, the ten repetitions, the refined estimate with its
// verdict and standard errors, and the quantile lives N_p at every tested Sa for every p of
// `probabilities`. Keys keep the order in which they are listed in the documentation. A value that
// is unknown or not a finite number is null, and the array "notes" says why. With a design
// analysis (of the same probabilities) the quantiles carry their intervals by each method, and
// the document the design curve, the strength at the reference life, the bootstrap's account, the
// parameters' intervals and the log-normal comparison. With `din50100` the document has the
// section "din50100" (documents/din50100_document.hpp) before the notes.
std::string RunDocumentText(const RunAnalysis& analysis, const RunSources& sources,
                            const std::vector<double>& probabilities,
                            const DesignAnalysis* design = nullptr,
                            const Din50100Report* din50100 = nullptr);

}  // namespace sncurve
