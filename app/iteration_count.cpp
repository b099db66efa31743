#include "app/iteration_count.hpp"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>

namespace sncurve {

std::optional<int> ReadIterationCount(std::FILE* in) {
    int c = std::getc(in);
    while (c != EOF && std::isspace(c)) c = std::getc(in);
    std::string number;
    if (c == '+' || c == '-') {
        number.push_back(static_cast<char>(c));
        c = std::getc(in);
    }
    bool hasDigit = false;
    while (c != EOF && std::isdigit(c)) {
        number.push_back(static_cast<char>(c));
        hasDigit = true;
        c = std::getc(in);
    }
    if (c != EOF) std::ungetc(c, in);
    if (!hasDigit) return std::nullopt;
    // Parsed here rather than by scanf, whose "%d" leaves an out-of-range
    // value undefined.
    errno = 0;
    const long value = std::strtol(number.c_str(), nullptr, 10);
    if (errno == ERANGE || value < INT_MIN || value > INT_MAX) return std::nullopt;
    return static_cast<int>(value);
}

}  // namespace sncurve
