#include "screens/effects/DestroyedItemSlowMotionManager.hpp"

#include "engine/core/Time.hpp"
#include "screens/effects/SlowMotion.hpp"
#include "truck/camera/CameraManager.hpp"

namespace Vornik::SlowMotion {

void DestroyedItemSlowMotionManager::TrySlowMotion() {
  DestroyedItemSlowMotionManager* manager = Instance();
  if (!manager || manager->isCameraShake) return;
  // The shake's end comes from a routine on the camera's object, which runs only while it is live.
  QV::Manager::CameraManager* camera = QV::Manager::CameraManager::Instance();
  if (!camera || !camera->isActiveAndEnabled()) return;
  manager->isCameraShake = true;
  manager->StopListening();
  manager->camera_.Reset(camera);
  manager->shakeListener_ = camera->OnCameraShakeCompleted.AddListener([manager] { manager->OnShakeCompleted(); });
  // A shake already running ignores the request; the listener then waits for that one's end.
  camera->CameraShake(manager->cameraShakeDuration, manager->cameraShakeAmplitude, manager->cameraShakeFrequency);
}

void DestroyedItemSlowMotionManager::OnShakeCompleted() {
  StopListening();
  isCameraShake = false;
  const float now = eng::Time::time();
  if (!(now > slowMotionTime)) return;
  slowMotionTime = now + slowMotionCoolDown;
  if (SlowMotionSystem* system = SlowMotionSystem::Instance()) system->MakeSlowMotion(slowMotionLength, nullptr);
}

void DestroyedItemSlowMotionManager::StopListening() {
  if (QV::Manager::CameraManager* camera = camera_.Get())
    if (shakeListener_ != 0) camera->OnCameraShakeCompleted.RemoveListener(shakeListener_);
  shakeListener_ = 0;
  camera_.Reset(nullptr);
}

void DestroyedItemSlowMotionManager::OnDestroy() { StopListening(); }

}  // namespace Vornik::SlowMotion
