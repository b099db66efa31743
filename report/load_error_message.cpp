/*
 * Turns a LoadError into one line of English for the user, with the wording picked by the error's
 * kind. Each case reads just the fields its sentence needs, so the code that raises an error of
 * some kind has to fill those fields. The sentences are built by printf-style formatting, which is
 * why strings are handed over as C strings.
 */
#include "report/load_error_message.hpp"

#include "estimation/text_format.hpp"

namespace sncurve {

std::string DescribeLoadError(const LoadError& e) {
    // Borrowed from e, which outlives the call, so the pointer stays valid in every case below.
    const char* path = e.path.c_str();
    switch (e.kind) {
        case LoadError::Kind::kOpenFailure:
            return FormatText("cannot open the data file %s", path);
        case LoadError::Kind::kReadFailure:
            return FormatText("cannot read the data file %s (%s)", path, e.reason.c_str());
        case LoadError::Kind::kNoNumbers:
            return FormatText("%s holds no numbers", path);
        case LoadError::Kind::kIncompleteRecord:
            return FormatText("%s ends inside record %d, after %d of its 3 numbers (Sa, N, flag)",
                              path, e.record, e.numbersRead);
        case LoadError::Kind::kNotANumber:
            return FormatText("%s, record %d, number %d of 3: expected a number, found \"%s\"",
                              path, e.record, e.position, e.excerpt.c_str());
        case LoadError::Kind::kOutOfDomain:
            return FormatText(
                "%s, %srecord %d (Sa = %g, N = %g, flag = %g): Sa and N must be finite and "
                "greater than 0, the flag finite",
                path, e.line > 0 ? FormatText("line %d, ", e.line).c_str() : "", e.record, e.Sa,
                e.N, e.flag);
        case LoadError::Kind::kNoHeader:
            return FormatText("%s holds no header row naming its columns", path);
        case LoadError::Kind::kBadQuote:
            return FormatText("%s, line %d, column %d: a quoted field does not end on its line",
                              path, e.line, e.column);
        case LoadError::Kind::kMissingColumn:
            return FormatText(
                "%s, line %d (the header): no column for %s; the names looked for are: %s "
                "(choose the columns with --columns)",
                path, e.line, e.quantity.c_str(), e.accepted.c_str());
        case LoadError::Kind::kAmbiguousColumn:
            return FormatText(
                "%s, line %d (the header): columns %d and %d both name %s (choose one with "
                "--columns)",
                path, e.line, e.column, e.otherColumn, e.quantity.c_str());
        case LoadError::Kind::kMissingField:
            return FormatText("%s, line %d ends before column %d (\"%s\", the %s column)", path,
                              e.line, e.column, e.columnName.c_str(), e.quantity.c_str());
        case LoadError::Kind::kNotANumberField:
            return FormatText("%s, line %d, column %d (\"%s\"): expected a number, found \"%s\"",
                              path, e.line, e.column, e.columnName.c_str(), e.excerpt.c_str());
    }
    // Reached only when kind matches no case; the caller then gets an empty string.
    return {};
}

}  // namespace sncurve
