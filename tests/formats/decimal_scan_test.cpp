#include "formats/decimal_scan.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <string>

namespace sncurve {
namespace {

struct StreamCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using Stream = std::unique_ptr<std::FILE, StreamCloser>;

// A stream reading `text`, which must outlive it.
Stream Reading(std::string& text) {
    return Stream(text.empty() ? std::fopen("/dev/null", "r")
                               : fmemopen(text.data(), text.size(), "r"));
}

// The value's every bit, as text.
std::string Exact(double value) {
    char text[40];
    std::snprintf(text, sizeof text, "%a", value);
    return text;
}

std::string Rest(std::FILE* in) {
    std::string rest;
    for (int c; (c = std::getc(in)) != EOF;) rest.push_back(static_cast<char>(c));
    return rest;
}

// Every number of `text` as "%lf%ln" reads them, up to the first failure, and what is left then.
std::string ReadByTheLibrary(std::string text) {
    const Stream in = Reading(text);
    std::string trace;
    for (;;) {
        double value = 0.0;
        long consumed = 0;
        const int converted = std::fscanf(in.get(), "%lf%ln", &value, &consumed);
        if (converted != 1) return trace + (converted == 0 ? "|fail:" : "|end:") + Rest(in.get());
        trace += '|';
        trace += std::to_string(consumed);
        trace += ':';
        trace += Exact(value);
    }
}

std::string ReadByScanDecimal(std::string text) {
    const Stream in = Reading(text);
    std::string trace;
    for (;;) {
        const Scanned s = ScanDecimal(in.get());
        if (s.outcome == ScanOutcome::kNotDecimal) return trace + "|other";
        if (s.outcome != ScanOutcome::kNumber) {
            return trace + (s.outcome == ScanOutcome::kNotANumber ? "|fail:" : "|end:") +
                   Rest(in.get());
        }
        trace += '|';
        trace += std::to_string(s.consumed);
        trace += ':';
        trace += Exact(s.value);
    }
}

// On text without the letters of the other forms, the scan reads what the C library's conversion
// reads, failures and glibc's quirks included ("1e" is 1), so plain files load as before.
TEST(ScanDecimal, ReadsDecimalTextAsTheLibraryDoes) {
    const char* quirks[] = {"1e 5",  "1e+ 5",
                            "1e--5", "1.5abc",
                            ".",     "-",
                            ".e5",   "-.5",
                            "1..2",  "1.2.3",
                            "e5",    "00e",
                            "1e5e5", "  12",
                            "1,5",   "--1",
                            "+-1",   "5e",
                            "1.e3",  "",
                            " \n\t", "200 1e5 1\n150 2e6 0\n"};
    for (const char* text : quirks) {
        EXPECT_EQ(ReadByScanDecimal(text), ReadByTheLibrary(text)) << '"' << text << '"';
    }
    std::mt19937 random(20261217);
    const std::string alphabet = "0123456789.eE+- \n\t,a";
    for (int n = 0; n < 20000; ++n) {
        std::string text(random() % 14, ' ');
        for (char& c : text) c = alphabet[random() % alphabet.size()];
        ASSERT_EQ(ReadByScanDecimal(text), ReadByTheLibrary(text)) << '"' << text << '"';
    }
}

// The other forms are refused before they are read; what was read of them is kept for the
// message, and the rest stays in the stream.
TEST(ScanDecimal, RefusesHexadecimalInfinityAndNaN) {
    struct Case {
        std::string text;
        std::string lead;
        std::string rest;
    };
    const Case cases[] = {
        {"0x1p3 1", "0", "x1p3 1"},     {" -0X10", "-0", "X10"},    {"inf", "", "inf"},
        {"+Infinity", "+", "Infinity"}, {"\tnan(1)", "", "nan(1)"}, {"-NAN", "-", "NAN"},
    };
    for (Case c : cases) {
        const Stream in = Reading(c.text);
        const Scanned s = ScanDecimal(in.get());
        EXPECT_EQ(s.outcome, ScanOutcome::kNotDecimal) << c.text;
        EXPECT_EQ(s.lead, c.lead) << c.text;
        EXPECT_EQ(Rest(in.get()), c.rest) << c.text;
    }
}

}  // namespace
}  // namespace sncurve
