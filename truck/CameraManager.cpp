/*
 * Finds the scene's camera on demand and sets its colour, projection and clear flags for the build
 * screen. In a fight a routine moves it once a frame so that the living bodies fit the view. Both
 * paths get the camera from one cached handle, and without a camera the setters do nothing.
 */
#include "truck/CameraManager.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/World.hpp"
#include "foundation/GameManager.hpp"
#include "truck/GameItem.hpp"

namespace Vornik::QV::Manager {

eng::Camera* CameraManager::SceneCamera() {
  // The search runs only while the handle is empty, so a camera that was assigned or found earlier
  // is kept.
  if (!Cam) Cam.Reset(eng::FindObjectOfType<eng::Camera>());
  return Cam.Get();
}

void CameraManager::Setup() {
  if (eng::Camera* cam = SceneCamera()) cam->backgroundColor = camGridMenuColor;
  SetOrtographicCamera(true);
}

void CameraManager::SetOrtographicCamera(bool isOrtographic) {
  if (eng::Camera* cam = SceneCamera()) cam->orthographic = isOrtographic;
}

void CameraManager::SetCameraClearFlagsToSolidColor() {
  if (eng::Camera* cam = SceneCamera()) cam->clearFlags = eng::CameraClearFlags::SolidColor;
}

void CameraManager::SetCameraColorToBlue() {
  if (eng::Camera* cam = SceneCamera()) cam->backgroundColor = blueColorOfCamera;
}

eng::Routine CameraManager::SetFightCamera() {
  const eng::Handle<CameraManager> self(this);
  // The handle turns false once the manager is gone, which ends the routine instead of letting it
  // touch a dead object after the wait.
  while (self) {
    if (eng::Camera* cam = self->SceneCamera()) self->FrameBodies(*cam);
    co_await eng::NextFrame();
  }
}

void CameraManager::FrameBodies(eng::Camera& cam) {
  const GameManager* gm = GameManager::Instance();
  if (!gm) return;
  std::vector<eng::Vector3> bodies;
  // A dead body flies off and falls; the camera stays on the trucks that still fight.
  for (const auto* body : {&gm->PlayerBody, &gm->EnemyBody})
    if (const eng::Object* object = body->Get()) {
      const GameItem* part = object->GetComponent<GameItem>();
      if (!part || !part->IsDie) bodies.push_back(object->transform().position());
    }
  // With no living body left the camera stays where the last frame put it.
  if (bodies.empty()) return;

  eng::Vector3 low = bodies.front();
  eng::Vector3 high = bodies.front();
  for (const eng::Vector3& p : bodies) {
    low = eng::Vector3(std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z));
    high = eng::Vector3(std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z));
  }
  const float halfWidth = (high.x - low.x) * 0.5f + fightFrameMargin;
  const float halfHeight = (high.y - low.y) * 0.5f + fightFrameMargin;
  const float tanHalf = std::tan(cam.fieldOfView * 0.5f * 3.14159265f / 180.0f);
  const float aspect = cam.aspect() > 0 ? cam.aspect() : 1.0f;
  // The largest of three distances wins. Bodies 20 apart at equal height, margin 5, a 60 degree
  // view and aspect 2 give 15 / (0.577 * 2) = 13 for the width and 5 / 0.577 = 8.7 for the height,
  // so 13 beats the minimum of 10.
  const float distance = std::max({halfWidth / (tanHalf * aspect), halfHeight / tanHalf, fightMinDistance});
  cam.transform()->SetPositionAndRotation(
      eng::Vector3((low.x + high.x) * 0.5f, (low.y + high.y) * 0.5f + fightFrameLift, low.z - distance),
      eng::Quaternion::identity());
}

}  // namespace Vornik::QV::Manager
