#pragma once

#include <optional>
#include <string>
#include <vector>

#include "documents/quantity_text.hpp"
#include "formats/data_file.hpp"
#include "inference/design_options.hpp"
#include "inference/standard_recipes.hpp"
#include "search/search_settings.hpp"

namespace sncurve {

// One run, as either program's command line, the Python module or the dialogue asks for it: the
// data, where the search comes from, the analysis and the outputs.
struct RunRequest {
    // Where the search comes from: run now, its result file written to `resultPath` (sncurve),
    // or read from the result file at `resultPath` (sncurve-report).
    enum class Search { kRun, kReadResultFile };

    const char* program = "";  // names the program in its messages
    Search search = Search::kRun;
    std::string dataPath;  // the data file, or the name data held in memory go by
    DataFileOptions data;
    std::string resultPath;               // "-": standard output, when the search runs
    bool resultFile = true;               // false: the search's result file is not written
    int iterations = kDefaultIterations;  // of each repetition, when the search runs
    int threads = 0;       // of the search and the bootstrap; 0: EstimationThreads() and every core
    std::string jsonPath;  // empty: no document; "-": standard output
    std::string svgPath;   // empty: no diagram; "-": standard output
    // Empty: no probability plot; "-": standard output. Drawn when there is a design analysis.
    std::string probabilityPlotPath;
    // Empty: no HTML report; "-": standard output.
    std::string htmlPath;
    std::string htmlDate;  // the day the HTML report names, as YYYY-MM-DD; empty: none
    std::string title;     // of the diagram; empty: one naming the data and the model
    Units units;           // named in the headings of the text and on the diagram's axes
    bool quiet = false;    // no summary
    bool details = false;  // the full tables after the short summary
    std::vector<double> probabilities = kDefaultProbabilities;  // increasing, each in (0, 1)
    std::optional<DesignOptions> design;  // none: no design analysis; else for `probabilities`
    std::vector<std::string> arguments;   // as given after the program's name, for the report
    // The data are a staircase test in test order, evaluated instead of searched: no result file,
    // the design's P and C for its sentence to quote and its bounds.
    bool staircase = false;
    StandardOptions standards;  // the standards' recipes; no names: none

    // A comparison of groups instead of one data set (sncurve): several data files, one group
    // each, or one table whose column `groupColumn` names each record's group.
    struct Groups {
        std::vector<std::string> moreDataPaths;  // the data files after dataPath
        std::string groupColumn;                 // empty: one group per data file
        std::string reference;  // the group the factors are measured from; empty: the first
        std::string model;      // --model as given; empty or "auto": every comparable line
    };
    Groups groups;
};

// Whether the request asks for a comparison of groups rather than one data set.
bool IsComparison(const RunRequest& request);

}  // namespace sncurve
