/*
 * Recomputes the size from the current screen each frame, so a change of resolution or rotation
 * needs no event.
 */
#include "screens/CameraSize.hpp"

#include "engine/render/Camera.hpp"
#include "engine/render/Screen.hpp"
#include "engine/ui/CameraRig.hpp"

namespace Vornik::VornCamera {

// Half the visible height in world units: a width of 25 on 1080 x 2160 gives 25. A screen without
// width gives 0 instead of a division by zero.
float CameraSize::SizeFor(float sceneWidth, int screenWidth, int screenHeight) {
  if (screenWidth <= 0) return 0;
  return sceneWidth / static_cast<float>(screenWidth) * 0.5f * static_cast<float>(screenHeight);
}

void CameraSize::Update() {
  const float size = SizeFor(sceneWidth, eng::Screen::width(), eng::Screen::height());
  eng::Camera* camera = cam.Get();
  if (camera) {
    if (camera->orthographic)
      camera->orthographicSize = size;
    else
      camera->fieldOfView = size;
  }
  if (eng::VirtualCamera* virtualCamera = vCam.Get()) {
    // The lens that counts is the one the real camera uses.
    const eng::Camera* real = camera ? camera : eng::Camera::main();
    // With no real camera to ask, the lens is taken as orthographic.
    if (!real || real->orthographic)
      virtualCamera->orthographicSize = size;
    else
      virtualCamera->fieldOfView = size;
  }
}

}  // namespace Vornik::VornCamera
