#pragma once
// The scene camera. In build mode it frames the build screen (orthographic over the build
// background); in a fight it turns perspective and keeps both trucks' bodies in view, looking along
// +z at the side-on stage. The virtual-camera rig, its targets and the shake come with the trucks'
// cameras.
#include "engine/core/Handle.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Routine.hpp"
#include "engine/render/Camera.hpp"
#include "foundation/Singleton.hpp"

namespace Vornik::QV::Manager {

class CameraManager : public Vornik::Singleton<CameraManager> {
 public:
  eng::Color camGridMenuColor{1, 1, 1, 1};     // background of the build camera
  eng::Color blueColorOfCamera{0.35f, 0.62f, 0.92f, 1};  // background of the fight camera
  eng::Handle<eng::Camera> Cam;                 // the scene camera; the first camera found when unset
  // Fight framing: world units kept free around the two bodies, and how far above them the view
  // centre stands (the stage's ground is below the bodies, the sky mostly empty).
  float fightFrameMargin = 5;
  float fightFrameLift = 1.5f;
  float fightMinDistance = 10;

  // Build camera: the build background, orthographic.
  void Setup();
  void SetOrtographicCamera(bool isOrtographic);
  void SetCameraClearFlagsToSolidColor();
  void SetCameraColorToBlue();
  // Run by the fight start on the game manager: every frame the camera stands in front of the stage
  // (negative z, looking along +z) far enough back that both bodies and a margin fit the view.
  eng::Routine SetFightCamera();

 private:
  eng::Camera* SceneCamera();
  void FrameBodies(eng::Camera& cam);
};

}  // namespace Vornik::QV::Manager
