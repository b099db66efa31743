#include "documents/json_notes.hpp"

#include <cmath>
#include <nlohmann/json.hpp>

namespace sncurve {

nlohmann::ordered_json JsonNotes::Number(double value, const std::string& where) {
    if (std::isfinite(value)) return value;
    Add(where + " is null: its value is " + (std::isnan(value) ? "not a number" : "infinite"));
    return nullptr;
}

nlohmann::ordered_json JsonNotes::Bound(double value, const std::string& where) {
    if (value == 0.0) {
        Add(where + " is null: the bound underflows, below the smallest positive double");
        return nullptr;
    }
    return Number(value, where);
}

nlohmann::ordered_json JsonNotes::Life(double life, const std::string& where) {
    if (std::isinf(life) && life > 0.0) {
        Add(where +
            " is null: N_p is infinite there, as fewer than a share p of the specimens ever fail "
            "at that Sa");
        return nullptr;
    }
    return Number(life, where);
}

}  // namespace sncurve
