#pragma once

#include <vector>

namespace sncurve {

// A label to place along one line of the diagram (a row or a column): the centre it would like
// and the room it takes, in pixels.
struct LabelSlot {
    double wanted;
    double size;
};

// Centres for the labels, in their order, each within low..high with its whole size and at least
// `gap` from its neighbours; a label moves from where it wants to be only as far as a neighbour
// or an end pushes it. When the room is too small for all of them, they stand side by side from
// `low` onwards.
std::vector<double> SpreadApart(const std::vector<LabelSlot>& labels, double low, double high,
                                double gap);

}  // namespace sncurve
