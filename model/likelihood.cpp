#include "model/likelihood.hpp"

#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

#include "model/weibull.hpp"

namespace sncurve {

double LogLikelihood(std::span<const TestRecord> table, double a1, double a0, double BETA) {
    double sum = 0.0;
    for (const TestRecord& record : table) {
        const double ETA = std::pow(10.0, a1 * std::log10(record.Sa) + a0);
        // Survival as 1 - F, not exp(-z^BETA): the two differ in the last bits.
        const double term = IsFailure(record) ? WeibullPdf(record.N, ETA, BETA)
                                              : 1 - WeibullCdf(record.N, ETA, BETA);
        sum += std::log(term);
    }
    return sum;
}

namespace {

// Records per block of the prepared loop.
constexpr std::size_t kBlock = 8;

// Adds the terms of records first..first+count-1 (count <= kBlock) to sum, in
// record order. Each record is a chain of library calls (power of ten, power,
// exponential, logarithm) that waits on the one before; taking a block stage
// by stage puts independent calls of different records side by side so the
// processor overlaps them. Every value is computed as in the plain loop and
// the sum is formed in the same order, so the result is the same double.
// levelETA holds the scale of each shared stress level, computed once.
double AddBlock(double sum, const PreparedRecord* first, std::size_t count, double a1, double a0,
                double BETA, const double* levelETA) {
    double ETA[kBlock], z[kBlock], zB[kBlock], tail[kBlock], term[kBlock];
    for (std::size_t k = 0; k < count; ++k) {
        ETA[k] = first[k].level != kOwnScale ? levelETA[first[k].level]
                                             : std::pow(10.0, a1 * first[k].log10Sa + a0);
    }
    for (std::size_t k = 0; k < count; ++k) z[k] = NormalisedLife(first[k].N, ETA[k]);
    for (std::size_t k = 0; k < count; ++k) zB[k] = std::pow(z[k], BETA);
    // Past the underflow threshold exp's result is known to be +0.
    for (std::size_t k = 0; k < count; ++k) tail[k] = ExpOfMinus(zB[k]);
    // Survival as 1 - F, not the tail itself: the two differ in the last bits.
    for (std::size_t k = 0; k < count; ++k) {
        term[k] =
            first[k].failure ? WeibullDensity(z[k], ETA[k], BETA, tail[k]) : 1 - (1 - tail[k]);
    }
    for (std::size_t k = 0; k < count; ++k) term[k] = std::log(term[k]);
    for (std::size_t k = 0; k < count; ++k) sum += term[k];
    return sum;
}

// Margin of the bound on the densities: asking BETA / N <= 1/4 leaves room far
// beyond the rounding of the library calls that compute a density.
constexpr double kDensityMargin = 0.25;

// Whether every record's term is at most 1 (or NaN) for this shape, so that
// each adds a logarithm <= 0 (or NaN) and the sum can only fall, or turn NaN,
// as records are added. A run-out's survival 1 - (1 - e^(-z^BETA)) always is.
// A failure's density f = (BETA / ETA) z^(BETA - 1) e^(-z^BETA), with
// z = N / ETA kept in [1e-15, 1e15], is at most BETA / N for BETA >= 1/2:
// - z = N / ETA: f = (BETA / N) u e^-u with u = z^BETA, and u e^-u <= 1/e;
// - z = 1e15: z^BETA >= 1e15^(1/2) lies past kExpZeroFrom, so the tail is +0
//   and f is 0 (floored) or NaN;
// - z = 1e-15 > N / ETA: BETA / ETA < BETA 1e-15 / N and z^(BETA - 1) <=
//   1e15^(1 - BETA), so f < BETA 10^(-15 BETA) / N.
bool NoTermAboveOne(const PreparedData& data, double BETA) {
    const double leastLife = data.LeastFailureLife();
    if (leastLife == std::numeric_limits<double>::infinity()) return true;
    return BETA >= 0.5 && BETA <= kDensityMargin * leastLife;
}

}  // namespace

double LogLikelihood(const PreparedData& data, double a1, double a0, double BETA) {
    return LogLikelihood(data, a1, a0, BETA, std::numeric_limits<double>::quiet_NaN());
}

double LogLikelihood(const PreparedData& data, double a1, double a0, double BETA, double stopAt) {
    const std::vector<PreparedRecord>& records = data.Records();
    if (records.empty()) return 0.0;
    // One power of ten per shared stress level: equal arguments give the same
    // double as the record's own call would.
    double levelETA[kSharedLevels];
    const std::vector<double>& levels = data.Levels();
    for (std::size_t l = 0; l < levels.size(); ++l)
        levelETA[l] = std::pow(10.0, a1 * levels[l] + a0);
    const std::size_t n = records.size();
    const PreparedRecord* record = records.data();
    double sum = 0.0;
    // The sum after each block is the partial sum of the whole loop. Once it
    // is at or below stopAt, the rest can only lower it further (or make it
    // NaN) when no term exceeds 1.
    const bool mayStop = NoTermAboveOne(data, BETA);
    std::size_t i = 0;
    for (; i + kBlock <= n; i += kBlock) {
        sum = AddBlock(sum, record + i, kBlock, a1, a0, BETA, levelETA);
        if (mayStop && sum <= stopAt) return sum;
    }
    return AddBlock(sum, record + i, n - i, a1, a0, BETA, levelETA);
}

}  // namespace sncurve
