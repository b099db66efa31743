#include "formats/decimal_scan.hpp"

#include <cctype>
#include <cstdlib>
#include <string>
#include <utility>

namespace sncurve {
namespace {

bool IsDigit(int c) {
    return c >= '0' && c <= '9';
}

bool StartsAnotherForm(int c) {
    return c == 'i' || c == 'I' || c == 'n' || c == 'N';
}

// A number in another form: `lead` is what was read of it, `c` the character after, which goes
// back to the stream.
Scanned NotDecimal(std::FILE* in, std::string lead, int c) {
    std::ungetc(c, in);
    return Scanned{.outcome = ScanOutcome::kNotDecimal, .lead = std::move(lead)};
}

}  // namespace

Scanned ScanDecimal(std::FILE* in) {
    Scanned scanned;
    long blanks = 0;
    int c = std::getc(in);
    while (c != EOF && std::isspace(c)) {
        ++blanks;
        c = std::getc(in);
    }
    if (c == EOF) return scanned;

    // The characters fscanf would gather for its conversion: a sign, digits with one point, then
    // after at least one digit an exponent letter, its sign and its digits.
    std::string text;
    if (c == '+' || c == '-') {
        text.push_back(static_cast<char>(c));
        c = std::getc(in);
    }
    if (StartsAnotherForm(c)) return NotDecimal(in, text, c);
    bool digits = false;
    if (c == '0') {
        const int next = std::getc(in);
        if (next == 'x' || next == 'X') return NotDecimal(in, text + "0", next);
        text.push_back('0');
        digits = true;
        c = next;
    }
    bool point = false;
    while (IsDigit(c) || (c == '.' && !point)) {
        digits = digits || IsDigit(c);
        point = point || c == '.';
        text.push_back(static_cast<char>(c));
        c = std::getc(in);
    }
    if (digits && (c == 'e' || c == 'E')) {
        text.push_back(static_cast<char>(c));
        c = std::getc(in);
        if (c == '+' || c == '-') {
            text.push_back(static_cast<char>(c));
            c = std::getc(in);
        }
        while (IsDigit(c)) {
            text.push_back(static_cast<char>(c));
            c = std::getc(in);
        }
    }
    if (c != EOF) std::ungetc(c, in);

    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (end == text.c_str()) {
        scanned.outcome = ScanOutcome::kNotANumber;
        return scanned;
    }
    scanned.outcome = ScanOutcome::kNumber;
    scanned.value = value;
    scanned.consumed = blanks + static_cast<long>(text.size());
    return scanned;
}

}  // namespace sncurve
