#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "cli/command_line.hpp"
#include "cli/run_request.hpp"
#include "inference/design_analysis.hpp"
#include "inference/run_analysis.hpp"
#include "model/data_table.hpp"

namespace sncurve {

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
RunTexts ComposeRunTexts(const RunRequest& request, std::span<const TestRecord> records,
                         const RunAnalysis& analysis, const DesignAnalysis* design);

// Runs the request: loads the data, checks every output against every input and every other
// output, searches (or reads the search's result file), analyses, and writes the outputs and the
// summary. Messages go to standard error. Returns the exit status: 0, or 1 after a message.
int RunPipeline(const RunRequest& request);

// Prints the help or the usage error of `line`, or runs its request. Returns the exit status: 0
// after a run or the help, 1 on a data or run error, 2 on a usage error.
int RunCommandLine(const CommandLine& line);

}  // namespace sncurve
