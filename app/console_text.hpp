#pragma once

#include <cstddef>

// Every text the user sees on the console. Formats take their arguments in the order
// their comment names.
namespace sncurve::text {

inline constexpr char kBanner[] =
    "**********************************************************\n"
    "* PROGRAMME FOR ESTIMATING THE S-N CURVE AND ITS SCATTER *\n"
    "* ------------------------------------------------------ *\n"
    "* ------------------------------------------------------ *\n"
    "* A trend and a scatter of the S-N curve are estimated   *\n"
    "* on a basis of a conditional two-parametric Weibull     *\n"
    "* probability density function f(N/Sa) with a constant   *\n"
    "* shape parameter BETA and a scale parameter that is a   *\n"
    "* linear function of stress amplitude Sa:                *\n"
    "*                ETA=10^(a0 + a1 * log10(Sa))            *\n"
    "**********************************************************\n";

inline constexpr char kPromptInputFile[] = "\nEnter name of the input file (Sa,N): ";
inline constexpr char kPromptIterations[] = "\nEnter maximum number of iterations: ";
inline constexpr char kPressAnyKey[] = "\nPress any key to finish.\n";

// The progress line on standard error while the repetitions run: repetitions done, repetitions
// in all, minutes and seconds since the start (long long).
inline constexpr char kProgress[] = "Repetitions done: %d of %d, %lld:%02lld elapsed";
// Added to the progress line once a repetition is done: minutes and seconds left (long long).
inline constexpr char kProgressLeft[] = ", about %lld:%02lld left";

// A file (input or result) cannot be opened: file name.
inline constexpr char kOpenFailure[] = "\nNapaka pri odpiranju datoteke %s!\n";

// The answer to the iteration prompt is missing, no whole number (an optional sign and decimal
// digits alone on their line), outside the range of int, or a line too long to be read.
inline constexpr char kBadIterationCount[] =
    "\nError: the maximum number of iterations must be a whole number from -2147483648 to "
    "2147483647.\n";

// The result file could not be written completely (disk full, write error): file name.
inline constexpr char kWriteFailure[] =
    "\nError: file %s could not be written completely; an earlier file of that name is "
    "unchanged.\n";

// Longest input file name accepted, in characters.
inline constexpr std::size_t kMaxInputNameLength = 255;

// Standard input ends before a file name was typed.
inline constexpr char kNoInputName[] = "\nError: no input file name was given.\n";

// The typed file name is too long (it is read no further than one character past the limit):
// the limit.
inline constexpr char kInputNameTooLong[] =
    "\nError: the input file name has more than %zu characters.\n";

}  // namespace sncurve::text
