#pragma once

#include <string_view>

namespace sncurve {

// Whether a text whose first bytes are `start` is written in UTF-16, which the loaders do not
// read: a UTF-16 byte-order mark (FF FE or FE FF), or a visible ASCII character beside a zero
// byte in the first two bytes, as UTF-16 writes digits and letters.
bool StartsAsUtf16(std::string_view start);

}  // namespace sncurve
