#pragma once
// Tweens: a value driven from where it stands to an end value over a time, on the frame loop.
//
// A tween is made by one of the Tweens:: functions and runs by itself; the Tween value returned
// is a handle to it (copies refer to the same tween, and a default one refers to none). Settings
// are chained on the handle right after it is made:
//     Tweens::LocalMoveX(tr, 1.15f, 0.5f).SetEase(Ease::InOutQuad).OnComplete([this] { Back(); });
//
// Timeline rules:
// - A tween takes its start value when it starts, that is on its first update after the delay;
//   it first advances on the frame after the one it was made in.
// - Scaled time by default (it stands still at time scale 0); SetUpdate(true) runs it on real time.
//   Its own time scale multiplies either.
// - Loops: 1 by default, -1 for endless; Restart jumps back to the start value each loop, Yoyo
//   plays every second loop backwards. OnComplete runs once, after the last loop.
// - OnUpdate runs after every advance, with the elapsed share of the whole tween (loops included).
// - Kill stops it where it stands without completing it (unless asked to); Complete jumps to the
//   end value and runs OnComplete (an endless tween cannot be completed). Either way it is over.
// - A tween has a target: the object whose transform it moves, or the widget or material it
//   colours. When the target is destroyed the tween dies silently. Tweens::Kill(target) ends
//   every tween of a target; transform tweens count their object as their target.
// - The default ease is OutQuad (see Ease.hpp); shakes default to Linear.
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/core/Math.hpp"
#include "engine/ui/Ease.hpp"

namespace eng {

class Transform;
class Material;
namespace ui {
class Image;
class Text;
class CanvasGroup;
class ScrollRect;
class RectTransform;
}  // namespace ui

namespace detail {
struct TweenState;
}

enum class LoopType { Restart, Yoyo };

// How a rotation tween reads its end value:
// Fast: the end rotation, reached the shortest way (a full turn reads as no turn);
// FastBeyond360: each Euler angle runs from its start value to the end value, so 360 is a turn;
// WorldAxisAdd / LocalAxisAdd: the end value is an amount added about the parent's (for local
// rotation; the world's for world rotation) or the object's own axes.
enum class RotateMode { Fast, FastBeyond360, WorldAxisAdd, LocalAxisAdd };

enum class PathType { Linear };

class Tween {
 public:
  Tween() = default;
  explicit Tween(std::shared_ptr<detail::TweenState> s) : s_(std::move(s)) {}

  // Not yet completed or killed (its target still alive).
  bool IsActive() const;
  bool IsPlaying() const;  // active and not paused
  bool IsComplete() const;  // ran to its end (or was completed)

  Tween& SetEase(Ease ease);
  Tween& SetDelay(float seconds);
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  Tween& SetTimeScale(float scale);
  Tween& SetUpdate(bool unscaledTime);
  Tween& SetTarget(Tracked* target);
  Tween& OnUpdate(std::function<void(float elapsedShare)> fn);
  Tween& OnComplete(std::function<void()> fn);

  void Pause();
  void Play();
  void Kill(bool complete = false);
  void Complete(bool withCallbacks = true);

  float timeScale() const;
  // Seconds of one loop, or of all loops (-1 for endless ones).
  float Duration(bool includeLoops = true) const;
  float Elapsed(bool includeLoops = true) const;
  // 0..1; for an endless tween, the share of the current loop.
  float ElapsedPercentage(bool includeLoops = true) const;
  int CompletedLoops() const;

  bool operator==(const Tween& o) const { return s_ == o.s_; }

