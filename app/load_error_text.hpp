#pragma once

#include <string>

#include "estimation/data_loader.hpp"

namespace sncurve {

// The console's message for a data file that could not be loaded (starts and ends with "\n").
std::string LoadErrorText(const LoadError& error);

}  // namespace sncurve
