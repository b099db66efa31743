/*
 * Turns a delimited text table into test records, with optional order values, labels and units.
 * Loading by path first reads the file within size limits; every route then goes through
 * ReadTable, which picks the delimiter from the header line, matches header names to quantities by
 * their HeaderKey, and converts the remaining lines one by one. The first problem ends the reading
 * with a LoadError that names the place, so no partial table is returned. InTestOrder is a
 * separate step, which callers apply to an ordered table when they want it sorted.
 */
#include "formats/table_data.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <numeric>
#include <optional>
#include <string_view>
#include <utility>

#include "base/c_file.hpp"
#include "base/number_text.hpp"
#include "base/text_format.hpp"
#include "formats/utf16_text.hpp"
#include "model/data_table.hpp"

namespace sncurve {
namespace {

// The UTF-8 byte order mark. ReadTable strips it because LettersAndDigits keeps bytes beyond
// ASCII: left in place, the mark would become part of the first column's key, and that column
// would match no plain name.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

LoadError LineError(LoadError::Kind kind, const std::string& path, int line) {
    LoadError error;
    error.kind = kind;
    error.path = path;
    error.line = line;
    return error;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// The result is a view into the argument's characters, so it must not outlive them; callers that
// keep it copy it into a string.
std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

// The fields of one line, or the 1-based column whose quoted field is broken.
struct SplitLine {
    std::vector<std::string> fields;
    // 0 means that every quoted field was well formed. Otherwise `fields` holds just the fields
    // before the broken one and must not be used as a full line.
    int badQuoteColumn = 0;
};

// Walks the line once, with `i` on the start of a field at the top of each round. With ';' the
// line a;"b;c"; gives the three fields a, b;c and an empty one, since a trailing delimiter opens
// one more field. An empty line gives one empty field.
SplitLine SplitFields(std::string_view line, char delimiter) {
    SplitLine split;
    std::size_t i = 0;
    // The delimiter is tested before the blank: in a tab-separated line a tab is both, and
    // skipping it would swallow empty fields and shift the later columns.
    const auto skipBlanks = [&] {
        while (i < line.size() && line[i] != delimiter && IsBlank(line[i])) ++i;
    };
    for (;;) {
        skipBlanks();
        std::string field;
        // A quote opens quoted text only as the first non-blank character of a field; further
        // inside an unquoted field it is an ordinary character.
        if (i < line.size() && line[i] == '"') {
            bool closed = false;
            for (++i; i < line.size(); ++i) {
                if (line[i] != '"') {
                    field.push_back(line[i]);
                } else if (i + 1 < line.size() && line[i + 1] == '"') {
                    // A doubled quote stands for one quote character, so "5"" bar" reads as 5"
                    // bar. The extra step skips the second quote, which would otherwise close the
                    // field.
                    field.push_back('"');
                    ++i;
                } else {
                    closed = true;
                    ++i;
                    break;
                }
            }
            skipBlanks();
            // After the closing quote only blanks may come before the delimiter or the line's end:
            // "a"b is refused, as is a quote that is never closed. The column is one more than the
            // number of fields already complete.
            if (!closed || (i < line.size() && line[i] != delimiter)) {
                split.badQuoteColumn = static_cast<int>(split.fields.size()) + 1;
                return split;
            }
        } else {
            // A last field has no delimiter after it, so `find` gives npos and the minimum turns
            // that into the line's end. Blanks are trimmed here, while those inside quotes are
            // kept.
            const std::size_t end = std::min(line.find(delimiter, i), line.size());
            field = Trimmed(line.substr(i, end - i));
            i = end;
        }
        split.fields.push_back(std::move(field));
        if (i >= line.size()) return split;
        ++i;  // past the delimiter
    }
}

// At most this many of the header's names are listed when no column names a quantity.
constexpr std::size_t kFoundNamesShown = 20;

std::string Joined(const std::vector<std::string>& names) {
    std::string joined;
    for (const std::string& name : names) joined += (joined.empty() ? "" : ", ") + name;
    return joined;
}

// The header's names for an error, each quoted, the first kFoundNamesShown of them.
std::string QuotedNames(const std::vector<std::string>& header) {
    std::vector<std::string> quoted;
    for (std::size_t c = 0; c < header.size() && c < kFoundNamesShown; ++c) {
        quoted.push_back("\"" + header[c] + "\"");
    }
    // A header of 23 names shows the first 20, followed by "3 more".
    if (header.size() > kFoundNamesShown) {
        quoted.push_back(FormatText("%zu more", header.size() - kFoundNamesShown));
    }
    return Joined(quoted);
}

// `key` must already have gone through HeaderKey, because the listed names are normalized here
// before they are compared.
bool IsRunoutColumn(std::string_view key) {
    return std::any_of(kRunoutColumnNames.begin(), kRunoutColumnNames.end(),
                       [&](std::string_view name) { return HeaderKey(name) == key; });
}

// Where the record fields stand and how the flag column reads.
struct ColumnChoice {
    std::array<std::size_t, 3> index{};  // 0-based column of every quantity, kTableQuantities order
    bool runoutColumn = false;           // the flag column holds 1 for a run-out
};

// Finds one column for each quantity. `columns` is either empty, which selects the default names,
// or holds a name for every quantity in kTableQuantities order, as it is indexed by `q` without a
// check. Header names and wanted names are compared as HeaderKeys, so case, punctuation and
// bracketed units make no difference.
Result<ColumnChoice, LoadError> FindColumns(const std::vector<std::string>& header, int line,
                                            const std::vector<std::string>& columns,
                                            const std::string& path) {
    std::vector<std::string> keys;
    for (const std::string& name : header) keys.push_back(HeaderKey(name));
    ColumnChoice choice;
    for (std::size_t q = 0; q < kTableQuantities.size(); ++q) {
        std::vector<std::vector<std::string>> groups;
        if (columns.empty()) {
            for (const auto& group : kDefaultColumnNames[q]) {
                groups.emplace_back(group.begin(), group.end());
            }
        } else {
            groups.push_back({std::string(Trimmed(columns[q]))});
        }
        std::optional<std::size_t> found;
        // The groups are tried in order of preference, and a later one is consulted only when the
        // earlier ones match no column.
        for (const std::vector<std::string>& group : groups) {
            for (std::size_t c = 0; c < keys.size(); ++c) {
                const bool named = std::any_of(group.begin(), group.end(), [&](const auto& name) {
                    return HeaderKey(name) == keys[c];
                });
                if (!named) continue;
                // Two columns that match within one group leave no ground for choosing, so both
                // are reported, 1-based: indexes 1 and 4 become columns 2 and 5.
                if (found) {
                    LoadError error = LineError(LoadError::Kind::kAmbiguousColumn, path, line);
                    error.column = static_cast<int>(*found) + 1;
                    error.otherColumn = static_cast<int>(c) + 1;
                    error.quantity = kTableQuantities[q];
                    return Failure{std::move(error)};
                }
                found = c;
            }
            // Stopping at the first group with a match keeps a less preferred name elsewhere in
            // the header from counting as ambiguous.
            if (found) break;
        }
        if (!found) {
            LoadError error = LineError(LoadError::Kind::kMissingColumn, path, line);
            error.quantity = kTableQuantities[q];
            std::vector<std::string> shown;
            // All groups are listed, since a column named after any of them would have been
            // accepted.
            for (const auto& group : groups) shown.insert(shown.end(), group.begin(), group.end());
            error.accepted = Joined(shown);
            error.found = QuotedNames(header);
            return Failure{std::move(error)};
        }
        choice.index[q] = *found;
    }
    // Index 2 is the flag quantity. Its column's name decides which way round numbers and yes/no
    // words are read in FlagValue.
    choice.runoutColumn = IsRunoutColumn(keys[choice.index[2]]);
    return choice;
}

// Up to LoadError::kExcerptLength bytes of a field, non-printable ones as \xHH.
std::string Excerpt(std::string_view field) {
    std::string excerpt;
    for (std::size_t k = 0; k < field.size() && k < LoadError::kExcerptLength; ++k) {
        // The cast matters because `isprint` is undefined for negative values, which bytes beyond
        // ASCII have where `char` is signed. The length limit counts bytes of the field, so the
        // escaped text can be up to four times as long.
        const auto c = static_cast<unsigned char>(field[k]);
        excerpt += std::isprint(c) ? std::string(1, field[k]) : FormatText("\\x%02X", c);
    }
    return excerpt;
}

// The whole field as a decimal number, converted as the plain format converts it; with
// `decimalComma` one comma may stand for the decimal point, in a field without a point.
std::optional<double> WholeNumber(const std::string& field, bool decimalComma) {
    if (field.empty()) return std::nullopt;
    std::string text = field;
    if (decimalComma) {
        const std::size_t comma = text.find(',');
        if (comma != std::string::npos) {
            // The comma must be the only separator. "1,5" becomes 1.5, but "1,234.5" fails for the
            // point after the comma and "1.234,5" for the point before it, so grouped thousands
            // are refused instead of misread. With no point, `find` gives npos, which is not below
            // `comma`.
            if (text.find_first_of(",.", comma + 1) != std::string::npos ||
                text.find('.') < comma) {
                return std::nullopt;
            }
            text[comma] = '.';
        }
    }
    if (!IsDecimalNumber(text)) return std::nullopt;
    // `strtod` returns an infinity when the value is too large. It is passed on as a number here;
    // FitsModel and the check of the order value refuse it later.
    return std::strtod(text.c_str(), nullptr);
}

// The first two words mean the same in any flag column; yes and no answer the question the
// column's name asks, so FlagValue needs the column to interpret them.
enum class StatusWord { kFailure, kRunout, kYes, kNo };

// The status a flag field's word stands for, in any case and punctuation ("Run-out").
std::optional<StatusWord> ParseStatusWord(const std::string& field) {
    // The words must be written as HeaderKey returns them, in lower-case letters without
    // punctuation, or they can never match.
    static const std::array<std::pair<std::string_view, StatusWord>, 16> kWords = {{
        {"failure", StatusWord::kFailure},
        {"failed", StatusWord::kFailure},
        {"fail", StatusWord::kFailure},
        {"broken", StatusWord::kFailure},
        {"fracture", StatusWord::kFailure},
        {"fractured", StatusWord::kFailure},
        {"runout", StatusWord::kRunout},
        {"survived", StatusWord::kRunout},
        {"censored", StatusWord::kRunout},
        {"suspended", StatusWord::kRunout},
        {"yes", StatusWord::kYes},
        {"true", StatusWord::kYes},
        {"no", StatusWord::kNo},
        {"false", StatusWord::kNo},
        {"y", StatusWord::kYes},
        {"n", StatusWord::kNo},
    }};
    // HeaderKey also drops bracketed remarks, so "Failed (grip)" is read as failed.
    const std::string key = HeaderKey(field);
    for (const auto& [word, status] : kWords) {
        if (key == word) return status;
    }
    return std::nullopt;
}

// The record's flag from the flag column's field: a number as it is, or turned round in a
// run-out column; a word as 1 (failure) or 0 (run-out). Empty for anything else.
std::optional<double> FlagValue(const std::string& field, bool runoutColumn, bool decimalComma) {
    // Numbers are tried before words, so a field that reads as a number never reaches the word
    // list.
    if (const std::optional<double> number = WholeNumber(field, decimalComma)) {
        // A value that is not finite is returned unturned even in a run-out column. Turning it
        // round would make it a plain 0 or 1 and hide it from FitsModel.
        if (!runoutColumn || !std::isfinite(*number)) return number;
        // What IsFailure takes for a failure becomes 0 and everything else 1, so other values in a
        // run-out column are reduced to these two.
        return IsFailure(TestRecord{.Sa = 0.0, .N = 0.0, .flag = *number}) ? 0.0 : 1.0;
    }
    const std::optional<StatusWord> word = ParseStatusWord(field);
    if (!word) return std::nullopt;
    switch (*word) {
        case StatusWord::kFailure:
            return 1.0;
        case StatusWord::kRunout:
            return 0.0;
        case StatusWord::kYes:
            // "Yes" under a run-out heading means that the specimen survived, hence 0; under a
            // failure heading it means 1.
            return runoutColumn ? 0.0 : 1.0;
        case StatusWord::kNo:
            return runoutColumn ? 1.0 : 0.0;
    }
    return std::nullopt;
}

// How often `c` stands in `line` outside quoted text.
std::size_t CountOutsideQuotes(std::string_view line, char c) {
    // A doubled quote inside quoted text toggles the state twice and leaves it unchanged, so
    // escaped quotes need no special case.
    std::size_t count = 0;
    bool quoted = false;
    for (const char x : line) {
        if (x == '"') quoted = !quoted;
        if (!quoted && x == c) ++count;
    }
    return count;
}

// The delimiter of a table whose header line is `header`.
char FindDelimiter(std::string_view header, const TableDialect& dialect) {
    // A delimiter set in the dialect is final and the header is not examined.
    if (dialect.delimiter) return *dialect.delimiter;
    char best = dialect.usualDelimiter;
    std::size_t bestCount = CountOutsideQuotes(header, best);
    for (const char c : {';', ',', '\t'}) {
        const std::size_t count = CountOutsideQuotes(header, c);
        // The strict comparison lets the usual delimiter win ties, also when no candidate occurs
        // at all. With ',' as usual, the header Sa;N;flag counts 0 commas and 2 semicolons, so ';'
        // is taken.
        if (count > bestCount) {
            best = c;
            bestCount = count;
        }
    }
    return best;
}

// The stress and the life must be finite and above zero, whereas the flag may be any finite
// number, including 0 and negative ones.
bool FitsModel(const TestRecord& r) {
    return std::isfinite(r.Sa) && r.Sa > 0.0 && std::isfinite(r.N) && r.N > 0.0 &&
           std::isfinite(r.flag);
}

// Hands out the lines of a text with their 1-based numbers, without line ends.
class LineReader {
  public:
    // Only a view is kept, so the text must outlive the reader and the lines it hands out.
    explicit LineReader(std::string_view text) : rest_(text) {}

    // The next line that is neither blank nor a comment; empty at the end of the text.
    std::optional<std::string_view> NextContentLine() {
        while (!rest_.empty()) {
            const std::size_t end = std::min(rest_.find('\n'), rest_.size());
            std::string_view line = rest_.substr(0, end);
            // The minimum covers a last line without a line feed: there `end` is already the size
            // of the rest, and removing one character more would be undefined.
            rest_.remove_prefix(std::min(end + 1, rest_.size()));
            // Counted before the line is judged, so blank and comment lines are included and
            // Number matches what a text editor shows.
            ++number_;
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            const std::string_view content = Trimmed(line);
            // The untrimmed line is returned on purpose: in a tab-separated table a leading tab
            // marks an empty first field, and trimming it would move every value one column to the
            // left.
            if (!content.empty() && content.front() != '#') return line;
        }
        return std::nullopt;
    }

    // Refers to the line handed out last, and is 0 before the first call.
    int Number() const { return number_; }

  private:
    std::string_view rest_;
    int number_ = 0;
};

// The letters and digits of `text`, lower case; bytes beyond ASCII are kept.
std::string LettersAndDigits(std::string_view text) {
    std::string kept;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Tested first because these bytes belong to multi-byte characters: they are copied
        // unchanged, so letters beyond ASCII stay case-sensitive.
        if (byte >= 0x80) {
            kept.push_back(c);
        } else if (std::isalnum(byte)) {
            kept.push_back(static_cast<char>(std::tolower(byte)));
        }
    }
    return kept;
}

// The whole file at `path`, refused when it grows beyond kMaxTableBytes or a line beyond
// kMaxTableLineBytes.
Result<std::string, LoadError> ReadLimitedText(const std::string& path) {
    const CFile file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        LoadError error = LineError(LoadError::Kind::kOpenFailure, path, 0);
        error.reason = std::strerror(errno);
        return Failure{std::move(error)};
    }
    // A file known to be too large is refused unread; any other input is measured as it comes,
    // so that a device or an endless pipe stops at the limits.
    struct stat info {};
    // The size is trusted only for regular files, because for pipes and devices it does not tell
    // how much will be read.
    if (::fstat(::fileno(file.get()), &info) == 0 && S_ISREG(info.st_mode) &&
        static_cast<std::uintmax_t>(info.st_size) > kMaxTableBytes) {
        return Failure{LineError(LoadError::Kind::kTooLarge, path, 0)};
    }
    std::string text;
    std::size_t lineStart = 0;  // where the line being read begins in `text`
    int line = 1;
    char buffer[65536];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0;) {
        // Checked before appending, so `text` never exceeds the limit and the subtraction cannot
        // wrap below zero.
        if (got > kMaxTableBytes - text.size()) {
            return Failure{LineError(LoadError::Kind::kTooLarge, path, 0)};
        }
        const std::size_t scanned = text.size();
        text.append(buffer, got);
        // Searching starts at the new bytes, as earlier ones hold no unseen line feed. `lineStart`
        // lives across rounds, so a line split between two buffers is still measured from its
        // beginning.
        std::size_t end = text.find('\n', scanned);
        for (; end != std::string::npos && end - lineStart <= kMaxTableLineBytes;
             end = text.find('\n', end + 1)) {
            ++line;
            lineStart = end + 1;
        }
        // Catches both ways the loop can end: a line feed found too far from the line's start, or
        // a line still unfinished at the end of the bytes read. The second case stops an endless
        // line without waiting for its line feed.
        if (std::min(end, text.size()) - lineStart > kMaxTableLineBytes) {
            return Failure{LineError(LoadError::Kind::kLineTooLong, path, line)};
        }
    }
    // `fread` returns 0 at the end of the file and on an error alike; without this test a failed
    // read would pass for a shorter table.
    if (std::ferror(file.get())) {
        LoadError error = LineError(LoadError::Kind::kReadFailure, path, 0);
        error.reason = std::strerror(errno);
        return Failure{std::move(error)};
    }
    return text;
}

