#include "documents/label_place.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace sncurve {
namespace {

// Whether the segment from (x1, y1) to (x2, y2) passes through the box: the segment clipped to
// the box's slabs in x and y (Liang-Barsky) keeps a piece.
bool Crosses(const Box& b, double x1, double y1, double x2, double y2) {
    double t0 = 0.0;
    double t1 = 1.0;
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    const std::pair<double, double> sides[] = {
        {-dx, x1 - b.left}, {dx, b.right - x1}, {-dy, y1 - b.top}, {dy, b.bottom - y1}};
    for (const auto& [p, q] : sides) {
        if (p == 0.0) {
            if (q < 0.0) return false;
            continue;
        }
        const double t = q / p;
        if (p < 0.0) {
            t0 = std::max(t0, t);
        } else {
            t1 = std::min(t1, t);
        }
        if (t0 > t1) return false;
    }
    return true;
}

// The side of a cell in pixels.
constexpr double kCell = 16.0;

}  // namespace

std::vector<long long> LabelPlacer::CellsOf(const Box& box) const {
    // Clamped to the area: a box beyond it can only meet a label inside it at its edge cells.
    const auto column = [this](double x) {
        return static_cast<long long>(
            std::floor((std::clamp(x, area_.left, area_.right) - area_.left) / kCell));
    };
    const auto row = [this](double y) {
        return static_cast<long long>(
            std::floor((std::clamp(y, area_.top, area_.bottom) - area_.top) / kCell));
    };
    std::vector<long long> cells;
    for (long long r = row(box.top); r <= row(box.bottom); ++r) {
        for (long long c = column(box.left); c <= column(box.right); ++c) {
            cells.push_back(r * 1000003LL + c);
        }
    }
    return cells;
}

void LabelPlacer::Block(const Box& box) {
    boxes_.push_back(box);
    for (const long long cell : CellsOf(box)) cells_[cell].push_back(boxes_.size() - 1);
}

bool LabelPlacer::IsFree(const Box& box) const {
    if (box.left < area_.left || box.right > area_.right || box.top < area_.top ||
        box.bottom > area_.bottom) {
        return false;
    }
    for (const long long cell : CellsOf(box)) {
        const auto found = cells_.find(cell);
        if (found == cells_.end()) continue;
        for (const std::size_t i : found->second) {
            if (box.Overlaps(boxes_[i])) return false;
        }
    }
    for (const Segment& s : segments_) {
        if (Crosses(box, s.x1, s.y1, s.x2, s.y2)) return false;
    }
    return true;
}

std::optional<Box> LabelPlacer::Place(const std::vector<Box>& candidates) {
    for (const Box& box : candidates) {
        if (IsFree(box)) {
            Block(box);
            return box;
        }
    }
    return std::nullopt;
}

std::vector<Box> CandidatesAround(double x, double y, double width, double height, double gap,
                                  double reach) {
    std::vector<Box> boxes;
    for (double d = gap; d <= reach; d += std::max(gap, 4.0)) {
        // Left edge and top edge of each side's box.
        const std::pair<double, double> corners[] = {
            {x + d, y - height / 2.0},
            {x - d - width, y - height / 2.0},
            {x - width / 2.0, y - d - height},
            {x - width / 2.0, y + d},
            {x + d, y - d - height},
            {x - d - width, y - d - height},
            {x + d, y + d},
            {x - d - width, y + d},
        };
        for (const auto& [left, top] : corners) {
            boxes.push_back({left, top, left + width, top + height});
        }
    }
    return boxes;
}

}  // namespace sncurve
