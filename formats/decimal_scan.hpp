#pragma once

#include <cstdio>
#include <string>

namespace sncurve {

// What ScanDecimal met.
enum class ScanOutcome {
    kNumber,      // a number, stored
    kNotANumber,  // text that is no number (what the conversion consumed is lost, as with fscanf)
    kNotDecimal,  // a number in another form: hexadecimal, inf, infinity or nan; its sign and
                  // "0" may be consumed (Scanned::lead), the rest stays
    kEnd,         // the end of the stream, or a read error (ferror tells), before any number
};

struct Scanned {
    ScanOutcome outcome = ScanOutcome::kEnd;
    double value = 0.0;  // kNumber
    long consumed = 0;   // kNumber: characters consumed, the blanks before the number included
    std::string lead;    // kNotDecimal: what was consumed of the number ("-0" of "-0x1p3")
};

// Reads the next number from `in` exactly as fscanf's "%lf%ln" reads a decimal one: the same
// characters consumed, the same value, the same failures (glibc's: "1e" reads as 1, its "e"
// consumed; "." is no number and consumed). A hexadecimal, infinite or NaN number is refused
// instead of read.
Scanned ScanDecimal(std::FILE* in);

}  // namespace sncurve
