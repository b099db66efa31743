/*
 * Holds chosen parameters of a model at given values by wrapping it in another Model whose box has
 * equal lower and upper ends there. A request is a list of names and values: FixedParameterFault
 * describes the first problem in it, or returns an empty text, and FixParameters requires that
 * empty text before it builds the wrapper. A parameter counts as held wherever the box has no
 * width, whether the model itself or a request closed it, and IsFixed reads it from there.
 */
#include "model/fixed_parameters.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "base/check.hpp"
#include "base/number_text.hpp"
#include "base/text_format.hpp"

namespace sncurve {
namespace {

// The position of `name` among the model's parameters; -1 when it has none of that name.
Eigen::Index ParameterIndex(const Model& model, const std::string& name) {
    const std::span<const char* const> names = model.ParameterNames();
    for (std::size_t j = 0; j < names.size(); ++j) {
        // The match is exact, case included: "beta" does not find "BETA".
        if (name == names[j]) return static_cast<Eigen::Index>(j);
    }
    return -1;
}

std::string NameList(const Model& model) {
    std::string list;
    for (const char* name : model.ParameterNames())
        list += (list.empty() ? "" : ", ") + std::string(name);
    return list;
}

// Changes only the two boxes and the start, and forwards the rest to the wrapped model. Parameter
// vectors keep their full length and order, so an index means the same in both. The wrapped model
// is held by reference and must outlive this object, while the boxes are its own. A virtual
// function added to Model with a default body has to be forwarded here too, or the wrapper would
// answer with that default.
class FixedParameterModel final : public Model {
  public:
    FixedParameterModel(const Model& model, std::span<const FixedParameter> fixed)
        : model_(model), box_(model.Box()), fixable_(model.FixableBox()) {
        for (const FixedParameter& f : fixed) {
            // The index is used unchecked: FixParameters has already refused unknown names, for
            // which it would be -1.
            const Eigen::Index j = ParameterIndex(model, f.name);
            box_.lower[j] = f.value;
            box_.upper[j] = f.value;
            // The values --fix holds are fixed here too, which tells them from those the model
            // holds.
            fixable_.lower[j] = f.value;
            fixable_.upper[j] = f.value;
        }
    }

    std::string_view Name() const override { return model_.Name(); }
    std::string_view Description() const override { return model_.Description(); }
    std::span<const char* const> ParameterNames() const override { return model_.ParameterNames(); }
    std::span<const char* const> ParameterKeys() const override { return model_.ParameterKeys(); }
    ParameterBox Box() const override { return box_; }
    ParameterBox FixableBox() const override { return fixable_; }
    bool IsLogScale(Eigen::Index j) const override { return model_.IsLogScale(j); }
    Eigen::Index ScatterParameter() const override { return model_.ScatterParameter(); }
    Eigen::Index Intercept() const override { return model_.Intercept(); }

    Eigen::Index PiecewiseParameter() const override { return model_.PiecewiseParameter(); }
    std::vector<double> Breaks(const CensoredSample& sample) const override {
        return model_.Breaks(sample);
    }

    Eigen::VectorXd Start(const CensoredSample& sample) const override {
        // Clamping to the narrowed box puts each fixed parameter at its value, wherever the model
        // would start: with BETA fixed at 2, a start of 3.5 stays 3.5 after the maximum and
        // becomes 2 after the minimum.
        return model_.Start(sample).cwiseMax(box_.lower).cwiseMin(box_.upper);
    }
    // The fixed values are not written into p here or in the functions below; the caller must pass
    // a p that already holds them, as a point inside Box() does.
    SmoothCost Cost(const CensoredSample& sample, const Eigen::VectorXd& p) const override {
        return model_.Cost(sample, p);
    }
    LogQuantile LogQuantileLife(const Eigen::VectorXd& p, double log10Sa,
                                double prob) const override {
        return model_.LogQuantileLife(p, log10Sa, prob);
    }
    double QuantileLife(const Eigen::VectorXd& p, double Sa, double prob) const override {
        return model_.QuantileLife(p, Sa, prob);
    }
    Eigen::MatrixXd LogQuantileHessian(const Eigen::VectorXd& p, double log10Sa,
                                       double prob) const override {
        return model_.LogQuantileHessian(p, log10Sa, prob);
    }
    double EverFailing(const Eigen::VectorXd& p, double log10Sa) const override {
        return model_.EverFailing(p, log10Sa);
    }
    LogQuantile LogLimitQuantile(const Eigen::VectorXd& p, double prob) const override {
        return model_.LogLimitQuantile(p, prob);
    }
    Eigen::Index LimitLocation() const override { return model_.LimitLocation(); }
    bool LimitVaries() const override { return model_.LimitVaries(); }
    Eigen::Index LimitScatterParameter() const override { return model_.LimitScatterParameter(); }
    std::optional<double> Slope(const Eigen::VectorXd& p) const override { return model_.Slope(p); }
    double Log10StressAtLife(const Eigen::VectorXd& p, double life, double prob) const override {
        return model_.Log10StressAtLife(p, life, prob);
    }
    Family ResidualFamily() const override { return model_.ResidualFamily(); }
    CensoredSample Simulate(const Eigen::VectorXd& p, const TestDesign& design,
                            std::mt19937_64& generator) const override {
        return model_.Simulate(p, design, generator);
    }

