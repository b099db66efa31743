#include "documents/json_text.hpp"

#include <nlohmann/json.hpp>

namespace sncurve {

std::string JsonText(const nlohmann::ordered_json& value) {
    // A file name that is not valid UTF-8 is written with replacement characters rather than
    // refused.
    return value.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

}  // namespace sncurve
