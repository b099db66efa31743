#include "app/estimation_session.hpp"

#include <optional>

#include "app/console_text.hpp"
#include "app/iteration_count.hpp"
#include "app/key_wait.hpp"
#include "app/progress_line.hpp"
#include "base/replacing_file.hpp"
#include "formats/result_file.hpp"
#include "search/driver.hpp"
#include "search/search_settings.hpp"

namespace sncurve {
namespace {

// The repetitions on the default threads, with a progress line at a terminal.
EstimationResults EstimateWithProgress(std::span<const TestRecord> table, int itMax,
                                       const LeastSquaresFit& fit) {
    EstimationProgress progress;
    const ProgressLine line(progress.repetitionsDone, settings::kRepetitions, ErrorTerminal());
    return RunEstimation(table, itMax, fit, EstimationThreads(), &progress);
}

}  // namespace

int EstimateAndReport(const DataTable& table, const std::string& inputPath, std::FILE* in) {
    const LeastSquaresFit fit = FitStart(table);

    std::printf("%s", text::kPromptIterations);
    std::fflush(stdout);
    const std::optional<int> itMax = ReadIterationCount(in);
    if (!itMax) {
        std::printf("%s", text::kBadIterationCount);
        return 1;
    }
    // Checked before the long estimation, so the user learns it at once.
    const std::string resultName = ResultFileName(inputPath, *itMax);
    if (!ReplacingFile::CanOpen(resultName)) {
        std::printf(text::kOpenFailure, resultName.c_str());
        return 1;
    }
    const EstimationResults results = EstimateWithProgress(table, *itMax, fit);

    std::optional<ReplacingFile> resultFile = ReplacingFile::Open(resultName);
    if (!resultFile) {
        std::printf(text::kOpenFailure, resultName.c_str());
        return 1;
    }
    WriteResults(resultFile->Stream(), results);
    if (!resultFile->Commit()) {
        std::printf(text::kWriteFailure, resultName.c_str());
        return 1;
    }
    std::printf("%s", text::kPressAnyKey);
    std::fflush(stdout);
    WaitForKey(in);
    return 0;
}

}  // namespace sncurve
