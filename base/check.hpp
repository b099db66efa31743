#pragma once

namespace sncurve::detail {

// Reports a broken invariant on standard error and aborts.
[[noreturn]] void CheckFailed(const char* condition, const char* file, int line);

}  // namespace sncurve::detail

// An invariant that no input can break: a false condition is a defect of the
// program, so it ends the process at once in every build type.
#define SNCURVE_CHECK(condition)        \
    ((condition) ? static_cast<void>(0) \
                 : ::sncurve::detail::CheckFailed(#condition, __FILE__, __LINE__))
