#pragma once

#include <string>
#include <string_view>

namespace sncurve {

// Text for an SVG element or attribute: the bytes PrintableText escapes shown as \xHH, and the
// XML specials & < > " ' as entities, so that any name yields a well-formed document.
std::string SvgText(std::string_view text);

// The width in pixels that `text` takes in a sans-serif font of `fontSize` pixels, estimated
// from typical glyph widths; enough to keep labels apart.
double TextWidth(std::string_view text, double fontSize);

}  // namespace sncurve
