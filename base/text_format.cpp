#include "base/text_format.hpp"

#include <cstdarg>
#include <cstddef>
#include <cstdio>

namespace sncurve {

std::string FormatText(const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    std::va_list sizing;
    va_copy(sizing, args);
    const int length = std::vsnprintf(nullptr, 0, format, sizing);
    va_end(sizing);
    std::string result;
    if (length > 0) {
        // vsnprintf writes a terminating zero, which std::string keeps room for.
        result.resize(static_cast<std::size_t>(length));
        std::vsnprintf(result.data(), result.size() + 1, format, args);
    }
    va_end(args);
    return result;
}

}  // namespace sncurve
