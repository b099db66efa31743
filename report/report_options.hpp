#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sncurve {

// How to call the report; printed by --help and after a usage error.
inline constexpr std::string_view kReportUsage =
    "Usage: sncurve-report DATA RESULT [-o FILE.svg] [-p 0.1,0.5,0.9] [--unit UNIT]\n"
    "\n"
    "Checks a run of sncurve: reads the test data DATA and the result file RESULT\n"
    "that sncurve wrote for it, finds the exact maximum-likelihood point from the\n"
    "best repetition, prints a summary and writes the S-N diagram as SVG.\n"
    "\n"
    "  -o FILE.svg  where to write the diagram (default: RESULT with .svg for .txt)\n"
    "  -p LIST      failure probabilities of the quantile curves, comma-separated,\n"
    "               each between 0 and 1 (default: 0.1,0.5,0.9)\n"
    "  --unit UNIT  unit of Sa for the diagram's axis, such as MPa (default: none)\n"
    "  -h, --help   print this text\n";

// The command line of sncurve-report.
struct ReportOptions {
    bool ok = false;
    bool help = false;    // --help or -h was given
    std::string message;  // when !ok: what is wrong
    std::string dataPath;
    std::string resultPath;
    std::string svgPath;
    std::vector<double> probabilities;  // increasing, each in (0, 1)
    std::string stressUnit;             // --unit: shown with the Sa axis; empty: none
};

// Parses the arguments after the program name.
ReportOptions ParseReportOptions(const std::vector<std::string>& args);

}  // namespace sncurve
