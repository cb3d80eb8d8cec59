#pragma once
// Values along 0..1 (or any time range): colour gradients with separate colour and alpha keys,
// and animation curves of keyframes with tangents. Lines, trails and effects read them.
#include <vector>

#include "engine/core/Math.hpp"

namespace eng {

struct GradientColorKey {
  Color color;
  float time = 0;
};
struct GradientAlphaKey {
  float alpha = 1;
  float time = 0;
};

class Gradient {
 public:
  enum class Mode { Blend, Fixed };
  Mode mode = Mode::Blend;

  Gradient();  // white, opaque
  // Keys are sorted by time; empty lists count as white and opaque.
  void SetKeys(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas);
  const std::vector<GradientColorKey>& colorKeys() const { return colors_; }
  const std::vector<GradientAlphaKey>& alphaKeys() const { return alphas_; }
  Color Evaluate(float t) const;

  // Two keys each, at 0 and 1.
  static Gradient TwoColor(Color start, Color end);

 private:
  std::vector<GradientColorKey> colors_;
  std::vector<GradientAlphaKey> alphas_;
};

struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;
  float outTangent = 0;
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<Keyframe> keys);

  // Hermite between keys; held flat before the first and after the last. An empty curve is 0.
  float Evaluate(float time) const;
  int AddKey(float time, float value);  // tangents flat; returns the key's index
  void SetKeys(std::vector<Keyframe> keys);
  const std::vector<Keyframe>& keys() const { return keys_; }
  int length() const { return static_cast<int>(keys_.size()); }

  static AnimationCurve Constant(float timeStart, float timeEnd, float value);
  static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
  static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);

 private:
  std::vector<Keyframe> keys_;
};

}  // namespace eng
