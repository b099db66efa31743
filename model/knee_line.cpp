/*
 * Supplies a life model whose median, in log-log coordinates, is a straight line down to a knee
 * and below it a second line or no failure at all. MedianAt picks the branch and its derivatives;
 * the cost, the quantiles and the simulation build on it. Log10StressAtLife inverts the same two
 * branches by itself, so a change to the curve must be made in both places. Stress and the median
 * are in log10, while the knee, the recorded lives and the returned log lives are natural
 * logarithms, hence the factors ln 10.
 */
#include "model/knee_line.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>

#include "model/normal_distribution.hpp"
#include "model/sample_line.hpp"
#include "numeric/non_finite.hpp"

namespace sncurve {
namespace {

constexpr Eigen::Index kKneeSize = 5;
constexpr double kLn10 = std::numbers::ln10;
// A starting scatter when the least-squares residuals give none.
constexpr double kKneeStartSigma = 0.3;
// The most knee places the refinement tries; beyond them the levels are thinned evenly.
constexpr std::size_t kMostBreaks = 48;
// The largest second slope --fix may give.
constexpr double kLargestK2 = 100.0;

// The median of log10 N at log10 Sa = x with its first and second derivatives in the parameters;
// `never` where the branch is horizontal and x lies below the knee.
struct Median {
    bool never = false;
    double value = 0.0;
    Eigen::Matrix<double, kKneeSize, 1> gradient = Eigen::Matrix<double, kKneeSize, 1>::Zero();
    bool bent = false;  // below the knee: d2/d(b1, ln_SD) and d2/d(k2, ln_SD) are 1 / ln 10
};

// With b1 = -5, b0 = 17 and the knee at log10 Sa = 2, x = 2.2 gives 17 - 11 = 6 on the line. For x
// = 1.9 and k2 = 10 it gives 7 at the knee plus 10 * 0.1, so 8.
Median MedianAt(const Eigen::VectorXd& p, double x) {
    const double xD = p[kKneeLnSD] / kLn10;
    const double k2 = p[kKneeK2];
    Median m;
    m.gradient[kKneeB0] = 1.0;
    // A stress exactly at the knee belongs to the upper line, where ln_SD and k2 have no influence
    // and their derivatives stay 0.
    if (x >= xD) {
        m.value = p[kKneeB0] + p[kKneeB1] * x;
        m.gradient[kKneeB1] = x;
        return m;
    }
    // Exactly 0 is a switch, not a limit: as a positive k2 shrinks, the lower branch tends to the
    // knee's own life, whereas 0 means infinite life. Value and gradient then mean nothing, so
    // callers test `never` first.
    if (k2 == 0.0) {
        m.never = true;
        return m;
    }
    const double d = xD - x;
    m.value = p[kKneeB0] + p[kKneeB1] * xD + k2 * d;
    m.gradient[kKneeB1] = xD;
    // Moving the knee shifts both the line's end point (b1) and the distance below it (k2);
    // dividing by ln 10 converts from log10 S_D to ln_SD.
    m.gradient[kKneeLnSD] = (p[kKneeB1] + k2) / kLn10;
    m.gradient[kKneeK2] = d;
    m.bent = true;
    return m;
}

class KneeLineModel final : public Model {
  public:
    std::string_view Name() const override { return "knee"; }
    std::string_view Description() const override {
        return "log-normal life about a line with a knee: log10 N normal with constant sigma "
               "about b0 + b1 log10 Sa down to Sa = S_D = exp(ln_SD), beyond it N = N_D (Sa / "
               "S_D)^-k2, or no failure where k2 = 0 (horizontal, the default)";
    }
    std::span<const char* const> ParameterNames() const override { return kNames; }
    // Lower and upper bound of k2 are both 0 here, which pins the branch as horizontal; only
    // FixableBox leaves room for a positive k2.
    ParameterBox Box() const override {
        ParameterBox box = FixableBox();
        box.upper[kKneeK2] = 0.0;
        return box;
    }
    ParameterBox FixableBox() const override {
        Eigen::VectorXd lower(kKneeSize), upper(kKneeSize);
        // Sigma's lower bound stays above 0 because Cost divides by sigma and takes its logarithm.
        lower << -1e3, -1e4, 1e-6, -30.0, 0.0;
        upper << 1e3, 1e4, 1e3, 30.0, kLargestK2;
        return {lower, upper};
    }
    bool IsLogScale(Eigen::Index j) const override { return j == kKneeSigma; }
    Eigen::Index ScatterParameter() const override { return kKneeSigma; }
    Eigen::Index Intercept() const override { return kKneeB0; }

