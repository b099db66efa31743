#include "documents/label_spread.hpp"

#include <algorithm>
#include <cstddef>
#include <numeric>

namespace sncurve {

std::vector<double> SpreadApart(const std::vector<LabelSlot>& labels, double low, double high,
                                double gap) {
    std::vector<std::size_t> order(labels.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return labels[a].wanted < labels[b].wanted;
    });
    std::vector<double> centre(labels.size());
    // Push right past the left end and each left neighbour, then back left from the right end
    // and each right neighbour; a third pass pushes right again where there was no room.
    const auto pushRight = [&] {
        double end = low - gap;  // right edge of the label before, plus nothing
        for (std::size_t i : order) {
            const double half = labels[i].size / 2.0;
            centre[i] = std::max(centre[i], end + gap + half);
            end = centre[i] + half;
        }
    };
    for (std::size_t i : order) centre[i] = labels[i].wanted;
    pushRight();
    double start = high + gap;  // left edge of the label after
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        const double half = labels[*it].size / 2.0;
        centre[*it] = std::min(centre[*it], start - gap - half);
        start = centre[*it] - half;
    }
    pushRight();
    return centre;
}

}  // namespace sncurve
