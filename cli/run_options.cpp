#include "cli/run_options.hpp"

#include <CLI/CLI.hpp>
#include <optional>
#include <tuple>
#include <vector>

#include "base/number_text.hpp"
#include "base/text_format.hpp"
#include "cli/probability_list.hpp"
#include "cli/report_date.hpp"
#include "cli/run_option_text.hpp"
#include "inference/standard_recipes.hpp"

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

// --standard, --slope, --standard-survival and --standard-confidence, each checked as it is
// parsed: a recipe's name, a number (or data for the slope).
void AddStandardOptions(CLI::App& cli, StandardArguments& typed) {
    static const std::string names = StandardRecipeNames();
    static const std::string badStandard = FormatText(text::kBadStandard, names.c_str());
    cli.add_option("--standard", typed.names, FormatText(text::kStandardHelp, names.c_str()))
        ->type_name("NAME")
        ->allow_extra_args(false)
        ->check(RefuseUnless([](const std::string& v) { return FindStandardRecipe(v) != nullptr; },
                             badStandard.c_str()));
    cli.add_option("--slope", typed.slope, text::kSlopeHelp)
        ->type_name("M|data")
        ->check(RefuseUnless([](const std::string& v) { return ParseSlopeChoice(v).has_value(); },
                             text::kBadSlope));
    const auto number = [](const std::string& v) { return ParseNumber(v).has_value(); };
    cli.add_option("--standard-survival", typed.survival, text::kStandardSurvivalHelp)
        ->type_name("S")
        ->default_str(FormatText("%g", StandardOptions{}.survival))
        ->check(RefuseUnless(number, text::kBadNumber));
    cli.add_option("--standard-confidence", typed.confidence, text::kStandardConfidenceHelp)
        ->type_name("C")
        ->default_str(FormatText("%g", StandardOptions{}.confidence))
        ->check(RefuseUnless(number, text::kBadNumber));
}

}  // namespace

void AddRunOptions(CLI::App& cli, RunRequest& request, RunArguments& typed,
                   const char* threadsHelp) {
    cli.add_option("--json", request.jsonPath, text::kJsonHelp)->type_name("FILE");
    cli.add_option("--html", request.htmlPath, text::kHtmlHelp)->type_name("FILE");
    cli.add_flag("--html-date", typed.htmlDate, text::kHtmlDateHelp);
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
    AddStandardOptions(cli, typed.standards);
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
    request.groups.model = typed.design.model;
    request.probabilityPlotPath = typed.design.probabilityPlot;
    request.standards = ToStandardOptions(typed.standards, ReferenceLives(typed.design));
    if (typed.htmlDate && request.htmlPath.empty()) return text::kHtmlDateWithoutHtml;
    if (!request.htmlPath.empty()) {
        const Result<std::optional<std::string>, std::string> date = ReportDate(typed.htmlDate);
        if (!date) return date.Error();
        request.htmlDate = date->value_or("");
    }
    return PlainFileFault(request);
}

}  // namespace sncurve
