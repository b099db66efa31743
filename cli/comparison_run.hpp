#pragma once

#include <string>
#include <vector>

#include "base/result.hpp"
#include "documents/quantity_text.hpp"
#include "formats/data_file.hpp"

namespace sncurve {

// A comparison of groups of tests: several data files, one group each, or one table whose
// column `groupColumn` names each record's group.
struct ComparisonRequest {
    const char* program = "";  // names the program in its messages
    std::vector<std::string> dataPaths;
    std::string groupColumn;  // empty: one group per data file
    DataFileOptions data;
    std::string reference;  // the group the factors are measured from; empty: the first
    std::string model;      // the line compared; empty or "auto": the Weibull and log-normal lines
    std::string jsonPath;   // empty: no document; "-": standard output
    std::string svgPath;    // empty: no diagram; "-": standard output
    Units units;            // of Sa and N, on the diagram's axes
    bool details = false;   // the four fits after the tests
    bool quiet = false;     // no summary
};

// The texts of a comparison: the JSON document and the diagram (when the request asks for them)
// and the summary (unless quiet).
struct ComparisonTexts {
    std::string json;
    std::string svg;
    std::string summary;
};

// Why a comparison could not be made: the message and the exit status (1: the data, 2: the
// command line).
struct ComparisonFault {
    int status = 1;
    std::string message;
};

// Loads the groups, checks them, compares them and renders the texts; writes nothing.
Result<ComparisonTexts, ComparisonFault> ComposeComparison(const ComparisonRequest& request);

// Runs the comparison and writes its outputs: the JSON document and the diagram where asked, the
// summary on standard output (on standard error when an output goes there). Messages go to standard
// error; returns the exit status (0, 1 or 2).
int RunComparison(const ComparisonRequest& request);

}  // namespace sncurve