 private:
  std::shared_ptr<detail::TweenState> s_;
};

class Tweens {
 public:
  // ---- transforms (the object is the target)
  static Tween Move(Transform* t, Vector3 to, float duration);
  static Tween MoveX(Transform* t, float to, float duration);
  static Tween MoveY(Transform* t, float to, float duration);
  static Tween MoveZ(Transform* t, float to, float duration);
  static Tween LocalMove(Transform* t, Vector3 to, float duration);
  static Tween LocalMoveX(Transform* t, float to, float duration);
  static Tween LocalMoveY(Transform* t, float to, float duration);
  static Tween LocalMoveZ(Transform* t, float to, float duration);
  static Tween Rotate(Transform* t, Vector3 toEuler, float duration, RotateMode mode = RotateMode::Fast);
  static Tween LocalRotate(Transform* t, Vector3 toEuler, float duration,
                           RotateMode mode = RotateMode::Fast);
  static Tween Scale(Transform* t, Vector3 to, float duration);
  static Tween Scale(Transform* t, float to, float duration);
  // Through the world points in order, from where the object stands, at an even speed. Linear
  // segments are exact; `resolution` (points sampled per curved segment) is kept for the callers'
  // data and has no effect on them.
  static Tween Path(Transform* t, std::vector<Vector3> points, float duration,
                    PathType type = PathType::Linear, int resolution = 10);
  // Shakes about the local position or rotation it starts from and returns there: `vibrato`
  // swings a second (at least two in all), each up to `strength` per axis (degrees for rotation),
  // each swing turning away from the last by 180 degrees give or take `randomness`; fadeOut
  // shrinks them towards the end. Random numbers come from eng::Random.
  static Tween ShakePosition(Transform* t, float duration, Vector3 strength, int vibrato = 10,
                             float randomness = 90, bool fadeOut = true);
  static Tween ShakeRotation(Transform* t, float duration, Vector3 strength, int vibrato = 10,
                             float randomness = 90, bool fadeOut = true);

  // ---- any value through a getter and a setter (no target unless one is set)
  static Tween To(std::function<float()> getter, std::function<void(float)> setter, float to,
                  float duration);
  static Tween To(std::function<int()> getter, std::function<void(int)> setter, int to,
                  float duration);  // rounded to the nearest whole number
  // A float getter with a whole-number end (To(get, set, 1, d)) stays a float tween: without this
  // the int overload would be the better match for the literal and round every step.
  template <class Getter, class Setter, class Value>
    requires std::is_floating_point_v<std::invoke_result_t<Getter&>> && std::is_arithmetic_v<Value>
  static Tween To(Getter getter, Setter setter, Value to, float duration) {
    return Tweens::To(std::function<float()>(std::move(getter)), std::function<void(float)>(std::move(setter)),
                      static_cast<float>(to), duration);
  }

  // ---- widgets and materials (the widget or material is the target)
  static Tween Color(ui::Image* image, eng::Color to, float duration);
  static Tween Fade(ui::Image* image, float toAlpha, float duration);
  static Tween Color(ui::Text* text, eng::Color to, float duration);
  static Tween Fade(ui::Text* text, float toAlpha, float duration);
  static Tween Fade(ui::CanvasGroup* group, float toAlpha, float duration);
  // Materials are not scene objects: the tween holds the material weakly and ends with it.
  static Tween Color(const std::shared_ptr<Material>& material, eng::Color to, float duration);
  static Tween Fade(const std::shared_ptr<Material>& material, float toAlpha, float duration);
  static Tween AnchorPos(ui::RectTransform* rect, Vector2 to, float duration);
  static Tween NormalizedPos(ui::ScrollRect* scroll, Vector2 to, float duration);
  static Tween VerticalNormalizedPos(ui::ScrollRect* scroll, float to, float duration);
  static Tween HorizontalNormalizedPos(ui::ScrollRect* scroll, float to, float duration);

  // ---- many at once; each returns how many tweens it ended
  static int Kill(const Tracked* target, bool complete = false);
  static int Kill(const Transform* target, bool complete = false);
  static int Complete(const Tracked* target, bool withCallbacks = true);
  static int Complete(const Transform* target, bool withCallbacks = true);
  static int KillAll(bool complete = false);
  // Tweens still active, in the current World (diagnostics and tests).
  static int ActiveCount();

  // The form every kind above is built on: `start` runs when the tween starts (to read start
  // values), `apply` with the eased share (0 at the start value, 1 at the end) after each
  // advance. `alive`, when given, is asked before each advance: false ends the tween silently,
  // as a dead target does. Engine layers use it for their own kinds.
  static Tween Make(Tracked* target, float duration, std::function<void()> start,
                    std::function<void(float share)> apply, std::function<bool()> alive = {});
};

}  // namespace eng
