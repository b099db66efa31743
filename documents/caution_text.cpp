#include "documents/caution_text.hpp"

#include <cstddef>

namespace sncurve {
namespace {

// The width the lines are wrapped to, and the indent of a continued line.
constexpr std::size_t kWidth = 96;
constexpr char kIndent[] = "  ";

// `first` followed by `text`, broken at spaces into lines of at most kWidth where the words
// allow.
std::string Wrapped(const std::string& first, const std::string& text) {
    std::string s = first;
    std::size_t lineStart = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find(' ', at);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(at, end - at);
        const bool fresh = s.size() == lineStart + (lineStart == 0 ? first.size() : 2);
        if (!fresh && s.size() - lineStart + 1 + word.size() > kWidth) {
            s += "\n";
            lineStart = s.size();
            s += kIndent;
        } else if (!fresh) {
            s += " ";
        }
        s += word;
        at = end + 1;
    }
    return s + "\n";
}

}  // namespace

std::string FormatCautions(const std::vector<Caution>& cautions) {
    std::string s;
    for (const Caution& c : cautions) s += Wrapped("CAUTION: ", c.sentence);
    return s;
}

}  // namespace sncurve
