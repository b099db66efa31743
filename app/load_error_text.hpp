#pragma once

#include <string>

#include "estimation/data_loader.hpp"

namespace sncurve {

// The console's message for a data file that could not be loaded (starts and ends with "\n").
std::string LoadErrorText(const LoadError& error);

// The argument mode's message for the same, one line without its line feed.
std::string LoadErrorLine(const LoadError& error);

}  // namespace sncurve
