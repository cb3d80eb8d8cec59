/*
 * Computes eased values by plain arithmetic and keeps no state between calls. The in and in-out
 * forms of the elastic and bounce curves are made by mirroring the out form. Names and enum values
 * are linked by position in one table that both lookups use, so the table and the Ease enum have
 * to change together.
 */
#include "engine/ui/Ease.hpp"

#include <array>
#include <cmath>

#include "engine/core/Math.hpp"

namespace eng {

namespace {

constexpr float kBack = 1.70158f;  // the overshoot that gives back curves a 10 % swing
constexpr float kPi = Mathf::PI;

// Four parabolas of equal steepness, each reaching 1 where the next begins. As n = d * d, the
// first hits 1 at t = 1/d; the second is 0.5/d from its centre at t = 2/d and gives 0.25 + 0.75 =
// 1.
float OutBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// One period of 0.3 of the tween, amplitude 1: the classic elastic spring.
float OutElastic(float t) {
  // At t = 1 the formula below gives about 1.0005, so the ends are returned outright.
  if (t <= 0 || t >= 1) return t <= 0 ? 0.0f : 1.0f;
  constexpr float period = 0.3f;
  return std::pow(2.0f, -10 * t) * std::sin((t - period / 4) * (2 * kPi) / period) + 1;
}

constexpr std::array<std::string_view, 20> kNames = {
    "Unset",     "Linear",     "InSine",       "OutSine",   "InOutSine",
    "InQuad",    "OutQuad",    "InOutQuad",    "InCubic",   "OutCubic",
    "InOutCubic", "InBack",    "OutBack",      "InOutBack", "InElastic",
    "OutElastic", "InOutElastic", "InBounce",  "OutBounce", "InOutBounce",
};

}  // namespace

float EaseValue(Ease ease, float t) {
  if (!(t > 0)) t = 0;  // NaN as well
  if (t > 1) t = 1;
  switch (ease) {
    case Ease::Unset: return EaseValue(kDefaultEase, t);
    case Ease::Linear: return t;
    case Ease::InSine: return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine: return std::sin(t * kPi / 2);
    case Ease::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: {
      const float u = 1 - t;
      return 1 - u * u * u;
    }
    case Ease::InOutCubic: {
      if (t < 0.5f) return 4 * t * t * t;
      const float u = -2 * t + 2;
      return 1 - u * u * u / 2;
    }
    case Ease::InBack: return t * t * ((kBack + 1) * t - kBack);
    case Ease::OutBack: {
      const float u = t - 1;
      return u * u * ((kBack + 1) * u + kBack) + 1;
    }
    case Ease::InOutBack: {
      // Halving each half would halve the overshoot too; the larger constant, about 2.59, brings
      // it back to about 10 %.
      constexpr float s = kBack * 1.525f;
      if (t < 0.5f) {
        const float u = 2 * t;
        return u * u * ((s + 1) * u - s) / 2;
      }
      const float u = 2 * t - 2;
      return (u * u * ((s + 1) * u + s) + 2) / 2;
    }
    case Ease::InElastic: return 1 - OutElastic(1 - t);
    case Ease::OutElastic: return OutElastic(t);
    case Ease::InOutElastic:
      return t < 0.5f ? (1 - OutElastic(1 - 2 * t)) / 2 : (1 + OutElastic(2 * t - 1)) / 2;
    case Ease::InBounce: return 1 - OutBounce(1 - t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce:
      return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
  }
  // Reached for a value outside the enum, which then acts as Linear.
  return t;
}

bool EaseFromName(std::string_view name, Ease& out) {
  for (size_t i = 0; i < kNames.size(); ++i)
    if (kNames[i] == name) {
      out = static_cast<Ease>(i);
      return true;
    }
  return false;
}

std::string_view EaseName(Ease ease) {
  // A negative value wraps to a huge index, so one comparison rejects it too.
  const auto i = static_cast<size_t>(ease);
  return i < kNames.size() ? kNames[i] : "Unset";
}

}  // namespace eng