// The column of the header named as in kOrderColumnNames, if any (the first such).
std::optional<std::size_t> FindOrderColumn(const std::vector<std::string>& header) {
    // Unlike the quantity columns, a second match is no error here; the leftmost one is used.
    for (std::size_t c = 0; c < header.size(); ++c) {
        const std::string key = HeaderKey(header[c]);
        for (const std::string_view name : kOrderColumnNames) {
            if (key == HeaderKey(name)) return c;
        }
    }
    return std::nullopt;
}

}  // namespace

// Makes the form in which names are compared: "Sa [MPa]" and "SA" both give "sa". The fallbacks
// below keep a name that consists only of brackets or punctuation from becoming an empty key,
// which would match other such names.
std::string HeaderKey(std::string_view name) {
    std::string withoutUnits;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char open = name[i];
        if (open == '[' || open == '(') {
            const std::size_t close = name.find(open == '[' ? ']' : ')', i + 1);
            // A bracket without its partner is kept as ordinary text, so "Sa [MPa" gives "sampa"
            // and not "sa".
            if (close != std::string_view::npos) {
                i = close;
                continue;
            }
        }
        withoutUnits.push_back(open);
    }
    if (std::string key = LettersAndDigits(withoutUnits); !key.empty()) return key;
    // Reached when everything stood in brackets: "(N)" loses its whole text above and is now read
    // with the brackets' content, as "n".
    if (std::string key = LettersAndDigits(name); !key.empty()) return key;
    // Punctuation alone is all the name has: it is compared as it stands.
    std::string key(Trimmed(name));
    for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return key;
}

