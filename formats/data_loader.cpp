#include "formats/data_loader.hpp"

#include <array>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

#include "base/c_file.hpp"
#include "base/text_format.hpp"
#include "formats/decimal_scan.hpp"
#include "formats/utf16_text.hpp"

namespace sncurve {
namespace {

constexpr std::int32_t kRecordSize = 3;

// The three numbers of the record being read, 1-based: [1] = Sa, [2] = N, [3] = flag; [0] holds
// no data. Never cleared between records.
using ReadBuffer = std::array<double, 4>;

LoadError RecordError(LoadError::Kind kind, const std::string& path, int record = 0) {
    LoadError error;
    error.kind = kind;
    error.path = path;
    error.record = record;
    return error;
}

// Up to LoadError::kExcerptLength characters of the word that begins at or after `start`,
// non-printable bytes as \xHH. Rewinding to `start` shows what the failed conversion met, including
// what it consumed; a stream that cannot seek shows what is left.
std::string Excerpt(std::FILE* in, long start) {
    if (start >= 0) std::fseek(in, start, SEEK_SET);
    int c = std::getc(in);
    while (c != EOF && std::isspace(c)) c = std::getc(in);
    std::string excerpt;
    for (std::size_t count = 0; c != EOF && !std::isspace(c) && count < LoadError::kExcerptLength;
         ++count) {
        if (std::isprint(c)) {
            excerpt.push_back(static_cast<char>(c));
        } else {
            excerpt += FormatText("\\x%02X", static_cast<unsigned>(c));
        }
        c = std::getc(in);
    }
    return excerpt;
}

struct RecordRead {
    int numbersRead = 0;               // how many of the record's 3 numbers were read
    std::optional<LoadError> failure;  // the error that stops the load
};

// Reads the numbers of record `record` into buffer positions 1..3 until the stream ends.
// `offset` is the stream's position before the first of them, or -1 for a stream that cannot
// tell; it moves past each number read. Counting the characters each conversion consumes gives
// the position an ftell before every number would, without its system call per number.
RecordRead ReadRecord(std::FILE* in, ReadBuffer& buffer, std::int32_t record,
                      const std::string& path, long& offset) {
    RecordRead read;
    for (int position = 1; position <= kRecordSize; ++position) {
        const long start = offset;
        const Scanned scanned = ScanDecimal(in);
        const int readErrno = errno;
        if (scanned.outcome == ScanOutcome::kNumber) {
            buffer[static_cast<std::size_t>(position)] = scanned.value;
            ++read.numbersRead;
            if (offset >= 0) offset += scanned.consumed;
        } else if (scanned.outcome != ScanOutcome::kEnd) {
            // Text that is no number stays in the stream; reading on would never reach the end.
            LoadError error = RecordError(LoadError::Kind::kNotANumber, path, record);
            error.position = position;
            // A stream that cannot seek shows what is left after the part of the number read.
            error.excerpt =
                start >= 0 ? Excerpt(in, start)
                           : (scanned.lead + Excerpt(in, -1)).substr(0, LoadError::kExcerptLength);
            read.failure = std::move(error);
            return read;
        } else {
            if (std::ferror(in)) {
                LoadError failure = RecordError(LoadError::Kind::kReadFailure, path);
                failure.reason = std::strerror(readErrno);
                read.failure = std::move(failure);
            }
            return read;
        }
    }
    return read;
}

// Whether the stream, from `begin` on, is UTF-16 text; false when it cannot seek back there.
bool IsUtf16(std::FILE* in, long begin) {
    char start[2] = {};
    return begin >= 0 && std::fseek(in, begin, SEEK_SET) == 0 &&
           std::fread(start, 1, sizeof start, in) == sizeof start &&
           StartsAsUtf16(std::string_view(start, sizeof start));
}

// A failure in the first record of UTF-16 text says so instead of showing its bytes.
LoadError FirstRecordFailure(std::FILE* in, long begin, LoadError failure) {
    if (failure.kind == LoadError::Kind::kNotANumber && IsUtf16(in, begin)) {
        return RecordError(LoadError::Kind::kUtf16, failure.path);
    }
    return failure;
}

// The record the read buffer holds.
TestRecord RecordOf(const ReadBuffer& buffer) {
    return TestRecord{buffer[1], buffer[2], buffer[3]};
}

LoadError Incomplete(const std::string& path, std::int32_t record, int numbersRead) {
    LoadError error = RecordError(LoadError::Kind::kIncompleteRecord, path, record);
    error.numbersRead = numbersRead;
    return error;
}

bool IsAllZero(const TestRecord& record) {
    return record.Sa == 0.0 && record.N == 0.0 && record.flag == 0.0;
}

}  // namespace

std::optional<LoadError> CheckDomain(std::span<const TestRecord> table, const std::string& path) {
    for (std::size_t i = 0; i < table.size(); ++i) {
        const TestRecord& row = table[i];
        const bool saFits = std::isfinite(row.Sa) && row.Sa > 0.0;
        const bool nFits = std::isfinite(row.N) && row.N > 0.0;
        if (!saFits || !nFits || !std::isfinite(row.flag)) {
            LoadError error =
                RecordError(LoadError::Kind::kOutOfDomain, path, static_cast<int>(i) + 1);
            error.Sa = row.Sa;
            error.N = row.N;
            error.flag = row.flag;
            return error;
        }
    }
    return {};
}

LoadResult LoadTestData(const std::string& path) {
    const CFile file(std::fopen(path.c_str(), "r"));
    if (!file) {
        LoadError error = RecordError(LoadError::Kind::kOpenFailure, path);
        error.reason = std::strerror(errno);
        return Failure{std::move(error)};
    }
    return LoadTestData(file.get(), path);
}

LoadResult LoadTestData(std::FILE* in, const std::string& path) {
    ReadBuffer buffer{};
    DataTable table;

    // The one position asked of the stream; the reads keep it up to date.
    const long begin = std::ftell(in);
    long offset = begin;
    std::int32_t record = 1;
    RecordRead read = ReadRecord(in, buffer, record, path, offset);
    if (read.failure) return Failure{FirstRecordFailure(in, begin, std::move(*read.failure))};
    if (read.numbersRead == 0) return Failure{RecordError(LoadError::Kind::kNoNumbers, path)};
    if (read.numbersRead < kRecordSize) return Failure{Incomplete(path, record, read.numbersRead)};
    table.push_back(RecordOf(buffer));

    // The end of the file is tested only after whole records. When the last record is followed
    // by whitespace, the end is met only by one more pass that reads no number; its record repeats
    // the buffer and is dropped below.
    bool lastPassReadNothing = false;
    while (!std::feof(in)) {
        ++record;
        read = ReadRecord(in, buffer, record, path, offset);
        if (read.failure) return Failure{std::move(*read.failure)};
        if (read.numbersRead > 0 && read.numbersRead < kRecordSize) {
            return Failure{Incomplete(path, record, read.numbersRead)};
        }
        lastPassReadNothing = read.numbersRead == 0;
        table.push_back(RecordOf(buffer));
    }

    // Trailing-record rule: only the tail is examined. A genuine last record stays whatever it
    // equals; a tail of three zeros goes.
    if (table.size() >= 2 && (lastPassReadNothing || IsAllZero(table.back()))) table.pop_back();

    if (std::optional<LoadError> outOfDomain = CheckDomain(table, path)) {
        return Failure{std::move(*outOfDomain)};
    }
    return table;
}

}  // namespace sncurve
