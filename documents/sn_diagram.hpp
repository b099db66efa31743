#pragma once

#include <span>
#include <string>
#include <vector>

#include "inference/design_analysis.hpp"
#include "inference/run_analysis.hpp"
#include "model/data_table.hpp"

namespace sncurve {

// What the diagram shows besides the records and the estimate.
struct DiagramOptions {
    std::vector<double> probabilities;       // of the quantile lines, increasing, each in (0, 1)
    std::string source;                      // names the data in the title
    std::string stressUnit;                  // shown with the Sa axis; empty: none
    const DesignAnalysis* design = nullptr;  // its design curve is drawn; null: none
};

// A standalone SVG document of the S-N diagram of an analysed run: N horizontal and Sa vertical,
// both logarithmic; the records as markers (failures filled, run-outs open with an arrow to the
// right); the quantile lines of the refined estimate for every probability, solid over the
// tested range of Sa and dotted beyond it, labelled where they leave the plot; a title naming the
// data and the estimate with its parameters, those on a bound marked; the design curve of the
// design analysis, by its method, over the tested range; and a legend of what is drawn. Any text
// (the source, the unit) is escaped, so the document is well-formed XML.
std::string DrawSnDiagram(std::span<const TestRecord> table, const RunAnalysis& analysis,
                          const DiagramOptions& options);

}  // namespace sncurve
