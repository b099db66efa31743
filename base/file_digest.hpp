#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sncurve {

// The SHA-256 digest of `bytes`, as 64 lower-case hexadecimal digits.
std::string Sha256Hex(std::string_view bytes);

// The SHA-256 digest of the file at `path`, read whole; none when it cannot be read.
std::optional<std::string> FileSha256(const std::string& path);

}  // namespace sncurve
