/*
 * Builds the result file's name from the input path and writes its text. The same helper writes
 * the cost and parameters of each repetition and then those of the best one, so the closing block
 * repeats the chosen repetition's lines exactly, as CheckBest in the result parser demands.
 */
#include "formats/result_file.hpp"

#include <cstddef>

#include "search/best_repetition.hpp"
#include "search/search_settings.hpp"

namespace sncurve {

std::string ResultFileName(const std::string& inputPath, int itMax) {
    constexpr std::size_t kReplaced = 4;
    const std::size_t slash = inputPath.find_last_of('/');
    // Measured from the file name, not the path: sub/ab has 2 characters after the slash, so
    // nothing is cut, whereas cutting the path would leave "su".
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
    for (int r = 1; r <= settings::kRepetitions; ++r) {
        std::fprintf(out, r == 1 ? "rep =\t%d\n" : "\nrep =\t%d\n", r);
        WriteRepetitionBest(out, results, static_cast<std::size_t>(r));
    }
    const int best = BestRepetition(results);
    std::fprintf(out, "\nBest solution: rep =\t%d\n", best);
    WriteRepetitionBest(out, results, static_cast<std::size_t>(best));
    return best;
}

}  // namespace sncurve
