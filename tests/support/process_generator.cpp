/*
 * Holds one static generator, built on first use, that every Ran1 call draws from.
 */
#include "tests/support/process_generator.hpp"

namespace sncurve::testing {

Ran1State& ProcessGenerator() {
    static Ran1State generator;
    return generator;
}

double Ran1(int& seed) {
    return ProcessGenerator().Next(seed);
}

}  // namespace sncurve::testing
