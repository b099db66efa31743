#include "formats/utf16_text.hpp"

namespace sncurve {

bool StartsAsUtf16(std::string_view start) {
    if (start.size() < 2) return false;
    const auto first = static_cast<unsigned char>(start[0]);
    const auto second = static_cast<unsigned char>(start[1]);
    if ((first == 0xFF && second == 0xFE) || (first == 0xFE && second == 0xFF)) return true;
    // A visible character: blanks and line ends are left out, so that a text reads the same
    // whichever line ends it has.
    const auto visible = [](unsigned char c) { return c > 0x20 && c < 0x7F; };
    return (first == 0 && visible(second)) || (visible(first) && second == 0);
}

}  // namespace sncurve
