#include "app/console_input.hpp"

#include <cctype>

namespace sncurve {

std::optional<std::string> ReadWord(std::FILE* in) {
    int c = std::getc(in);
    while (c != EOF && std::isspace(c)) c = std::getc(in);
    if (c == EOF) return std::nullopt;
    std::string word;
    while (c != EOF && !std::isspace(c)) {
        word.push_back(static_cast<char>(c));
        c = std::getc(in);
    }
    // The whitespace after the word goes back, so a later scanf on `in` starts where "%s" would
    // have left it.
    if (c != EOF) std::ungetc(c, in);
    return word;
}

}  // namespace sncurve
