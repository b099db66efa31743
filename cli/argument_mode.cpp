#include "cli/argument_mode.hpp"

#include <CLI/CLI.hpp>
#include <climits>

#include "base/text_format.hpp"
#include "cli/argument_text.hpp"
#include "cli/design_arguments.hpp"
#include "cli/pipeline.hpp"
#include "formats/result_file.hpp"

namespace sncurve {

CommandLine ParseArgumentMode(const std::vector<std::string>& args) {
    std::string iterations = std::to_string(kDefaultIterations);
    bool noResultFile = false;
    bool staircase = false;
    const CLI::Option* iterationsOption = nullptr;
    ProgramCommandLine program{
        .name = text::kProgramName,
        .description = text::kHelpDescription,
        .footer = text::kHelpFooter,
        .usage = text::kUsage,
        .threadsHelp = text::kThreadsHelp,
        .addOwn =
            [&](CLI::App& cli, RunRequest& request) {
                iterationsOption =
                    cli.add_option("-n,--iterations", iterations, text::kIterationsHelp)
                        ->type_name("N")
                        ->default_str(iterations)
                        ->check(CLI::Validator(
                            [](std::string& value) {
                                // Parsed here because CLI11 reads "010" as octal, and the count
                                // goes into the result file's name.
                                return ParseDecimalCount(value, 0, INT_MAX)
                                           ? std::string()
                                           : FormatText(text::kBadCount, 0, value.c_str());
                            },
                            ""));
                cli.add_option("-o,--output", request.resultPath, text::kOutputHelp)
                    ->type_name("FILE");
                cli.add_option("--svg", request.svgPath, text::kSvgHelp)->type_name("FILE");
                cli.add_flag("--no-result-file", noResultFile, text::kNoResultFileHelp);
                cli.add_flag("--staircase", staircase, text::kStaircaseHelp);
            },
        .finish =
            [&](RunRequest& request) {
                request.search = RunRequest::Search::kRun;
                request.iterations = *ParseDecimalCount(iterations, 0, INT_MAX);
                if (noResultFile && !request.resultPath.empty()) {
                    return std::string(text::kOutputWithoutResultFile);
                }
                if (staircase) {
                    // The S-N analysis's other options (--bootstrap, --model, --fix, --at-life) go
                    // unused; these name an output or a search that would not be made.
                    const char* clash = !request.resultPath.empty()     ? "-o"
                                        : iterationsOption->count() > 0 ? "-n"
                                        : !request.probabilityPlotPath.empty()
                                            ? "--probability-plot"
                                        : !request.htmlPath.empty() ? "--html"
                                                                    : nullptr;
                    if (clash != nullptr) return FormatText(text::kStaircaseWith, clash);
                    request.staircase = true;
                    noResultFile = true;
                }
                request.resultFile = !noResultFile;
                if (request.resultPath.empty()) {
                    request.resultPath = ResultFileName(request.dataPath, request.iterations);
                }
                return std::string();
            },
    };
    return ParseProgramCommandLine(args, program);
}

int ArgumentMain(const std::vector<std::string>& args) {
    return RunCommandLine(ParseArgumentMode(args));
}

}  // namespace sncurve
