#include "documents/svg_text.hpp"

#include "base/printable_text.hpp"

namespace sncurve {

std::string SvgText(std::string_view text) {
    std::string out;
    for (const char c : PrintableText(text)) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&apos;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

double TextWidth(std::string_view text, double fontSize) {
    // Glyph widths in em, on the wide side of the common sans-serif fonts so that the estimate
    // rather exceeds the drawn text; a byte of a multi-byte character counts as part of one wide
    // glyph.
    double em = 0.0;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80) {
            em += byte >= 0xC0 ? 0.7 : 0.0;
        } else if (c >= '0' && c <= '9') {
            em += 0.64;
        } else if (c == ' ' || c == '.' || c == ',' || c == ':' || c == ';') {
            em += 0.32;
        } else if (c == 'i' || c == 'j' || c == 'l' || c == 'f' || c == 't' || c == 'I' ||
                   c == '(' || c == ')') {
            em += 0.4;
        } else if (c == 'm' || c == 'w' || c == 'M' || c == 'W' || c == '%') {
            em += 0.98;
        } else if (c >= 'A' && c <= 'Z') {
            em += 0.75;
        } else {
            em += 0.62;
        }
    }
    return em * fontSize;
}

}  // namespace sncurve
