#pragma once
// The scene camera. In build mode it is orthographic, looking flat at the grid over the build
// background; in a fight it turns perspective and a virtual-camera rig frames a group of two
// targets, one on the outer edge of each truck, shifting the group's weight toward the player's
// side as the trucks draw apart. It also shakes the fight camera on request.
#include <vector>

#include "engine/core/Event.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Routine.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/CameraRig.hpp"
#include "foundation/Singleton.hpp"

namespace Vornik::QV::Manager {

class CameraManager : public Vornik::Singleton<CameraManager> {
 public:
  CameraManager() { wantsLateUpdate_ = wantsFixedUpdate_ = false; }

  eng::Color camGridMenuColor{1, 1, 1, 1};
  eng::Color blueColorOfCamera{0.35f, 0.62f, 0.92f, 1};
  eng::Handle<eng::Camera> Cam;  // the first camera found when unset
  eng::Handle<eng::VirtualCamera> OrtographicVirtualCamera;
  eng::Handle<eng::VirtualCamera> PerspectiveVirtualCamera;
  // Entry 0 is target A (the player's side), entry 1 target B (the enemy's).
  eng::Handle<eng::CameraTargetGroup> TargetGroupCamera;
  float ZoomFocusMaxDistance = 25;
  float ZoomFocusMinDistance = 20;
  float MinWeight = 1;
  float MaxWeight = 4;
  eng::Handle<eng::Object> targetA;
  eng::Handle<eng::Object> targetB;
  eng::Event<> OnCameraShakeCompleted;
  bool isCameraShake = false;

  static constexpr const char* kTargetAName = "Target A";
  static constexpr const char* kTargetBName = "Target B";

  void Setup();
  void SetOrtographicCamera(bool isOrtographic);
  void SetCameraClearFlagsToSolidColor();
  void SetCameraColorToBlue();
  // One step, run at once when the fight start launches it: the rig follows the group, and the
  // targets are made under the two trucks.
  eng::Routine SetFightCamera();
  void CameraShake(float duration, float amplitude, float frequency);

  // The point 0.5 beyond the outer edge of the box (unit box around the first point grown over
  // all of them), at the box's middle height; the origin for no points.
  static eng::Vector3 GetLeftCorner(const std::vector<eng::Vector3>& points);
  static eng::Vector3 GetRightCorner(const std::vector<eng::Vector3>& points);
  // Target A's weight for a distance between the targets.
  float WeightForDistance(float distance) const;

  void Update() override;

 private:
  eng::Camera* SceneCamera();
  void AutoFocus();
  eng::Routine ShakeRoutine(float duration, float amplitude, float frequency);
};

}  // namespace Vornik::QV::Manager
