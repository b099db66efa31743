// Feeds arbitrary bytes to the loader as the content of an input file and, when a table comes
// out, computes the least-squares start and the cost of that start on it, plainly and on
// prepared records. Besides crashes, sanitizer reports, leaks and slow inputs, it stops on a
// broken promise: a table that is not what the model accepts, a refusal without its message, a
// file with Windows line ends that loads differently from the same file with Unix line ends, or
// a prepared cost that differs from the plain one.
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "base/c_file.hpp"
#include "formats/data_loader.hpp"
#include "model/cost.hpp"
#include "model/param_vector.hpp"
#include "model/prepared_data.hpp"
#include "model/start_point.hpp"

namespace {

sncurve::LoadResult Load(const std::string& bytes) {
    // fmemopen only reads from the buffer in "r" mode; the cast drops const for its signature.
    const sncurve::CFile in(fmemopen(const_cast<char*>(bytes.data()), bytes.size(), "r"));
    if (!in) std::abort();
    return sncurve::LoadTestData(in.get(), "fuzz-input");
}

void Require(bool promise, const char* what) {
    if (promise) return;
    std::fprintf(stderr, "loader_fuzz: %s\n", what);
    std::abort();
}

void CheckOutcome(const sncurve::LoadResult& loaded) {
    if (!loaded) {
        Require(loaded.Error().path == "fuzz-input", "a refusal must name the file");
        return;
    }
    const sncurve::DataTable& table = *loaded;
    Require(!table.empty(), "a table must hold at least one record");
    for (const sncurve::TestRecord& row : table) {
        Require(std::isfinite(row.Sa) && row.Sa > 0.0 && std::isfinite(row.N) && row.N > 0.0 &&
                    std::isfinite(row.flag),
                "a loaded record must have finite Sa > 0, N > 0 and a finite flag");
    }
}

bool SameTable(const sncurve::DataTable& a, const sncurve::DataTable& b);

bool SameOutcome(const sncurve::LoadResult& a, const sncurve::LoadResult& b) {
    if (a.HasValue() != b.HasValue()) return false;
    if (!a) {
        const sncurve::LoadError& x = a.Error();
        const sncurve::LoadError& y = b.Error();
        return x.kind == y.kind && x.record == y.record && x.position == y.position &&
               x.numbersRead == y.numbersRead && x.excerpt == y.excerpt && x.reason == y.reason;
    }
    return SameTable(*a, *b);
}

// Bitwise: -0 and 0 or two NaNs must not pass as equal by accident.
bool SameNumber(double a, double b) {
    return std::signbit(a) == std::signbit(b) && a == b;
}

bool SameTable(const sncurve::DataTable& a, const sncurve::DataTable& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (!SameNumber(a[i].Sa, b[i].Sa) || !SameNumber(a[i].N, b[i].N) ||
            !SameNumber(a[i].flag, b[i].flag)) {
            return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const sncurve::LoadResult loaded = Load(bytes);
    CheckOutcome(loaded);

    if (bytes.find('\r') == std::string::npos && bytes.find('\n') != std::string::npos) {
        std::string crlf;
        for (const char c : bytes) {
            if (c == '\n') crlf.push_back('\r');
            crlf.push_back(c);
        }
        Require(SameOutcome(loaded, Load(crlf)), "CRLF line ends must load exactly like LF");
    }

    if (!loaded) return 0;
    const sncurve::DataTable& table = *loaded;
    sncurve::ParamVector start(4, 0.0);  // 1-based: [1] = a1, [2] = a0, [3] = BETA
    sncurve::LeastSquaresStart(table, start);
    // The estimation evaluates the cost on prepared records; it must be the
    // plain cost bit for bit, whatever stress levels the data repeat.
    const double cost = sncurve::Cost(table, start);
    const double prepared = sncurve::Cost(sncurve::PrepareData(table), start);
    Require(std::bit_cast<std::uint64_t>(cost) == std::bit_cast<std::uint64_t>(prepared),
            "the cost on prepared records must equal the plain cost bit for bit");
    return 0;
}
