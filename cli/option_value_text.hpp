#pragma once

// The messages of the arguments' first reading, common to both programs.
namespace sncurve::text {

// An option of one value given more than once: the option as first written.
inline constexpr char kOptionRepeated[] = "%s is given more than once; it takes one value";

// An option followed by an option where its value should stand: the option, the argument after
// it, the option again.
inline constexpr char kValueIsAnOption[] =
    "%s needs a value, but %s, an option, follows it; for a value that starts with a dash, "
    "write %s=VALUE";

// An option that names a file given an empty name: the option.
inline constexpr char kEmptyFileName[] = "%s: the file name is empty";

}  // namespace sncurve::text
