/*
 * Plays a list of rotation tweens on the component's own transform and swaps them for a physics
 * hinge when the turning is disabled. Start waits for a live fight and enters the endless form of
 * PlayRotation, whose completion moves the index on and plays again; the other form hands the
 * caller's completion to the same PlayCurrentStep. Tween and hinge must not drive the transform
 * together, so playing a step removes the hinge, and DisableRotation kills the tweens before
 * adding it.
 */
#include "weapons/saw/LongSawEasing.hpp"

#include <cmath>
#include <utility>

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "foundation/GameManager.hpp"
#include "foundation/TweenExtensions.hpp"

namespace {

// fmod keeps the sign of its input, so a negative rest is lifted by a full turn: -90 becomes 270,
// and 725 becomes 5.
float Normalised(float degrees) {
  const float d = std::fmod(degrees, 360.0f);
  return d < 0 ? d + 360 : d;
}

}  // namespace

// ---- one step

void LongSawEasing::RotateEaseSystem::PlayRotation(eng::Transform* transform, std::function<void()> onCompleted) {
  tween = TweenExtensions::DoRotate(transform, _startEuler, addValue, rotateDuration, rotateMode, rotateEaseType,
                                    std::move(onCompleted));
}

void LongSawEasing::RotateEaseSystem::AddDirectionToStartEuler(eng::Vector3 direction) {
  // A second play keeps the first result, so later turns of the part do not shift the step: a
  // start of 30 on a base of 270 stays 300.
  if (isStartEulerSetted) return;
  _startEuler = startEuler + direction;
  isStartEulerSetted = true;
}

void LongSawEasing::RotateEaseSystem::CompleteRotation() {
  // The completion is skipped, and as that is what plays the next step, an endless run ends here.
  if (tween.IsActive()) tween.Complete(false);
}

void LongSawEasing::RotateEaseSystem::TryDisableRotation() {
  if (tween.IsActive()) tween.Kill();
}

void LongSawEasing::RotateEaseSystem::SetTweenTimeScale(float scale) {
  if (tween.IsActive()) tween.SetTimeScale(scale);
}

// ---- the player

void LongSawEasing::Start() {
  if (!dontPlayOnStart) rotationPlayCoroutine = StartCoroutine(PlayWhenTheFightIsLive());
}

eng::Routine LongSawEasing::PlayWhenTheFightIsLive() {
  if (!Vornik::GameManager::Instance()) co_return;
  auto live = eng::WaitUntil([] { return Vornik::GameManager::IsFightLiveNow(); });
  co_await live;
  PlayRotation();
}

void LongSawEasing::PlayRotation() {
  // The completion may come after the player is destroyed, so it holds a handle and checks it.
  // With three steps the index goes 0, 1, 2, 0.
  PlayCurrentStep([self = eng::Handle<LongSawEasing>(this)] {
    LongSawEasing* player = self.Get();
    if (!player || player->rotateEaseSystems.empty()) return;
    player->currentRotationIndex = (player->currentRotationIndex + 1) % static_cast<int>(player->rotateEaseSystems.size());
    player->PlayRotation();
  });
}

bool LongSawEasing::PlayRotation(std::function<void()> onCompleted) { return PlayCurrentStep(std::move(onCompleted)); }

bool LongSawEasing::PlayCurrentStep(std::function<void()> onCompleted) {
  if (rotateEaseSystems.empty()) {
    if (!saidNoSteps_)
      eng::Log::Warning("VORN| " + gameObject()->name + ": the eased rotation has no steps; it plays nothing");
    saidNoSteps_ = true;
    return false;
  }
  if (!dontCreateHangePhysics) RemoveHangPhysics();
  const GameItem* part = gameItem.Get();
  const eng::Quaternion partRotation = part ? part->transform()->localRotation() : eng::Quaternion::identity();
  const eng::Vector3 base = (partRotation * eng::Quaternion::Euler(rotationOffset)).eulerAngles();
  resultEulerAngle = eng::Vector3(Normalised(base.x), Normalised(base.y), Normalised(base.z));
  // The index is a public field, so a value outside the list falls back to the first step.
  if (currentRotationIndex < 0 || currentRotationIndex >= static_cast<int>(rotateEaseSystems.size()))
    currentRotationIndex = 0;
  RotateEaseSystem& step = rotateEaseSystems[static_cast<size_t>(currentRotationIndex)];
  step.AddDirectionToStartEuler(resultEulerAngle);
  step.PlayRotation(transform(), std::move(onCompleted));
  return true;
}

void LongSawEasing::StopRotation() {
  for (RotateEaseSystem& step : rotateEaseSystems) step.CompleteRotation();
}

void LongSawEasing::DisableRotation() {
  for (RotateEaseSystem& step : rotateEaseSystems) step.TryDisableRotation();
  if (!dontCreateHangePhysics) CreateHangPhysics();
}

void LongSawEasing::SetTimeToSlow() {
  for (RotateEaseSystem& step : rotateEaseSystems) step.SetTweenTimeScale(slowDownTimeValue);
}

void LongSawEasing::SetTimeToNormal() {
  for (RotateEaseSystem& step : rotateEaseSystems) step.SetTweenTimeScale(normalTimeValue);
}

void LongSawEasing::CreateHangPhysics() {
  if (IsHanging()) return;
  GameItem* part = gameItem.Get();
  auto* body = gameObject()->AddComponent<eng::Rigidbody>();
  auto* hinge = gameObject()->AddComponent<eng::HingeJoint>();
  hinge->SetAutoConfigureConnectedAnchor(true);
  hinge->SetAxis(eng::Vector3(0, 0, 1));
  if (part) hinge->SetConnectedBody(part->Rb.Get());
  hangeJointSpring = {springValue, damperValue, 0};
  // Set before the calculator is made, because its constructor copies the hinge's spring and
  // writes that strength and damping back on each update.
  hinge->SetSpring(hangeJointSpring);
  hinge->SetUseSpring(true);
  hangRB.Reset(body);
  hangeHingJoint.Reset(hinge);
  // With no part, the piece's own transform serves as the parent.
  eng::Transform& parent = part ? *part->transform() : *transform();
  jointRotationCalculator =
      std::make_unique<Vornik::Utils::HingeJointRotationCalculator>(*transform(), parent, *hinge, targetRotation);
}

void LongSawEasing::RemoveHangPhysics() {
  if (!IsHanging()) return;
  jointRotationCalculator.reset();
  eng::Destroy(hangeHingJoint.Get());  // the joint first: it holds the body
  eng::Destroy(hangRB.Get());
  hangeHingJoint.Reset(nullptr);
  hangRB.Reset(nullptr);
}

void LongSawEasing::Update() {
  if (jointRotationCalculator) jointRotationCalculator->CalculateTargetPosition();
}

void LongSawEasing::OnDestroy() {
  StopAllCoroutines();
  jointRotationCalculator.reset();
}
