#include "cli/standard_arguments.hpp"

#include "base/number_text.hpp"

namespace sncurve {
namespace {

// --slope's value for the data's least-squares slope.
constexpr char kDataSlope[] = "data";

}  // namespace

std::optional<SlopeChoice> ParseSlopeChoice(const std::string& text) {
    if (text == kDataSlope) return SlopeChoice{true, 0.0};
    const std::optional<double> value = ParseNumber(text);
    if (!value) return std::nullopt;
    return SlopeChoice{false, *value};
}

StandardOptions ToStandardOptions(const StandardArguments& arguments,
                                  const std::vector<double>& lives) {
    StandardOptions o;
    o.names = arguments.names;
    if (!arguments.slope.empty()) o.slope = *ParseSlopeChoice(arguments.slope);
    if (!arguments.survival.empty()) o.survival = *ParseNumber(arguments.survival);
    if (!arguments.confidence.empty()) o.confidence = *ParseNumber(arguments.confidence);
    o.lives = lives;
    return o;
}

}  // namespace sncurve