    Eigen::Index PiecewiseParameter() const override { return kKneeLnSD; }
    std::vector<double> Breaks(const CensoredSample& sample) const override {
        // ln Sa of every tested level but the highest, increasing: the line needs two levels.
        std::vector<double> levels = DistinctStressLevels(sample);  // by decreasing Sa
        if (levels.size() < 2) return {};
        levels.erase(levels.begin());
        std::vector<double> breaks;
        const std::size_t n = levels.size();
        const std::size_t kept = std::min(n, kMostBreaks);
        for (std::size_t i = 0; i < kept; ++i) {
            // Spreads the kept indices evenly with both ends included: 95 levels thinned to 48
            // give i * 94 / 47, so every second one from 0 to 94. A single level is handled apart,
            // as the divisor would be 0.
            const std::size_t at = kept == 1 ? 0 : i * (n - 1) / (kept - 1);
            breaks.push_back(kLn10 * levels[at]);
        }
        std::reverse(breaks.begin(), breaks.end());
        return breaks;
    }

    double EverFailing(const Eigen::VectorXd& p, double log10Sa) const override {
        return MedianAt(p, log10Sa).never ? 0.0 : 1.0;
    }
    // The probability is ignored because every specimen shares the one limit S_D; the logarithm of
    // the limit is the parameter itself, so its gradient is a single 1.
    LogQuantile LogLimitQuantile(const Eigen::VectorXd& p, double) const override {
        LogQuantile q{p[kKneeLnSD], Eigen::VectorXd::Zero(kKneeSize)};
        q.gradient[kKneeLnSD] = 1.0;
        return q;
    }
    Eigen::Index LimitLocation() const override { return kKneeLnSD; }
    bool LimitVaries() const override { return false; }

    Eigen::VectorXd Start(const CensoredSample& sample) const override {
        // The least-squares line through every record, the knee at the lowest level.
        const SampleLine line = FitSampleLine(sample, 0.0);
        const double b1 = line.slope;
        const double b0 = line.sumY / line.n - b1 * (line.sumX / line.n);
        double rss = 0.0;
        double lowest = kInfinity;
        for (const CensoredLife& r : sample) {
            const double e = r.lnN / kLn10 - (b0 + b1 * r.log10Sa);
            rss += e * e;
            lowest = std::min(lowest, r.log10Sa);
        }
        const double sigma = std::sqrt(rss / line.n);
        Eigen::VectorXd start(kKneeSize);
        // An almost perfect fit, such as two records on two levels, leaves a residual scatter near
        // 0, which is replaced by kKneeStartSigma. The values follow the kKnee positions, slope
        // before intercept.
        start << b1, b0, sigma > 1e-3 ? sigma : kKneeStartSigma, kLn10 * lowest, 0.0;
        return start;
    }

    SmoothCost Cost(const CensoredSample& sample, const Eigen::VectorXd& p) const override;

    LogQuantile LogQuantileLife(const Eigen::VectorXd& p, double log10Sa,
                                double prob) const override {
        const Median m = MedianAt(p, log10Sa);
        LogQuantile q;
        q.gradient = Eigen::VectorXd::Zero(kKneeSize);
        // Below a horizontal branch every quantile is infinite and no small parameter change
        // alters that, so the gradient stays 0.
        if (m.never) {
            q.value = kInfinity;
            return q;
        }
        const double z = NormalQuantile(prob);
        q.value = kLn10 * (m.value + z * p[kKneeSigma]);
        q.gradient = kLn10 * m.gradient;
        q.gradient[kKneeSigma] = kLn10 * z;
        return q;
    }

    // The quantile is linear in the parameters except for the products of ln_SD with b1 and k2
    // below the knee. Their second derivative 1 / ln 10 in the median becomes 1 after scaling to
    // ln N, and sigma's term adds nothing, so the probability is not needed.
    Eigen::MatrixXd LogQuantileHessian(const Eigen::VectorXd& p, double log10Sa,
                                       double) const override {
        Eigen::MatrixXd h = Eigen::MatrixXd::Zero(kKneeSize, kKneeSize);
        if (MedianAt(p, log10Sa).bent) {
            for (const Eigen::Index j : {kKneeB1, kKneeK2}) {
                h(j, kKneeLnSD) = 1.0;
                h(kKneeLnSD, j) = 1.0;
            }
        }
        return h;
    }

    // Reduces the life to the median life that gives it, then inverts the line. With b1 = -5, b0 =
    // 17 and the knee at 2, a level of 8 gives 1.8, which is below the knee; k2 = 10 then gives 2
    // - (8 - 7) / 10 = 1.9, and k2 = 0 gives the knee, 2.
    double Log10StressAtLife(const Eigen::VectorXd& p, double life, double prob) const override {
        const double level = std::log10(life) - NormalQuantile(prob) * p[kKneeSigma];
        const double onLine = (level - p[kKneeB0]) / p[kKneeB1];
        const double xD = p[kKneeLnSD] / kLn10;
        if (onLine >= xD) return onLine;
        if (p[kKneeK2] == 0.0) return xD;
        return xD - (level - p[kKneeB0] - p[kKneeB1] * xD) / p[kKneeK2];
    }

