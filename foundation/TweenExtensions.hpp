#pragma once
// A local-rotation tween that starts from a given rotation and turns by an added amount, used by
// parts that ease their rotation (the long saw).
#include <functional>

#include "engine/core/Math.hpp"
#include "engine/ui/Tween.hpp"

namespace eng {
class Transform;
}

class TweenExtensions {
 public:
  // Sets the local angles to _startValue, reads them back as the engine keeps them (0..360), and
  // tweens the local rotation to those angles plus _addValue over _rotDuration seconds; then
  // _onCompleted, when given.
  static eng::Tween DoRotate(eng::Transform* _transform, eng::Vector3 _startValue, eng::Vector3 _addValue,
                             float _rotDuration, eng::RotateMode _rotMode, eng::Ease _easeType,
                             std::function<void()> _onCompleted);
};
