#include "model/random_fatigue_limit.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>

#include "base/stop_request.hpp"
#include "numeric/gauss_kronrod.hpp"
#include "numeric/non_finite.hpp"

namespace sncurve {
namespace {

constexpr Eigen::Index kSize = 5;

// The integrals run over t = ln(Sa - gamma), in which the location of W is linear. Each piece
// of the integrand carries its value, gradient and the upper triangle of its Hessian in the
// parameters.
constexpr std::size_t kGradientComponents = 1 + 5;
constexpr std::size_t kComponents = kGradientComponents + 15;
using Components = std::array<double, kComponents>;
using GradientComponents = std::array<double, kGradientComponents>;

// The integrals' tolerance on the difference of the Kronrod and Gauss rules, relative to the
// whole: that difference overstates the Kronrod rule's error by orders of magnitude, so 1e-6
// gives the log-likelihood to about 1e-10. The start compares its candidates to a few digits.
constexpr double kRelTolerance = 1e-6;
constexpr double kStartTolerance = 1e-4;
constexpr int kMaxDepth = 10;
constexpr int kPanels = 4;
constexpr int kStartPanels = 2;

std::size_t Upper(Eigen::Index i, Eigen::Index j) {
    if (i > j) std::swap(i, j);
    // Row-major upper triangle of a 5 x 5 matrix after the value and the gradient.
    return static_cast<std::size_t>(6 + i * kSize - i * (i - 1) / 2 + (j - i));
}

// ln of the family's density at z with its first two derivatives in z, and the density itself.
struct LogDensity {
    double density, slope, curvature;
};

LogDensity FamilyLogDensity(Family family, double z) {
    if (family == Family::kNormal) {
        return {std::exp(-0.5 * z * z) * (0.5 * std::numbers::inv_sqrtpi * std::numbers::sqrt2), -z,
                -1.0};
    }
    const double ez = std::exp(z);
    return {std::exp(z - ez), 1.0 - ez, -ez};
}

// What one record integrates: the density of W at w (a failure) or its distribution
// function at w (a run-out or a quantile), both over the limits below Sa.
struct Integrand {
    Family limit;
    Family life;
    bool density;  // false: the distribution function of W given V
    double Sa;
    double w;
    double b1, b0, sigma, muG, sigmaG;

    // The integrand alone, without its derivatives.
    double Value(double t) const {
        const double et = std::exp(t);
        const double gamma = Sa - et;
        const double B = FamilyDensity(limit, (std::log(gamma) - muG) / sigmaG) / sigmaG;
        const double zw = (w - b0 - b1 * t) / sigma;
        const double A = density ? FamilyDensity(life, zw) / sigma : FamilyCdf(life, zw);
        return A * B * (et / gamma);
    }

