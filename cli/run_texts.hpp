#pragma once

#include <optional>
#include <span>
#include <string>

#include "cli/run_request.hpp"
#include "inference/design_analysis.hpp"
#include "inference/run_analysis.hpp"
#include "model/data_table.hpp"

namespace sncurve {

// Which texts of an analysed run to compose.
struct TextSet {
    bool json = false;
    bool svg = false;
    bool probabilityPlot = false;  // composed when there is a design analysis
    bool summary = false;          // the short summary, with the full tables after --details

    bool Any() const { return json || svg || probabilityPlot || summary; }
};

// The texts the request's outputs and summary need: the JSON document when `jsonPath` is set, the
// diagram when `svgPath` is set, the probability plot when `probabilityPlotPath` is set, the
// summary unless `quiet`.
TextSet TextsOf(const RunRequest& request);

// The texts of one analysed run; each is there when it was composed.
struct RunTexts {
    std::optional<std::string> json;
    std::optional<std::string> svg;
    std::optional<std::string> probabilityPlot;
    std::optional<std::string> summary;
};

// Composes the texts of `wanted` as the request describes them: the summary names the files and
// the units of the request.
RunTexts ComposeRunTexts(const RunRequest& request, const TextSet& wanted,
                         std::span<const TestRecord> records, const RunAnalysis& analysis,
                         const DesignAnalysis* design);

}  // namespace sncurve
