/*
 * Turns virtual-camera shots into the pose and lens of real cameras, once a frame. Cameras and
 * rigs list themselves with one shared frame module when enabled and stay listed while disabled,
 * so its loops check enabled state and World themselves. Shake clocks run first, then each rig
 * picks its live camera, has it compute a shot and writes the result to the Camera's object. The
 * stored shot excludes noise, which is added only on writing, so damping eases from an unshaken
 * pose.
 */
#include "engine/ui/CameraRig.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/render/Camera.hpp"

namespace eng {

namespace {

// Raised before each use, so a camera enabled later has a higher stamp; enabling one again makes
// it win ties of priority.
unsigned long long g_enableStamp = 0;

// Runs the virtual cameras' clocks and the rigs once a frame, after LateUpdate.
class RigRunner : public FrameModule {
 public:
  void OnLateUpdate() override {
    World* world = World::CurrentOrNull();
    if (!world) return;
    const float dt = Time::deltaTime(), realDt = Time::unscaledDeltaTime();
    std::erase_if(cameras, [](const Handle<VirtualCamera>& h) { return !h; });
    std::erase_if(rigs, [](const Handle<CameraRig>& h) { return !h; });
    // Walks a copy because Tick can call onShakeCompleted listeners, and one that enables a new
    // camera would grow the list under the loop. The handle is tested again because a listener may
    // also destroy a camera further on.
    for (auto& h : std::vector(cameras))
      if (h && h->isActiveAndEnabled() && &h->gameObject()->world() == world) h->Tick(realDt);
    // Rigs get scaled time, so at time scale 0 a damped shot stands still while its shake goes on.
    for (auto& h : std::vector(rigs))
      if (h && h->isActiveAndEnabled() && &h->gameObject()->world() == world) h->Step(dt);
  }
  std::vector<Handle<VirtualCamera>> cameras;
  std::vector<Handle<CameraRig>> rigs;
};

RigRunner& Runner() {
  static RigRunner runner;
  return runner;
}

template <class T>
void Enlist(std::vector<Handle<T>>& list, T* item) {
  item->gameObject()->world().AddModule(&Runner());
  // A component switched off and on comes here again; the search keeps it from being listed, and
  // so run, twice a frame.
  if (std::none_of(list.begin(), list.end(), [item](const Handle<T>& h) { return h.Get() == item; }))
    list.emplace_back(item);
}

// Share of the way to the goal after dt with a damping time: 1 - e^(-dt / damping).
float Follow(float dt, float damping) {
  // Without damping the goal is reached even when dt is 0; with damping, no time means no
  // movement.
  if (damping <= 0 || dt <= 0) return damping <= 0 ? 1.0f : 0.0f;
  // With damping 0.5, one step of 0.5 s covers about 0.63 of the way. Two steps of 0.25 s cover
  // 0.39 each and leave the same 0.37, so the easing towards a fixed goal does not depend on the
  // frame rate.
  return 1 - std::exp(-dt / damping);
}

// Smooth noise in -1..1, one independent stream per channel.
float Noise(float time, int channel) {
  return Mathf::PerlinNoise(time, 17.3f * static_cast<float>(channel) + 3.1f) * 2 - 1;
}

}  // namespace

// ---------------------------------------------------------------- target group

CameraTargetGroup::CameraTargetGroup() { wantsUpdate_ = wantsLateUpdate_ = wantsFixedUpdate_ = false; }

// Adding a member again replaces its weight and radius, so it does not pull the centre twice.
void CameraTargetGroup::AddMember(Object* object, float weight, float radius) {
  if (!object) return;
  const int i = FindMember(object);
  if (i >= 0) {
    targets[static_cast<size_t>(i)].weight = weight;
    targets[static_cast<size_t>(i)].radius = radius;
    return;
  }
  targets.push_back({Handle<Object>(object), weight, radius});
}

void CameraTargetGroup::RemoveMember(const Object* object) {
  std::erase_if(targets, [object](const Target& t) { return t.object.Get() == object; });
}

// The null test matters: without it, a null object would match an entry whose object is gone.
int CameraTargetGroup::FindMember(const Object* object) const {
  for (size_t i = 0; i < targets.size(); ++i)
    if (object && targets[i].object.Get() == object) return static_cast<int>(i);
  return -1;
}

bool CameraTargetGroup::IsEmpty() const {
  return std::none_of(targets.begin(), targets.end(), [](const Target& t) { return t.object && t.weight > 0; });
}

// Weights 1 and 3 at x = 0 and x = 4 give (0 + 12) / 4 = 3. With no counted member it returns the
// group's own position, which also avoids dividing by 0.
Vector3 CameraTargetGroup::WeightedCentre() const {
  Vector3 sum;
  float weights = 0;
  for (const Target& t : targets) {
    if (!t.object || !(t.weight > 0)) continue;
    sum += t.object->transform().position() * t.weight;
    weights += t.weight;
  }
  return weights > 0 ? sum / weights : transform()->position();
}

// The farthest member decides, not the sum: distances 3 and 1 with radii of 1 give max(4, 2) = 4.
// A negative radius counts as 0, and an empty group gives 0.
float CameraTargetGroup::Radius() const {
  const Vector3 c = WeightedCentre();
  float r = 0;
  for (const Target& t : targets) {
    if (!t.object || !(t.weight > 0)) continue;
    r = std::max(r, Vector3::Distance(c, t.object->transform().position()) + std::max(0.0f, t.radius));
  }
  return r;
}

void CameraTargetGroup::DoUpdate() {
  if (!IsEmpty()) transform()->SetPosition(WeightedCentre());
}

// ---------------------------------------------------------------- virtual camera

VirtualCamera::VirtualCamera() { wantsUpdate_ = wantsLateUpdate_ = wantsFixedUpdate_ = false; }

void VirtualCamera::OnEnable() {
  enabledStamp_ = ++g_enableStamp;
  Enlist(Runner().cameras, this);
}

void VirtualCamera::Shake(float seconds, float amplitude, float frequency) {
  amplitudeGain = amplitude;
  frequencyGain = frequency;
  // The tiny minimum lets a shake of zero or negative length still count as running, so the next
  // Tick with time passing ends it and raises the event. A new Shake replaces a running one, which
  // then raises no event of its own.
  shakeLeft_ = std::max(seconds, 1e-6f);
}

void VirtualCamera::Tick(float realDt) {
  noiseTime_ += realDt * noise.frequency * frequencyGain;
  if (noiseTime_ > 1e4f) noiseTime_ -= 1e4f;  // keeps float precision; the noise is smooth anyway
  if (shakeLeft_ > 0) {
    shakeLeft_ -= realDt;
    if (shakeLeft_ <= 0) {
      shakeLeft_ = 0;
      amplitudeGain = 0;
      frequencyGain = 0;
      // Raised after the timer and gains are cleared, so a listener may call Shake again without
      // its values being overwritten.
      onShakeCompleted.Invoke();
    }
  }
}

// Position uses noise channels 0 to 2 and rotation 3 to 5, so the six movements do not run in
// step.
void VirtualCamera::NoiseOffset(Vector3& position, Vector3& eulers) const {
  position = Vector3::zero();
  eulers = Vector3::zero();
  if (amplitudeGain == 0) return;
  for (int axis = 0; axis < 3; ++axis) {
    position[axis] = noise.positionAmplitude[axis] * amplitudeGain * Noise(noiseTime_, axis);
    eulers[axis] = noise.rotationAmplitude[axis] * amplitudeGain * Noise(noiseTime_, axis + 3);
  }
}

void VirtualCamera::UpdateShot(const Camera& camera, float dt, bool snap) {
  Vector3 goalPos = transform()->position();
  Quaternion goalRot = transform()->rotation();
  float goalFov = fieldOfView, goalSize = orthographicSize;

  Object* followed = follow.Get();
  if (followed) {
    const CameraTargetGroup* group = followed->GetComponent<CameraTargetGroup>();
    Vector3 centre = followed->transform().position();
    // An offset of about zero has no direction, so the camera stands behind the target instead.
    const Vector3 dir = followOffset.sqrMagnitude() > 1e-12f ? followOffset.normalized() : Vector3::back();
    if (group && !group->IsEmpty()) {
      centre = group->WeightedCentre();
      // Dividing by the share enlarges the sphere to be fitted: radius 4 at framing 0.8 becomes 5.
      const float radius = group->Radius() / std::max(0.05f, framing);
      const float aspect = std::max(1e-3f, camera.aspect());
      if (camera.orthographic) {
        // The size is half the view's height. At aspect 0.5, a radius of 5 needs size 10, because
        // half the width is then 10 x 0.5 = 5.
        goalSize = std::clamp(radius * std::max(1.0f, 1 / aspect), minOrthographicSize, maxOrthographicSize);
        goalPos = centre + followOffset;
      } else {
        const float halfV = fieldOfView * Mathf::Deg2Rad / 2;
        // Half the angle of the shorter side: a 60 degree field of view at aspect 0.5 gives
        // atan(0.577 x 0.5), about 16.1 degrees.
        const float halfShort = std::atan(std::tan(halfV) * std::min(1.0f, aspect));
        // Sine, not tangent, because the view's edge must touch the sphere's side rather than cut
        // its middle. A radius of 5 at 16.1 degrees gives a distance of about 18.
        const float distance = std::clamp(radius / std::sin(std::max(halfShort, 1e-3f)), minDistance, maxDistance);
        goalPos = centre + dir * distance;
      }
    } else {
      goalPos = centre + followOffset;
    }
    Object* looked = lookAt.Get();
    // Looking at the followed object aims at the centre used above, which for a group is the
    // weighted centre.
    const Vector3 aim = looked ? (looked == followed ? centre : looked->transform().position()) - goalPos : -dir;
    // An aim of zero length has no direction; the virtual camera's own rotation then stays the
    // goal.
    if (aim.sqrMagnitude() > 1e-12f) goalRot = Quaternion::LookRotation(aim, Vector3::up());
  }

  const float k = snap ? 1.0f : Follow(dt, damping);
  position_ = Vector3::LerpUnclamped(position_, goalPos, k);
  rotation_ = k >= 1 ? goalRot : Quaternion::Slerp(rotation_, goalRot, k);
  fov_ = Mathf::LerpUnclamped(fov_, goalFov, k);
  size_ = Mathf::LerpUnclamped(size_, goalSize, k);
}

// ---------------------------------------------------------------- rig

CameraRig::CameraRig() { wantsUpdate_ = wantsLateUpdate_ = wantsFixedUpdate_ = false; }

void CameraRig::OnEnable() { Enlist(Runner().rigs, this); }

// Disabled cameras remain in the list, so each is checked here. Nothing is stored, so it can be
// called at any time without changing the live camera.
VirtualCamera* CameraRig::PickLive() const {
  VirtualCamera* best = nullptr;
  World* world = &gameObject()->world();
  for (auto& h : Runner().cameras) {
    VirtualCamera* v = h.Get();
    if (!v || !v->isActiveAndEnabled() || &v->gameObject()->world() != world) continue;
    if (!best || v->priority > best->priority ||
        (v->priority == best->priority && v->enabledStamp_ > best->enabledStamp_))
      best = v;
  }
  return best;
}

void CameraRig::Step(float dt) {
  Camera* camera = GetComponent<Camera>();
  VirtualCamera* live = PickLive();
  if (!camera || !live) {
    live_.Reset(live);
    return;
  }
  // Must be compared before live_ is replaced, or no switch would be seen and the new camera would
  // ease in from its old state.
  const bool cut = live_.Get() != live;
  live_.Reset(live);
  if (Object* f = live->follow.Get())
    if (auto* group = f->GetComponent<CameraTargetGroup>()) group->DoUpdate();
  live->UpdateShot(*camera, dt, cut);

  Vector3 shakePos, shakeEuler;
  live->NoiseOffset(shakePos, shakeEuler);
  const Quaternion rot = live->rotation_ * Quaternion::Euler(shakeEuler);
  // The shake offset is in the shot's axes, so the unshaken rotation turns it into world space
  // first.
  transform()->SetPositionAndRotation(live->position_ + live->rotation_ * shakePos, rot);
  if (camera->orthographic) camera->orthographicSize = live->size_;
  else camera->fieldOfView = live->fov_;
}

}  // namespace eng
