#pragma once

#include <string>
#include <vector>

#include "cli/command_line.hpp"

namespace sncurve {

// Parses sncurve-report's arguments (those after the program name): the options both programs
// take, and the report's own: the result file RESULT it reads and where its diagram goes.
CommandLine ParseReportOptions(const std::vector<std::string>& args);

}  // namespace sncurve
