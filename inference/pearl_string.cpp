/*
 * Fits a straight line to the failures in log-log coordinates, slides each life along it to the
 * mean log load, and reads the scatter from a probit line through the pooled, ranked lives. Each
 * stage needs the one before, so a caution ends the evaluation early and the result keeps what was
 * filled in up to then.
 */
#include "inference/pearl_string.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "inference/din50100_cautions.hpp"
#include "inference/probit_scatter.hpp"
#include "model/normal_distribution.hpp"
#include "numeric/least_squares.hpp"

namespace sncurve {
namespace {

// The least spread of the shifted log10 lives, relative to their size, that counts as scatter.
constexpr double kLeastLogSpread = 1e-9;

}  // namespace

PearlStringEvaluation EvaluatePearlString(std::span<const TestRecord> failures, int levels,
                                          std::vector<Caution>& cautions) {
    PearlStringEvaluation out;
    out.failures = static_cast<int>(failures.size());
    out.levels = levels;
    if (levels < 2) {
        cautions.push_back(FewFiniteLevelsCaution(levels));
        return out;
    }
    std::vector<double> x;
    std::vector<double> y;
    for (const TestRecord& r : failures) {
        x.push_back(std::log10(r.Sa));
        y.push_back(std::log10(r.N));
    }
    const LeastSquaresLine fit = FitLine(x, y);
    // The negated test catches a NaN slope as well as a flat or rising line; past it k is
    // positive, which the division by k for TS relies on.
    if (!(fit.slope < 0.0)) {
        cautions.push_back(FiniteSlopeCaution());
        return out;
    }
    const FiniteLifeLine line{-fit.slope, fit.intercept};
    out.line = line;

    double sum = 0.0;
    for (const double v : x) sum += v;
    const double meanLog = sum / static_cast<double>(x.size());
    out.meanSa = std::pow(10.0, meanLog);
    // Along N = C Sa^-k, a life moves from log10 Sa to the mean load by k (log10 Sa - mean).
    std::vector<double> shifted(x.size());
    // With k = 5, a life of 10^5 at a load 0.1 decades above the mean moves to 10^5.5.
    for (std::size_t i = 0; i < x.size(); ++i) shifted[i] = y[i] + line.k * (x[i] - meanLog);
    std::vector<std::size_t> order(x.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Indices are sorted rather than lives, so each rank still leads back to its test; equal lives
    // keep their input order.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return shifted[a] < shifted[b]; });
    const double n = static_cast<double>(order.size());
    std::vector<double> sortedLog;
    std::vector<double> z;
    for (std::size_t rank = 1; rank <= order.size(); ++rank) {
        const std::size_t i = order[rank - 1];
        PearlStringPoint p;
        p.Sa = failures[i].Sa;
        p.N = failures[i].N;
        p.shiftedN = std::pow(10.0, shifted[i]);
        // Four failures get 2/13, 5/13, 8/13 and 11/13: symmetric about one half and never 0 or 1,
        // where the normal quantile would be infinite.
        p.probability = (3.0 * static_cast<double>(rank) - 1.0) / (3.0 * n + 1.0);
        p.quantile = NormalQuantile(p.probability);
        out.points.push_back(p);
        sortedLog.push_back(shifted[i]);
        z.push_back(p.quantile);
    }
    // Lives on the line to the last bits have no scatter a probit line could measure.
    const double spread = sortedLog.back() - sortedLog.front();
    if (!(spread > kLeastLogSpread * std::max(1.0, std::abs(sortedLog.back())))) {
        cautions.push_back(NoLifeScatterCaution());
        return out;
    }
    const LeastSquaresLine probit = FitLine(sortedLog, z);
    PearlStringScatter scatter;
    scatter.slope = probit.slope;
    scatter.intercept = probit.intercept;
    scatter.TN = ProbitScatterRatio(probit.slope);
    // A load ratio is the life ratio's k-th root along the line: TN = 32 with k = 5 gives TS = 2.
    scatter.TS = std::pow(scatter.TN, 1.0 / line.k);
    out.scatter = scatter;
    return out;
}

double LifeOnLine(const FiniteLifeLine& line, double Sa) {
    return std::pow(10.0, line.log10C - line.k * std::log10(Sa));
}

}  // namespace sncurve
