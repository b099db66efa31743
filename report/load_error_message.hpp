#pragma once

#include <string>

#include "estimation/data_loader.hpp"

namespace sncurve {

// One line naming the data file, the record and what is wrong with it.
std::string DescribeLoadError(const LoadError& error);

}  // namespace sncurve
