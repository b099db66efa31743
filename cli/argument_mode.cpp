/*
 * Turns sncurve's arguments into a RunRequest and starts the run they ask for. ParseArgumentMode
 * hands ParseProgramCommandLine two callbacks: addOwn binds options to the request or to local
 * variables, and finish checks their combinations and fills in what follows from them. Both
 * capture the locals by reference, so they may run only while ParseArgumentMode is active.
 * ArgumentMain then sends a comparison to RunComparison and everything else, help and usage errors
 * included, to RunCommandLine.
 */
#include "cli/argument_mode.hpp"

#include <CLI/CLI.hpp>
#include <climits>
#include <utility>

#include "base/text_format.hpp"
#include "cli/argument_text.hpp"
#include "cli/comparison_run.hpp"
#include "cli/comparison_text.hpp"
#include "cli/design_arguments.hpp"
#include "cli/pipeline.hpp"
#include "formats/result_file.hpp"

namespace sncurve {
namespace {

// The faults of a comparison's options; empty when there is none.
std::string ComparisonFault(const RunRequest& r) {
    const RunRequest::Groups& g = r.groups;
    // Without further files or a group column, --reference is the one comparison option that can
    // be left over, and it has nothing to refer to.
    if (!IsComparison(r))
        return g.reference.empty() ? std::string() : text::kReferenceWithoutGroups;
    // ComposeComparison loads groups either from the files or from the column; given both, it
    // would read the column of DATA and ignore the other files.
    if (!g.groupColumn.empty() && !g.moreDataPaths.empty()) return text::kGroupWithSeveralFiles;
    // These names have to agree with what ComparedModels matches, because a name it does not find
    // leaves no line to compare.
    if (!g.model.empty() && g.model != "auto" && g.model != "weibull" && g.model != "lognormal") {
        return FormatText(text::kComparisonNeedsLine, g.model.c_str());
    }
    // The first option found set is the one reported: with -o and --html both given, the message
    // names -o.
    for (const auto& [set, option] :
         {std::pair{!r.resultPath.empty(), "-o"},
          std::pair{!r.probabilityPlotPath.empty(), "--probability-plot"},
          std::pair{!r.htmlPath.empty(), "--html"}}) {
        if (set) return FormatText(text::kNotInComparison, option);
    }
    return {};
}

}  // namespace

CommandLine ParseArgumentMode(const std::vector<std::string>& args) {
    // Kept as text so that the validator and finish parse the same characters with the same
    // decimal rule.
    std::string iterations = std::to_string(kDefaultIterations);
    bool noResultFile = false;
    bool staircase = false;
    // Points into the CLI::App that ParseProgramCommandLine owns, so it can be used in finish but
    // not after that call returns.
    const CLI::Option* iterationsOption = nullptr;
    ProgramCommandLine program{
        .name = text::kProgramName,
        .description = text::kHelpDescription,
        .footer = text::kHelpFooter,
        .usage = text::kUsage,
        .threadsHelp = text::kThreadsHelp,
        .addOwn =
            [&](CLI::App& cli, RunRequest& request) {
                // DATA is declared before addOwn runs, so of "a.txt b.txt c.txt" the first goes to
                // dataPath and the other two come here.
                cli.add_option("MORE", request.groups.moreDataPaths, text::kMoreDataHelp)
                    ->type_name("FILE");
                cli.add_option("--group", request.groups.groupColumn, text::kGroupHelp)
                    ->type_name("COLUMN");
                cli.add_option("--reference", request.groups.reference, text::kReferenceHelp)
                    ->type_name("GROUP");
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
                // Has to come before the default result path is filled in below, or every
                // comparison would look as if -o had been given.
                if (const std::string fault = ComparisonFault(request); !fault.empty()) {
                    return fault;
                }
                request.search = RunRequest::Search::kRun;
                // A typed count has already passed the validator with these same bounds, so the
                // optional holds a value.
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
                    // A typed -n is detected by its count, not its value, so --staircase is
                    // refused with -n even when the number equals the default.
                    if (clash != nullptr) return FormatText(text::kStaircaseWith, clash);
                    request.staircase = true;
                    noResultFile = true;
                }
                // A comparison runs no search and writes no result file.
                request.resultFile = !noResultFile && !IsComparison(request);
                // The path is filled in even when resultFile is false; from here on a non-empty
                // path no longer means that -o was typed.
                if (request.resultPath.empty()) {
                    request.resultPath = ResultFileName(request.dataPath, request.iterations);
                }
                return std::string();
            },
    };
    return ParseProgramCommandLine(args, program);
}

int ArgumentMain(const std::vector<std::string>& args) {
    const CommandLine line = ParseArgumentMode(args);
    // The request is complete only under kRun; after a help call or a usage error the action
    // decides, whatever data files were named.
    if (line.action == CommandLine::Action::kRun && IsComparison(line.request)) {
        return RunComparison(line.request);
    }
    return RunCommandLine(line);
}

}  // namespace sncurve
