#include "cli/report_options.hpp"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <optional>
#include <string>
#include <tuple>

#include "base/printable_text.hpp"
#include "base/text_format.hpp"
#include "cli/design_arguments.hpp"
#include "cli/option_values.hpp"
#include "cli/probability_list.hpp"

namespace sncurve {
namespace {

constexpr char kDescription[] =
    "Checks a run of sncurve: reads the test data DATA and the result file RESULT that sncurve\n"
    "wrote for it, finds the exact maximum-likelihood point from the best repetition, prints a\n"
    "short summary (--details: the full tables) and writes the S-N diagram as SVG.";

constexpr char kFooter[] =
    "The design analysis bounds the quantile lives N_p by three methods (Wald, profile\n"
    "likelihood and the parametric bootstrap-t, which is recommended), draws the design curve\n"
    "of --design, and compares the Weibull model with the log-normal one. --bootstrap 0 leaves\n"
    "the bootstrap out and is quick; the same --seed gives the same bounds whatever --threads.\n"
    "\n"
    "DATA is read as sncurve reads it: a plain file, or a CSV or TSV table with a header row\n"
    "(by the extension .csv or .tsv, or --format), its fields separated by commas, semicolons\n"
    "or tabs as the header shows or --delimiter says, its columns found by name or by --columns.\n"
    "With --json - the document goes to standard output and the summary to standard error.\n"
    "\n"
    "Exit status: 0 success, 1 a data or run error, 2 a usage error.\n";

constexpr char kUsage[] = "Usage: sncurve-report [OPTIONS] DATA RESULT\n";

std::string DefaultSvgPath(const std::string& resultPath) {
    const std::string ext = ".txt";
    if (resultPath.size() > ext.size() &&
        resultPath.compare(resultPath.size() - ext.size(), ext.size(), ext) == 0) {
        return resultPath.substr(0, resultPath.size() - ext.size()) + ".svg";
    }
    return resultPath + ".svg";
}

// The message names values from the command line: bytes a terminal should not receive show as
// \xHH.
ReportOptions ReportUsageError(const std::string& message) {
    ReportOptions o;
    o.action = ReportOptions::Action::kUsageError;
    o.text = "sncurve-report: " + PrintableText(message) + "\n" + kUsage +
             "Run 'sncurve-report --help' for the options.\n";
    return o;
}

}  // namespace

ReportOptions ParseReportOptions(const std::vector<std::string>& args) {
    ReportOptions o;
    std::string probabilities;
    std::string format;
    std::string columns;
    std::string delimiter;
    DesignArguments design;

    CLI::App cli(kDescription, "sncurve-report");
    cli.footer(kFooter);
    cli.set_help_flag("-h,--help", "print this help and exit");
    cli.set_version_flag("--version", "sncurve-report " SNCURVE_VERSION,
                         "print the version and exit");
    cli.add_option("DATA", o.dataPath, "the test results")->required()->type_name("FILE");
    cli.add_option("RESULT", o.resultPath, "the result file sncurve wrote for DATA")
        ->required()
        ->type_name("FILE");
    cli.add_option("-o", o.svgPath, "where to write the diagram (default: RESULT, .svg for .txt)")
        ->type_name("FILE.svg");
    cli.add_option("-p", probabilities, "failure probabilities of the quantile curves")
        ->type_name("LIST")
        ->default_str(FormatProbabilityList(kDefaultProbabilities))
        ->check(CLI::Validator(
            [](std::string& value) {
                return ParseProbabilityList(value)
                           ? std::string()
                           : "expected probabilities between 0 and 1 such as 0.1,0.5,0.9, got \"" +
                                 value + "\"";
            },
            ""));
    cli.add_option("--json", o.jsonPath,
                   "also write the analysis as JSON to FILE (- : standard "
                   "output)")
        ->type_name("FILE");
    cli.add_option("--format", format, "the layout of DATA (default: from its extension)")
        ->type_name("plain|csv|tsv")
        ->check(CLI::Validator(
            [](std::string& value) {
                return ParseDataFileFormat(value)
                           ? std::string()
                           : "expected plain, csv or tsv, got \"" + value + "\"";
            },
            ""));
    cli.add_option("--columns", columns, "the header names of a table's Sa, N and flag columns")
        ->type_name("SA,N,FLAG");
    cli.add_option("--delimiter", delimiter,
                   "the delimiter of a table's fields (default: from its header)")
        ->type_name(",|;|tab")
        ->check(CLI::Validator(
            [](std::string& value) {
                return ParseDelimiter(value) ? std::string()
                                             : "expected , or ; or tab, got \"" + value + "\"";
            },
            ""));
    cli.add_flag("--decimal-comma", o.data.decimalComma,
                 "a table's numbers have decimal commas (always with ;)");
    cli.add_option("--title", o.title, "title of the diagram (default: names the data and model)")
        ->type_name("TEXT");
    cli.add_option("--unit", o.units.stress, "unit of Sa for the text and the diagram, such as MPa")
        ->type_name("UNIT");
    cli.add_option("--life-unit", o.units.life, "unit of N for the text and the diagram")
        ->type_name("UNIT")
        ->default_str(Units{}.life);
    cli.add_flag("--details", o.details, "add the full tables to the short summary");
    AddDesignOptions(cli, design, "threads of the bootstrap (default: all cores)");

    const PreparedArguments prepared = PrepareArguments(cli, args);
    if (!prepared.fault.empty()) return ReportUsageError(prepared.fault);
    // CLI11 takes the arguments last first.
    std::vector<std::string> reversed(prepared.args.rbegin(), prepared.args.rend());
    try {
        cli.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        o.action = ReportOptions::Action::kPrint;
        o.text = cli.help();
        return o;
    } catch (const CLI::CallForVersion& version) {
        o.action = ReportOptions::Action::kPrint;
        o.text = std::string(version.what()) + "\n";
        return o;
    } catch (const CLI::ParseError& error) {
        return ReportUsageError(error.what());
    }

    o.probabilities =
        probabilities.empty() ? kDefaultProbabilities : *ParseProbabilityList(probabilities);
    if (const std::string fault = DesignArgumentsFault(design); !fault.empty()) {
        return ReportUsageError(fault);
    }
    o.design = ToDesignOptions(design, o.probabilities);
    o.probabilityPlotPath = design.probabilityPlot;
    if (!format.empty()) o.data.format = ParseDataFileFormat(format);
    if (!delimiter.empty()) o.data.delimiter = ParseDelimiter(delimiter);
    if (!columns.empty()) {
        const std::optional<std::vector<std::string>> names = ParseColumnList(columns);
        if (!names) {
            return ReportUsageError(
                "--columns: expected three different names separated by commas "
                "(Sa,N,flag), got \"" +
                columns + "\"");
        }
        o.data.columns = *names;
    }
    if (EffectiveFormat(o.dataPath, o.data) == DataFileFormat::kPlain) {
        for (const auto& [set, option, lack] :
             {std::tuple{!o.data.columns.empty(), "--columns", "has no named columns"},
              std::tuple{o.data.delimiter.has_value(), "--delimiter", "has no delimiter"},
              std::tuple{o.data.decimalComma, "--decimal-comma", "takes decimal points only"}}) {
            if (set) {
                return ReportUsageError(std::string(option) + ": " + o.dataPath +
                                        " is read as a plain file, which " + lack +
                                        "; use --format csv or tsv");
            }
        }
    }
    if (o.svgPath.empty()) o.svgPath = DefaultSvgPath(o.resultPath);
    std::fputs(ThreadsNote(design, "sncurve-report").c_str(), stderr);
    o.action = ReportOptions::Action::kRun;
    return o;
}

}  // namespace sncurve
