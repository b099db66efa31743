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

std::string UnitSuffix(const std::string& unit) {
    // The unit comes from the command line: bytes a terminal should not receive show as \xHH.
    return unit.empty() ? std::string() : FormatText(" [%s]", PrintableText(unit).c_str());
}

std::string UnitAfter(const std::string& unit) {
    return unit.empty() ? std::string() : FormatText(" %s", PrintableText(unit).c_str());
}

std::string PercentText(double share) {
    return FormatText("%g %%", 100.0 * share);
}

}  // namespace sncurve
