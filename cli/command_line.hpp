#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/design_arguments.hpp"
#include "cli/probability_list.hpp"
#include "documents/quantity_text.hpp"
#include "formats/data_file.hpp"
#include "inference/design_analysis.hpp"
#include "search/search_settings.hpp"

namespace sncurve {

// What the argument mode is asked to do.
struct ArgumentOptions {
    std::string dataPath;                // the first of dataPaths
    std::vector<std::string> dataPaths;  // several: a comparison, one group each
    std::string groupColumn;             // a comparison of the groups of dataPath's column
    std::string reference;               // of a comparison: the group of the factors' base
    DataFileOptions data;
    int iterations = kDefaultIterations;
    std::string resultPath;           // the result file, never empty once parsed
    bool resultFile = true;           // false: --no-result-file, the result file is not written
    std::string jsonPath;             // empty: no document; "-": standard output
    std::string svgPath;              // empty: no diagram
    std::string probabilityPlotPath;  // empty: no probability plot; "-": standard output
    std::string title;                // of the diagram; empty: the default
    Units units;                      // of Sa and N, named in the text and on the diagram
    bool details = false;             // the full tables after the short summary
    int threads = 0;  // of the search and the bootstrap; 0: EstimationThreads() and all cores
    bool quiet = false;
    std::vector<double> probabilities = kDefaultProbabilities;
    std::optional<DesignOptions> design;  // none: --design none; else for `probabilities`
};

// Whether the options ask for a comparison of groups rather than one data set.
bool IsComparison(const ArgumentOptions& options);

// The outcome of parsing the arguments.
struct CommandLine {
    enum class Action {
        kRun,         // run with `options`
        kPrint,       // print `text` (the help or the version) on standard output and end with 0
        kUsageError,  // print `text` (the fault and the usage) on standard error and end with 2
    };
    Action action = Action::kUsageError;
    std::string text;
    ArgumentOptions options;
    DesignArguments design;  // as typed, for `options.design`
};

// Parses the arguments after the program name. A --threads beyond MaxThreads() is lowered to it,
// with a note on standard error.
CommandLine ParseCommandLine(const std::vector<std::string>& args);

}  // namespace sncurve
