#pragma once

#include <cstddef>
#include <optional>
#include <unordered_map>
#include <vector>

namespace sncurve {

// A rectangle of the diagram in pixels, y growing downwards.
struct Box {
    double left;
    double top;
    double right;
    double bottom;
    bool Overlaps(const Box& other) const {
        return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
    }
};

// Places labels where they meet nothing drawn before them: markers and text as boxes, lines as
// segments. Each label placed becomes an obstacle for the next. The boxes are kept in square
// cells of the plane, so that a diagram of many thousands of markers is searched quickly.
class LabelPlacer {
  public:
    // Labels stay inside `area`.
    explicit LabelPlacer(const Box& area) : area_(area) {}

    void Block(const Box& box);
    void BlockSegment(double x1, double y1, double x2, double y2) {
        segments_.push_back({x1, y1, x2, y2});
    }

    // Whether `box` lies inside the area and meets no obstacle.
    bool IsFree(const Box& box) const;

    // The first free box of `candidates`, which is blocked from then on; none when none is free.
    std::optional<Box> Place(const std::vector<Box>& candidates);

  private:
    struct Segment {
        double x1, y1, x2, y2;
    };
    // The cells a box inside the area covers, as keys of cells_.
    std::vector<long long> CellsOf(const Box& box) const;

    Box area_;
    std::vector<Box> boxes_;
    std::unordered_map<long long, std::vector<std::size_t>> cells_;  // indices into boxes_
    std::vector<Segment> segments_;
};

// Boxes of `width` x `height` around the point (x, y), nearest first: right, left, above, below
// and the corners, at `gap` and then at growing distances up to `reach`.
std::vector<Box> CandidatesAround(double x, double y, double width, double height, double gap,
                                  double reach);

}  // namespace sncurve
