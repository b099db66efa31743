/*
 * Settles how a data file is read and hands it to the loader for that layout. EffectiveFormat
 * comes first, an explicit option winning over the name's ending; plain files then go to
 * LoadTestData, tables to the table loaders with the dialect DialectOf builds. The parsing
 * functions turn option text into values for DataFileOptions and return nullopt for text they do
 * not accept.
 */
#include "formats/data_file.hpp"

#include <algorithm>
#include <cctype>
#include <cstddef>

#include "formats/table_data.hpp"

namespace sncurve {
namespace {

bool SameLetters(std::string_view a, std::string_view b) {
    // The size test must come first, since std::equal reads as many characters of b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // tolower is undefined for negative values other than EOF, hence the casts for
               // bytes above 127.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

bool EndsWith(std::string_view name, std::string_view ending) {
    // Without the size test the subtraction would wrap around for a short name and substr would
    // throw.
    return name.size() >= ending.size() &&
           SameLetters(name.substr(name.size() - ending.size()), ending);
}

}  // namespace

TableDialect DialectOf(const DataFileOptions& options, DataFileFormat format) {
    return TableDialect{.delimiter = options.delimiter,
                        .usualDelimiter = format == DataFileFormat::kTsv ? '\t' : ',',
                        .decimalComma = options.decimalComma};
}

std::optional<std::vector<std::string>> ParseColumnList(const std::string& list) {
    // Starts with one empty name so that back() is valid; each comma opens another, so "Sa,N,"
    // gives three names, the last empty and refused below.
    std::vector<std::string> names(1);
    for (const char c : list) {
        if (c == ',') {
            names.emplace_back();
        } else {
            names.back().push_back(c);
        }
    }
    if (names.size() != 3) return std::nullopt;
    for (std::size_t i = 0; i < names.size(); ++i) {
        std::string& name = names[i];
        // For a name of blanks only, both searches give npos: the first erase clears it, and npos
        // + 1 wraps to 0 in the second.
        name.erase(0, name.find_first_not_of(" \t"));
        name.erase(name.find_last_not_of(" \t") + 1);
        if (name.empty()) return std::nullopt;
        // Earlier names are already trimmed, so "Sa, sa ,flag" is caught as a repeat.
        for (std::size_t k = 0; k < i; ++k) {
            if (SameLetters(name, names[k])) return std::nullopt;
        }
    }
    return names;
}

std::optional<DataFileFormat> ParseDataFileFormat(std::string_view name) {
    if (SameLetters(name, "plain")) return DataFileFormat::kPlain;
    if (SameLetters(name, "csv")) return DataFileFormat::kCsv;
    if (SameLetters(name, "tsv")) return DataFileFormat::kTsv;
    return std::nullopt;
}

DataFileFormat FormatFromName(const std::string& path) {
    if (EndsWith(path, ".csv")) return DataFileFormat::kCsv;
    if (EndsWith(path, ".tsv")) return DataFileFormat::kTsv;
    return DataFileFormat::kPlain;
}

std::optional<char> ParseDelimiter(std::string_view name) {
    if (name == "," || SameLetters(name, "comma")) return ',';
    if (name == ";" || SameLetters(name, "semicolon")) return ';';
    if (name == "\t" || SameLetters(name, "tab")) return '\t';
    return std::nullopt;
}

DataFileFormat EffectiveFormat(const std::string& path, const DataFileOptions& options) {
    return options.format.value_or(FormatFromName(path));
}

LoadResult LoadDataFile(const std::string& path, const DataFileOptions& options) {
    const DataFileFormat format = EffectiveFormat(path, options);
    if (format == DataFileFormat::kPlain) return LoadTestData(path);
    return LoadTableData(path, DialectOf(options, format), options.columns);
}

std::string DataFileStressUnit(const std::string& path, const DataFileOptions& options) {
    const DataFileFormat format = EffectiveFormat(path, options);
    if (format == DataFileFormat::kPlain) return {};
    const Result<OrderedTable, LoadError> read =
        LoadOrderedTableData(path, DialectOf(options, format), options.columns);
    return read ? read->units[0] : std::string();
}

LoadResult LoadDataFileInTestOrder(const std::string& path, const DataFileOptions& options) {
    const DataFileFormat format = EffectiveFormat(path, options);
    if (format == DataFileFormat::kPlain) return LoadTestData(path);
    Result<OrderedTable, LoadError> read =
        LoadOrderedTableData(path, DialectOf(options, format), options.columns);
    if (!read) return Failure{read.Error()};
    return InTestOrder(std::move(*read));
}

}  // namespace sncurve
