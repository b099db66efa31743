#include "bench/likelihood_bench.hpp"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "bench/bench_data.hpp"
#include "model/likelihood.hpp"
#include "model/prepared_data.hpp"
#include "model/weibull.hpp"

namespace sncurve::bench {

namespace {

// A point near the optimum of the example data, where the optimizer spends
// most of its evaluations.
constexpr double a1 = -4, a0 = 15, BETA = 3;

// The arguments of the library calls one record costs.
struct FloorArgs {
    double Sa;        // of the base-10 logarithm the plain loop takes per record
    double exponent;  // of the power of ten that gives ETA
    bool ownScale;    // the prepared loop computes this record's ETA, not its level's
    double z;         // N / ETA, bounded
    double minusZB;   // -(z^BETA), the argument of the exponential
    double term;      // density or survival, the argument of the logarithm
    bool failure;     // a failure also takes z^(BETA - 1)
};

// The arguments of every library call of one pass over the data.
struct FloorSet {
    std::vector<double> levelExponents;  // of the prepared loop's power of ten per shared level
    std::vector<FloorArgs> records;
};

FloorSet FloorArguments(const DataTable& plain, const PreparedData& data) {
    FloorSet set;
    for (const double log10Sa : data.Levels()) set.levelExponents.push_back(a1 * log10Sa + a0);
    const std::vector<PreparedRecord>& records = data.Records();
    for (std::size_t i = 0; i < records.size(); ++i) {
        const PreparedRecord& r = records[i];
        const double exponent = a1 * r.log10Sa + a0;
        const double ETA = std::pow(10.0, exponent);
        const double z = NormalisedLife(r.N, ETA);
        const double term = r.failure ? WeibullPdf(r.N, ETA, BETA) : 1 - WeibullCdf(r.N, ETA, BETA);
        set.records.push_back(FloorArgs{plain[i].Sa, exponent, r.level == kOwnScale, z,
                                        -std::pow(z, BETA), term, r.failure});
    }
    return set;
}

void SetPerRecordCounter(benchmark::State& state, int n) {
    state.counters["per_record"] =
        benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}

// One pass of library calls over every record, on precomputed arguments and with
// no dependence between the calls. With everyCall, the calls of the likelihood as
// defined (a base-10 logarithm of Sa, a power of ten, the powers, an exponential
// and a logarithm per record); without, only those the prepared loop makes (no
// logarithm of Sa, and a power of ten per shared stress level, not per record).
template <bool everyCall>
double FloorPass(const FloorSet& set) {
    // The shape is a run-time value, as in the search: with the constant 3 the
    // compiler would turn pow(z, 2.0) into z * z and drop a call per failure.
    double shape = BETA;
    benchmark::DoNotOptimize(shape);
    const double shapeLessOne = shape - 1;
    double sum = 0.0;
    if (!everyCall) {
        for (const double exponent : set.levelExponents) sum += std::pow(10.0, exponent);
    }
    for (const FloorArgs& a : set.records) {
        if (everyCall) sum += std::log10(a.Sa);
        if (everyCall || a.ownScale) sum += std::pow(10.0, a.exponent);
        if (a.failure) sum += std::pow(a.z, shapeLessOne);
        sum += std::pow(a.z, shape);
        sum += std::exp(a.minusZB);
        sum += std::log(a.term);
    }
    return sum;
}

void RegisterFloor(const std::string& name, const FloorSet& set, double (*pass)(const FloorSet&)) {
    benchmark::RegisterBenchmark(name.c_str(), [set, pass](benchmark::State& state) {
        for (auto _ : state) benchmark::DoNotOptimize(pass(set));
        SetPerRecordCounter(state, static_cast<int>(set.records.size()));
    });
}

void Register(const std::string& set, const DataTable& source) {
    // Copies owned by the benchmarks, which run after registration returns.
    const DataTable plain = source;
    const PreparedData prepared = PrepareData(plain);

    benchmark::RegisterBenchmark(
        ("LogLikelihood/plain/" + set).c_str(), [plain](benchmark::State& state) {
            for (auto _ : state) {
                benchmark::DoNotOptimize(LogLikelihood(plain, a1, a0, BETA));
            }
            SetPerRecordCounter(state, static_cast<int>(plain.size()));
        });
    benchmark::RegisterBenchmark(
        ("LogLikelihood/prepared/" + set).c_str(), [prepared](benchmark::State& state) {
            for (auto _ : state) {
                benchmark::DoNotOptimize(LogLikelihood(prepared, a1, a0, BETA));
            }
            SetPerRecordCounter(state, prepared.Count());
        });
    const FloorSet args = FloorArguments(plain, prepared);
    RegisterFloor("Floor/" + set, args, FloorPass<true>);
    RegisterFloor("FloorPrepared/" + set, args, FloorPass<false>);
}

}  // namespace

void RegisterLikelihoodBenchmarks() {
    Register("example", ExampleData());
    Register("synthetic10000", SyntheticData(10000));
}

}  // namespace sncurve::bench
