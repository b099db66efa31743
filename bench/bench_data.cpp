#include "bench/bench_data.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "formats/data_loader.hpp"

namespace sncurve::bench {

const DataTable& ExampleData() {
    static const DataTable data = [] {
        LoadResult loaded = LoadTestData(SNCURVE_SOURCE_DIR "/examples/synthetic.txt");
        if (!loaded) {
            std::fputs("cannot load examples/synthetic.txt\n", stderr);
            std::exit(1);
        }
        return std::move(*loaded);
    }();
    return data;
}

DataTable SyntheticData(int count) {
    constexpr double kStress[] = {100, 125, 160, 200, 250};
    constexpr double a1 = -4, a0 = 15, BETA = 3, runOut = 1e7;
    std::mt19937_64 engine(20240611);
    std::uniform_real_distribution<double> uniform(0.0, 1.0);
    DataTable data;
    for (int i = 0; i < count; ++i) {
        const double Sa = kStress[i % 5];
        const double ETA = std::pow(10.0, a0 + a1 * std::log10(Sa));
        // Inverse of the Weibull distribution function.
        const double N = ETA * std::pow(-std::log(1 - uniform(engine)), 1 / BETA);
        data.push_back(N < runOut ? TestRecord{Sa, std::round(N), 1} : TestRecord{Sa, runOut, 0});
    }
    return data;
}

}  // namespace sncurve::bench
