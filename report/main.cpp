// sncurve-report: the S-N diagram, the quantile curves, the exact maximum-likelihood check and
// the design analysis of a run of sncurve.
#include <string>
#include <vector>

#include "cli/pipeline.hpp"
#include "cli/report_options.hpp"

int main(int argc, char** argv) {
    using namespace sncurve;
    return RunCommandLine(ParseReportOptions(std::vector<std::string>(argv + 1, argv + argc)));
}
