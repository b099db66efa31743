#pragma once

// The texts of sncurve-report's own options and help; those of the options both programs take are
// in run_option_text.hpp.
namespace sncurve::text {

inline constexpr char kReportName[] = "sncurve-report";

// The first paragraph of the help.
inline constexpr char kReportDescription[] =
    "Checks a run of sncurve: reads the test data DATA and the result file RESULT that sncurve\n"
    "wrote for it, finds the exact maximum-likelihood point from the best repetition, prints a\n"
    "short summary (--details: the full tables) and writes the S-N diagram as SVG.";

// The end of the help.
inline constexpr char kReportFooter[] =
    "The design analysis bounds the quantile lives N_p by three methods (Wald, profile\n"
    "likelihood and the parametric bootstrap-t, which is recommended), draws the design curve\n"
    "of --design, and compares the Weibull model with the log-normal one. --bootstrap 0 leaves\n"
    "the bootstrap out and is quick; the same --seed gives the same bounds whatever --threads.\n"
    "--design none leaves the analysis out; --model, --fix, --at-life and --probability-plot,\n"
    "which serve it, are refused then.\n"
    "\n"
    "DATA is read as sncurve reads it: a plain file, or a CSV or TSV table with a header row\n"
    "(by the extension .csv or .tsv, or --format), its fields separated by commas, semicolons\n"
    "or tabs as the header shows or --delimiter says, its columns found by name or by --columns.\n"
    "In a table, lines starting with # are comments; a plain file holds numbers only. Numbers\n"
    "are decimal (250, 1.5e6): hexadecimal, inf and nan are refused. Tables are read as UTF-8.\n"
    "With --json - the document goes to standard output and the summary to standard error.\n"
    "\n"
    "Exit status: 0 success, 1 a data or run error, 2 a usage error.\n";

// The usage line after a usage error.
inline constexpr char kReportUsage[] = "Usage: sncurve-report [OPTIONS] DATA RESULT\n";

inline constexpr char kResultHelp[] = "the result file sncurve wrote for DATA";
inline constexpr char kDiagramHelp[] =
    "where to write the diagram (default: RESULT, .svg for .txt)";
inline constexpr char kReportThreadsHelp[] = "threads of the bootstrap (default: all cores)";

}  // namespace sncurve::text
