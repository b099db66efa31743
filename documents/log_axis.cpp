#include "documents/log_axis.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace sncurve {
namespace {

// Smallest distance in pixels between two labelled ticks.
constexpr double kMinTickGap = 28.0;

// The decimal logarithms an axis stays within: every power of ten between them, and every digit
// times one, is a normal double, so ticks and their labels come out exact.
constexpr double kLowestLog = -307.0;
constexpr double kHighestLog = 307.0;

}  // namespace

LogAxis MakeAxis(double minValue, double maxValue, double minSpan, double below, double above,
                 double from, double to) {
    double lo = std::log10(minValue);
    double hi = std::log10(maxValue);
    // An end with no logarithm (zero, infinite, not a number) takes the other's; with neither the
    // axis sits at 1.
    if (!std::isfinite(lo)) lo = std::isfinite(hi) ? hi : 0.0;
    if (!std::isfinite(hi)) hi = lo;
    if (hi < lo) std::swap(lo, hi);
    lo = std::clamp(lo, kLowestLog, kHighestLog);
    hi = std::clamp(hi, kLowestLog, kHighestLog);
    const double span = std::max(hi - lo, minSpan);
    const double centre = (lo + hi) / 2.0;
    lo = std::max(centre - span / 2.0 - below * span, kLowestLog);
    hi = std::min(centre + span / 2.0 + above * span, kHighestLog);
    return {lo, hi, from, to};
}

std::vector<Tick> LogTicks(const LogAxis& axis) {
    const int first = static_cast<int>(std::floor(axis.lo));
    const int last = static_cast<int>(std::ceil(axis.hi));
    const auto inRange = [&](double value) {
        const double l = std::log10(value);
        return l >= axis.lo && l <= axis.hi;
    };
    std::vector<Tick> ticks;
    int decades = 0;
    for (int k = first; k <= last; ++k) decades += inRange(std::pow(10.0, k)) ? 1 : 0;
    if (decades >= 2) {
        // Decades closer than a label needs: every step-th decade alone is ticked and labelled.
        const double decadePixels = std::abs(axis.to - axis.from) / (axis.hi - axis.lo);
        if (decadePixels < kMinTickGap) {
            const int step = static_cast<int>(std::ceil(kMinTickGap / decadePixels));
            for (int k = first; k <= last; ++k) {
                const double value = std::pow(10.0, k);
                if (k % step == 0 && inRange(value)) ticks.push_back({value, true, true});
            }
            return ticks;
        }
        // With only two decades labelled, 2 and 5 times each are labelled too, for readings
        // between them.
        const bool fewDecades = decades == 2;
        for (int k = first; k <= last; ++k) {
            for (int m = 1; m <= 9; ++m) {
                const double value = m * std::pow(10.0, k);
                const bool labelled = m == 1 || (fewDecades && (m == 2 || m == 5));
                if (inRange(value)) ticks.push_back({value, m == 1, labelled});
            }
        }
        return ticks;
    }
    // Multipliers of a decade in tenths, by decreasing roundness.
    std::vector<int> tenths = {10, 20, 50};
    for (int m = 30; m < 100; m += 10) {
        if (m != 50) tenths.push_back(m);
    }
    for (int m = 15; m < 100; m += 10) tenths.push_back(m);
    for (int parity : {0, 1}) {
        for (int m = 11; m < 100; ++m) {
            if (m % 5 != 0 && m % 2 == parity) tenths.push_back(m);
        }
    }
    for (int m : tenths) {
        for (int k = first; k <= last; ++k) {
            const double value = m * std::pow(10.0, k - 1);
            if (!inRange(value)) continue;
            const double pixel = axis.Pixel(std::log10(value));
            const bool crowded = std::any_of(ticks.begin(), ticks.end(), [&](const Tick& t) {
                return std::abs(axis.Pixel(std::log10(t.value)) - pixel) < kMinTickGap;
            });
            if (!crowded) ticks.push_back({value, m == 10, true});
        }
    }
    return ticks;
}

}  // namespace sncurve
