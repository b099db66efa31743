#pragma once

#include <string>
#include <string_view>

namespace sncurve {

// The text with every byte that a terminal or an XML document should not receive written as
// \xHH: control characters (C0 including tab and line feed, DEL, C1), bytes that are not part of a
// well-formed UTF-8 character (stray, truncated, overlong, surrogate, beyond U+10FFFF) and the
// noncharacters U+FFFE and U+FFFF. Printable ASCII and every other character are kept.
std::string PrintableText(std::string_view text);

}  // namespace sncurve
