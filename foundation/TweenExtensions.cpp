/*
 * Puts a transform at a known local rotation first, so that the end of the returned tween does not
 * depend on how the transform stood before.
 */
#include "foundation/TweenExtensions.hpp"

#include "engine/core/Object.hpp"

eng::Tween TweenExtensions::DoRotate(eng::Transform* _transform, eng::Vector3 _startValue, eng::Vector3 _addValue,
                                     float _rotDuration, eng::RotateMode _rotMode, eng::Ease _easeType,
                                     std::function<void()> _onCompleted) {
  // Without a transform the tween is empty and _onCompleted is never called.
  if (!_transform) return {};
  _transform->SetLocalEulerAngles(_startValue);
  const eng::Vector3 start = _transform->localEulerAngles();
  eng::Tween tween = eng::Tweens::LocalRotate(_transform, start + _addValue, _rotDuration, _rotMode);
  tween.SetEase(_easeType);
  if (_onCompleted) tween.OnComplete(std::move(_onCompleted));
  return tween;
}
