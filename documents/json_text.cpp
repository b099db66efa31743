#include "documents/json_text.hpp"

#include <cmath>
#include <nlohmann/json.hpp>

namespace sncurve {

std::string JsonText(const nlohmann::ordered_json& value) {
    // A file name that is not valid UTF-8 is written with replacement characters rather than
    // refused.
    return value.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

nlohmann::ordered_json JsonNumber(double value) {
    return std::isfinite(value) ? nlohmann::ordered_json(value) : nlohmann::ordered_json(nullptr);
}

}  // namespace sncurve