    // The value and gradient (M = kGradientComponents) or, with them, the Hessian (M =
    // kComponents); the first six components are the same doubles either way.
    template <std::size_t M>
    void operator()(double t, std::array<double, M>& out) const {
        static_assert(M == kGradientComponents || M == kComponents);
        const double et = std::exp(t);
        const double gamma = Sa - et;
        const double v = std::log(gamma);
        // The limit's density in v times |dv / dt|, and the derivatives of its logarithm by
        // (muG, sigmaG).
        const double zv = (v - muG) / sigmaG;
        const LogDensity lv = FamilyLogDensity(limit, zv);
        const double BJ = lv.density / sigmaG * (et / gamma);
        const double sg2 = sigmaG * sigmaG;
        const double lb[2] = {-lv.slope / sigmaG, -(1.0 + lv.slope * zv) / sigmaG};
        const double llbMM = lv.curvature / sg2;
        const double llbMS = (lv.curvature * zv + lv.slope) / sg2;
        const double llbSS = (1.0 + lv.curvature * zv * zv + 2.0 * lv.slope * zv) / sg2;
        // The life's factor A in (b1, b0, sigma), through z = (w - b0 - b1 t) / sigma, whose
        // nonzero second derivatives are those by sigma.
        const double zw = (w - b0 - b1 * t) / sigma;
        const double dz[3] = {-t / sigma, -1.0 / sigma, -zw / sigma};
        const double s2 = sigma * sigma;
        const double dz2S[3] = {t / s2, 1.0 / s2, 2.0 * zw / s2};  // by (x, sigma)
        const LogDensity lw = FamilyLogDensity(life, zw);
        constexpr bool kHessian = M == kComponents;
        double A = 0.0;
        double dA[3];
        double ddA[3][3];
        if (density) {
            A = lw.density / sigma;
            const double dl[3] = {lw.slope * dz[0], lw.slope * dz[1],
                                  lw.slope * dz[2] - 1.0 / sigma};
            for (int i = 0; i < 3; ++i) {
                dA[i] = A * dl[i];
                if constexpr (!kHessian) continue;
                for (int j = i; j < 3; ++j) {
                    double ddl = lw.curvature * dz[i] * dz[j];
                    if (j == 2) ddl += lw.slope * dz2S[i] + (i == 2 ? 1.0 / s2 : 0.0);
                    ddA[i][j] = A * (ddl + dl[i] * dl[j]);
                }
            }
        } else {
            A = FamilyCdf(life, zw);
            const double phi = lw.density;
            for (int i = 0; i < 3; ++i) {
                dA[i] = phi * dz[i];
                if constexpr (!kHessian) continue;
                for (int j = i; j < 3; ++j) {
                    double dd = lw.slope * dz[i] * dz[j];
                    if (j == 2) dd += dz2S[i];
                    ddA[i][j] = phi * dd;
                }
            }
        }
        const double g = A * BJ;
        out[0] = g;
        double dAB[3];
        for (int i = 0; i < 3; ++i) dAB[i] = dA[i] * BJ;
        out[1] = dAB[0];
        out[2] = dAB[1];
        out[3] = dAB[2];
        out[4] = g * lb[0];
        out[5] = g * lb[1];
        if constexpr (!kHessian) return;
        // The upper triangle, row by row.
        std::size_t k = 6;
        for (int i = 0; i < 3; ++i) {
            for (int j = i; j < 3; ++j) out[k++] = ddA[i][j] * BJ;
            out[k++] = dAB[i] * lb[0];
            out[k++] = dAB[i] * lb[1];
        }
        out[k++] = g * (llbMM + lb[0] * lb[0]);
        out[k++] = g * (llbMS + lb[0] * lb[1]);
        out[k] = g * (llbSS + lb[1] * lb[1]);
    }
};

// Integrand::Value as a one-component integrand.
struct IntegrandValue {
    const Integrand& f;
    void operator()(double t, std::array<double, 1>& out) const { out[0] = f.Value(t); }
};

class RandomFatigueLimitModel final : public Model {
  public:
    RandomFatigueLimitModel(Family limit, Family life)
        : limit_(limit),
          life_(life),
          name_(std::string("rfl-") + FamilyName(limit) + "-" + FamilyName(life)),
          description_(std::string("random fatigue limit, ln gamma ") + FamilyName(limit) +
                       " (mu_g, sigma_g); below it ln N " + FamilyName(life) +
                       " with location b0 + b1 ln(Sa - gamma) and scale sigma") {}

    std::string_view Name() const override { return name_; }
    std::string_view Description() const override { return description_; }
    std::span<const char* const> ParameterNames() const override { return kNames; }
    ParameterBox Box() const override {
        Eigen::VectorXd lower(kSize), upper(kSize);
        lower << -100.0, -1e4, 1e-2, -50.0, 1e-5;
        upper << -1e-3, 1e4, 100.0, 50.0, 10.0;
        return {lower, upper};
    }
    bool IsLogScale(Eigen::Index) const override { return false; }
    Eigen::Index ScatterParameter() const override { return kRflSigma; }
    Eigen::Index Intercept() const override { return kRflB0; }

    double EverFailing(const Eigen::VectorXd& p, double log10Sa) const override {
        return FailureProbability(p, limit_, log10Sa);
    }
    LogQuantile LogLimitQuantile(const Eigen::VectorXd& p, double prob) const override {
        const double z = FamilyQuantile(limit_, prob);
        LogQuantile q{p[kRflMuG] + p[kRflSigmaG] * z, Eigen::VectorXd::Zero(kSize)};
        q.gradient[kRflMuG] = 1.0;
        q.gradient[kRflSigmaG] = z;
        return q;
    }
    Eigen::Index LimitLocation() const override { return kRflMuG; }
    Eigen::Index LimitScatterParameter() const override { return kRflSigmaG; }

