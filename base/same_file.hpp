#pragma once

#include <string>

namespace sncurve {

// Whether the two paths name one existing file, whatever names lead to it
// (links, "./", other spellings): the same device and inode.
bool IsSameFile(const std::string& a, const std::string& b);

}  // namespace sncurve
