#include "model/random_fatigue_limit.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>

#include "numeric/gauss_kronrod.hpp"

namespace sncurve {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr Eigen::Index kSize = 5;

// The integrals run over t = ln(Sa - gamma), in which the location of W is linear. Each piece
// of the integrand carries its value, gradient and the upper triangle of its Hessian in the
// parameters.
constexpr std::size_t kComponents = 1 + 5 + 15;
using Components = std::array<double, kComponents>;

constexpr double kRelTolerance = 1e-11;
constexpr int kMaxDepth = 10;
constexpr int kPanels = 4;

std::size_t Upper(Eigen::Index i, Eigen::Index j) {
    if (i > j) std::swap(i, j);
    // Row-major upper triangle of a 5 x 5 matrix after the value and the gradient.
    return static_cast<std::size_t>(6 + i * kSize - i * (i - 1) / 2 + (j - i));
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

    void operator()(double t, Components& out) const {
        const double et = std::exp(t);
        const double gamma = Sa - et;
        const double v = std::log(gamma);
        const double jacobian = et / gamma;  // |dv / dt|
        // The limit's density in v and its derivatives by (muG, sigmaG) through ln B.
        const double zv = (v - muG) / sigmaG;
        const double B = FamilyDensity(limit, zv) / sigmaG;
        const double s1 = FamilyLogDensitySlope(limit, zv);
        const double s2 = FamilyLogDensityCurvature(limit, zv);
        const double lbM = -s1 / sigmaG;
        const double lbS = -1.0 / sigmaG - s1 * zv / sigmaG;
        const double lbMM = s2 / (sigmaG * sigmaG);
        const double lbMS = (s2 * zv + s1) / (sigmaG * sigmaG);
        const double lbSS = (1.0 + s2 * zv * zv + 2.0 * s1 * zv) / (sigmaG * sigmaG);
        // The life's factor A in (b1, b0, sigma), through z = (w - b0 - b1 t) / sigma.
        const double zw = (w - b0 - b1 * t) / sigma;
        const std::array<double, 3> dz = {-t / sigma, -1.0 / sigma, -zw / sigma};
        // Second derivatives of z: (b1, sigma), (b0, sigma), (sigma, sigma); the rest are 0.
        const double dzB1S = t / (sigma * sigma);
        const double dzB0S = 1.0 / (sigma * sigma);
        const double dzSS = 2.0 * zw / (sigma * sigma);
        const auto dz2 = [&](int i, int j) {
            if (i > j) std::swap(i, j);
            if (j != 2) return 0.0;
            return i == 0 ? dzB1S : i == 1 ? dzB0S : dzSS;
        };
        const double phi = FamilyDensity(life, zw);
        const double w1 = FamilyLogDensitySlope(life, zw);
        std::array<double, 3> dA{};
        std::array<std::array<double, 3>, 3> ddA{};
        double A = 0.0;
        if (density) {
            A = phi / sigma;
            const double w2 = FamilyLogDensityCurvature(life, zw);
            std::array<double, 3> dl{};
            for (int i = 0; i < 3; ++i) dl[i] = w1 * dz[i] - (i == 2 ? 1.0 / sigma : 0.0);
            for (int i = 0; i < 3; ++i) {
                dA[i] = A * dl[i];
                for (int j = 0; j < 3; ++j) {
                    const double ddl = w2 * dz[i] * dz[j] + w1 * dz2(i, j) +
                                       (i == 2 && j == 2 ? 1.0 / (sigma * sigma) : 0.0);
                    ddA[i][j] = A * (ddl + dl[i] * dl[j]);
                }
            }
        } else {
            A = FamilyCdf(life, zw);
            for (int i = 0; i < 3; ++i) {
                dA[i] = phi * dz[i];
                for (int j = 0; j < 3; ++j) ddA[i][j] = phi * (w1 * dz[i] * dz[j] + dz2(i, j));
            }
        }
        const double g = A * B * jacobian;
        out[0] = g;
        const std::array<double, 2> lb = {lbM, lbS};
        const std::array<std::array<double, 2>, 2> llb = {{{lbMM, lbMS}, {lbMS, lbSS}}};
        for (int i = 0; i < 3; ++i) out[static_cast<std::size_t>(1 + i)] = dA[i] * B * jacobian;
        for (int i = 0; i < 2; ++i) out[static_cast<std::size_t>(4 + i)] = g * lb[i];
        for (Eigen::Index i = 0; i < kSize; ++i) {
            for (Eigen::Index j = i; j < kSize; ++j) {
                double h = 0.0;
                if (j < 3) {
                    h = ddA[i][j] * B * jacobian;
                } else if (i < 3) {
                    h = dA[i] * B * jacobian * lb[j - 3];
                } else {
                    h = g * (llb[i - 3][j - 3] + lb[i - 3] * lb[j - 3]);
                }
                out[Upper(i, j)] = h;
            }
        }
    }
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
        lower << -100.0, -1e4, 1e-4, -50.0, 1e-5;
        upper << -1e-3, 1e4, 100.0, 50.0, 10.0;
        return {lower, upper};
    }
    bool IsLogScale(Eigen::Index) const override { return false; }
    Eigen::Index ScatterParameter() const override { return kRflSigma; }
    Eigen::Index Intercept() const override { return kRflB0; }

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
    // The integral of one record's integrand with its derivatives; zero where the supports of
    // the limit and of the life do not meet.
    Components Integrate(const Eigen::VectorXd& p, double log10Sa, double w, bool density) const;

