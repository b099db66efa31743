#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "documents/quantity_text.hpp"
#include "formats/data_file.hpp"
#include "inference/design_analysis.hpp"
#include "inference/run_analysis.hpp"
#include "model/data_table.hpp"

namespace sncurve {

// One run of either program, from the data file to the text, the JSON document and the diagram.
struct PipelineRequest {
    // Where the search comes from: run now, its result file written to `resultPath` (sncurve),
    // or read from the result file at `resultPath` (sncurve-report).
    enum class Search { kRun, kReadResultFile };

    const char* program = "";  // names the program in its messages
    Search search = Search::kRun;
    std::string dataPath;
    DataFileOptions data;
    std::string resultPath;  // "-": standard output, when the search runs
    int iterations = 0;      // of each repetition, when the search runs
    int threads = 0;         // of the search and the bootstrap; 0: every core
    bool resultFile = true;  // false: the search's result file is not written
    std::string jsonPath;    // empty: no document; "-": standard output
    std::string svgPath;     // empty: no diagram; "-": standard output
    // Empty: no probability plot; "-": standard output. Drawn when there is a design analysis.
    std::string probabilityPlotPath;
    std::string title;     // of the diagram; empty: one naming the data and the model
    Units units;           // named in the headings of the text and on the diagram's axes
    bool quiet = false;    // no summary
    bool details = false;  // the full tables after the short summary
    std::vector<double> probabilities;
    std::optional<DesignOptions> design;  // none: no design analysis
};

// The texts of one analysed run, each as the request asks for it: the JSON document when
// `jsonPath` is set, the diagram when `svgPath` is set, the probability plot when
// `probabilityPlotPath` is set and there is a design analysis, the summary unless `quiet`. Both
// programs write them; the Python module returns them.
struct RunTexts {
    std::string json;
    std::string svg;
    std::string probabilityPlot;  // with a design analysis
    std::string summary;
};
RunTexts ComposeRunTexts(const PipelineRequest& request, std::span<const TestRecord> records,
                         const RunAnalysis& analysis, const DesignAnalysis* design);

// Runs the request: loads the data, checks every output against every input and every other
// output, searches (or reads the search's result file), analyses, and writes the outputs and the
// summary. Messages go to standard error. Returns the exit status: 0, or 1 after a message.
int RunPipeline(const PipelineRequest& request);

}  // namespace sncurve
