#pragma once

#include <string>

namespace sncurve {

// The text that std::printf would print for `format` and its arguments.
std::string FormatText(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace sncurve
