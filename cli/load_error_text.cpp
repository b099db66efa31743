#include "cli/load_error_text.hpp"

#include "base/printable_text.hpp"
#include "base/text_format.hpp"
#include "formats/table_data.hpp"

namespace sncurve {

namespace {

// The texts of an error as the messages show them: names and excerpts come from files and the
// command line, so every byte a terminal should not receive is written as \xHH.
struct ShownError {
    explicit ShownError(const LoadError& e)
        : path(PrintableText(e.path)),
          reason(PrintableText(e.reason)),
          excerpt(PrintableText(e.excerpt)),
          columnName(PrintableText(e.columnName)),
          quantity(PrintableText(e.quantity)),
          accepted(PrintableText(e.accepted)),
          found(PrintableText(e.found)) {}
    std::string path;
    std::string reason;
    std::string excerpt;
    std::string columnName;
    std::string quantity;
    std::string accepted;
    std::string found;
};

}  // namespace

std::string LoadErrorText(const LoadError& e, const char* openFailure) {
    const ShownError shown(e);
    const char* path = shown.path.c_str();
    switch (e.kind) {
        case LoadError::Kind::kOpenFailure:
            return FormatText(openFailure, path);
        case LoadError::Kind::kReadFailure:
            return FormatText(text::kReadFailure, path, shown.reason.c_str());
        case LoadError::Kind::kNoNumbers:
            return FormatText(text::kNoNumbers, path);
        case LoadError::Kind::kIncompleteRecord:
            return FormatText(text::kIncompleteRecord, path, e.record, e.numbersRead);
        case LoadError::Kind::kNotANumber:
            return FormatText(text::kNotANumber, path, e.record, e.position, shown.excerpt.c_str());
        case LoadError::Kind::kUtf16:
            return FormatText(text::kUtf16, path);
        case LoadError::Kind::kOutOfDomain:
            if (e.line > 0) {
                return FormatText(text::kTableRecordOutOfDomain, path, e.line, e.record, e.Sa, e.N,
                                  e.flag);
            }
            return FormatText(text::kRecordOutOfDomain, path, e.record, e.Sa, e.N, e.flag);
        case LoadError::Kind::kNoHeader:
            return FormatText(text::kNoHeader, path);
        case LoadError::Kind::kBadQuote:
            return FormatText(text::kBadQuote, path, e.line, e.column);
        case LoadError::Kind::kMissingColumn:
            return FormatText(text::kMissingColumn, path, e.line, shown.quantity.c_str(),
                              shown.accepted.c_str(), shown.found.c_str());
        case LoadError::Kind::kAmbiguousColumn:
            return FormatText(text::kAmbiguousColumn, path, e.line, e.column, e.otherColumn,
                              shown.quantity.c_str());
        case LoadError::Kind::kMissingField:
            return FormatText(text::kMissingField, path, e.line, e.column, shown.columnName.c_str(),
                              shown.quantity.c_str());
        case LoadError::Kind::kNotANumberField:
            return FormatText(text::kNotANumberField, path, e.line, e.column,
                              shown.columnName.c_str(), shown.excerpt.c_str());
        case LoadError::Kind::kTooLarge:
            return FormatText(text::kTooLarge, path, kMaxTableBytes / (1024 * 1024));
        case LoadError::Kind::kLineTooLong:
            return FormatText(text::kLineTooLong, path, e.line, kMaxTableLineBytes / 1024);
        case LoadError::Kind::kNotAStatusField:
            return FormatText(text::kNotAStatusField, path, e.line, e.column,
                              shown.columnName.c_str(), shown.excerpt.c_str());
    }
    return {};
}

std::string LoadErrorLine(const LoadError& e) {
    if (e.kind == LoadError::Kind::kOpenFailure) {
        const ShownError shown(e);
        return FormatText(text::kCannotOpenData, shown.path.c_str(), shown.reason.c_str());
    }
    std::string line = LoadErrorText(e, "");
    // The dialogue's messages stand between empty lines; here each is one line.
    while (!line.empty() && line.front() == '\n') line.erase(0, 1);
    while (!line.empty() && line.back() == '\n') line.pop_back();
    return line;
}

}  // namespace sncurve
