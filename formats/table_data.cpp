#include "formats/table_data.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <utility>

#include "base/text_format.hpp"

namespace sncurve {
namespace {

constexpr std::size_t kExcerptLength = 20;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

LoadError MakeError(LoadError::Kind kind, const std::string& path, int line) {
    LoadError error;
    error.kind = kind;
    error.path = path;
    error.line = line;
    return error;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// The fields of one line, or the 1-based column whose quoted field is broken.
struct SplitLine {
    std::vector<std::string> fields;
    int badQuoteColumn = 0;
};

SplitLine SplitFields(std::string_view line, char delimiter) {
    SplitLine split;
    std::size_t i = 0;
    const auto skipBlanks = [&] {
        while (i < line.size() && line[i] != delimiter && IsBlank(line[i])) ++i;
    };
    for (;;) {
        skipBlanks();
        std::string field;
        if (i < line.size() && line[i] == '"') {
            bool closed = false;
            for (++i; i < line.size(); ++i) {
                if (line[i] != '"') {
                    field.push_back(line[i]);
                } else if (i + 1 < line.size() && line[i + 1] == '"') {
                    field.push_back('"');
                    ++i;
                } else {
                    closed = true;
                    ++i;
                    break;
                }
            }
            skipBlanks();
            if (!closed || (i < line.size() && line[i] != delimiter)) {
                split.badQuoteColumn = static_cast<int>(split.fields.size()) + 1;
                return split;
            }
        } else {
            const std::size_t end = std::min(line.find(delimiter, i), line.size());
            field = Trimmed(line.substr(i, end - i));
            i = end;
        }
        split.fields.push_back(std::move(field));
        if (i >= line.size()) return split;
        ++i;  // past the delimiter
    }
}

// The header name without a trailing unit in brackets: "sa [mpa]" and "sa (mpa)" give "sa".
std::string_view WithoutUnit(std::string_view name) {
    if (name.empty() || (name.back() != ']' && name.back() != ')')) return name;
    const std::size_t open = name.rfind(name.back() == ']' ? '[' : '(');
    if (open == std::string_view::npos || open == 0) return name;
    return Trimmed(name.substr(0, open));
}

// Whether a header cell, lower case, names `wanted` (lower case).
bool Names(const std::string& cell, const std::string& wanted) {
    return cell == wanted || WithoutUnit(cell) == wanted;
}

std::string Joined(const std::vector<std::string>& names) {
    std::string joined;
    for (const std::string& name : names) joined += (joined.empty() ? "" : ", ") + name;
    return joined;
}

// The 0-based column of every quantity in kTableQuantities order.
using ColumnIndex = std::array<std::size_t, 3>;

Result<ColumnIndex, LoadError> FindColumns(const std::vector<std::string>& header, int line,
                                           const std::vector<std::string>& columns,
                                           const std::string& path) {
    std::vector<std::string> cells;
    for (const std::string& name : header) cells.push_back(Lower(name));
    ColumnIndex index{};
    for (std::size_t q = 0; q < kTableQuantities.size(); ++q) {
        const std::vector<std::string> shown =
            columns.empty() ? kDefaultColumnNames[q] : std::vector<std::string>{columns[q]};
        std::vector<std::string> wanted;
        for (const std::string& name : shown) wanted.push_back(Lower(Trimmed(name)));
        std::optional<std::size_t> found;
        for (std::size_t c = 0; c < cells.size(); ++c) {
            const bool named = std::any_of(wanted.begin(), wanted.end(), [&](const std::string& w) {
                return Names(cells[c], w);
            });
            if (!named) continue;
            if (found) {
                LoadError error = MakeError(LoadError::Kind::kAmbiguousColumn, path, line);
                error.column = static_cast<int>(*found) + 1;
                error.otherColumn = static_cast<int>(c) + 1;
                error.quantity = kTableQuantities[q];
                return Failure{std::move(error)};
            }
            found = c;
        }
        if (!found) {
            LoadError error = MakeError(LoadError::Kind::kMissingColumn, path, line);
            error.quantity = kTableQuantities[q];
            error.accepted = Joined(shown);
            return Failure{std::move(error)};
        }
        index[q] = *found;
    }
    return index;
}

// Up to kExcerptLength bytes of a field, non-printable ones as \xHH.
std::string Excerpt(std::string_view field) {
    std::string excerpt;
    for (std::size_t k = 0; k < field.size() && k < kExcerptLength; ++k) {
        const auto c = static_cast<unsigned char>(field[k]);
        excerpt += std::isprint(c) ? std::string(1, field[k]) : FormatText("\\x%02X", c);
    }
    return excerpt;
}

// The whole field as a number, converted as the plain format's "%lf" converts it.
std::optional<double> WholeNumber(const std::string& field) {
    if (field.empty()) return std::nullopt;
    char* end = nullptr;
    const double value = std::strtod(field.c_str(), &end);
    if (end != field.c_str() + field.size()) return std::nullopt;
    return value;
}

bool FitsModel(const TestRecord& r) {
    return std::isfinite(r.Sa) && r.Sa > 0.0 && std::isfinite(r.N) && r.N > 0.0 &&
           std::isfinite(r.flag);
}

// Hands out the lines of a text with their 1-based numbers, without line ends.
class LineReader {
  public:
    explicit LineReader(std::string_view text) : rest_(text) {}

    // The next line that is neither blank nor a comment; empty at the end of the text.
    std::optional<std::string_view> NextContentLine() {
        while (!rest_.empty()) {
            const std::size_t end = std::min(rest_.find('\n'), rest_.size());
            std::string_view line = rest_.substr(0, end);
            rest_.remove_prefix(std::min(end + 1, rest_.size()));
            ++number_;
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            const std::string_view content = Trimmed(line);
            if (!content.empty() && content.front() != '#') return line;
        }
        return std::nullopt;
    }

    int Number() const { return number_; }

  private:
    std::string_view rest_;
    int number_ = 0;
};

}  // namespace

LoadResult ReadTableData(const std::string& text, const std::string& path, char delimiter,
                         const std::vector<std::string>& columns) {
    std::string_view body = text;
    if (body.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
        body.remove_prefix(kByteOrderMark.size());
    }
    LineReader lines(body);
    const std::optional<std::string_view> headerLine = lines.NextContentLine();
    if (!headerLine) return Failure{MakeError(LoadError::Kind::kNoHeader, path, 0)};
    const int headerNumber = lines.Number();
    const SplitLine header = SplitFields(*headerLine, delimiter);
    if (header.badQuoteColumn > 0) {
        LoadError error = MakeError(LoadError::Kind::kBadQuote, path, headerNumber);
        error.column = header.badQuoteColumn;
        return Failure{std::move(error)};
    }
    const Result<ColumnIndex, LoadError> index =
        FindColumns(header.fields, headerNumber, columns, path);
    if (!index) return Failure{index.Error()};

    DataTable table;
    while (const std::optional<std::string_view> line = lines.NextContentLine()) {
        const SplitLine split = SplitFields(*line, delimiter);
        if (split.badQuoteColumn > 0) {
            LoadError error = MakeError(LoadError::Kind::kBadQuote, path, lines.Number());
            error.column = split.badQuoteColumn;
            return Failure{std::move(error)};
        }
        std::array<double, 3> values{};
        for (std::size_t q = 0; q < values.size(); ++q) {
            const std::size_t column = (*index)[q];
            const auto fieldError = [&](LoadError::Kind kind) {
                LoadError error = MakeError(kind, path, lines.Number());
                error.record = static_cast<int>(table.size()) + 1;
                error.column = static_cast<int>(column) + 1;
                error.columnName = header.fields[column];
                error.quantity = kTableQuantities[q];
                return error;
            };
            if (column >= split.fields.size()) {
                return Failure{fieldError(LoadError::Kind::kMissingField)};
            }
            const std::optional<double> value = WholeNumber(split.fields[column]);
            if (!value) {
                LoadError error = fieldError(LoadError::Kind::kNotANumberField);
                error.excerpt = Excerpt(split.fields[column]);
                return Failure{std::move(error)};
            }
            values[q] = *value;
        }
        const TestRecord record{values[0], values[1], values[2]};
        if (!FitsModel(record)) {
            LoadError error = MakeError(LoadError::Kind::kOutOfDomain, path, lines.Number());
            error.record = static_cast<int>(table.size()) + 1;
            error.Sa = record.Sa;
            error.N = record.N;
            error.flag = record.flag;
            return Failure{std::move(error)};
        }
        table.push_back(record);
    }
    if (table.empty()) return Failure{MakeError(LoadError::Kind::kNoNumbers, path, 0)};
    return table;
}

LoadResult LoadTableData(const std::string& path, char delimiter,
                         const std::vector<std::string>& columns) {
    const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        LoadError error = MakeError(LoadError::Kind::kOpenFailure, path, 0);
        error.reason = std::strerror(errno);
        return Failure{std::move(error)};
    }
    // A file known to be too large is refused unread; any other input is measured as it comes,
    // so that a device or an endless pipe stops at the limits.
    struct stat info {};
    if (::fstat(::fileno(file.get()), &info) == 0 && S_ISREG(info.st_mode) &&
        static_cast<std::uintmax_t>(info.st_size) > kMaxTableBytes) {
        return Failure{MakeError(LoadError::Kind::kTooLarge, path, 0)};
    }
    std::string text;
    std::size_t lineStart = 0;  // where the line being read begins in `text`
    int line = 1;
    char buffer[65536];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0;) {
        if (got > kMaxTableBytes - text.size()) {
            return Failure{MakeError(LoadError::Kind::kTooLarge, path, 0)};
        }
        const std::size_t scanned = text.size();
        text.append(buffer, got);
        std::size_t end = text.find('\n', scanned);
        for (; end != std::string::npos && end - lineStart <= kMaxTableLineBytes;
             end = text.find('\n', end + 1)) {
            ++line;
            lineStart = end + 1;
        }
        if (std::min(end, text.size()) - lineStart > kMaxTableLineBytes) {
            return Failure{MakeError(LoadError::Kind::kLineTooLong, path, line)};
        }
    }
    if (std::ferror(file.get())) {
        LoadError error = MakeError(LoadError::Kind::kReadFailure, path, 0);
        error.reason = std::strerror(errno);
        return Failure{std::move(error)};
    }
    return ReadTableData(text, path, delimiter, columns);
}

}  // namespace sncurve
