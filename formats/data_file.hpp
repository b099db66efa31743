#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/data_loader.hpp"
#include "formats/table_data.hpp"

namespace sncurve {

// How a data file lays out its records: the plain format of three numbers per record, or a
// table with a header row and fields separated by commas, semicolons or tabs (see
// table_data.hpp); CSV and TSV differ only in the delimiter a header without one is read with.
enum class DataFileFormat { kPlain, kCsv, kTsv };

// The format a name stands for: "plain", "csv" or "tsv", in any case; empty for anything else.
std::optional<DataFileFormat> ParseDataFileFormat(std::string_view name);

// The format a file's name suggests: a name ending in .csv or .tsv (any case) is such a table,
// any other name a plain file.
DataFileFormat FormatFromName(const std::string& path);

// The three header names of a --columns list such as "Sa,N,flag" (Sa, N and flag in this order),
// blanks around each dropped; empty unless there are three, none empty and no two equal apart
// from case.
std::optional<std::vector<std::string>> ParseColumnList(const std::string& list);

// The delimiter a name stands for: ",", ";" or a tab as themselves, or "comma", "semicolon" or
// "tab" in any case; empty for anything else.
std::optional<char> ParseDelimiter(std::string_view name);

// How to read a data file.
struct DataFileOptions {
    std::optional<DataFileFormat> format{};  // empty: from the file's name
    std::vector<std::string> columns{};  // tables: names of the Sa, N and flag columns, or empty
    std::optional<char> delimiter{};     // tables: empty to find it from the header
    bool decimalComma = false;           // tables: decimal commas whatever the delimiter
};

// The format the file at `path` is read in under `options`.
DataFileFormat EffectiveFormat(const std::string& path, const DataFileOptions& options);

// How a table of `format` is read under `options`.
TableDialect DialectOf(const DataFileOptions& options, DataFileFormat format);

// Loads the file at `path` in its effective format.
LoadResult LoadDataFile(const std::string& path, const DataFileOptions& options);

// The unit of Sa that the header of the table at `path` names (see OrderedTable::units);
// empty for a plain file, a table whose Sa column names none, or one that cannot be read.
std::string DataFileStressUnit(const std::string& path, const DataFileOptions& options);

// Loads the file at `path` as LoadDataFile does, the records in the order the tests were run:
// that of a table's order column (table_data.hpp, kOrderColumnNames) where it has one, records of
// equal numbers in file order; else the file's order.
LoadResult LoadDataFileInTestOrder(const std::string& path, const DataFileOptions& options);

}  // namespace sncurve
