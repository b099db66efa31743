#include "cli/search_text.hpp"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "base/check.hpp"
#include "formats/result_file.hpp"

namespace sncurve {

std::string SearchResultText(const DataTable& table, int iterations, int threads,
                             EstimationProgress* progress) {
    const LeastSquaresFit fit = FitStart(table);
    const EstimationResults results = RunEstimation(
        table, iterations, fit, threads > 0 ? threads : EstimationThreads(), progress);
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* stream = ::open_memstream(&buffer, &size);
    SNCURVE_CHECK(stream != nullptr);
    WriteResults(stream, results);
    SNCURVE_CHECK(std::fclose(stream) == 0);
    const std::unique_ptr<char, decltype(&std::free)> owned(buffer, &std::free);
    return std::string(buffer, size);
}

}  // namespace sncurve
