#include "documents/json_text.hpp"

#include <cmath>
#include <nlohmann/json.hpp>

#include "inference/design_analysis.hpp"

namespace sncurve {

std::string JsonText(const nlohmann::ordered_json& value) {
    // A file name that is not valid UTF-8 is written with replacement characters rather than
    // refused.
    return value.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

nlohmann::ordered_json JsonNumber(double value) {
    return std::isfinite(value) ? nlohmann::ordered_json(value) : nlohmann::ordered_json(nullptr);
}

nlohmann::ordered_json DesignBasisJson(DesignBasis basis) {
    switch (basis) {
        case DesignBasis::kBootstrap:
            return "bootstrap";
        case DesignBasis::kProfile:
            return "profile";
        case DesignBasis::kLowest:
            return "lowest";
        case DesignBasis::kNone:
            break;
    }
    return nullptr;
}

}  // namespace sncurve