// Returns the trimmed content of the first bracket pair, so "N [cycles]" gives "cycles". The
// result is empty when there is no bracket or the first one is not closed; later brackets are not
// tried then.
std::string HeaderUnit(std::string_view name) {
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] != '[' && name[i] != '(') continue;
        const std::size_t close = name.find(name[i] == '[' ? ']' : ')', i + 1);
        if (close == std::string_view::npos) break;
        return std::string(Trimmed(name.substr(i + 1, close - i - 1)));
    }
    return {};
}

namespace {

// The column named `name` (compared by HeaderKey) among the header's, for the records' labels.
Result<std::size_t, LoadError> FindLabelColumn(const std::vector<std::string>& header, int line,
                                               const std::string& name, const std::string& path) {
    std::optional<std::size_t> found;
    for (std::size_t c = 0; c < header.size(); ++c) {
        // Both sides are normalized, so a label column can be asked for without its unit or exact
        // case.
        if (HeaderKey(header[c]) != HeaderKey(name)) continue;
        if (found) {
            LoadError error = LineError(LoadError::Kind::kAmbiguousColumn, path, line);
            error.column = static_cast<int>(*found) + 1;
            error.otherColumn = static_cast<int>(c) + 1;
            error.quantity = kLabelQuantity;
            return Failure{std::move(error)};
        }
        found = c;
    }
    if (!found) {
        LoadError error = LineError(LoadError::Kind::kMissingColumn, path, line);
        error.quantity = kLabelQuantity;
        error.accepted = std::string(Trimmed(name));
        error.found = QuotedNames(header);
        return Failure{std::move(error)};
    }
    return *found;
}

// The records of a table, its order column when `withOrder` asks for it, and the field of column
// `labelColumn` of every record when it is not empty.
Result<OrderedTable, LoadError> ReadTable(const std::string& text, const std::string& path,
                                          const TableDialect& dialect,
                                          const std::vector<std::string>& columns, bool withOrder,
                                          const std::string& labelColumn) {
    std::string_view body = text;
    if (body.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
        body.remove_prefix(kByteOrderMark.size());
    }
    // Tested after the UTF-8 mark is gone and before any line is split, because the splitting
    // works on single bytes.
    if (StartsAsUtf16(body)) return Failure{LineError(LoadError::Kind::kUtf16, path, 0)};
    LineReader lines(body);
    const std::optional<std::string_view> headerLine = lines.NextContentLine();
    if (!headerLine) return Failure{LineError(LoadError::Kind::kNoHeader, path, 0)};
    // Saved now, since the reader's number moves on with every record while header errors must
    // keep pointing here.
    const int headerNumber = lines.Number();
    const char delimiter = FindDelimiter(*headerLine, dialect);
    // With ';' between fields a comma cannot be a delimiter, so it is accepted as a decimal sign:
    // 120,5;100000;1 gives 120.5 as its first value.
    const bool decimalComma = dialect.decimalComma || delimiter == ';';
    const SplitLine header = SplitFields(*headerLine, delimiter);
    if (header.badQuoteColumn > 0) {
        LoadError error = LineError(LoadError::Kind::kBadQuote, path, headerNumber);
        error.column = header.badQuoteColumn;
        return Failure{std::move(error)};
    }
    const Result<ColumnChoice, LoadError> choice =
        FindColumns(header.fields, headerNumber, columns, path);
    if (!choice) return Failure{choice.Error()};
    // A missing order column is not an error: `order` then stays empty, and InTestOrder keeps the
    // order of the file.
    const std::optional<std::size_t> orderColumn =
        withOrder ? FindOrderColumn(header.fields) : std::nullopt;
    std::optional<std::size_t> labelIndex;
    if (!labelColumn.empty()) {
        const Result<std::size_t, LoadError> found =
            FindLabelColumn(header.fields, headerNumber, labelColumn, path);
        if (!found) return Failure{found.Error()};
        labelIndex = *found;
    }

    OrderedTable ordered;
    ordered.units = {HeaderUnit(header.fields[choice->index[0]]),
                     HeaderUnit(header.fields[choice->index[1]])};
    DataTable& table = ordered.table;
    while (const std::optional<std::string_view> line = lines.NextContentLine()) {
        const SplitLine split = SplitFields(*line, delimiter);
        if (split.badQuoteColumn > 0) {
            LoadError error = LineError(LoadError::Kind::kBadQuote, path, lines.Number());
            error.column = split.badQuoteColumn;
            return Failure{std::move(error)};
        }
        std::array<double, 3> values{};
        for (std::size_t q = 0; q < values.size(); ++q) {
            const std::size_t column = choice->index[q];
            const auto fieldError = [&](LoadError::Kind kind) {
                LoadError error = LineError(kind, path, lines.Number());
                // The record joins the table only at the end of the round, so the size plus one is
                // the number of the record being read.
                error.record = static_cast<int>(table.size()) + 1;
                error.column = static_cast<int>(column) + 1;
                error.columnName = header.fields[column];
                error.quantity = kTableQuantities[q];
                return error;
            };
            // A line may have fewer fields than the header as long as the columns in use are
            // present. Surplus fields are ignored.
            if (column >= split.fields.size()) {
                return Failure{fieldError(LoadError::Kind::kMissingField)};
            }
            const bool isFlag = q == 2;
            const std::optional<double> value =
                isFlag ? FlagValue(split.fields[column], choice->runoutColumn, decimalComma)
                       : WholeNumber(split.fields[column], decimalComma);
            if (!value) {
                LoadError error = fieldError(isFlag ? LoadError::Kind::kNotAStatusField
                                                    : LoadError::Kind::kNotANumberField);
                error.excerpt = Excerpt(split.fields[column]);
                return Failure{std::move(error)};
            }
            values[q] = *value;
        }
        if (orderColumn) {
            const std::size_t column = *orderColumn;
            const std::optional<double> order =
                column < split.fields.size() ? WholeNumber(split.fields[column], decimalComma)
                                             : std::nullopt;
            // A NaN must not get through: it compares false with everything, which breaks the
            // consistent ordering that the sort in InTestOrder requires.
            if (!order || !std::isfinite(*order)) {
                LoadError error =
                    LineError(column < split.fields.size() ? LoadError::Kind::kNotANumberField
                                                           : LoadError::Kind::kMissingField,
                              path, lines.Number());
                error.record = static_cast<int>(table.size()) + 1;
                error.column = static_cast<int>(column) + 1;
                error.columnName = header.fields[column];
                error.quantity = "order";
                if (column < split.fields.size()) error.excerpt = Excerpt(split.fields[column]);
                return Failure{std::move(error)};
            }
            // Order and label are stored ahead of the record, yet the lists stay the same length
            // in a returned table, because a failure further down discards all of them.
            ordered.order.push_back(*order);
        }
        if (labelIndex) {
            if (*labelIndex >= split.fields.size()) {
                LoadError error = LineError(LoadError::Kind::kMissingField, path, lines.Number());
                error.record = static_cast<int>(table.size()) + 1;
                error.column = static_cast<int>(*labelIndex) + 1;
                error.columnName = header.fields[*labelIndex];
                error.quantity = kLabelQuantity;
                return Failure{std::move(error)};
            }
            // The label is taken as it stands and may be empty; only an absent field is an error.
            ordered.labels.push_back(split.fields[*labelIndex]);
        }
        const TestRecord record{values[0], values[1], values[2]};
        // Comes after all fields have been converted, so the error can show the three values
        // together.
        if (!FitsModel(record)) {
            LoadError error = LineError(LoadError::Kind::kOutOfDomain, path, lines.Number());
            error.record = static_cast<int>(table.size()) + 1;
            error.Sa = record.Sa;
            error.N = record.N;
            error.flag = record.flag;
            return Failure{std::move(error)};
        }
        table.push_back(record);
    }
    // A header without any record counts as a failure, so callers can rely on at least one record
    // in a returned table.
    if (table.empty()) return Failure{LineError(LoadError::Kind::kNoNumbers, path, 0)};
    return ordered;
}

}  // namespace

