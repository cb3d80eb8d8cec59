#pragma once
// The virtual-camera rig. Virtual cameras are components that each describe a shot; the
// CameraRig on the real Camera's object takes the live one (the enabled virtual camera on an
// active object with the highest priority; among equals, the one enabled last) and puts the real
// camera where it says, after the components' LateUpdate (the OnLateUpdate slot). Switching
// cameras cuts; there is no blend.
//
// A shot:
// - With no follow target the virtual camera's own transform and lens are the shot.
// - Following an object, the camera stands at the target's position + followOffset and looks at
//   the look-at target (or along -followOffset when there is none).
// - Following a CameraTargetGroup, it frames the group: the group stands at its members' weighted
//   centre, and the camera keeps the direction of followOffset but takes the distance
//   (perspective) or the orthographic size at which the sphere around every member (each with its
//   radius) fills `framing` of the shorter side of the view, within the limits.
// - Damping (seconds, 0 for none) eases position and lens towards the shot; a camera that just
//   went live starts on its shot.
// - Noise shakes the result: `noise` gives the amplitudes (units and degrees) at gain 1 and a
//   frequency (Hz) at gain 1; amplitudeGain and frequencyGain scale them, on real time, so a shake
//   also shows in slow motion and at time scale 0. Shake() sets both gains for a number of real
//   seconds, then puts them to 0 and raises onShakeCompleted.
#include <vector>

#include "engine/core/Event.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/Object.hpp"

namespace eng {

class Camera;

class CameraTargetGroup : public Component {
 public:
  struct Target {
    Handle<Object> object;
    float weight = 1;
    float radius = 1;
  };
  std::vector<Target> targets;

  CameraTargetGroup();
  void AddMember(Object* object, float weight = 1, float radius = 1);
  void RemoveMember(const Object* object);
  int FindMember(const Object* object) const;  // -1 when it is not a member

  // Members with a live object and a weight above 0 count.
  bool IsEmpty() const;
  Vector3 WeightedCentre() const;
  // Radius of the sphere around the weighted centre that holds every counted member's sphere.
  float Radius() const;
  // Moves the group's object to its weighted centre (the rig does this each frame).
  void DoUpdate();
};

struct CameraNoise {
  Vector3 positionAmplitude = Vector3(0.25f, 0.25f, 0.1f);  // units at amplitude gain 1
  Vector3 rotationAmplitude = Vector3(1, 1, 0.5f);          // degrees at amplitude gain 1
  float frequency = 1;                                     // Hz at frequency gain 1
};

class VirtualCamera : public Component {
 public:
  VirtualCamera();

  int priority = 10;
  Handle<Object> follow;
  Handle<Object> lookAt;

  // Lens: which of the two the real camera uses follows its own projection.
  float fieldOfView = 60;
  float orthographicSize = 5;

  Vector3 followOffset = Vector3(0, 0, -10);
  float framing = 0.8f;  // share of the view's shorter side a framed group fills
  float minDistance = 1, maxDistance = 5000;
  float minOrthographicSize = 1, maxOrthographicSize = 5000;
  float damping = 0;  // seconds

  CameraNoise noise;
  float amplitudeGain = 0;
  float frequencyGain = 1;

  void Shake(float seconds, float amplitude, float frequency);
  bool isShaking() const { return shakeLeft_ > 0; }
  Event<> onShakeCompleted;

  // The shot as last computed (before noise), and whether it is the live camera of a rig.
  Vector3 statePosition() const { return position_; }
  Quaternion stateRotation() const { return rotation_; }
  float stateFieldOfView() const { return fov_; }
  float stateOrthographicSize() const { return size_; }

  // Computes the shot for `camera` after dt seconds of scaled time; the rig calls it for the live
  // camera. `snap` skips damping.
  void UpdateShot(const Camera& camera, float dt, bool snap);
  // Runs the noise clock and the shake timer by realDt seconds (the frame does this).
  void Tick(float realDt);
  // The noise offset now: position in the shot's own axes, rotation as Euler degrees.
  void NoiseOffset(Vector3& position, Vector3& eulers) const;

  void OnEnable() override;

 private:
  friend class CameraRig;
  Vector3 position_;
  Quaternion rotation_;
  float fov_ = 60, size_ = 5;
  float noiseTime_ = 0;
  float shakeLeft_ = 0;
  unsigned long long enabledStamp_ = 0;
};

class CameraRig : public Component {
 public:
  CameraRig();

  // The virtual camera that drove the camera last frame, or none.
  VirtualCamera* liveCamera() const { return live_.Get(); }
  // The virtual camera that would be live now, in this rig's World.
  VirtualCamera* PickLive() const;
  // One update now: pick, shoot and move the camera (the frame does this after LateUpdate).
  void Step(float dt);

  void OnEnable() override;

 private:
  Handle<VirtualCamera> live_;
};

}  // namespace eng
