// Feeds arbitrary bytes to the result-file parser as the text of a result file. Besides crashes,
// sanitizer reports, leaks and slow inputs, it stops on a broken promise: an accepted file whose
// best repetition or parameters the parser should have refused, a refusal without a reason, a
// file with Windows line ends that parses differently from the same text with Unix ones, a file
// read from disk that parses differently from its text, or results that the writer cannot write
// back in a form that parses to the same bytes again.
#include <sys/mman.h>
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "formats/result_file.hpp"
#include "formats/result_file_parse.hpp"
#include "search/search_settings.hpp"

namespace {

using sncurve::SearchOutcome;
using Parsed = sncurve::Result<SearchOutcome, std::string>;

void Require(bool promise, const char* what) {
    if (promise) return;
    std::fprintf(stderr, "result_fuzz: %s\n", what);
    std::abort();
}

void CheckOutcome(const Parsed& parsed) {
    if (!parsed) {
        Require(!parsed.Error().empty(), "a refusal must say why");
        return;
    }
    const SearchOutcome& c = *parsed;
    Require(c.best >= 1 && c.best <= sncurve::settings::kRepetitions,
            "the best repetition must be one of the ten");
    for (int r = 1; r <= sncurve::settings::kRepetitions; ++r) {
        const auto& point = c.results.repBestPoint[static_cast<std::size_t>(r)];
        Require(point.size() == 4, "a repetition holds three parameters after slot 0");
        for (std::size_t j = 1; j <= 3; ++j) {
            Require(std::isfinite(point[j]), "an accepted parameter must be finite");
        }
    }
}

// The result file the program writes for these results.
std::string Written(const SearchOutcome& c) {
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* out = ::open_memstream(&buffer, &size);
    if (out == nullptr) std::abort();
    sncurve::WriteResults(out, c.results);
    std::fclose(out);
    const std::unique_ptr<char, decltype(&std::free)> owned(buffer, &std::free);
    return std::string(buffer, size);
}

// The same outcome: equal messages, or the same best repetition and results the writer writes to
// the same bytes.
bool SameOutcome(const Parsed& a, const Parsed& b) {
    if (a.HasValue() != b.HasValue()) return false;
    if (!a) return a.Error() == b.Error();
    return a->best == b->best && Written(*a) == Written(*b);
}

Parsed ReadFromFile(const std::string& text) {
    const int fd = ::memfd_create("result_fuzz", 0);
    if (fd < 0) std::abort();
    if (::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) std::abort();
    Parsed parsed = sncurve::ReadResultFile("/proc/self/fd/" + std::to_string(fd));
    ::close(fd);
    return parsed;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const Parsed parsed = sncurve::ParseResultFile(text);
    CheckOutcome(parsed);

    if (text.find('\r') == std::string::npos && text.find('\n') != std::string::npos) {
        std::string crlf;
        for (const char c : text) {
            if (c == '\n') crlf.push_back('\r');
            crlf.push_back(c);
        }
        Require(SameOutcome(parsed, sncurve::ParseResultFile(crlf)),
                "CR LF line ends must parse exactly like LF");
    }
    // Far below the reader's limits of 64 KB and 4 KB a line, a file parses as its text does.
    if (text.size() <= 4096) {
        Require(SameOutcome(parsed, ReadFromFile(text)), "a file must parse exactly like its text");
    }

    if (!parsed) return 0;
    // What the program writes from accepted results must read back to the same bytes.
    const std::string written = Written(*parsed);
    const Parsed again = sncurve::ParseResultFile(written);
    Require(again.HasValue(), "the writer's text of accepted results must parse");
    Require(Written(*again) == written, "writing parsed results must give the same bytes again");
    return 0;
}
