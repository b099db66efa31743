/*
 * Holds one fixed list of model pointers and finds a model in it by exact, case-sensitive name,
 * scanning in list order.
 */
#include "model/model_catalogue.hpp"

#include <array>

#include "model/knee_line.hpp"
#include "model/lognormal_line.hpp"
#include "model/random_fatigue_limit.hpp"
#include "model/weibull_line.hpp"

namespace sncurve {

std::span<const Model* const> Models() {
    // Static storage keeps the returned span valid after the call; the list is built once, on the
    // first call.
    static const std::array<const Model*, 7> models = {
        &WeibullLine(),
        &LogNormalLine(),
        &RandomFatigueLimit(Family::kNormal, Family::kNormal),
        &RandomFatigueLimit(Family::kNormal, Family::kSev),
        &RandomFatigueLimit(Family::kSev, Family::kNormal),
        &RandomFatigueLimit(Family::kSev, Family::kSev),
        &KneeLine()};
    return models;
}

const Model* FindModel(std::string_view name) {
    for (const Model* model : Models()) {
        if (model->Name() == name) return model;
    }
    return nullptr;
}

}  // namespace sncurve
