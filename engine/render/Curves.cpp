/*
 * Evaluates colour gradients and keyframe curves by finding the two keys around a time and
 * blending between them. Both types keep their keys sorted by time, through SetKeys or AddKey, and
 * the searches in Evaluate rely on that order. A gradient also holds at least one key of each
 * kind, while a curve may be empty.
 */
#include "engine/render/Curves.hpp"

#include <algorithm>

namespace eng {

Gradient::Gradient() { SetKeys({}, {}); }

void Gradient::SetKeys(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas) {
  if (colors.empty()) colors = {{Color::white(), 0}, {Color::white(), 1}};
  if (alphas.empty()) alphas = {{1, 0}, {1, 1}};
  // The sort is stable, so keys sharing a time keep the order they were given in, and two such
  // keys make a hard step.
  std::stable_sort(colors.begin(), colors.end(), [](auto& a, auto& b) { return a.time < b.time; });
  std::stable_sort(alphas.begin(), alphas.end(), [](auto& a, auto& b) { return a.time < b.time; });
  colors_ = std::move(colors);
  alphas_ = std::move(alphas);
}

namespace {

// Index of the first key after t, and the blend towards it.
template <class K>
void Locate(const std::vector<K>& keys, float t, size_t& hi, float& f) {
  // A key exactly at t counts as hi. With keys at 0, 0.5 and 1, t = 0.75 gives hi = 2 and f = 0.5;
  // hi of 0 or keys.size() means there is no pair to blend, and Evaluate then uses the end key.
  hi = 0;
  while (hi < keys.size() && keys[hi].time < t) ++hi;
  if (hi == 0 || hi == keys.size()) {
    f = 0;
    return;
  }
  const float span = keys[hi].time - keys[hi - 1].time;
  f = span > 0 ? (t - keys[hi - 1].time) / span : 1;
}

}  // namespace

Color Gradient::Evaluate(float t) const {
  t = Mathf::Clamp01(t);
  size_t hi;
  float f;
  Color c;
  Locate(colors_, t, hi, f);
  if (hi == 0) c = colors_.front().color;
  else if (hi == colors_.size()) c = colors_.back().color;
  else if (mode == Mode::Fixed) c = colors_[hi].color;
  else c = Color::Lerp(colors_[hi - 1].color, colors_[hi].color, f);
  float a;
  // Alpha keys have their own times, so they need a second search; the result replaces whatever
  // alpha the colour keys carried.
  Locate(alphas_, t, hi, f);
  if (hi == 0) a = alphas_.front().alpha;
  else if (hi == alphas_.size()) a = alphas_.back().alpha;
  else if (mode == Mode::Fixed) a = alphas_[hi].alpha;
  else a = Mathf::LerpUnclamped(alphas_[hi - 1].alpha, alphas_[hi].alpha, f);
  c.a = a;
  return c;
}

Gradient Gradient::TwoColor(Color start, Color end) {
  Gradient g;
  // The alphas are copied into alpha keys because Evaluate ignores those stored in the colours.
  g.SetKeys({{start, 0}, {end, 1}}, {{start.a, 0}, {end.a, 1}});
  return g;
}

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) { SetKeys(std::move(keys)); }

void AnimationCurve::SetKeys(std::vector<Keyframe> keys) {
  std::stable_sort(keys.begin(), keys.end(), [](auto& a, auto& b) { return a.time < b.time; });
  keys_ = std::move(keys);
}

int AnimationCurve::AddKey(float time, float value) {
  // upper_bound puts the new key after any with the same time and keeps the list sorted; indices
  // of later keys move up by one.
  auto it = std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
  it = keys_.insert(it, Keyframe{time, value, 0, 0});
  return static_cast<int>(it - keys_.begin());
}

float AnimationCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0;
  if (time <= keys_.front().time) return keys_.front().value;
  if (time >= keys_.back().time) return keys_.back().value;
  // The returns above leave time between the first and last key, so index 1 exists and the scan
  // stops in range.
  size_t hi = 1;
  while (keys_[hi].time < time) ++hi;
  const Keyframe& a = keys_[hi - 1];
  const Keyframe& b = keys_[hi];
  const float dt = b.time - a.time;
  if (dt <= 0) return b.value;
  const float t = (time - a.time) / dt;
  const float t2 = t * t, t3 = t2 * t;
  // Cubic Hermite weights. Tangents are slopes per unit of time, hence the dt factors below. Going
  // from 0 to 10 over 2 with flat tangents, time 0.5 gives t = 0.25, h01 = 0.15625 and a value of
  // 1.5625.
  const float h00 = 2 * t3 - 3 * t2 + 1, h10 = t3 - 2 * t2 + t, h01 = -2 * t3 + 3 * t2, h11 = t3 - t2;
  return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float v) {
  return AnimationCurve({{t0, v, 0, 0}, {t1, v, 0, 0}});
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  // Giving both tangents the slope of the line makes the cubic collapse to that line; equal times
  // fall back to 0 rather than divide by zero.
  const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0;
  return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
  return AnimationCurve({{t0, v0, 0, 0}, {t1, v1, 0, 0}});
}

}  // namespace eng
