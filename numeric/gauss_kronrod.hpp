#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <vector>

#include "base/work_meter.hpp"

namespace sncurve {

// Nodes (the positive half, from the outside in, then the centre) and weights of the 15-point
// Kronrod rule and of the 7-point Gauss rule it extends, on [-1, 1].
inline constexpr std::array<double, 8> kKronrodNodes = {
    0.991455371120812639206854697526329, 0.949107912342758524526189684047851,
    0.864864423359769072789712788640926, 0.741531185599394439863864773280788,
    0.586087235467691130294144845693013, 0.405845151377397166906606412076961,
    0.207784955007898467600689403773245, 0.0};
inline constexpr std::array<double, 8> kKronrodWeights = {
    0.022935322010529224963732008058970, 0.063092092629978553290700663189204,
    0.104790010322250183839876322541518, 0.140653259715525918745189590510238,
    0.169004726639267902826583426598550, 0.190350578064785409913256402421014,
    0.204432940075298892414161999234649, 0.209482141084727828012999174891714};
// The Gauss rule's weights at the Kronrod nodes 1, 3 and 5 (0-based) and at the centre.
inline constexpr std::array<double, 4> kGaussWeights = {
    0.129484966168869693270611432679082, 0.279705391489276667901467771423780,
    0.381830050505118944950369775488975, 0.417959183673469387755102040816327};

// The integral over [a, b] of a function with M components, f(t, out) writing them at t, by
// adaptive bisection with the 7-15 Gauss-Kronrod pair: the interval [a, b] is first cut into
// `panels`, and a piece is halved while the two rules differ on the first component by more than
// its share (by width) of relTolerance times the first estimate of the whole integral, at most
// maxDepth times.
template <std::size_t M, typename F>
class AdaptiveKronrod {
  public:
    using Values = std::array<double, M>;

    AdaptiveKronrod(const F& f, double relTolerance, int maxDepth)
        : f_(f), relTolerance_(relTolerance), maxDepth_(maxDepth) {}

    Values Integrate(double a, double b, int panels) {
        Values total{};
        if (!(b > a)) return total;
        std::vector<Piece> first;
        const double width = (b - a) / panels;
        double estimate = 0.0;
        for (int i = 0; i < panels; ++i) {
            const double lo = a + i * width;
            const double hi = i + 1 == panels ? b : lo + width;
            first.push_back(Rule(lo, hi));
            estimate += first.back().kronrod[0];
        }
        allowance_ = relTolerance_ * std::abs(estimate) / (b - a);
        for (const Piece& piece : first) Refine(piece, 0, total);
        return total;
    }

  private:
    struct Piece {
        double lo, hi;
        Values kronrod;
        double gauss;  // of the first component
    };

    // Counts one unit of work (base/work_meter.hpp) per application.
    Piece Rule(double lo, double hi) const {
        CountWork(1);
        const double centre = 0.5 * (lo + hi);
        const double half = 0.5 * (hi - lo);
        Piece p{lo, hi, Values{}, 0.0};
        Values at{};
        for (std::size_t i = 0; i < kKronrodNodes.size(); ++i) {
            const int sides = i + 1 == kKronrodNodes.size() ? 1 : 2;
            for (int side = 0; side < sides; ++side) {
                const double t = centre + (side == 0 ? half : -half) * kKronrodNodes[i];
                f_(t, at);
                for (std::size_t m = 0; m < M; ++m) p.kronrod[m] += kKronrodWeights[i] * at[m];
                if (i % 2 == 1) p.gauss += kGaussWeights[i / 2] * at[0];
            }
        }
        for (double& v : p.kronrod) v *= half;
        p.gauss *= half;
        return p;
    }

    void Refine(const Piece& piece, int depth, Values& total) const {
        const double error = std::abs(piece.kronrod[0] - piece.gauss);
        if (depth >= maxDepth_ || !(error > allowance_ * (piece.hi - piece.lo))) {
            for (std::size_t m = 0; m < M; ++m) total[m] += piece.kronrod[m];
            return;
        }
        const double mid = 0.5 * (piece.lo + piece.hi);
        Refine(Rule(piece.lo, mid), depth + 1, total);
        Refine(Rule(mid, piece.hi), depth + 1, total);
    }

    const F& f_;
    double relTolerance_;
    int maxDepth_;
    double allowance_ = 0.0;  // the error allowed per unit width
};

}  // namespace sncurve
