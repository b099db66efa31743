#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

namespace sncurve {

enum class DesignBasis;

// A JSON value as the documents write it: indented by two spaces, ending in a line feed, numbers
// in enough digits (at most 17) to read back as the same double, invalid UTF-8 replaced.
std::string JsonText(const nlohmann::ordered_json& value);

// A figure as the documents write it: the number when it is finite, else null.
nlohmann::ordered_json JsonNumber(double value);

// The method a design curve quotes, by its key ("bootstrap", "profile", "lowest"); null where it
// quotes none.
nlohmann::ordered_json DesignBasisJson(DesignBasis basis);

}  // namespace sncurve
