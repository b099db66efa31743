#pragma once

#include <span>
#include <string>

#include "inference/pass_fail_likelihood.hpp"

namespace sncurve {

// The sentence of a caution of the exact likelihood of `outcomes`; `unit` follows the levels it
// names (" MPa", or empty).
std::string PassFailCautionSentence(PassFailCaution caution,
                                    std::span<const PassFailOutcome> outcomes,
                                    const std::string& unit);

// The code documents give a caution, such as "no_overlap".
const char* PassFailCautionCode(PassFailCaution caution);

}  // namespace sncurve
