#include "formats/utf16_text.hpp"

namespace sncurve {

bool StartsAsUtf16(std::string_view start) {
    if (start.size() < 2) return false;
    const auto first = static_cast<unsigned char>(start[0]);
    const auto second = static_cast<unsigned char>(start[1]);
    if ((first == 0xFF && second == 0xFE) || (first == 0xFE && second == 0xFF)) return true;
    const auto ascii = [](unsigned char c) { return c > 0 && c < 0x80; };
    return (first == 0 && ascii(second)) || (ascii(first) && second == 0);
}

}  // namespace sncurve
