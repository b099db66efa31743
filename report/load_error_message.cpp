#include "report/load_error_message.hpp"

#include "estimation/text_format.hpp"

namespace sncurve {

std::string DescribeLoadError(const LoadError& e) {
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
                "%s, record %d (Sa = %g, N = %g, flag = %g): Sa and N must be finite and greater "
                "than 0, the flag finite",
                path, e.record, e.Sa, e.N, e.flag);
    }
    return {};
}

}  // namespace sncurve
