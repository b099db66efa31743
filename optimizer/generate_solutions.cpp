#include "numeric/ran1.hpp"
#include "numeric/round.hpp"
#include "optimizer/dasa_base.hpp"

namespace sncurve {
namespace {

// Resets of the pheromone after which a call stops choosing and keeps the
// paths as they are.
constexpr int kMaxResets = 50;

// cum[i][d]: probability of choosing an index 1..d for parameter i, from the
// pheromone as it is now. 1-based like the pheromone; row 0 holds no data.
std::vector<std::vector<double>> CumulativeTables(const DasaState& state) {
    std::vector<std::vector<double>> cum(Slot(state.nParams) + 1);
    for (std::size_t i = 1; i <= Slot(state.nParams); ++i) {
        const std::vector<double>& row = state.pheromone[i];
        const std::size_t last = 2 * Slot(state.nLevels[i]) + 1;
        double sum = row[1];
        for (std::size_t d = 2; d <= last; ++d) {
            sum += row[d];
        }
        cum[i].assign(last + 1, 0.0);
        cum[i][1] = row[1] / sum;
        for (std::size_t d = 2; d <= last; ++d) {
            // Divided term by term, not scaled at the end: the draws compare
            // against these exact doubles.
            cum[i][d] = row[d] / sum + cum[i][d - 1];
        }
    }
    return cum;
}

// One pass of choosing over ants 1..nAnts. False when an ant stalled at the
// middle index of every parameter for longer than the pass allows; the
// attempt counter runs over the whole pass, so later ants get fewer retries.
template <typename Draw>
bool ChoosePass(DasaState& state, const std::vector<std::vector<double>>& cum, Draw& draw,
                int& seed) {
    int attempts = 0;
    int ant = 1;
    while (ant <= state.nAnts) {
        ++attempts;
        std::vector<int>& path = state.paths[Slot(ant)];
        bool moved = false;
        for (std::size_t i = 1; i <= Slot(state.nParams); ++i) {
            const double u = draw(seed);
            const std::size_t last = 2 * Slot(state.nLevels[i]) + 1;
            // When rounding leaves cum[i][last] below u, no index qualifies
            // and the ant keeps the index it had.
            for (std::size_t d = 1; d <= last; ++d) {
                if (u <= cum[i][d]) {
                    path[i] = static_cast<int>(d);
                    break;
                }
            }
            moved = moved || path[i] != state.nLevels[i] + 1;
        }
        if (moved) {
            ++ant;
        } else if (attempts > ant * ant) {
            return false;
        }
    }
    return true;
}

// The choosing passes, with `reset` restoring the pheromone after a failed
// one, and the candidates.
template <typename Draw, typename Reset>
bool Generate(DasaState& state, Draw draw, int& seed, Reset reset) {
    // Built once: a reset below changes the pheromone but not these tables.
    const std::vector<std::vector<double>> cum = CumulativeTables(state);

    int resets = 0;
    while (resets < kMaxResets && !ChoosePass(state, cum, draw, seed)) {
        reset();
        ++resets;
    }

    for (std::size_t j = 1; j <= Slot(state.nAnts); ++j) {
        // One multiplier 1..base-1 per ant, drawn after all choosing is over.
        const int m = Round(draw(seed) * (state.base - 2) + 1);
        for (std::size_t i = 1; i <= Slot(state.nParams); ++i) {
            double x = state.bestPoint[i] + m * state.steps[i][Slot(state.paths[j][i])];
            if (x < state.lower[i]) {
                x = state.lower[i];
            }
            if (x > state.upper[i]) {
                x = state.upper[i];
            }
            state.solutions[j][i] = x;
        }
    }
    return resets > 0;
}

}  // namespace

bool DASA_Base::GenerateSolutions(Ran1State& generator, int& seed) {
    return Generate(
        state_, [&generator](int& s) { return generator.Next(s); }, seed,
        [this] { InitPheromone(); });
}

}  // namespace sncurve
