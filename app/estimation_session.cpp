#include "app/estimation_session.hpp"

#include <optional>

#include "app/console_text.hpp"
#include "app/iteration_count.hpp"
#include "app/key_wait.hpp"
#include "app/progress_line.hpp"
#include "base/check.hpp"
#include "cli/run_computation.hpp"
#include "cli/run_writer.hpp"
#include "formats/result_file.hpp"
#include "search/search_settings.hpp"

namespace sncurve {

int EstimateAndReport(const DataTable& table, const std::string& inputPath, std::FILE* in) {
    std::printf("%s", text::kPromptIterations);
    std::fflush(stdout);
    const std::optional<int> itMax = ReadIterationCount(in);
    if (!itMax) {
        std::printf("%s", text::kBadIterationCount);
        return 1;
    }
    // The search alone, on the default threads, its result file beside the input file.
    RunRequest request;
    request.dataPath = inputPath;
    request.iterations = *itMax;
    request.resultPath = ResultFileName(inputPath, *itMax);
    const DataSource source{.records = table};
    const RunFiles files = RunFilesOf(request, source);
    // Checked before the long estimation, so the user learns it at once.
    if (CheckRunFiles(files)) {
        std::printf(text::kOpenFailure, request.resultPath.c_str());
        return 1;
    }
    RunProducts products;
    {
        EstimationProgress progress;
        const ProgressLine line(progress.repetitionsDone, settings::kRepetitions, ErrorTerminal());
        products = ComputeRun(request, source, {.analyse = false, .progress = &progress});
    }
    // Records the loader took pass the run's checks; the dialogue writes the result file
    // whatever it reads back as.
    SNCURVE_CHECK(products.resultText.has_value());
    if (const std::optional<OutputFault> fault = WriteRunFiles(files, products)) {
        std::printf(text::kWriteFailure, request.resultPath.c_str());
        return 1;
    }
    std::printf("%s", text::kPressAnyKey);
    std::fflush(stdout);
    WaitForKey(in);
    return 0;
}

}  // namespace sncurve
