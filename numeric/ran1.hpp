#pragma once

#include <array>

namespace sncurve {

// State of the shuffled congruential generator: three sequences and a
// 97-slot shuffle table (slots 1..97; slot 0 holds no data). A value type: each
// repetition of the search owns one, so the repetitions draw independently.
class Ran1State {
  public:
    // Next uniform number in [0, 1). A negative seed (or the first call on this
    // state) restarts the generator from that seed and sets seed to 1.
    double Next(int& seed);

  private:
    void Restart(int seed);

    bool initialised_ = false;
    int s1_ = 0;
    int s2_ = 0;
    int s3_ = 0;
    std::array<double, 98> table_{};  // 1-based: slots 1..97
};

}  // namespace sncurve
