#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "cli/run_request.hpp"
#include "inference/standard_recipes.hpp"
#include "model/data_table.hpp"

namespace sncurve {

struct DesignAnalysis;
struct Din50100Report;
struct RunAnalysis;

// Which texts of an analysed run to compose.
struct TextSet {
    bool json = false;
    bool svg = false;
    bool probabilityPlot = false;  // composed when there is a design analysis
    bool summary = false;          // the short summary, with the full tables after --details
    bool html = false;             // the report of all the others in one file

    bool Any() const { return json || svg || probabilityPlot || summary || html; }
};

// The texts the request's outputs and summary need: the JSON document when `jsonPath` is set, the
// diagram when `svgPath` is set, the probability plot when `probabilityPlotPath` is set, the
// summary unless `quiet`, the HTML report when `htmlPath` is set.
TextSet TextsOf(const RunRequest& request);

// The texts of one analysed run; each is there when it was composed.
struct RunTexts {
    std::optional<std::string> json;
    std::optional<std::string> svg;
    std::optional<std::string> probabilityPlot;
    std::optional<std::string> summary;
    std::optional<std::string> html;
};

// What a run evaluated besides the S-N line, and what the HTML report names the data by.
struct RunEvaluations {
    const Din50100Report* din50100 = nullptr;  // adds its section to the summary, the details and
                                               // the JSON document
    const std::vector<StandardResult>* standards = nullptr;  // shown by every text; null: none
    std::string dataDigest;  // the SHA-256 of the data's bytes; empty: none
};

// Composes the texts of `wanted` as the request describes them: the summary names the files and
// the units of the request; `evaluations` add their sections.
RunTexts ComposeRunTexts(const RunRequest& request, const TextSet& wanted,
                         std::span<const TestRecord> records, const RunAnalysis& analysis,
                         const DesignAnalysis* design, const RunEvaluations& evaluations);

}  // namespace sncurve
