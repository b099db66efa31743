/*
 * Reports on stderr, which is unbuffered, so the message is out before abort() ends the process.
 */
#include "base/check.hpp"

#include <cstdio>
#include <cstdlib>

namespace sncurve::detail {

void CheckFailed(const char* condition, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: internal check failed: %s\n", file, line, condition);
    std::abort();
}

}  // namespace sncurve::detail
