#pragma once

#include <string>

namespace sncurve {

// Whether the two paths name one file, whatever names lead to it (symbolic links, linked
// folders, "./", /proc/self/cwd): the same device and inode for a file that exists, and for one
// that does not yet, the same name in the same folder (its folder compared by device and inode).
// False when either path cannot be looked at.
bool IsSameFile(const std::string& a, const std::string& b);

}  // namespace sncurve
