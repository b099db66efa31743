#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "formats/data_loader.hpp"

namespace sncurve {

// The record fields a table's columns hold, in the order of a --columns list.
inline constexpr std::array<std::string_view, 3> kTableQuantities = {"Sa", "N", "flag"};

// The header names a column of each quantity may have unless the caller chooses, in the order of
// kTableQuantities, lower case.
inline const std::array<std::vector<std::string>, 3> kDefaultColumnNames = {{
    {"sa", "s", "stress", "amplitude"},
    {"n", "cycles", "life"},
    {"flag", "failure", "failed", "status"},
}};

// Reads a table of test results from `text`: lines separated by LF or CR LF, fields by
// `delimiter` (',' or '\t'). Lines whose first non-blank character is '#' and blank lines are
// skipped; the first other line is the header, every later one a record. A field may be quoted
// with '"' ("" for a quote inside it); blanks around fields are dropped; a UTF-8 byte-order mark
// before the header is ignored. A header name matches a wanted name case-insensitively, whole or
// without a trailing unit in brackets ("Sa [MPa]" is Sa). `columns` holds the header names of
// the Sa, N and flag columns, or is empty for kDefaultColumnNames; other columns are ignored.
// Every record must hold a number in each chosen column, with Sa and N finite and above 0 and the
// flag finite. `path` names the file in errors.
LoadResult ReadTableData(const std::string& text, const std::string& path, char delimiter,
                         const std::vector<std::string>& columns);

// The most bytes LoadTableData reads from a table, and from one of its lines. A million test
// results with a few columns of notes fit; a device, an endless pipe or a file named by mistake
// is refused as soon as it passes either, before it fills the memory.
inline constexpr std::size_t kMaxTableBytes = 128 * 1024 * 1024;
inline constexpr std::size_t kMaxTableLineBytes = 64 * 1024;

// Reads the file at `path` as ReadTableData does, refusing it when it grows beyond kMaxTableBytes
// or a line beyond kMaxTableLineBytes.
LoadResult LoadTableData(const std::string& path, char delimiter,
                         const std::vector<std::string>& columns);

}  // namespace sncurve
