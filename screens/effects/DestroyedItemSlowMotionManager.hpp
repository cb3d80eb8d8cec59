#pragma once
// A truck part's death shakes the fight camera and, when the shake has ended, slows the fight
// down, at most once per cooldown of game time. A death while a shake started here runs is
// swallowed; one inside the cooldown only shakes.
#include "engine/core/Event.hpp"
#include "engine/core/Handle.hpp"
#include "foundation/Singleton.hpp"

namespace Vornik::QV::Manager {
class CameraManager;
}

namespace Vornik::SlowMotion {

class DestroyedItemSlowMotionManager : public Vornik::Singleton<DestroyedItemSlowMotionManager> {
 public:
  DestroyedItemSlowMotionManager() { wantsUpdate_ = wantsLateUpdate_ = wantsFixedUpdate_ = false; }

  float slowMotionCoolDown = 5;       // game seconds from one part-death slow motion to the next
  float slowMotionLength = 1;         // real seconds of the hold
  float cameraShakeDuration = 0.3f;   // real seconds
  float cameraShakeAmplitude = 3;
  float cameraShakeFrequency = 3;
  bool isCameraShake = false;         // a shake started here has not ended yet
  float slowMotionTime = 0;           // game time (since the program started) the next one waits for

  // A part other than a body died, of another cause than "wrong_placement". Without the manager,
  // or without a camera that can run a shake to its end, nothing happens: waiting for the end of a
  // shake that never comes would swallow every later death.
  static void TrySlowMotion();

  void OnDestroy() override;

 private:
  void OnShakeCompleted();
  void StopListening();

  eng::Handle<Vornik::QV::Manager::CameraManager> camera_;
  eng::ListenerId shakeListener_ = 0;
};

}  // namespace Vornik::SlowMotion
