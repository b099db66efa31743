#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/data_loader.hpp"

namespace sncurve {

// The record fields a table's columns hold, in the order of a --columns list.
inline constexpr std::array<std::string_view, 3> kTableQuantities = {"Sa", "N", "flag"};

// The header names a column of each quantity may have unless the caller chooses, in the order of
// kTableQuantities, in groups: a name of a later group counts only when no column has a name of
// an earlier one (a "Load [kN]" column beside "Stress [MPa]" is not Sa). Names are compared as
// HeaderKey gives them.
inline const std::array<std::vector<std::vector<std::string_view>>, 3> kDefaultColumnNames = {{
    {{"Sa", "S", "stress", "amplitude", "stress amplitude", "stress S", "stress Sa"},
     {"load", "load amplitude"}},
    {{"N", "Nf", "cycles", "life", "cycles to failure", "number of cycles", "cycles N"}},
    {{"flag", "failure", "failed", "status", "broken", "fracture", "run-out", "censored",
      "suspended", "survived"}},
}};

// The names of a flag column that holds 1 for a run-out and 0 for a failure: its values are read
// the other way round.
inline constexpr std::array<std::string_view, 4> kRunoutColumnNames = {"run-out", "censored",
                                                                       "suspended", "survived"};

// A header name as it is compared: units in brackets or parentheses dropped ("Stress S [MPa]"),
// then every ASCII character other than a letter or digit, letters in lower case: "Cycles to
// failure" and "cycles-to-failure" both give "cyclestofailure". A name that is all unit keeps it;
// one without letters or digits stays as it is, blanks around it dropped, so that an empty header
// cell names nothing but an empty name.
std::string HeaderKey(std::string_view name);

// The header names of a column that numbers the tests in the order they were run, compared as
// HeaderKey gives them.
inline constexpr std::array<std::string_view, 6> kOrderColumnNames = {
    "order", "test order", "run order", "sequence", "test no", "test number"};

// How a table writes its fields.
struct TableDialect {
    // ',', ';' or '\t'; empty: the one of these that stands most often in the header line
    // outside quotes, `usualDelimiter` on a tie or when there is none.
    std::optional<char> delimiter;
    char usualDelimiter = ',';
    // A number may have one comma in place of its decimal point ("200,5"; a point still reads
    // as one); always so when the delimiter is ';'.
    bool decimalComma = false;
};

// Reads a table of test results from `text`: lines separated by LF or CR LF, fields by the
// dialect's delimiter. Lines whose first non-blank character is '#' and blank lines are skipped;
// the first other line is the header, every later one a record. A field may be quoted with '"'
// ("" for a quote inside it); blanks around fields are dropped; a UTF-8 byte-order mark before the
// header is ignored. `columns` holds the header names of the Sa, N and flag columns, or is empty
// for kDefaultColumnNames; names match by HeaderKey, other columns are ignored. Every record must
// hold a decimal number (IsDecimalNumber) in the Sa and N columns, finite and above 0; UTF-16
// text is refused. The flag column holds a decimal number, kept as it is (IsFailure gives its
// meaning), or a status word in any case: failure, failed,
// fail, broken, fracture, fractured; run-out, survived, censored, suspended; yes, y, true (= 1)
// and no, n, false (= 0). A column named as in kRunoutColumnNames is read the other way round: a
// number that IsFailure calls a failure, yes and true mean a run-out; any other number, no and
// false a failure; the other words keep their meaning. `path` names the file in errors.
LoadResult ReadTableData(const std::string& text, const std::string& path,
                         const TableDialect& dialect, const std::vector<std::string>& columns);

// A table's records in file order with, when its header has a column named as in
// kOrderColumnNames, the number that column gives each record (a number, kNotANumberField
// otherwise).
struct OrderedTable {
    DataTable table;
    std::vector<double> order;        // one per record; empty: no order column
    std::vector<std::string> labels;  // one per record when a label column was asked for
    // The unit the Sa column's header names in brackets or parentheses ("Stress amplitude [MPa]"
    // gives MPa); empty when it names none.
    std::string stressUnit;
};

// The records in the order of their order numbers, records of equal numbers in file order; in
// file order when there is no order column.
DataTable InTestOrder(OrderedTable ordered);

// Reads a table as ReadTableData does, and its order column if it has one.
Result<OrderedTable, LoadError> ReadOrderedTableData(const std::string& text,
                                                     const std::string& path,
                                                     const TableDialect& dialect,
                                                     const std::vector<std::string>& columns);

// A table's records with the text of one more column, record by record.
struct LabelledTable {
    DataTable records;
    std::vector<std::string> labels;  // empty when no label column was asked for
};
using LabelledResult = Result<LabelledTable, LoadError>;

// What the errors about the label column name as its quantity.
inline constexpr char kLabelQuantity[] = "group";

// Reads the table as ReadTableData does, and the field of column `labelColumn` (a header name,
// matched by HeaderKey; none when empty) of every record as its label.
LabelledResult ReadLabelledTableData(const std::string& text, const std::string& path,
                                     const TableDialect& dialect,
                                     const std::vector<std::string>& columns,
                                     const std::string& labelColumn);

// The most bytes LoadTableData reads from a table, and from one of its lines. A million test
// results with a few columns of notes fit; a device, an endless pipe or a file named by mistake
// is refused as soon as it passes either, before it fills the memory.
inline constexpr std::size_t kMaxTableBytes = 128 * 1024 * 1024;
inline constexpr std::size_t kMaxTableLineBytes = 64 * 1024;

// Reads the file at `path` as ReadTableData does, refusing it when it grows beyond kMaxTableBytes
// or a line beyond kMaxTableLineBytes.
LoadResult LoadTableData(const std::string& path, const TableDialect& dialect,
                         const std::vector<std::string>& columns);

// The unit in brackets or parentheses at the end of a header name, blanks around it dropped:
// "Stress amplitude [MPa]" and "S (MPa)" give MPa; empty when there is none.
std::string HeaderUnit(std::string_view name);

// Reads the file at `path` as ReadOrderedTableData does, within the limits of LoadTableData.
Result<OrderedTable, LoadError> LoadOrderedTableData(const std::string& path,
                                                     const TableDialect& dialect,
                                                     const std::vector<std::string>& columns);

// Reads the file at `path` as ReadLabelledTableData does, within the limits of LoadTableData.
LabelledResult LoadLabelledTableData(const std::string& path, const TableDialect& dialect,
                                     const std::vector<std::string>& columns,
                                     const std::string& labelColumn);

}  // namespace sncurve
