#pragma once

#include "optimizer/dasa_base.hpp"

namespace sncurve {

// The optimizer the estimation runs: its adaptations add the new Cauchy
// weights to the pheromone instead of replacing it and then divide each table
// by its largest entry, so the tables keep a fading memory of earlier centres.
class DASA_Class_Modif : public DASA_Base {
  public:
    using DASA_Base::DASA_Base;

  protected:
    // Like the base version, with scaleReduction = 0.5 * scale and the weights
    // added to the table.
    void Intensify() override;
    // Like the base version, with the weights added to the table.
    void Relax() override;

  private:
    // Adds the weights of the current centres for `width` to every table, then
    // divides each table by its largest entry.
    void AccumulateWeights(double width);
};

}  // namespace sncurve
