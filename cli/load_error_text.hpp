#pragma once

#include <string>

#include "formats/data_loader.hpp"

namespace sncurve {
namespace text {

// The messages for a data file that cannot be loaded, one table for the dialogue, the argument
// mode and the report. Each stands between empty lines, as the dialogue prints it.

// The data file cannot be opened: file name, system reason.
inline constexpr char kCannotOpenData[] = "Error: cannot open the data file %s (%s).";

// The input file cannot be read: file name, system reason.
inline constexpr char kReadFailure[] = "\nError: file %s cannot be read (%s).\n";

// The input file holds no number at all: file name.
inline constexpr char kNoNumbers[] = "\nError: file %s holds no numbers.\n";

// The file ends inside a record: file name, record number, numbers it holds.
inline constexpr char kIncompleteRecord[] =
    "\nError: file %s ends inside record %d, after %d of its 3 numbers (Sa, N, flag).\n";

// Text that is not a decimal number: file name, record number, position 1..3, excerpt.
inline constexpr char kNotANumber[] =
    "\nError: file %s, record %d, number %d of 3: expected a decimal number, found \"%s\".\n";

// A file in UTF-16: file name.
inline constexpr char kUtf16[] =
    "\nError: file %s: UTF-16 is not supported; save the table as UTF-8.\n";

// A record outside the model: file name, record number, Sa, N, flag.
inline constexpr char kRecordOutOfDomain[] =
    "\nError: file %s, record %d (Sa = %g, N = %g, flag = %g): Sa and N must be finite and "
    "greater than 0, the flag finite.\n";

// The loader's messages for tables (CSV, TSV), which only the argument mode reads.

// A table holds no header row: file name.
inline constexpr char kNoHeader[] =
    "\nError: file %s holds no header row naming its columns, only comments and blank lines.\n";

// A quoted field does not end on its line: file name, line, column.
inline constexpr char kBadQuote[] =
    "\nError: file %s, line %d, column %d: a quoted field does not end on its line.\n";

// The header names no column for a record field: file name, header line, field, accepted names,
// the header's names.
inline constexpr char kMissingColumn[] =
    "\nError: file %s, line %d (the header): no column for %s; the names looked for are: %s; "
    "the columns found are: %s. Choose the columns with --columns.\n";

// Two columns name the same record field: file name, header line, column, column, field.
inline constexpr char kAmbiguousColumn[] =
    "\nError: file %s, line %d (the header): columns %d and %d both name %s. Choose one with "
    "--columns.\n";

// A line ends before a chosen column: file name, line, column, header name, field.
inline constexpr char kMissingField[] =
    "\nError: file %s, line %d ends before column %d (\"%s\", the %s column).\n";

// Text that is no decimal number in a chosen column: file name, line, column, header name,
// excerpt.
inline constexpr char kNotANumberField[] =
    "\nError: file %s, line %d, column %d (\"%s\"): expected a decimal number, found \"%s\".\n";

// A flag field that is neither a number nor a status word: file name, line, column, header name,
// excerpt.
inline constexpr char kNotAStatusField[] =
    "\nError: file %s, line %d, column %d (\"%s\"): expected a decimal number or a status such as "
    "failure or run-out, found \"%s\".\n";

// A record of a table outside the model: file name, line, record number, Sa, N, flag.
inline constexpr char kTableRecordOutOfDomain[] =
    "\nError: file %s, line %d, record %d (Sa = %g, N = %g, flag = %g): Sa and N must be finite "
    "and greater than 0, the flag finite.\n";

// A table larger than the reader takes: file name, the limit in MB.
inline constexpr char kTooLarge[] =
    "\nError: file %s holds more than %zu MB, far more than a table of test results; it was not "
    "loaded.\n";

// A line of a table longer than the reader takes: file name, line, the limit in KB.
inline constexpr char kLineTooLong[] =
    "\nError: file %s, line %d is longer than %zu KB, far longer than a line of a table of test "
    "results; the file was not loaded.\n";

}  // namespace text

// The dialogue's message for a data file that could not be loaded (starts and ends with "\n");
// `openFailure` is the dialogue's own text for a file that cannot be opened (file name). The file
// name, header cells, excerpts and reasons show every byte PrintableText escapes as \xHH; printable
// text, UTF-8 included, stands as it is.
std::string LoadErrorText(const LoadError& error, const char* openFailure);

// The programs' message for the same, one line without its line feed.
std::string LoadErrorLine(const LoadError& error);

}  // namespace sncurve
