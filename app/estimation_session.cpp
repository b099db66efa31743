#include "app/estimation_session.hpp"

#include <optional>

#include "app/console_text.hpp"
#include "app/iteration_count.hpp"
#include "app/key_wait.hpp"
#include "estimation/driver.hpp"
#include "estimation/replacing_file.hpp"
#include "estimation/result_file.hpp"

namespace sncurve {

int EstimateAndReport(const DataTable& table, const std::string& inputPath, std::FILE* in) {
    RepetitionWorkspace work;
    PrepareWorkspace(work);
    const LeastSquaresFit fit = FitStart(table, work);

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
    const EstimationResults results = RunEstimation(table, *itMax, fit, work);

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
