#include "cli/run_options.hpp"

#include <CLI/CLI.hpp>
#include <optional>
#include <tuple>
#include <vector>

#include "base/text_format.hpp"
#include "cli/probability_list.hpp"
#include "cli/run_option_text.hpp"

namespace sncurve {
namespace {

// A validator that refuses a value `accepts` does not take, with `message` formatted with it.
template <typename Accepts>
CLI::Validator RefuseUnless(Accepts accepts, const char* message) {
    return CLI::Validator(
        [accepts, message](std::string& value) {
            return accepts(value) ? std::string() : FormatText(message, value.c_str());
        },
        "");
}

// The options for tables that a plain file cannot take; empty when there is none.
std::string PlainFileFault(const RunRequest& r) {
    if (EffectiveFormat(r.dataPath, r.data) != DataFileFormat::kPlain) return {};
    for (const auto& [set, option, lack] :
         {std::tuple{!r.data.columns.empty(), "--columns", text::kPlainHasNoColumns},
          std::tuple{r.data.delimiter.has_value(), "--delimiter", text::kPlainHasNoDelimiter},
          std::tuple{r.data.decimalComma, "--decimal-comma", text::kPlainHasNoDecimalComma}}) {
        if (set)
            return FormatText(text::kTableOptionForPlainFile, option, r.dataPath.c_str(), lack);
    }
    return {};
}

}  // namespace

void AddRunOptions(CLI::App& cli, RunRequest& request, RunArguments& typed,
                   const char* threadsHelp) {
    cli.add_option("--json", request.jsonPath, text::kJsonHelp)->type_name("FILE");
    cli.add_option("--title", request.title, text::kTitleHelp)->type_name("TEXT");
    cli.add_option("--unit", request.units.stress, text::kUnitHelp)->type_name("UNIT");
    cli.add_option("--life-unit", request.units.life, text::kLifeUnitHelp)
        ->type_name("UNIT")
        ->default_str(Units{}.life);
    cli.add_flag("--details", request.details, text::kDetailsHelp);
    cli.add_flag("-q,--quiet", request.quiet, text::kQuietHelp);
    cli.add_option("--format", typed.format, text::kFormatHelp)
        ->type_name("plain|csv|tsv")
        ->check(
            RefuseUnless([](const std::string& v) { return ParseDataFileFormat(v).has_value(); },
                         text::kBadFormat));
    cli.add_option("--columns", typed.columns, text::kColumnsHelp)->type_name("SA,N,FLAG");
    cli.add_option("--delimiter", typed.delimiter, text::kDelimiterHelp)
        ->type_name(",|;|tab")
        ->check(RefuseUnless([](const std::string& v) { return ParseDelimiter(v).has_value(); },
                             text::kBadDelimiter));
    cli.add_flag("--decimal-comma", request.data.decimalComma, text::kDecimalCommaHelp);
    cli.add_option("-p,--probabilities", typed.probabilities, text::kProbabilitiesHelp)
        ->type_name("LIST")
        ->default_str(FormatProbabilityList(kDefaultProbabilities))
        ->check(
            RefuseUnless([](const std::string& v) { return ParseProbabilityList(v).has_value(); },
                         text::kBadProbabilities));
    AddDesignOptions(cli, typed.design, threadsHelp);
}

std::string ApplyRunArguments(const RunArguments& typed, RunRequest& request) {
    request.threads = ThreadCount(typed.design);
    if (!typed.format.empty()) request.data.format = ParseDataFileFormat(typed.format);
    if (!typed.delimiter.empty()) request.data.delimiter = ParseDelimiter(typed.delimiter);
    if (!typed.probabilities.empty()) {
        request.probabilities = *ParseProbabilityList(typed.probabilities);
    }
    if (!typed.columns.empty()) {
        const std::optional<std::vector<std::string>> names = ParseColumnList(typed.columns);
        if (!names) return FormatText(text::kBadColumns, typed.columns.c_str());
        request.data.columns = *names;
    }
    if (std::string fault = DesignArgumentsFault(typed.design); !fault.empty()) return fault;
    request.design = ToDesignOptions(typed.design, request.probabilities);
    request.probabilityPlotPath = typed.design.probabilityPlot;
    return PlainFileFault(request);
}

}  // namespace sncurve