    CensoredSample Simulate(const Eigen::VectorXd& p, const TestDesign& design,
                            std::mt19937_64& generator) const override {
        CensoredSample sample;
        sample.reserve(design.size());
        for (const DesignedTest& t : design) {
            const Median m = MedianAt(p, t.log10Sa);
            // Drawn even where no failure can occur, so each test makes one OpenUniform call
            // whatever its branch. An infinite life fails the comparison below and becomes a
            // run-out.
            const double z = NormalQuantile(OpenUniform(generator));
            const double lnN = m.never ? kInfinity : kLn10 * (m.value + p[kKneeSigma] * z);
            if (lnN < t.lnCensoring) {
                sample.push_back({t.log10Sa, lnN, true});
            } else {
                sample.push_back({t.log10Sa, t.lnCensoring, false});
            }
        }
        return sample;
    }

  private:
    // The order must match the kKnee positions in the header.
    static constexpr std::array<const char*, 5> kNames = {"b1", "b0", "sigma", "ln_SD", "k2"};
};

// Sums each record's negative log-likelihood with exact derivatives, first by median and sigma,
// then carried to the five parameters by the chain rule through MedianAt's gradient.
SmoothCost KneeLineModel::Cost(const CensoredSample& sample, const Eigen::VectorXd& p) const {
    const double sigma = p[kKneeSigma];
    // ln(sigma sqrt(2 pi) ln 10), the part of a failure's term common to all.
    const double failureConstant =
        std::log(sigma) + 0.5 * std::log(2.0 * std::numbers::pi) + std::log(kLn10);
    SmoothCost c;
    c.gradient = Eigen::VectorXd::Zero(kKneeSize);
    c.hessian = Eigen::MatrixXd::Zero(kKneeSize, kKneeSize);
    Eigen::Matrix<double, kKneeSize, 1> unitSigma = Eigen::Matrix<double, kKneeSize, 1>::Zero();
    unitSigma[kKneeSigma] = 1.0;
    for (const CensoredLife& r : sample) {
        const Median m = MedianAt(p, r.log10Sa);
        if (m.never) {
            // A failure where none can be: the likelihood is 0. A run-out adds nothing.
            if (r.failure) c.value = kInfinity;
            continue;
        }
        // The term's derivatives by the median and by sigma, times sigma or sigma^2.
        const double z = (r.lnN / kLn10 - m.value) / sigma;
        double dMu = 0.0, dSigma = 0.0, dMuMu = 0.0, dMuSigma = 0.0, dSigmaSigma = 0.0;
        if (r.failure) {
            c.value += 0.5 * z * z + failureConstant + r.lnN;
            dMu = -z;
            dSigma = 1.0 - z * z;
            dMuMu = 1.0;
            dMuSigma = 2.0 * z;
            dSigmaSigma = 3.0 * z * z - 1.0;
        } else {
            // A run-out contributes -ln Q(z), with Q the normal upper tail; its first derivative
            // in z is the hazard and its second is `curvature`.
            const NormalTail tail = NormalUpperTail(z);
            const double curvature = tail.hazard * (tail.hazard - z);
            c.value -= tail.logSurvival;
            dMu = -tail.hazard;
            dSigma = -tail.hazard * z;
            dMuMu = curvature;
            dMuSigma = curvature * z + tail.hazard;
            dSigmaSigma = curvature * z * z + 2.0 * tail.hazard * z;
        }
        const double sigma2 = sigma * sigma;
        const auto& g = m.gradient;
        c.gradient += (dMu / sigma) * g + (dSigma / sigma) * unitSigma;
        c.hessian += (dMuMu / sigma2) * g * g.transpose() +
                     (dMuSigma / sigma2) * (g * unitSigma.transpose() + unitSigma * g.transpose()) +
                     (dSigmaSigma / sigma2) * unitSigma * unitSigma.transpose();
        if (m.bent) {
            // The chain rule's second part: the term's slope in the median times the median's own
            // second derivative, 1 / ln 10. Without it the Hessian would be wrong for records
            // below the knee.
            const double cross = dMu / sigma / kLn10;
            for (const Eigen::Index j : {kKneeB1, kKneeK2}) {
                c.hessian(j, kKneeLnSD) += cross;
                c.hessian(kKneeLnSD, j) += cross;
            }
        }
    }
    return c;
}

}  // namespace

const Model& KneeLine() {
    static const KneeLineModel model;
    return model;
}

}  // namespace sncurve
