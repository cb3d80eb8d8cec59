#pragma once
// Sizes a camera so that a fixed width of the scene fills the screen's width on any phone: every
// frame the orthographic size (or, for a perspective camera, the field of view) becomes
// sceneWidth / screen width x 0.5 x screen height, for the camera and for a virtual camera's lens.
#include "engine/core/Handle.hpp"
#include "engine/core/Object.hpp"

namespace eng {
class Camera;
class VirtualCamera;
}  // namespace eng

namespace Vornik::VornCamera {

class CameraSize : public eng::Component {
 public:
  CameraSize() { wantsLateUpdate_ = wantsFixedUpdate_ = false; }

  eng::Handle<eng::Camera> cam;
  eng::Handle<eng::VirtualCamera> vCam;
  float sceneWidth = 25;  // world units across the screen

  static float SizeFor(float sceneWidth, int screenWidth, int screenHeight);

  void Update() override;
};

}  // namespace Vornik::VornCamera
