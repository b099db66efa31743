/*
 * Runs the dialogue from the banner through the file name and the loading to the estimation, whose
 * status it returns; a failure before that ends with a message and status 1.
 */
#include "app/wmain.hpp"

#include <cstdio>
#include <string>

#include "app/console_input.hpp"
#include "app/console_text.hpp"
#include "app/estimation_session.hpp"
#include "base/text_format.hpp"
#include "cli/load_error_text.hpp"
#include "formats/data_loader.hpp"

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
    // The prompt does not end in a line feed, so a line-buffered stdout could hold it back without
    // this flush.
    std::fflush(stdout);

    const Result<std::string, InputFailure> inputPath = ReadWord(stdin, text::kMaxInputNameLength);
    if (!inputPath) {
        if (inputPath.Error() == InputFailure::kEndOfInput) {
            return EndWithMessage(text::kNoInputName, 1);
        }
        return EndWithMessage(FormatText(text::kInputNameTooLong, text::kMaxInputNameLength), 1);
    }

    const LoadResult data = LoadTestData(*inputPath);
    if (!data) return EndWithMessage(LoadErrorText(data.Error(), text::kOpenFailure), 1);

    // The line feed ReadWord left in stdin is skipped as leading whitespace when the next answer
    // is read.
    return EstimateAndReport(*data, *inputPath, stdin);
}

}  // namespace sncurve
