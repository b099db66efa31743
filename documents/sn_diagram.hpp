#pragma once

#include <span>
#include <string>
#include <vector>

#include "documents/quantity_text.hpp"
#include "inference/design_analysis.hpp"
#include "inference/din50100_evaluation.hpp"
#include "inference/run_analysis.hpp"
#include "inference/standard_recipes.hpp"
#include "model/data_table.hpp"

namespace sncurve {

// What the diagram shows besides the records and the estimate.
struct DiagramOptions {
    std::vector<double> probabilities;       // of the quantile lines, increasing, each in (0, 1)
    std::string source;                      // names the data in the title
    Units units;                             // shown with the axes; no stress unit: none
    std::string title{};                     // empty: names the data and the model
    const DesignAnalysis* design = nullptr;  // its design curve is drawn; null: none
    // The standards' recipes, each drawn in its own style; null or empty: none.
    const std::vector<StandardResult>* standards = nullptr;
    // The DIN 50100 evaluation of data with horizons: its S_D as a horizontal line in the band of
    // the exact likelihood's bounds of the median strength; null: none.
    const Din50100Evaluation* din50100 = nullptr;
};

// A standalone SVG document of the S-N diagram of an analysed run: N horizontal and Sa vertical,
// both logarithmic, each axis labelling its ticks in one style; the records as markers (failures
// filled, run-outs open with an arrow to the right), one marker per point with the count of the
// records there; the quantile lines of the refined estimate for every probability, each in its
// own style, full over the tested range of Sa and faint beyond it, labelled where they leave the
// plot; a title (the one given, or one naming the data and the model) over the parameters, those
// on a bound marked; the design curve of the design analysis, by its method, over the tested
// range; the DIN 50100 evaluation's S_D with its bounds as a horizontal band, where given; and a
// legend of what is drawn, in two columns. No label covers a marker, a line or
// another label: where no place near its anchor is free, a count is left out. Any text (the
// source, the title, the units) is escaped, so the document is well-formed XML.
std::string DrawSnDiagram(std::span<const TestRecord> table, const RunAnalysis& analysis,
                          const DiagramOptions& options);

}  // namespace sncurve
