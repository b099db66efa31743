#include "app/wmain.hpp"

#include <cstdio>
#include <optional>
#include <string>

#include "app/console_input.hpp"
#include "app/console_text.hpp"
#include "app/estimation_session.hpp"
#include "app/load_error_text.hpp"
#include "estimation/data_loader.hpp"
#include "estimation/text_format.hpp"

namespace sncurve {
namespace {

int EndWithMessage(const std::string& message, int exitStatus) {
    std::printf("%s", message.c_str());
    std::fflush(stdout);
    return exitStatus;
}

}  // namespace

int wmain() {
    std::printf("%s", text::kBanner);
    std::printf("%s", text::kPromptInputFile);
    std::fflush(stdout);

    const std::optional<std::string> inputPath = ReadWord(stdin);
    if (!inputPath) return EndWithMessage(text::kNoInputName, 1);
    if (inputPath->size() > text::kMaxInputNameLength) {
        return EndWithMessage(
            FormatText(text::kInputNameTooLong, inputPath->size(), text::kMaxInputNameLength), 1);
    }

    const LoadResult data = LoadTestData(*inputPath);
    if (!data) return EndWithMessage(LoadErrorText(data.Error()), 1);

    return EstimateAndReport(*data, *inputPath, stdin);
}

}  // namespace sncurve
