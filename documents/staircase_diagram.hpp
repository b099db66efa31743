#pragma once

#include <string>

#include "inference/staircase_analysis.hpp"

namespace sncurve {

// The staircase as an SVG picture: each test a mark at its number and level (a cross for a
// failure, a ring for a survival) joined in test order, and S_D with its interval as a horizontal
// line in a band, from Dixon-Mood where it was evaluated, else from the exact likelihood. `unit`
// follows "Sa" on the axis (empty: none), `title` heads it.
std::string DrawStaircaseDiagram(const StaircaseAnalysis& a, const std::string& unit,
                                 const std::string& title);

}  // namespace sncurve
