/*
 * Fills lines greedily: a line is written out when the next word would push it past kTextWidth,
 * and empty text still gives the first prefix and a newline.
 */
#include "documents/wrapped_text.hpp"

namespace sncurve {

std::string Wrapped(const std::string& first, const std::string& text, const std::string& next) {
    std::string out;
    std::string line = first;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find(' ', at);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(at, end - at);
        at = end + 1;
        // A line holding just its prefix takes the word whatever its length.
        const bool fresh = line.empty() || line == first || line == next;
        if (!fresh && line.size() + 1 + word.size() > kTextWidth) {
            out += line + "\n";
            line = next;
        }
        line += (line.empty() || line.back() == ' ' ? "" : " ") + word;
    }
    return out + line + "\n";
}

}  // namespace sncurve