  private:
    const Model& model_;
    ParameterBox box_;
    ParameterBox fixable_;
};

// What is wrong with `fixed` for `model`; empty when nothing is.
std::string Problem(const Model& model, std::span<const FixedParameter> fixed) {
    // Values are judged against FixableBox, because Box may have no width at a parameter the model
    // holds by default, and a request may set that one to another value. Box serves only for the
    // count at the end.
    const ParameterBox box = model.FixableBox();
    const ParameterBox held = model.Box();
    std::vector<Eigen::Index> seen;
    for (const FixedParameter& f : fixed) {
        const Eigen::Index j = ParameterIndex(model, f.name);
        if (j < 0) {
            // Name() is a string_view, which need not end in a null character, so it is copied to
            // a string for %s; the temporary lives until the call returns.
            return FormatText("%s has no parameter \"%s\"", std::string(model.Name()).c_str(),
                              f.name.c_str());
        }
        if (std::find(seen.begin(), seen.end(), j) != seen.end()) {
            return FormatText("%s is fixed twice", f.name.c_str());
        }
        seen.push_back(j);
        // Both ends are allowed, and the negated test also turns away a NaN.
        if (!(f.value >= box.lower[j] && f.value <= box.upper[j])) {
            // In full, so that a value just beyond a bound does not read as the bound.
            return FormatText("%s = %s lies outside the range of %s's %s, %s to %s", f.name.c_str(),
                              ShortestText(f.value).c_str(), std::string(model.Name()).c_str(),
                              f.name.c_str(), ShortestText(box.lower[j]).c_str(),
                              ShortestText(box.upper[j]).c_str());
        }
    }
    // The parameters the model holds by default count as fixed unless --fix names them.
    Eigen::Index fixedCount = static_cast<Eigen::Index>(seen.size());
    for (Eigen::Index j = 0; j < model.Size(); ++j) {
        const bool named = std::find(seen.begin(), seen.end(), j) != seen.end();
        // Parameters named in the request are already in the count, so only unnamed ones are
        // added. In a model of three that holds one itself, naming the other two gives 2 + 1 = 3
        // and is refused; naming the held one and one other gives 2 and passes.
        if (!named && held.lower[j] == held.upper[j]) ++fixedCount;
    }
    if (fixedCount >= model.Size()) {
        return FormatText("every parameter of %s is fixed; at least one must stay free",
                          std::string(model.Name()).c_str());
    }
    return {};
}

}  // namespace

std::string FixedParameterFault(const Model& model, std::span<const FixedParameter> fixed) {
    const std::string problem = Problem(model, fixed);
    if (problem.empty()) return problem;
    return FormatText("%s; the parameters of %s are %s", problem.c_str(),
                      std::string(model.Name()).c_str(), NameList(model).c_str());
}

// Looks at names alone: a value out of range or a name given twice still passes, and an empty list
// gives true.
bool HasEveryParameter(const Model& model, std::span<const FixedParameter> fixed) {
    return std::all_of(fixed.begin(), fixed.end(), [&model](const FixedParameter& f) {
        return ParameterIndex(model, f.name) >= 0;
    });
}

// The result does not own `model`, which must outlive every copy of the pointer. A wrapped model
// can be wrapped again, but a parameter already fixed then accepts only its present value, since
// its fixable range has closed to that point.
std::shared_ptr<const Model> FixParameters(const Model& model,
                                           std::span<const FixedParameter> fixed) {
    SNCURVE_CHECK(FixedParameterFault(model, fixed).empty());
    return std::make_shared<const FixedParameterModel>(model, fixed);
}

bool IsFixed(const Model& model, Eigen::Index j) {
    const ParameterBox box = model.Box();
    // Exact comparison is enough for a wrapped model, whose two ends are assigned the same double.
    return box.lower[j] == box.upper[j];
}

}  // namespace sncurve
