#include "cli/argument_mode.hpp"

#include <cstdio>

#include "cli/argument_text.hpp"
#include "cli/command_line.hpp"
#include "cli/comparison_run.hpp"
#include "cli/pipeline.hpp"

namespace sncurve {

PipelineRequest ArgumentRequest(const ArgumentOptions& o) {
    PipelineRequest request;
    request.program = text::kProgramName;
    request.search = PipelineRequest::Search::kRun;
    request.dataPath = o.dataPath;
    request.data = o.data;
    request.resultPath = o.resultPath;
    request.resultFile = o.resultFile;
    request.iterations = o.iterations;
    request.threads = o.threads;
    request.jsonPath = o.jsonPath;
    request.svgPath = o.svgPath;
    request.probabilityPlotPath = o.probabilityPlotPath;
    request.title = o.title;
    request.units = o.units;
    request.details = o.details;
    request.quiet = o.quiet;
    request.probabilities = o.probabilities;
    request.design = o.design;
    return request;
}

ComparisonRequest ComparisonArguments(const CommandLine& line) {
    const ArgumentOptions& o = line.options;
    ComparisonRequest request;
    request.program = text::kProgramName;
    request.dataPaths = o.dataPaths;
    request.groupColumn = o.groupColumn;
    request.data = o.data;
    request.reference = o.reference;
    request.model = line.design.model;
    request.jsonPath = o.jsonPath;
    request.svgPath = o.svgPath;
    request.units = o.units;
    request.details = o.details;
    request.quiet = o.quiet;
    return request;
}

int ArgumentMain(const std::vector<std::string>& args) {
    const CommandLine line = ParseCommandLine(args);
    switch (line.action) {
        case CommandLine::Action::kPrint:
            std::fputs(line.text.c_str(), stdout);
            return 0;
        case CommandLine::Action::kUsageError:
            std::fputs(line.text.c_str(), stderr);
            return 2;
        case CommandLine::Action::kRun:
            break;
    }
    if (IsComparison(line.options)) return RunComparison(ComparisonArguments(line));
    return RunPipeline(ArgumentRequest(line.options));
}

}  // namespace sncurve
