#include "inference/refine.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "model/box_place.hpp"

namespace sncurve {
namespace {

// Costs of two pieces this close, relative, tie: fits of the same records from different
// points differ in the last bits.
constexpr double kTie = 1e-10;

// Minimises over the box; for a model whose cost is smooth only piecewise in one parameter,
// over each piece of it in turn (each span between two breaks, from its middle, then each break
// alone), the lowest cost of the fits that converged winning, the first on a tie (kTie).
BoundedNewtonResult MinimiseOverPieces(const Model& model, const CensoredSample& sample,
                                       const Eigen::VectorXd& start, const ParameterBox& box,
                                       int& evaluations) {
    const SmoothObjective cost = [&model, &sample](const Eigen::VectorXd& p) {
        return model.Cost(sample, p);
    };
    const Eigen::Index j = model.PiecewiseParameter();
    if (j < 0 || !(box.lower[j] < box.upper[j])) {
        const BoundedNewtonResult m = MinimiseBoundedNewton(cost, start, box);
        evaluations = m.evaluations;
        return m;
    }
    std::vector<double> breaks;
    for (const double b : model.Breaks(sample)) {
        if (b >= box.lower[j] && b <= box.upper[j]) breaks.push_back(b);
    }
    if (breaks.empty())
        breaks.push_back(std::fmin(std::fmax(start[j], box.lower[j]), box.upper[j]));
    // The spans first: where the cost is flat across a span and its upper break (a horizontal
    // knee), the tie goes to the span's middle.
    std::vector<std::pair<double, double>> pieces;
    for (std::size_t i = 1; i < breaks.size(); ++i) pieces.emplace_back(breaks[i - 1], breaks[i]);
    for (const double b : breaks) pieces.emplace_back(b, b);

    BoundedNewtonResult best;
    bool found = false;
    evaluations = 0;
    for (const auto& [low, high] : pieces) {
        ParameterBox piece = box;
        piece.lower[j] = low;
        piece.upper[j] = high;
        Eigen::VectorXd from = start;
        from[j] = 0.5 * (low + high);
        const BoundedNewtonResult m = MinimiseBoundedNewton(cost, from, piece);
        evaluations += m.evaluations;
        if (!IsConvergence(m.stop)) continue;
        const double margin = kTie * std::max(1.0, std::abs(best.atX.value));
        if (!found || m.atX.value < best.atX.value - margin) {
            best = m;
            found = true;
        }
    }
    if (found) return best;
    // No piece converged: the fit from the start, to say why.
    const BoundedNewtonResult m = MinimiseBoundedNewton(cost, start, box);
    evaluations += m.evaluations;
    return m;
}

}  // namespace

Refinement RefineEstimate(const Model& model, const CensoredSample& sample,
                          const Eigen::VectorXd& start) {
    const ParameterBox box = model.Box();
    int evaluations = 0;
    const BoundedNewtonResult m = MinimiseOverPieces(model, sample, start, box, evaluations);

    Refinement r;
    r.model = &model;
    r.converged = IsConvergence(m.stop);
    r.stop = m.stop;
    r.estimate = m.x;
    r.atEstimate = m.atX;
    r.iterations = m.iterations;
    r.evaluations = evaluations;
    r.onBound.resize(static_cast<std::size_t>(model.Size()));
    for (Eigen::Index k = 0; k < model.Size(); ++k) {
        r.onBound[static_cast<std::size_t>(k)] =
            OnBound(r.estimate[k], box.lower[k]) || OnBound(r.estimate[k], box.upper[k]);
    }
    return r;
}

}  // namespace sncurve
