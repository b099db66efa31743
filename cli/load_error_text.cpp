#include "cli/load_error_text.hpp"

#include "base/text_format.hpp"

namespace sncurve {

std::string LoadErrorText(const LoadError& e, const char* openFailure) {
    const char* path = e.path.c_str();
    switch (e.kind) {
        case LoadError::Kind::kOpenFailure:
            return FormatText(openFailure, path);
        case LoadError::Kind::kReadFailure:
            return FormatText(text::kReadFailure, path, e.reason.c_str());
        case LoadError::Kind::kNoNumbers:
            return FormatText(text::kNoNumbers, path);
        case LoadError::Kind::kIncompleteRecord:
            return FormatText(text::kIncompleteRecord, path, e.record, e.numbersRead);
        case LoadError::Kind::kNotANumber:
            return FormatText(text::kNotANumber, path, e.record, e.position, e.excerpt.c_str());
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
            return FormatText(text::kMissingColumn, path, e.line, e.quantity.c_str(),
                              e.accepted.c_str(), e.found.c_str());
        case LoadError::Kind::kAmbiguousColumn:
            return FormatText(text::kAmbiguousColumn, path, e.line, e.column, e.otherColumn,
                              e.quantity.c_str());
        case LoadError::Kind::kMissingField:
            return FormatText(text::kMissingField, path, e.line, e.column, e.columnName.c_str(),
                              e.quantity.c_str());
        case LoadError::Kind::kNotANumberField:
            return FormatText(text::kNotANumberField, path, e.line, e.column, e.columnName.c_str(),
                              e.excerpt.c_str());
        case LoadError::Kind::kNotAStatusField:
            return FormatText(text::kNotAStatusField, path, e.line, e.column, e.columnName.c_str(),
                              e.excerpt.c_str());
    }
    return {};
}

std::string LoadErrorLine(const LoadError& e) {
    if (e.kind == LoadError::Kind::kOpenFailure) {
        return FormatText(text::kCannotOpenData, e.path.c_str(), e.reason.c_str());
    }
    std::string line = LoadErrorText(e, "");
    // The dialogue's messages stand between empty lines; here each is one line.
    while (!line.empty() && line.front() == '\n') line.erase(0, 1);
    while (!line.empty() && line.back() == '\n') line.pop_back();
    return line;
}

}  // namespace sncurve