// Takes its argument by value so that the table can be moved out when there is nothing to sort. A
// non-empty `order` must have one entry for each record, which ReadTable guarantees.
DataTable InTestOrder(OrderedTable ordered) {
    if (ordered.order.empty()) return std::move(ordered.table);
    std::vector<std::size_t> places(ordered.table.size());
    std::iota(places.begin(), places.end(), std::size_t{0});
    // Sorts places instead of records because the keys lie in a separate vector. Order values 3,
    // 1, 1 give the places 1, 2, 0: being stable, the sort leaves records with equal values in
    // file order.
    std::stable_sort(places.begin(), places.end(), [&](std::size_t a, std::size_t b) {
        return ordered.order[a] < ordered.order[b];
    });
    DataTable inOrder;
    for (const std::size_t i : places) inOrder.push_back(ordered.table[i]);
    return inOrder;
}

Result<OrderedTable, LoadError> ReadOrderedTableData(const std::string& text,
                                                     const std::string& path,
                                                     const TableDialect& dialect,
                                                     const std::vector<std::string>& columns) {
    return ReadTable(text, path, dialect, columns, true, {});
}

LoadResult ReadTableData(const std::string& text, const std::string& path,
                         const TableDialect& dialect, const std::vector<std::string>& columns) {
    // The order column is not even looked for here, so an unreadable value in it cannot make the
    // reading fail.
    Result<OrderedTable, LoadError> read = ReadTable(text, path, dialect, columns, false, {});
    if (!read) return Failure{read.Error()};
    return std::move(read->table);
}

