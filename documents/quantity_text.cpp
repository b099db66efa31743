#include "documents/quantity_text.hpp"

#include <cmath>

#include "base/printable_text.hpp"
#include "base/text_format.hpp"

namespace sncurve {

std::string LifeText(double life) {
    return std::isnan(life) ? std::string("-") : FormatText("%.3e", life);
}

std::string StressText(double Sa) {
    return std::isnan(Sa) ? std::string("-") : FormatText("%#.4g", Sa);
}

std::string BoundText(double value, std::string (*format)(double)) {
    if (std::isnan(value)) return "-";
    if (value == 0.0) return "underflow";
    if (std::isinf(value)) return "overflow";
    return format(value);
}

std::string UnitSuffix(const std::string& unit) {
    // The unit comes from the command line: bytes a terminal should not receive show as \xHH.
    return unit.empty() ? std::string() : FormatText(" [%s]", PrintableText(unit).c_str());
}

std::string UnitAfter(const std::string& unit) {
    return unit.empty() ? std::string() : FormatText(" %s", PrintableText(unit).c_str());
}

std::string QuantileName(double prob) {
    return FormatText("N_%g", 100.0 * prob);
}

std::string PercentText(double share) {
    return FormatText("%g %%", 100.0 * share);
}

}  // namespace sncurve
