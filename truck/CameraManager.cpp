#include "truck/CameraManager.hpp"

#include "engine/core/World.hpp"

namespace Vornik::QV::Manager {

eng::Camera* CameraManager::SceneCamera() {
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

}  // namespace Vornik::QV::Manager