LoadResult LoadTableData(const std::string& path, const TableDialect& dialect,
                         const std::vector<std::string>& columns) {
    const Result<std::string, LoadError> text = ReadLimitedText(path);
    if (!text) return Failure{text.Error()};
    return ReadTableData(*text, path, dialect, columns);
}

// The records come back in file order with their order values beside them; InTestOrder does the
// sorting.
Result<OrderedTable, LoadError> LoadOrderedTableData(const std::string& path,
                                                     const TableDialect& dialect,
                                                     const std::vector<std::string>& columns) {
    const Result<std::string, LoadError> text = ReadLimitedText(path);
    if (!text) return Failure{text.Error()};
    return ReadOrderedTableData(*text, path, dialect, columns);
}

LabelledResult ReadLabelledTableData(const std::string& text, const std::string& path,
                                     const TableDialect& dialect,
                                     const std::vector<std::string>& columns,
                                     const std::string& labelColumn) {
    Result<OrderedTable, LoadError> read =
        ReadTable(text, path, dialect, columns, false, labelColumn);
    // An empty `labelColumn` does not fail: no column is looked up and the labels come back empty.
    if (!read) return Failure{read.Error()};
    return LabelledTable{std::move(read->table), std::move(read->labels), std::move(read->units)};
}

LabelledResult LoadLabelledTableData(const std::string& path, const TableDialect& dialect,
                                     const std::vector<std::string>& columns,
                                     const std::string& labelColumn) {
    // The text lives only until this function returns, which suffices because labels and units are
    // copied into strings of their own.
    const Result<std::string, LoadError> text = ReadLimitedText(path);
    if (!text) return Failure{text.Error()};
    return ReadLabelledTableData(*text, path, dialect, columns, labelColumn);
}

}  // namespace sncurve
