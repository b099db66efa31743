// sncurve-report: the S-N diagram, the quantile curves, the exact maximum-likelihood check and
// the design analysis of a run of sncurve.
#include <cstdio>
#include <string>
#include <vector>

#include "cli/pipeline.hpp"
#include "cli/report_options.hpp"

int main(int argc, char** argv) {
    using namespace sncurve;
    const ReportOptions options =
        ParseReportOptions(std::vector<std::string>(argv + 1, argv + argc));
    switch (options.action) {
        case ReportOptions::Action::kPrint:
            std::fputs(options.text.c_str(), stdout);
            return 0;
        case ReportOptions::Action::kUsageError:
            std::fputs(options.text.c_str(), stderr);
            return 2;
        case ReportOptions::Action::kRun:
            break;
    }
    PipelineRequest request;
    request.program = "sncurve-report";
    request.search = PipelineRequest::Search::kReadResultFile;
    request.dataPath = options.dataPath;
    request.data = options.data;
    request.resultPath = options.resultPath;
    request.threads = options.design ? options.design->bootstrap.threads : 0;
    request.jsonPath = options.jsonPath;
    request.svgPath = options.svgPath;
    request.probabilityPlotPath = options.probabilityPlotPath;
    request.title = options.title;
    request.units = options.units;
    request.details = options.details;
    request.probabilities = options.probabilities;
    request.design = options.design;
    return RunPipeline(request);
}