    Eigen::VectorXd Start(const CensoredSample& sample) const override;
    SmoothCost Cost(const CensoredSample& sample, const Eigen::VectorXd& p) const override;
    LogQuantile LogQuantileLife(const Eigen::VectorXd& p, double log10Sa,
                                double prob) const override;
    Eigen::MatrixXd LogQuantileHessian(const Eigen::VectorXd& p, double log10Sa,
                                       double prob) const override;
    CensoredSample Simulate(const Eigen::VectorXd& p, const TestDesign& design,
                            std::mt19937_64& generator) const override;

    Family Limit() const { return limit_; }
    Family Life() const { return life_; }

  private:
    // The integral of one record's integrand with its derivatives (M = kComponents), its
    // gradient alone (M = kGradientComponents) or alone (M = 1); zero where the supports of the
    // limit and of the life do not meet.
    template <std::size_t M>
    std::array<double, M> Integrate(const Eigen::VectorXd& p, double log10Sa, double w,
                                    bool density, double tolerance = kRelTolerance,
                                    int panels = kPanels) const;
    // The root w = ln N_p of F(w) = prob, infinite where fewer than a share prob ever fail.
    double QuantileRoot(const Eigen::VectorXd& p, double log10Sa, double prob) const;
    // The negative log-likelihood alone, to the start's tolerance, which the start compares over
    // its grid.
    double StartCost(const CensoredSample& sample, const Eigen::VectorXd& p) const;

