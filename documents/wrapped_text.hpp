#pragma once

#include <cstddef>
#include <string>

namespace sncurve {

// The widest line the texts write, so that a terminal shows each whole.
inline constexpr std::size_t kTextWidth = 100;

// `text` broken at spaces into lines of at most kTextWidth characters (a longer word stands
// alone), the first starting with `first`, the others with `next`; ends with a newline.
std::string Wrapped(const std::string& first, const std::string& text,
                    const std::string& next = "  ");

}  // namespace sncurve
