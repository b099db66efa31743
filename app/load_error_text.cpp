/*
 * Turns a load error into console text by choosing the format for its kind and filling it with the
 * fields that this kind uses.
 */
#include "app/load_error_text.hpp"

#include "app/console_text.hpp"
#include "estimation/text_format.hpp"

namespace sncurve {

std::string LoadErrorText(const LoadError& e) {
    const char* path = e.path.c_str();
    switch (e.kind) {
        case LoadError::Kind::kOpenFailure:
            return FormatText(text::kOpenFailure, path);
        case LoadError::Kind::kReadFailure:
            return FormatText(text::kReadFailure, path, e.reason.c_str());
        case LoadError::Kind::kNoNumbers:
            return FormatText(text::kNoNumbers, path);
        case LoadError::Kind::kIncompleteRecord:
            return FormatText(text::kIncompleteRecord, path, e.record, e.numbersRead);
        case LoadError::Kind::kNotANumber:
            return FormatText(text::kNotANumber, path, e.record, e.position, e.excerpt.c_str());
        case LoadError::Kind::kOutOfDomain:
            return FormatText(text::kRecordOutOfDomain, path, e.record, e.Sa, e.N, e.flag);
    }
    // Reached only by a kind without a case above; as the switch has no default label, a
    // compiler's switch warning can point out such an enumerator.
    return {};
}

}  // namespace sncurve
