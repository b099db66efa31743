#include "app/console_input.hpp"

#include <cctype>

namespace sncurve {
namespace {

// The first character of `in` that is no whitespace, or EOF.
int SkipWhitespace(std::FILE* in) {
    int c = std::getc(in);
    while (c != EOF && std::isspace(c)) c = std::getc(in);
    return c;
}

}  // namespace

Result<std::string, InputFailure> ReadWord(std::FILE* in, std::size_t maxLength) {
    int c = SkipWhitespace(in);
    if (c == EOF) return Failure{InputFailure::kEndOfInput};
    std::string word;
    while (c != EOF && !std::isspace(c)) {
        if (word.size() == maxLength) return Failure{InputFailure::kTooLong};
        word.push_back(static_cast<char>(c));
        c = std::getc(in);
    }
    // The whitespace after the word goes back, so a later read on `in` starts where "%s" would
    // have left it.
    if (c != EOF) std::ungetc(c, in);
    return word;
}

Result<std::string, InputFailure> ReadAnswerLine(std::FILE* in, std::size_t maxLength) {
    int c = SkipWhitespace(in);
    if (c == EOF) return Failure{InputFailure::kEndOfInput};
    std::string line;
    while (c != EOF && c != '\n') {
        if (line.size() == maxLength) return Failure{InputFailure::kTooLong};
        line.push_back(static_cast<char>(c));
        c = std::getc(in);
    }
    return line;
}

}  // namespace sncurve
