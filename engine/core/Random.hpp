#pragma once
// The one seedable random source. Integer ranges exclude the upper end, float ranges include
// both ends; the same seed gives the same sequence on every machine.
#include <cstdint>

namespace eng {

class Random {
 public:
  static void InitState(uint64_t seed);
  static int Range(int minInclusive, int maxExclusive);  // min when max <= min
  static float Range(float minInclusive, float maxInclusive);
  static float value();  // 0..1, both included
};

}  // namespace eng
