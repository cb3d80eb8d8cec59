#pragma once
// Slow motion: the engine's time scale falls smoothly to a floor, stays there for a number of real
// seconds and then snaps back to normal speed. The physics step follows the time scale (time scale
// x 0.02 s), so the truck physics takes as many steps per real second as at normal speed.
//
// SlowMotionSystem owns at most one episode and ticks it every frame on real time. A new episode
// replaces the running one; the one discarded puts normal time back first, so the newcomer always
// falls from 1 (the first episode of a scene falls from whatever the time scale is).
#include <functional>
#include <memory>

#include "foundation/Singleton.hpp"

namespace Vornik::SlowMotion {

// Normal speed: time scale 1 with a physics step of 0.02 s.
inline constexpr float kNormalFixedStep = 0.02f;

// Sets the time scale, and the physics step to the scale the engine took x 0.02 s.
void SetTimeScale(float scale);
inline void SetNormalTime() { SetTimeScale(1); }

// One episode: falling -> holding -> ended.
class SlowMotion {
 public:
  SlowMotion(float floor, float fallPerSecond, float holdSeconds, std::function<void()> onCompleted)
      : slowdownFactor(floor), slowMotionValue(fallPerSecond), SlowMotionLength(holdSeconds),
        OnSlowMotionCompleted(std::move(onCompleted)) {}

  bool isSlowmotionOnPeek = false;  // the floor is reached; the hold runs
  float realtime = 0;               // real seconds held so far
  float slowdownFactor = 0.05f;     // the floor of the time scale
  float slowMotionValue = 1;        // fall of the time scale per real second
  float SlowMotionLength = 2;       // real seconds of the hold
  std::function<void()> OnSlowMotionCompleted;  // may be empty

  // False once the episode has ended.
  bool IsSlowMotion() const { return isSlowMotion_; }

  // One frame of realSeconds (the frame's unscaled duration). Only the system calls it.
  void Step(float realSeconds);

 private:
  bool isSlowMotion_ = true;
};

class SlowMotionSystem : public Vornik::Singleton<SlowMotionSystem> {
 public:
  SlowMotionSystem() { wantsLateUpdate_ = wantsFixedUpdate_ = false; }

  float slowdownFactor = 0.05f;
  float slowMotionValue = 1;
  float SlowMotionLength = 2;  // real seconds
  // The current episode (the last one, ended or not, until the next replaces it); none at start.
  std::shared_ptr<SlowMotion> slowMotion;

  // An episode with the system's floor, fall speed and hold; replaces the running one.
  void DoSlowMotion(std::function<void()> onCompleted);
  // The same with the given hold length.
  void MakeSlowMotion(float slowMotionLength, std::function<void()> onCompleted);
  // Normal time now; a running episode goes on from there.
  void StopSlowMotion();

  // Every load of the game scene starts at normal speed, whatever an earlier scene left behind.
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  // Puts normal time back when an episode is held (ended or not).
  void Discard();
};

}  // namespace Vornik::SlowMotion
