// Feeds arbitrary bytes to the CSV/TSV reader as the text of a table, with commas and with tabs.
// Besides crashes, sanitizer reports, leaks and slow inputs, it stops on a broken promise: a
// table that is not what the model accepts, a refusal without its file or with a line outside the
// text, a file with Windows line ends or a byte-order mark that reads differently from the same
// text without them, or a file read from disk that reads differently from the same text in
// memory.
#include <sys/mman.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "formats/table_data.hpp"

namespace {

using sncurve::LoadError;
using sncurve::LoadResult;

constexpr char kPath[] = "fuzz-input";

void Require(bool promise, const char* what) {
    if (promise) return;
    std::fprintf(stderr, "table_fuzz: %s\n", what);
    std::abort();
}

int CountLines(std::string_view text) {
    int lines = 1;
    for (const char c : text) lines += c == '\n' ? 1 : 0;
    return lines;
}

void CheckOutcome(const LoadResult& loaded, const std::string& text) {
    if (!loaded) {
        const LoadError& e = loaded.Error();
        Require(e.path == kPath, "a refusal must name the file");
        Require(e.line >= 0 && e.line <= CountLines(text), "a refusal's line must lie in the text");
        const bool namesALine = e.kind != LoadError::Kind::kNoHeader &&
                                e.kind != LoadError::Kind::kNoNumbers &&
                                e.kind != LoadError::Kind::kUtf16;
        Require(!namesALine || e.line >= 1, "a refusal of a line must name it");
        Require(e.kind != LoadError::Kind::kTooLarge && e.kind != LoadError::Kind::kLineTooLong,
                "text in memory has no size limits");
        return;
    }
    Require(!loaded->empty(), "a table must hold at least one record");
    for (const sncurve::TestRecord& row : *loaded) {
        Require(std::isfinite(row.Sa) && row.Sa > 0.0 && std::isfinite(row.N) && row.N > 0.0 &&
                    std::isfinite(row.flag),
                "a loaded record must have finite Sa > 0, N > 0 and a finite flag");
    }
}

// Bitwise: -0 and 0 must not pass as equal by accident.
bool SameNumber(double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

bool SameOutcome(const LoadResult& a, const LoadResult& b) {
    if (a.HasValue() != b.HasValue()) return false;
    if (!a) {
        const LoadError& x = a.Error();
        const LoadError& y = b.Error();
        return x.kind == y.kind && x.line == y.line && x.record == y.record &&
               x.column == y.column && x.otherColumn == y.otherColumn &&
               x.columnName == y.columnName && x.quantity == y.quantity && x.excerpt == y.excerpt &&
               x.accepted == y.accepted;
    }
    if (a->size() != b->size()) return false;
    for (std::size_t i = 0; i < a->size(); ++i) {
        const sncurve::TestRecord& x = (*a)[i];
        const sncurve::TestRecord& y = (*b)[i];
        if (!SameNumber(x.Sa, y.Sa) || !SameNumber(x.N, y.N) || !SameNumber(x.flag, y.flag)) {
            return false;
        }
    }
    return true;
}

// The text read back through LoadTableData from a file in memory.
LoadResult LoadFromFile(const std::string& text, const sncurve::TableDialect& dialect) {
    const int fd = ::memfd_create("table_fuzz", 0);
    if (fd < 0) std::abort();
    if (::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) std::abort();
    LoadResult loaded = sncurve::LoadTableData("/proc/self/fd/" + std::to_string(fd), dialect, {});
    ::close(fd);
    return loaded;
}

void Exercise(const std::string& text, const sncurve::TableDialect& dialect) {
    const LoadResult loaded = sncurve::ReadTableData(text, kPath, dialect, {});
    CheckOutcome(loaded, text);

    if (text.find('\r') == std::string::npos && text.find('\n') != std::string::npos) {
        std::string crlf;
        for (const char c : text) {
            if (c == '\n') crlf.push_back('\r');
            crlf.push_back(c);
        }
        Require(SameOutcome(loaded, sncurve::ReadTableData(crlf, kPath, dialect, {})),
                "CR LF line ends must read exactly like LF");
    }
    if (!text.starts_with("\xEF\xBB\xBF")) {
        Require(
            SameOutcome(loaded, sncurve::ReadTableData("\xEF\xBB\xBF" + text, kPath, dialect, {})),
            "a byte-order mark must change nothing");
    }
    // Inputs stay far below the reader's limits, so the file must read as the text does.
    if (text.size() < sncurve::kMaxTableLineBytes) {
        Require(SameOutcome(loaded, LoadFromFile(text, dialect)),
                "a file must read exactly like its text");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    // The delimiter found from the header as a .csv and a .tsv file would find it, and each of
    // the three given, with decimal commas allowed or not.
    for (const char usual : {',', '\t'}) Exercise(text, sncurve::TableDialect{{}, usual, false});
    for (const char given : {',', ';', '\t'}) {
        for (const bool decimalComma : {false, true}) {
            Exercise(text, sncurve::TableDialect{given, given, decimalComma});
        }
    }
    return 0;
}
