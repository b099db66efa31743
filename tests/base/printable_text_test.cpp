/*
 * Feeds byte strings to PrintableText and compares the results byte for byte. Well-formed UTF-8
 * passes unchanged, while control characters and bytes that form no valid character become \xHH
 * with upper-case digits, one escape per byte.
 */
#include "base/printable_text.hpp"

#include <gtest/gtest.h>

#include <string>

namespace sncurve {
namespace {

TEST(PrintableText, KeepsCharactersAndEscapesEverythingElse) {
    struct Case {
        // A std::string, because one case holds a NUL byte, at which a C string would end.
        std::string in;
        std::string out;
    };
    // A truncated character costs only its own bytes: in E2 82 z the first two are escaped and the
    // z is kept.
    const Case cases[] = {
        {"plain name-1.txt", "plain name-1.txt"},
        {"M\xC3\xBCller \xE2\x82\xAC \xF0\x9F\x94\xA9",
         "M\xC3\xBCller \xE2\x82\xAC \xF0\x9F\x94\xA9"},
        {"a\tb\nc\x1B[31m\x7F", "a\\x09b\\x0Ac\\x1B[31m\\x7F"},
        {"\xC2\x85\xC2\xA0", "\\xC2\\x85\xC2\xA0"},               // C1 control, no-break space
        {"\xFF\xFE x \x80", "\\xFF\\xFE x \\x80"},                // bytes no character starts with
        {"\xC3", "\\xC3"},                                        // truncated at the end
        {"\xE2\x82z", "\\xE2\\x82z"},                             // truncated inside
        {"\xC0\xAF \xE0\x80\xAF", "\\xC0\\xAF \\xE0\\x80\\xAF"},  // overlong
        {"\xED\xA0\x80", "\\xED\\xA0\\x80"},                      // surrogate
        {"\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},             // beyond U+10FFFF
        {"\xEF\xBF\xBE\xEF\xBF\xBD", "\\xEF\\xBF\\xBE\xEF\xBF\xBD"},  // U+FFFE, U+FFFD
        {std::string("nul\0x", 5), "nul\\x00x"},
    };
    for (const Case& c : cases) EXPECT_EQ(PrintableText(c.in), c.out) << c.out;
}

}  // namespace
}  // namespace sncurve
