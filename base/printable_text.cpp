#include "base/printable_text.hpp"

#include <cstddef>

#include "base/text_format.hpp"

namespace sncurve {
namespace {

// The length of the well-formed UTF-8 character at the start of `text` whose code point may be
// shown, or 0.
std::size_t ShowableCharacterLength(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    unsigned char low = 0x80;  // range of the second byte, narrowed where the lead demands
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;   // no overlong form
        if (lead == 0xED) high = 0x9F;  // no surrogate
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;   // no overlong form
        if (lead == 0xF4) high = 0x8F;  // nothing beyond U+10FFFF
    }
    if (length == 0 || text.size() < length || byte(1) < low || byte(1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
    }
    const bool c1Control = lead == 0xC2 && byte(1) <= 0x9F;
    const bool nonCharacter = lead == 0xEF && byte(1) == 0xBF && byte(2) >= 0xBE;
    return c1Control || nonCharacter ? 0 : length;
}

}  // namespace

std::string PrintableText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x7F) {
            out.push_back(text[i]);
            ++i;
            continue;
        }
        const std::size_t length = c < 0x80 ? 0 : ShowableCharacterLength(text.substr(i));
        if (length > 0) {
            out.append(text.substr(i, length));
            i += length;
        } else {
            out += FormatText("\\x%02X", static_cast<unsigned>(c));
            ++i;
        }
    }
    return out;
}

}  // namespace sncurve
