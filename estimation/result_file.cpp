#include "estimation/result_file.hpp"

#include <cstddef>

#include "estimation/settings.hpp"
#include "optimizer/cost_order.hpp"

namespace sncurve {

std::string ResultFileName(const std::string& inputPath, int itMax) {
    constexpr std::size_t kReplaced = 4;
    const std::size_t slash = inputPath.find_last_of('/');
    const std::size_t fileNameLength =
        slash == std::string::npos ? inputPath.size() : inputPath.size() - slash - 1;
    std::string name = inputPath;
    // The cut stays inside the file name, so the result lands in the data's folder.
    if (fileNameLength >= kReplaced) name.resize(name.size() - kReplaced);
    name += "_MinCompare_itMax";
    name += std::to_string(itMax);
    name += ".txt";
    return name;
}

namespace {

// The cost line and the parameter line of one repetition.
void WriteRepetitionBest(std::FILE* out, const EstimationResults& results, std::size_t r) {
    std::fprintf(out, "cf_min =\t%e\nparams =", results.repBestCost[r]);
    for (std::size_t j = 1; j <= 3; ++j) std::fprintf(out, "\t%e", results.repBestPoint[r][j]);
    std::fprintf(out, "\n");
}

}  // namespace

int WriteResults(std::FILE* out, const EstimationResults& results) {
    std::fprintf(out, "rep =\t1\n");
    WriteRepetitionBest(out, results, 1);
    std::size_t best = 1;
    double bestCost = results.repBestCost[1];
    for (int r = 2; r <= settings::kRepetitions; ++r) {
        const auto slot = static_cast<std::size_t>(r);
        // Strict, so a tie keeps the lower repetition; a NaN is dearer than
        // any number, so it neither wins nor keeps its place against one.
        if (IsCheaper(results.repBestCost[slot], bestCost)) {
            best = slot;
            bestCost = results.repBestCost[slot];
        }
        std::fprintf(out, "\nrep =\t%d\n", r);
        WriteRepetitionBest(out, results, slot);
    }
    std::fprintf(out, "\nBest solution: rep =\t%d\n", static_cast<int>(best));
    WriteRepetitionBest(out, results, best);
    return static_cast<int>(best);
}

}  // namespace sncurve
