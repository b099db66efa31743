#pragma once

#include <cstddef>
#include <cstdio>
#include <optional>
#include <span>
#include <string>

#include "base/result.hpp"
#include "model/data_table.hpp"

namespace sncurve {

// Why a test-data file could not be loaded; which fields hold data depends on the kind.
struct LoadError {
    enum class Kind {
        kOpenFailure,       // the file cannot be opened
        kReadFailure,       // reading failed: reason
        kNoNumbers,         // the file holds no number at all
        kIncompleteRecord,  // the file ends inside record `record`, after `numbersRead` numbers
        kNotANumber,        // record `record`, number `position` (1..3) is `excerpt`, no decimal
                            // number
        kOutOfDomain,       // record `record` (at `line` in a table) holds (Sa, N, flag) outside
                            // the model
        kUtf16,             // the file is UTF-16 text
        // Only tables with a header row (CSV, TSV) give these.
        kNoHeader,         // the file holds no header row, only comments and blank lines
        kBadQuote,         // line `line`, column `column`: a quoted field does not end on its line
        kMissingColumn,    // the header has no column for `quantity`; `accepted` lists the names
        kAmbiguousColumn,  // columns `column` and `otherColumn` both name `quantity`
        kMissingField,     // line `line` ends before column `column` (`columnName`, `quantity`)
        kNotANumberField,  // line `line`, column `column` (`columnName`, `quantity`): `excerpt`
        kTooLarge,         // the file holds more than kMaxTableBytes
        kLineTooLong,      // line `line` is longer than kMaxTableLineBytes
        kNotAStatusField,  // as kNotANumberField in the flag column: neither number nor status
    };
    // The most characters of a word that a message quotes.
    static constexpr std::size_t kExcerptLength = 20;

    Kind kind = Kind::kOpenFailure;
    std::string path;     // the file as named by the caller
    std::string reason;   // kOpenFailure, kReadFailure: the system's reason
    int record = 0;       // 1 for the first record
    int numbersRead = 0;  // kIncompleteRecord
    int position = 0;     // kNotANumber
    std::string excerpt;  // kNotANumber: up to 20 bytes, non-printable ones as \xHH
    double Sa = 0.0;      // kOutOfDomain: the record's numbers
    double N = 0.0;
    double flag = 0.0;
    int line = 0;            // tables: 1 for the file's first line; 0 for the plain format
    int column = 0;          // tables: 1 for the first column
    int otherColumn = 0;     // kAmbiguousColumn: the later of the two columns
    std::string columnName;  // tables: the header's name of `column`
    std::string quantity;    // tables: "Sa", "N" or "flag", the record field concerned
    std::string accepted;    // kMissingColumn: the header names looked for, comma-separated
    std::string found;       // kMissingColumn: the header's names, quoted, comma-separated
};

// The records of a test-data file, at least one, in file order.
using LoadResult = Result<DataTable, LoadError>;

// Loads the file at `path`.
LoadResult LoadTestData(const std::string& path);

// Loads from the opened stream `in` up to its end; `path` names the file in errors.
LoadResult LoadTestData(std::FILE* in, const std::string& path);

// The first record of `table` outside the model's domain (Sa or N not finite or not above 0, or
// a flag that is not finite) as the plain format's error kOutOfDomain; `path` names the data in
// it. Empty when every record fits.
std::optional<LoadError> CheckDomain(std::span<const TestRecord> table, const std::string& path);

}  // namespace sncurve
