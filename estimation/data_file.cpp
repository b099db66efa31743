/*
 * Picks the loader for a data file: a format set in the options wins over the one suggested by the
 * file name's ending, and a name with neither known ending is read as plain.
 */
#include "estimation/data_file.hpp"

#include <algorithm>
#include <cctype>

#include "estimation/table_data.hpp"

namespace sncurve {
namespace {

bool SameLetters(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // std::tolower is undefined for negative values other than EOF, which a char may
               // hold, hence the casts.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

bool EndsWith(std::string_view name, std::string_view ending) {
    // The length test must come first: for a shorter name the unsigned subtraction would wrap and
    // substr would throw.
    return name.size() >= ending.size() &&
           SameLetters(name.substr(name.size() - ending.size()), ending);
}

}  // namespace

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

DataFileFormat EffectiveFormat(const std::string& path, const DataFileOptions& options) {
    return options.format.value_or(FormatFromName(path));
}

LoadResult LoadDataFile(const std::string& path, const DataFileOptions& options) {
    switch (EffectiveFormat(path, options)) {
        case DataFileFormat::kCsv:
            return LoadTableData(path, ',', options.columns);
        case DataFileFormat::kTsv:
            return LoadTableData(path, '\t', options.columns);
        case DataFileFormat::kPlain:
            break;
    }
    // The plain loader is given no columns, so options.columns has no effect here.
    return LoadTestData(path);
}

}  // namespace sncurve
