#include "cli/report_date.hpp"

#include <cerrno>
#include <cstdlib>
#include <ctime>

#include "base/text_format.hpp"
#include "cli/run_option_text.hpp"

namespace sncurve {

Result<std::optional<std::string>, std::string> ReportDate(bool asked) {
    const char* epoch = std::getenv("SOURCE_DATE_EPOCH");
    std::time_t seconds = 0;
    if (epoch != nullptr) {
        char* end = nullptr;
        errno = 0;
        const long long value = std::strtoll(epoch, &end, 10);
        if (*epoch == '\0' || *end != '\0' || errno != 0 || value < 0) {
            return Failure{FormatText(text::kBadSourceDateEpoch, epoch)};
        }
        seconds = static_cast<std::time_t>(value);
    } else if (asked) {
        seconds = std::time(nullptr);
    } else {
        return std::optional<std::string>();
    }
    std::tm day{};
    if (gmtime_r(&seconds, &day) == nullptr) {
        return Failure{FormatText(text::kBadSourceDateEpoch, epoch != nullptr ? epoch : "")};
    }
    return std::optional<std::string>(
        FormatText("%04d-%02d-%02d", day.tm_year + 1900, day.tm_mon + 1, day.tm_mday));
}

}  // namespace sncurve
