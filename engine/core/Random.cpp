#include "engine/core/Random.hpp"

#include <algorithm>

namespace eng {

namespace {
// xoshiro128** seeded by splitmix64: small, fast and the same everywhere.
struct State {
  uint32_t s[4];
};
State g_state;
bool g_seeded = false;

uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
uint32_t Next() {
  if (!g_seeded) Random::InitState(0x5EED);
  uint32_t* s = g_state.s;
  const uint32_t result = Rotl(s[1] * 5, 7) * 9;
  const uint32_t t = s[1] << 9;
  s[2] ^= s[0];
  s[3] ^= s[1];
  s[1] ^= s[2];
  s[0] ^= s[3];
  s[2] ^= t;
  s[3] = Rotl(s[3], 11);
  return result;
}
}  // namespace

void Random::InitState(uint64_t seed) {
  uint64_t x = seed;
  const uint64_t a = SplitMix(x), b = SplitMix(x);
  g_state.s[0] = static_cast<uint32_t>(a);
  g_state.s[1] = static_cast<uint32_t>(a >> 32);
  g_state.s[2] = static_cast<uint32_t>(b);
  g_state.s[3] = static_cast<uint32_t>(b >> 32);
  if ((g_state.s[0] | g_state.s[1] | g_state.s[2] | g_state.s[3]) == 0) g_state.s[0] = 1;
  g_seeded = true;
}

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  // Multiply-shift keeps the pick unbiased enough for game use and branch-free.
  const uint64_t r = (static_cast<uint64_t>(Next()) * span) >> 32;
  return static_cast<int>(minInclusive + static_cast<int64_t>(r));
}

float Random::value() {
  // 24 random bits over 2^24 - 1, so both 0 and 1 can come out.
  return static_cast<float>(Next() >> 8) / 16777215.0f;
}

float Random::Range(float minInclusive, float maxInclusive) {
  const float v = minInclusive + (maxInclusive - minInclusive) * value();
  // At the top draw the sum may round one step past an end.
  const float lo = std::min(minInclusive, maxInclusive), hi = std::max(minInclusive, maxInclusive);
  return std::clamp(v, lo, hi);
}

}  // namespace eng
