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
    ProgramCommandLine program{
        .name = text::kProgramName,
        .description = text::kHelpDescription,
        .footer = text::kHelpFooter,
        .usage = text::kUsage,
        .threadsHelp = text::kThreadsHelp,
        .addOwn =
            [&](CLI::App& cli, RunRequest& request) {
                cli.add_option("-n,--iterations", iterations, text::kIterationsHelp)
                    ->type_name("N")
                    ->default_str(iterations)
                    ->check(CLI::Validator(
                        [](std::string& value) {
                            // Parsed here because CLI11 reads "010" as octal, and the count goes
                            // into the result file's name.
                            return ParseDecimalCount(value, 0, INT_MAX)
                                       ? std::string()
                                       : FormatText(text::kBadCount, 0, value.c_str());
                        },
                        ""));
                cli.add_option("-o,--output", request.resultPath, text::kOutputHelp)
                    ->type_name("FILE");
                cli.add_option("--svg", request.svgPath, text::kSvgHelp)->type_name("FILE");
                cli.add_flag("--no-result-file", noResultFile, text::kNoResultFileHelp);
            },
        .finish =
            [&](RunRequest& request) {
                request.search = RunRequest::Search::kRun;
                request.iterations = *ParseDecimalCount(iterations, 0, INT_MAX);
                if (noResultFile && !request.resultPath.empty()) {
                    return std::string(text::kOutputWithoutResultFile);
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
