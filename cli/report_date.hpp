#pragma once

#include <optional>
#include <string>

#include "base/result.hpp"

namespace sncurve {

// The day an HTML report names, as YYYY-MM-DD (UTC): that of SOURCE_DATE_EPOCH when it is set,
// else today's when `asked` (--html-date), else none, so that a report holds no clock unless
// asked. The error says why SOURCE_DATE_EPOCH cannot be read.
Result<std::optional<std::string>, std::string> ReportDate(bool asked);

}  // namespace sncurve
