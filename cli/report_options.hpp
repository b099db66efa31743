#pragma once

#include <optional>
#include <string>
#include <vector>

#include "documents/quantity_text.hpp"
#include "formats/data_file.hpp"
#include "inference/design_analysis.hpp"

namespace sncurve {

// The command line of sncurve-report.
struct ReportOptions {
    enum class Action {
        kRun,         // run with the fields below
        kPrint,       // print `text` (the help or the version) on standard output and end with 0
        kUsageError,  // print `text` (the fault and the usage) on standard error and end with 2
    };
    Action action = Action::kUsageError;
    std::string text;
    std::string dataPath;
    DataFileOptions data;
    std::string resultPath;
    std::string svgPath;                  // RESULT with .svg for .txt unless -o names it
    std::string jsonPath;                 // empty: no document; "-": standard output
    std::string probabilityPlotPath;      // empty: no probability plot; "-": standard output
    std::vector<double> probabilities;    // increasing, each in (0, 1)
    Units units;                          // --unit, --life-unit: in the text and the diagram
    std::string title;                    // of the diagram; empty: the default
    bool details = false;                 // the full tables after the short summary
    std::optional<DesignOptions> design;  // none: --design none; else for `probabilities`
};

// Parses the arguments after the program name. A --threads beyond MaxThreads() is lowered to it,
// with a note on standard error.
ReportOptions ParseReportOptions(const std::vector<std::string>& args);

}  // namespace sncurve