    static constexpr std::array<const char*, 5> kNames = {"b1", "b0", "sigma", "mu_g", "sigma_g"};
    Family limit_;
    Family life_;
    std::string name_;
    std::string description_;
};

Components RandomFatigueLimitModel::Integrate(const Eigen::VectorXd& p, double log10Sa, double w,
                                              bool density) const {
    const Integrand f{limit_,     life_,        density,   std::pow(10.0, log10Sa),
                      w,          p[kRflB1],    p[kRflB0], p[kRflSigma],
                      p[kRflMuG], p[kRflSigmaG]};
    const double x = std::numbers::ln10 * log10Sa;
    // The limit's support below ln Sa, as t = ln(Sa - gamma): t falls as v rises.
    const double vLow = f.muG + FamilyLowestZ(limit_) * f.sigmaG;
    if (!(vLow < x)) return Components{};
    const double vHigh = std::min(x, f.muG + FamilyHighestZ(limit_) * f.sigmaG);
    const double tHigh = std::log(f.Sa - std::exp(vLow));
    double tLow = vHigh < x ? std::log(f.Sa - std::exp(vHigh)) : -kInfinity;
    // The life's support: z rises with t (b1 < 0); below its lowest z the factor is negligible,
    // and for a density above its highest z too.
    const auto tOfZ = [&](double z) { return (w - f.b0 - f.sigma * z) / f.b1; };
    tLow = std::max(tLow, tOfZ(FamilyLowestZ(life_)));
    double top = tHigh;
    if (density) top = std::min(top, tOfZ(FamilyHighestZ(life_)));
    AdaptiveKronrod<kComponents, Integrand> rule(f, kRelTolerance, kMaxDepth);
    return rule.Integrate(tLow, top, kPanels);
}

SmoothCost RandomFatigueLimitModel::Cost(const CensoredSample& sample,
                                         const Eigen::VectorXd& p) const {
    SmoothCost c;
    c.gradient = Eigen::VectorXd::Zero(kSize);
    c.hessian = Eigen::MatrixXd::Zero(kSize, kSize);
    Eigen::VectorXd g(kSize);
    Eigen::MatrixXd h(kSize, kSize);
    for (const CensoredLife& r : sample) {
        const Components I = Integrate(p, r.log10Sa, r.lnN, r.failure);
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

LogQuantile RandomFatigueLimitModel::LogQuantileLife(const Eigen::VectorXd& p, double log10Sa,
                                                     double prob) const {
    LogQuantile q;
    q.gradient = Eigen::VectorXd::Zero(kSize);
    if (!(FailureProbability(p, limit_, log10Sa) > prob)) {
        q.value = kInfinity;
        return q;
    }
    // F(w) rises from 0 to the failure probability; Newton steps on F(w) = prob within a
    // bracket, bisection where a step leaves it.
    const double Sa = std::pow(10.0, log10Sa);
    const double gammaMedian = std::exp(p[kRflMuG]);
    const double t0 = gammaMedian < Sa ? std::log(Sa - gammaMedian) : std::log(Sa) - 5.0;
    double w = p[kRflB0] + p[kRflB1] * t0 + p[kRflSigma] * FamilyQuantile(life_, prob);
    double low = -kInfinity, high = kInfinity;
    Components F{};
    for (int step = 0; step < 200; ++step) {
        F = Integrate(p, log10Sa, w, false);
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
        if (std::abs(next - w) <= 1e-12 * std::max(1.0, std::abs(w))) {
            w = next;
            break;
        }
        w = next;
    }
    F = Integrate(p, log10Sa, w, false);
    q.value = w;
    // Implicit differentiation of F(w; p) = prob.
    const double slope = -F[1 + kRflB0];
    for (Eigen::Index i = 0; i < kSize; ++i) {
        q.gradient[i] = -F[static_cast<std::size_t>(1 + i)] / slope;
    }
    return q;
}

Eigen::MatrixXd RandomFatigueLimitModel::LogQuantileHessian(const Eigen::VectorXd& p,
                                                            double log10Sa, double prob) const {
    // Central differences of the gradient; ln N_p is linear in b0, whose row stays 0.
    Eigen::MatrixXd h = Eigen::MatrixXd::Zero(kSize, kSize);
    for (Eigen::Index j = 0; j < kSize; ++j) {
        if (j == kRflB0) continue;
        const double step = 1e-5 * std::max(std::abs(p[j]), 1e-2);
        Eigen::VectorXd up = p, down = p;
        up[j] += step;
        down[j] -= step;
        h.col(j) = (LogQuantileLife(up, log10Sa, prob).gradient -
                    LogQuantileLife(down, log10Sa, prob).gradient) /
                   (2.0 * step);
    }
    h.row(kRflB0).setZero();
    h.col(kRflB0).setZero();
    return 0.5 * (h + h.transpose());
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
            const double cost = Cost(sample, start).value;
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
