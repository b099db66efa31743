#include "cli/command_line.hpp"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <climits>
#include <cstdio>
#include <optional>
#include <tuple>

#include "base/printable_text.hpp"
#include "base/text_format.hpp"
#include "cli/argument_text.hpp"
#include "cli/design_arguments.hpp"
#include "formats/result_file.hpp"

namespace sncurve {
namespace {

CLI::Validator CountCheck(int least) {
    return CLI::Validator(
        [least](std::string& value) {
            // Parsed here because CLI11 reads "010" as octal, and the count goes into the result
            // file's name.
            return ParseDecimalCount(value, least, INT_MAX)
                       ? std::string()
                       : FormatText(text::kBadCount, least, value.c_str());
        },
        "");
}

// The message names values from the command line: bytes a terminal should not receive show as
// \xHH.
CommandLine UsageError(const std::string& message) {
    CommandLine line;
    line.action = CommandLine::Action::kUsageError;
    line.text = FormatText(text::kUsageError, text::kProgramName, PrintableText(message).c_str()) +
                text::kUsage + text::kSeeHelp;
    return line;
}

// The faults of a parsed command line that no single option shows; empty when there is none.
std::string CrossCheck(const ArgumentOptions& o) {
    if (EffectiveFormat(o.dataPath, o.data) == DataFileFormat::kPlain) {
        for (const auto& [set, option, lack] :
             {std::tuple{!o.data.columns.empty(), "--columns", text::kPlainHasNoColumns},
              std::tuple{o.data.delimiter.has_value(), "--delimiter", text::kPlainHasNoDelimiter},
              std::tuple{o.data.decimalComma, "--decimal-comma", text::kPlainHasNoDecimalComma}}) {
            if (set) {
                return FormatText(text::kTableOptionForPlainFile, option, o.dataPath.c_str(), lack);
            }
        }
    }
    return {};
}

// The faults of a comparison's options; empty when there is none.
std::string ComparisonFault(const ArgumentOptions& o, const DesignArguments& design) {
    if (!IsComparison(o)) {
        return o.reference.empty() ? std::string() : text::kReferenceWithoutGroups;
    }
    if (!o.groupColumn.empty() && o.dataPaths.size() > 1) return text::kGroupWithSeveralFiles;
    if (!design.model.empty() && design.model != "auto" && design.model != "weibull" &&
        design.model != "lognormal") {
        return FormatText(text::kComparisonNeedsLine, design.model.c_str());
    }
    for (const auto& [set, option] :
         {std::pair{!o.resultPath.empty(), "-o"},
          std::pair{!design.probabilityPlot.empty(), "--probability-plot"}}) {
        if (set) return FormatText(text::kNotInComparison, option);
    }
    return {};
}

}  // namespace

bool IsComparison(const ArgumentOptions& options) {
    return options.dataPaths.size() > 1 || !options.groupColumn.empty();
}

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine line;
    ArgumentOptions& o = line.options;
    std::string iterations = std::to_string(kDefaultIterations);
    std::string format;
    std::string probabilities;
    std::string columns;
    std::string delimiter;

