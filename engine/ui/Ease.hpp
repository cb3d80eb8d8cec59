#pragma once
// Easing curves for tweens. Each maps the elapsed share of a tween (0..1) to the share of the way
// from start to end; back and elastic curves overshoot outside 0..1 in between but always end
// exactly at 0 and 1.
//
// The default ease, used when a tween sets none (and for Ease::Unset), is OutQuad: fast at the
// start, slowing into the end value.
#include <string_view>

namespace eng {

enum class Ease {
  Unset,  // the default ease
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
};

inline constexpr Ease kDefaultEase = Ease::OutQuad;

// t is clamped to 0..1.
float EaseValue(Ease ease, float t);

// "OutQuad" and the like, for data files; false (out unchanged) for an unknown name.
bool EaseFromName(std::string_view name, Ease& out);
std::string_view EaseName(Ease ease);

}  // namespace eng
