#pragma once

// Runs the built sncurve-report for the whole-program tests.
#include <string>
#include <vector>

namespace sncurve::testing {

struct ReportRun {
    int status = -1;          // exit status; -1 when it did not exit normally
    std::string out;          // standard output
    std::string err;          // standard error
    double seconds = 0.0;     // wall-clock time
    double cpuSeconds = 0.0;  // user and system time
};

// Runs sncurve-report with `args`. With maxFileBytes at or above 0 the files
// it writes may not grow beyond that many bytes, as on a full disk.
ReportRun RunReport(const std::vector<std::string>& args, long maxFileBytes = -1);

}  // namespace sncurve::testing
