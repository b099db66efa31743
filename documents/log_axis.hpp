#pragma once

#include <vector>

namespace sncurve {

// A logarithmic axis of the diagram: the decimal logarithms lo..hi are mapped onto the pixels
// from..to.
struct LogAxis {
    double lo;
    double hi;
    double from;
    double to;
    double Pixel(double log10Value) const {
        return from + (log10Value - lo) / (hi - lo) * (to - from);
    }
};

// The range minValue..maxValue (both positive) in decimal logarithms, widened to at least
// `minSpan` and by the given fractions of that span below and above, and kept within 1e-307 to
// 1e307; an end that is zero, infinite or not a number takes the other end's place.
LogAxis MakeAxis(double minValue, double maxValue, double minSpan, double below, double above,
                 double from, double to);

struct Tick {
    double value;
    bool decade;
    bool labelled;
};

// Over two or more decades: ticks at 1..9 times each decade, labelled at the decades (and at 2
// and 5 times them when there are only two); where decades lie closer than a label needs, ticks
// at every so many decades alone, all labelled. Over less:
// the roundest values first (decades, then 2 and 5, the other digits, halves, even tenths, odd
// tenths), each kept when it is far enough in pixels from those kept before, all labelled.
std::vector<Tick> LogTicks(const LogAxis& axis);

}  // namespace sncurve