    CLI::App cli(text::kHelpDescription, text::kProgramName);
    cli.footer(text::kHelpFooter);
    cli.set_help_flag("-h,--help", text::kHelpHelp);
    cli.set_version_flag("--version", std::string(text::kProgramName) + " " SNCURVE_VERSION,
                         text::kVersionHelp);
    cli.add_option("DATA", o.dataPaths, text::kDataHelp)->required()->type_name("FILE");
    cli.add_option("--group", o.groupColumn, text::kGroupHelp)->type_name("COLUMN");
    cli.add_option("--reference", o.reference, text::kReferenceHelp)->type_name("GROUP");
    cli.add_option("-n,--iterations", iterations, text::kIterationsHelp)
        ->type_name("N")
        ->default_str(iterations)
        ->check(CountCheck(0));
    cli.add_option("-o,--output", o.resultPath, text::kOutputHelp)->type_name("FILE");
    cli.add_option("--json", o.jsonPath, text::kJsonHelp)->type_name("FILE");
    cli.add_option("--svg", o.svgPath, text::kSvgHelp)->type_name("FILE");
    bool noResultFile = false;
    cli.add_flag("--no-result-file", noResultFile, text::kNoResultFileHelp);
    cli.add_option("--title", o.title, text::kTitleHelp)->type_name("TEXT");
    cli.add_option("--unit", o.units.stress, text::kUnitHelp)->type_name("UNIT");
    cli.add_option("--life-unit", o.units.life, text::kLifeUnitHelp)
        ->type_name("UNIT")
        ->default_str(Units{}.life);
    cli.add_flag("--details", o.details, text::kDetailsHelp);
    cli.add_flag("-q,--quiet", o.quiet, text::kQuietHelp);
    cli.add_option("--format", format, text::kFormatHelp)
        ->type_name("plain|csv|tsv")
        ->check(CLI::Validator(
            [](std::string& value) {
                return ParseDataFileFormat(value) ? std::string()
                                                  : FormatText(text::kBadFormat, value.c_str());
            },
            ""));
    cli.add_option("--columns", columns, text::kColumnsHelp)->type_name("SA,N,FLAG");
    cli.add_option("--delimiter", delimiter, text::kDelimiterHelp)
        ->type_name(",|;|tab")
        ->check(CLI::Validator(
            [](std::string& value) {
                return ParseDelimiter(value) ? std::string()
                                             : FormatText(text::kBadDelimiter, value.c_str());
            },
            ""));
    cli.add_flag("--decimal-comma", o.data.decimalComma, text::kDecimalCommaHelp);
    cli.add_option("-p,--probabilities", probabilities, text::kProbabilitiesHelp)
        ->type_name("LIST")
        ->default_str(FormatProbabilityList(kDefaultProbabilities))
        ->check(CLI::Validator(
            [](std::string& value) {
                return ParseProbabilityList(value)
                           ? std::string()
                           : FormatText(text::kBadProbabilities, value.c_str());
            },
            ""));
    AddDesignOptions(cli, line.design, text::kThreadsHelp);

    // CLI11 takes the arguments last first.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        cli.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        line.action = CommandLine::Action::kPrint;
        line.text = cli.help();
        return line;
    } catch (const CLI::CallForVersion& version) {
        line.action = CommandLine::Action::kPrint;
        line.text = std::string(version.what()) + "\n";
        return line;
    } catch (const CLI::ParseError& error) {
        return UsageError(error.what());
    }

    o.dataPath = o.dataPaths.front();
    if (const std::string fault = ComparisonFault(o, line.design); !fault.empty()) {
        return UsageError(fault);
    }
    o.iterations = *ParseDecimalCount(iterations, 0, INT_MAX);
    o.threads = ThreadCount(line.design);
    if (!format.empty()) o.data.format = ParseDataFileFormat(format);
    if (!delimiter.empty()) o.data.delimiter = ParseDelimiter(delimiter);
    if (!probabilities.empty()) o.probabilities = *ParseProbabilityList(probabilities);
    if (!columns.empty()) {
        const std::optional<std::vector<std::string>> names = ParseColumnList(columns);
        if (!names) return UsageError(FormatText(text::kBadColumns, columns.c_str()));
        o.data.columns = *names;
    }
    if (const std::string fault = DesignArgumentsFault(line.design); !fault.empty()) {
        return UsageError(fault);
    }
    o.design = ToDesignOptions(line.design, o.probabilities);
    o.probabilityPlotPath = line.design.probabilityPlot;
    if (noResultFile && !o.resultPath.empty()) return UsageError(text::kOutputWithoutResultFile);
    o.resultFile = !noResultFile;
    if (o.resultPath.empty()) o.resultPath = ResultFileName(o.dataPath, o.iterations);
    if (const std::string fault = CrossCheck(o); !fault.empty()) return UsageError(fault);
    std::fputs(ThreadsNote(line.design, text::kProgramName).c_str(), stderr);
    line.action = CommandLine::Action::kRun;
    return line;
}

}  // namespace sncurve
