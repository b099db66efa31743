#pragma once

#include <string>
#include <vector>

namespace sncurve {

// What the HTML report holds besides the JSON document, each part as the other products give it.
struct HtmlReportParts {
    std::string title;       // the report's heading; empty: one naming the data file and the model
    std::string dataName;    // the data file as named on the command line
    std::string dataSha256;  // of the data file's bytes, in hex; empty: none to hash
    std::string version;     // of the program, such as "sncurve 1.4.0"
    std::vector<std::string> arguments;  // the options of the run, as given
    std::string date;                    // empty: no date in the file
    // The short summary as printed; the report shows its cautions first and its sentence to quote
    // in a box, in the same words.
    std::string summary;
    std::string diagramSvg;          // the S-N diagram; empty: none
    std::string probabilityPlotSvg;  // the residuals' probability plot; empty: none
    std::string json;                // the run's JSON document
};

// One self-contained HTML5 file: a content security policy that forbids every load from outside,
// no script to run, the diagrams inline, the tables read from the JSON document (the estimate,
// the models, the design line and band, the strength at each life, the stress levels, the search,
// and any further analysis the document carries), a print style sheet, and the JSON document
// itself in a script element of type application/json. Every text from the data, the options and
// the file names is escaped, so the file stays valid and inert whatever they hold.
std::string FormatHtmlReport(const HtmlReportParts& parts);

}  // namespace sncurve