    static constexpr std::array<const char*, 5> kNames = {"b1", "b0", "sigma", "mu_g", "sigma_g"};
    Family limit_;
    Family life_;
    std::string name_;
    std::string description_;
};

template <std::size_t M>
std::array<double, M> RandomFatigueLimitModel::Integrate(const Eigen::VectorXd& p, double log10Sa,
                                                         double w, bool density, double tolerance,
                                                         int panels) const {
    ThrowIfStopRequested();
    const Integrand f{limit_,     life_,        density,   std::pow(10.0, log10Sa),
                      w,          p[kRflB1],    p[kRflB0], p[kRflSigma],
                      p[kRflMuG], p[kRflSigmaG]};
    const double x = std::numbers::ln10 * log10Sa;
    // The limit's support below ln Sa, as t = ln(Sa - gamma): t falls as v rises.
    const double vLow = f.muG + FamilyLowestZ(limit_) * f.sigmaG;
    if (!(vLow < x)) return {};
    const double vHigh = std::min(x, f.muG + FamilyHighestZ(limit_) * f.sigmaG);
    const double tHigh = std::log(f.Sa - std::exp(vLow));
    double tLow = vHigh < x ? std::log(f.Sa - std::exp(vHigh)) : -kInfinity;
    // The life's support: z rises with t (b1 < 0); below its lowest z the factor is negligible,
    // and for a density above its highest z too.
    const auto tOfZ = [&](double z) { return (w - f.b0 - f.sigma * z) / f.b1; };
    tLow = std::max(tLow, tOfZ(FamilyLowestZ(life_)));
    double top = tHigh;
    if (density) top = std::min(top, tOfZ(FamilyHighestZ(life_)));
    if constexpr (M == 1) {
        const IntegrandValue value{f};
        AdaptiveKronrod<1, IntegrandValue> rule(value, tolerance, kMaxDepth);
        return rule.Integrate(tLow, top, panels);
    } else {
        AdaptiveKronrod<M, Integrand> rule(f, tolerance, kMaxDepth);
        return rule.Integrate(tLow, top, panels);
    }
}

double RandomFatigueLimitModel::StartCost(const CensoredSample& sample,
                                          const Eigen::VectorXd& p) const {
    double value = 0.0;
    for (const CensoredLife& r : sample) {
        const double I =
            Integrate<1>(p, r.log10Sa, r.lnN, r.failure, kStartTolerance, kStartPanels)[0];
        value += r.failure ? r.lnN - std::log(I) : -std::log(1.0 - I);
    }
    return value;
}

SmoothCost RandomFatigueLimitModel::Cost(const CensoredSample& sample,
                                         const Eigen::VectorXd& p) const {
    SmoothCost c;
    c.gradient = Eigen::VectorXd::Zero(kSize);
    c.hessian = Eigen::MatrixXd::Zero(kSize, kSize);
    Eigen::VectorXd g(kSize);
    Eigen::MatrixXd h(kSize, kSize);
    for (const CensoredLife& r : sample) {
        const Components I = Integrate<kComponents>(p, r.log10Sa, r.lnN, r.failure);
        for (Eigen::Index i = 0; i < kSize; ++i) {
            g[i] = I[static_cast<std::size_t>(1 + i)];
            for (Eigen::Index j = 0; j < kSize; ++j) h(i, j) = I[Upper(i, j)];
        }
        if (r.failure) {
            // -ln f_N = -ln f_W + ln N.
            const double L = I[0];
            c.value += r.lnN - std::log(L);
            c.gradient -= g / L;
            c.hessian -= h / L - g * g.transpose() / (L * L);
        } else {
            // -ln S with S = 1 - F.
            const double S = 1.0 - I[0];
            c.value -= std::log(S);
            c.gradient += g / S;
            c.hessian += h / S + g * g.transpose() / (S * S);
        }
    }
    return c;
}

double RandomFatigueLimitModel::QuantileRoot(const Eigen::VectorXd& p, double log10Sa,
                                             double prob) const {
    if (!(FailureProbability(p, limit_, log10Sa) > prob)) return kInfinity;
    // F(w) rises from 0 to the failure probability; Newton steps on F(w) = prob within a
    // bracket, bisection where a step leaves it.
    const double Sa = std::pow(10.0, log10Sa);
    const double gammaMedian = std::exp(p[kRflMuG]);
    const double t0 = gammaMedian < Sa ? std::log(Sa - gammaMedian) : std::log(Sa) - 5.0;
    double w = p[kRflB0] + p[kRflB1] * t0 + p[kRflSigma] * FamilyQuantile(life_, prob);
    double low = -kInfinity, high = kInfinity;
    for (int step = 0; step < 200; ++step) {
        const GradientComponents F = Integrate<kGradientComponents>(p, log10Sa, w, false);
        const double excess = F[0] - prob;
        if (excess > 0.0)
            high = w;
        else
            low = w;
        // dF/dw = -dF/db0.
        const double slope = -F[1 + kRflB0];
        double next = slope > 0.0 ? w - excess / slope : kInfinity;
        if (!(next > low && next < high)) {
            next = std::isfinite(low) && std::isfinite(high) ? 0.5 * (low + high)
                   : std::isfinite(low)                      ? low + 1.0
                                                             : high - 1.0;
        }
        if (std::abs(next - w) <= 1e-12 * std::max(1.0, std::abs(w))) return next;
        w = next;
    }
    return w;
}

LogQuantile RandomFatigueLimitModel::LogQuantileLife(const Eigen::VectorXd& p, double log10Sa,
                                                     double prob) const {
    LogQuantile q;
    q.gradient = Eigen::VectorXd::Zero(kSize);
    q.value = QuantileRoot(p, log10Sa, prob);
    if (std::isinf(q.value)) return q;
    const GradientComponents F = Integrate<kGradientComponents>(p, log10Sa, q.value, false);
    // Implicit differentiation of F(w; p) = prob.
    const double slope = -F[1 + kRflB0];
    for (Eigen::Index i = 0; i < kSize; ++i) {
        q.gradient[i] = -F[static_cast<std::size_t>(1 + i)] / slope;
    }
    return q;
}

Eigen::MatrixXd RandomFatigueLimitModel::LogQuantileHessian(const Eigen::VectorXd& p,
                                                            double log10Sa, double prob) const {
    Eigen::MatrixXd h = Eigen::MatrixXd::Zero(kSize, kSize);
    const double w = QuantileRoot(p, log10Sa, prob);
    if (std::isinf(w)) return h;
    // F(w; p) = prob differentiated twice: F depends on w through w - b0, so its derivatives in
    // w are those in b0 with the sign of each w turned, and with g = dw/dp = -F_p / F_w,
    // d2w/dp_i dp_j = -(F_ij + F_iw g_j + F_jw g_i + F_ww g_i g_j) / F_w.
    const Components F = Integrate<kComponents>(p, log10Sa, w, false);
    const double slope = -F[1 + kRflB0];
    Eigen::VectorXd g(kSize), mixed(kSize);
    for (Eigen::Index i = 0; i < kSize; ++i) {
        g[i] = -F[static_cast<std::size_t>(1 + i)] / slope;
        mixed[i] = -F[Upper(i, kRflB0)];
    }
    const double curvature = F[Upper(kRflB0, kRflB0)];
    for (Eigen::Index i = 0; i < kSize; ++i) {
        for (Eigen::Index j = 0; j < kSize; ++j) {
            h(i, j) =
                -(F[Upper(i, j)] + mixed[i] * g[j] + mixed[j] * g[i] + curvature * g[i] * g[j]) /
                slope;
        }
    }
    // ln N_p is linear in b0: its row and column vanish, which the formula gives only to
    // rounding.
    h.row(kRflB0).setZero();
    h.col(kRflB0).setZero();
    return h;
}

CensoredSample RandomFatigueLimitModel::Simulate(const Eigen::VectorXd& p, const TestDesign& design,
                                                 std::mt19937_64& generator) const {
    CensoredSample sample;
    sample.reserve(design.size());
    for (const DesignedTest& t : design) {
        const double gamma =
            std::exp(p[kRflMuG] + p[kRflSigmaG] * FamilyQuantile(limit_, OpenUniform(generator)));
        const double zw = FamilyQuantile(life_, OpenUniform(generator));
        const double Sa = std::pow(10.0, t.log10Sa);
        const double lnN = gamma < Sa
                               ? p[kRflB0] + p[kRflB1] * std::log(Sa - gamma) + p[kRflSigma] * zw
                               : kInfinity;
        if (lnN < t.lnCensoring) {
            sample.push_back({t.log10Sa, lnN, true});
        } else {
            sample.push_back({t.log10Sa, t.lnCensoring, false});
        }
    }
    return sample;
}

// Start: over a grid of median limits below the lowest stress and of their spreads, the
// least-squares line of ln N of the failures on ln(Sa - gamma), sigma from its residuals; the
// point of the lowest cost. An SEV life's location lies above its mean by Euler's constant
// times sigma.
Eigen::VectorXd RandomFatigueLimitModel::Start(const CensoredSample& sample) const {
    double lowestSa = kInfinity;
    for (const CensoredLife& r : sample) lowestSa = std::min(lowestSa, std::pow(10.0, r.log10Sa));
    Eigen::VectorXd best = Eigen::VectorXd::Zero(kSize);
    double bestCost = kInfinity;
    for (const double share : {0.5, 0.6, 0.7, 0.75, 0.8, 0.85, 0.9, 0.95}) {
        const double gamma = share * lowestSa;
        double n = 0.0, st = 0.0, sw = 0.0;
        for (const CensoredLife& r : sample) {
            if (!r.failure) continue;
            n += 1.0;
            st += std::log(std::pow(10.0, r.log10Sa) - gamma);
            sw += r.lnN;
        }
        if (n < 2.0) continue;
        double stt = 0.0, stw = 0.0;
        for (const CensoredLife& r : sample) {
            if (!r.failure) continue;
            const double t = std::log(std::pow(10.0, r.log10Sa) - gamma) - st / n;
            stt += t * t;
            stw += t * (r.lnN - sw / n);
        }
        const double b1 = stt > 0.0 ? std::min(stw / stt, -0.1) : -1.0;
        double b0 = sw / n - b1 * st / n;
        double rss = 0.0;
        for (const CensoredLife& r : sample) {
            if (!r.failure) continue;
            const double e = r.lnN - b0 - b1 * std::log(std::pow(10.0, r.log10Sa) - gamma);
            rss += e * e;
        }
        const double sigma = std::max(std::sqrt(rss / n), 0.05);
        if (life_ == Family::kSev) b0 += std::numbers::egamma * sigma;
        for (const double sigmaG : {0.02, 0.05}) {
            const double muG =
                std::log(gamma) + (limit_ == Family::kSev ? std::numbers::egamma * sigmaG : 0.0);
            Eigen::VectorXd start(kSize);
            start << b1, b0, sigma, muG, sigmaG;
            const double cost = StartCost(sample, start);
            if (cost < bestCost) {
                bestCost = cost;
                best = start;
            }
        }
    }
    return best;
}

}  // namespace

double FailureProbability(const Eigen::VectorXd& p, Family limit, double log10Sa) {
    return FamilyCdf(limit, (std::numbers::ln10 * log10Sa - p[kRflMuG]) / p[kRflSigmaG]);
}

const Model& RandomFatigueLimit(Family limit, Family life) {
    static const std::array<RandomFatigueLimitModel, 4> models = {
        RandomFatigueLimitModel(Family::kNormal, Family::kNormal),
        RandomFatigueLimitModel(Family::kSev, Family::kSev),
        RandomFatigueLimitModel(Family::kNormal, Family::kSev),
        RandomFatigueLimitModel(Family::kSev, Family::kNormal)};
    for (const RandomFatigueLimitModel& m : models) {
        if (m.Limit() == limit && m.Life() == life) return m;
    }
    return models[0];
}

}  // namespace sncurve
