#include "cli/report_options.hpp"

#include <CLI/CLI.hpp>

#include "cli/report_text.hpp"

namespace sncurve {
namespace {

// The diagram's default name: RESULT with .svg for .txt, or with .svg added.
std::string DefaultSvgPath(const std::string& resultPath) {
    const std::string ext = ".txt";
    if (resultPath.size() > ext.size() &&
        resultPath.compare(resultPath.size() - ext.size(), ext.size(), ext) == 0) {
        return resultPath.substr(0, resultPath.size() - ext.size()) + ".svg";
    }
    return resultPath + ".svg";
}

}  // namespace

CommandLine ParseReportOptions(const std::vector<std::string>& args) {
    const ProgramCommandLine program{
        .name = text::kReportName,
        .description = text::kReportDescription,
        .footer = text::kReportFooter,
        .usage = text::kReportUsage,
        .threadsHelp = text::kReportThreadsHelp,
        .addOwn =
            [](CLI::App& cli, RunRequest& request) {
                cli.add_option("RESULT", request.resultPath, text::kResultHelp)
                    ->required()
                    ->type_name("FILE");
                cli.add_option("-o", request.svgPath, text::kDiagramHelp)->type_name("FILE.svg");
            },
        .finish =
            [](RunRequest& request) {
                request.search = RunRequest::Search::kReadResultFile;
                if (request.svgPath.empty()) request.svgPath = DefaultSvgPath(request.resultPath);
                return std::string();
            },
    };
    return ParseProgramCommandLine(args, program);
}

}  // namespace sncurve
