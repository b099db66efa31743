#include "documents/quantity_text.hpp"

#include <cmath>
#include <cstdlib>

#include "base/printable_text.hpp"
#include "base/text_format.hpp"

namespace sncurve {
namespace {

// A percentage in %g's six significant digits, or with the fewest more that keep it from
// reading 100 or 0 when it is neither.
std::string PercentDigits(double percent) {
    std::string text;
    for (int digits = 6; digits <= 17; ++digits) {
        text = FormatText("%.*g", digits, percent);
        const double read = std::strtod(text.c_str(), nullptr);
        if ((read != 100.0 || percent == 100.0) && (read != 0.0 || percent == 0.0)) break;
    }
    return text;
}

}  // namespace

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

std::string ConstantText(double C, double log10C) {
    if (std::isnormal(C)) return LifeText(C);
    if (std::isfinite(log10C)) return FormatText("10^%.3f", log10C);
    return "-";
}

std::string QuantileName(double prob) {
    return "N_" + PercentDigits(100.0 * prob);
}

std::string PercentText(double share) {
    return PercentDigits(100.0 * share) + " %";
}

std::string ComplementPercentText(double share) {
    const double complement = 1.0 - share;
    if (complement == 1.0 && share > 0.0) return "all but " + PercentText(share);
    return PercentText(complement);
}

}  // namespace sncurve
