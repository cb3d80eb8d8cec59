#pragma once
// The scene camera. For now it frames the build screen (orthographic over the build background);
// the fight camera, its targets and the shake come with the trucks' cameras.
#include "engine/core/Handle.hpp"
#include "engine/core/Math.hpp"
#include "engine/render/Camera.hpp"
#include "foundation/Singleton.hpp"

namespace Vornik::QV::Manager {

class CameraManager : public Vornik::Singleton<CameraManager> {
 public:
  eng::Color camGridMenuColor{1, 1, 1, 1};  // background of the build camera
  eng::Handle<eng::Camera> Cam;              // the scene camera; the first camera found when unset

  // Build camera: the build background, orthographic.
  void Setup();
  void SetOrtographicCamera(bool isOrtographic);

 private:
  eng::Camera* SceneCamera();
};

}  // namespace Vornik::QV::Manager
