/*
 * Switches the scene between the flat build view and the perspective fight view, and steers the
 * fight view. SetFightCamera must run first, since it creates the two targets and enters them in
 * the camera group; while a fight is live, Update then moves them to the outer edges of the trucks
 * and reweights the group by their distance. Shaking is independent of that framing and only
 * touches the perspective camera's gains. Missing cameras, groups or trucks are skipped, so each
 * step does as much as the scene allows.
 */
#include "truck/camera/CameraManager.hpp"

#include <algorithm>

#include "engine/core/World.hpp"
#include "engine/ui/Tween.hpp"
#include "foundation/GameManager.hpp"
#include "opponents/Boss2.hpp"
#include "opponents/EnemyManager.hpp"
#include "truck/parts/GameItem.hpp"
#include "truck/driving/TruckController.hpp"
#include "truck/driving/TruckManager.hpp"

namespace Vornik::QV::Manager {

namespace {

// Needs at least one point, as it reads the first; callers test for an empty list. A single point
// at x = 3 gives a box from 2.5 to 3.5, so one part still has a width.
eng::Bounds Box(const std::vector<eng::Vector3>& points) {
  eng::Bounds box(points.front(), eng::Vector3::one());
  for (const eng::Vector3& p : points) box.Encapsulate(p);
  return box;
}

// Where the live parts of a side's truck stand; a destroyed part is no edge of the truck.
std::vector<eng::Vector3> LivePartPositions(const Truck::TruckManager* record) {
  std::vector<eng::Vector3> points;
  // A side without a record yields an empty list, which AutoFocus treats like a truck with no live
  // parts.
  if (!record) return points;
  for (const auto& handle : record->Items())
    if (const GameItem* part = handle.Get(); part && !part->IsDie) points.push_back(part->transform()->position());
  return points;
}

// The target is a child at its parent's own position, so it has a sensible place before the first
// AutoFocus moves it.
eng::Object* MakeTarget(const char* name, eng::Transform& parent) {
  eng::Object* target = parent.gameObject()->world().CreateObject(name, &parent);
  target->transform().SetLocalPosition(eng::Vector3::zero());
  return target;
}

// Null when the side has no record or its record has no controller; SetFightCamera then makes no
// target for that side.
eng::Transform* ControllerTransform(PlayerType side) {
  const Truck::TruckManager* record = Truck::TruckManager::OfSide(side);
  Truck::TruckController* controller = record ? record->GetTruckController() : nullptr;
  return controller ? controller->transform() : nullptr;
}

void SetGroupEntry(eng::CameraTargetGroup* group, size_t index, eng::Object* target) {
  if (!group) return;
  // Entry 1 may be set while entry 0 was never filled, so the list grows to reach the index and
  // the gap holds default entries.
  if (group->targets.size() <= index) group->targets.resize(index + 1);
  group->targets[index].object.Reset(target);
}

}  // namespace

eng::Camera* CameraManager::SceneCamera() {
  // The search runs only while the handle is empty, and may still find nothing, so callers test
  // the result.
  if (!Cam) Cam.Reset(eng::FindObjectOfType<eng::Camera>());
  return Cam.Get();
}

void CameraManager::Setup() {
  if (eng::Camera* cam = SceneCamera()) cam->backgroundColor = camGridMenuColor;
  SetOrtographicCamera(true);
}

void CameraManager::SetOrtographicCamera(bool isOrtographic) {
  if (eng::Camera* cam = SceneCamera()) cam->orthographic = isOrtographic;
  // Exactly one of the two virtual cameras is left active, whichever matches the projection set
  // above.
  if (eng::VirtualCamera* ortho = OrtographicVirtualCamera.Get()) ortho->gameObject()->SetActive(isOrtographic);
  if (eng::VirtualCamera* perspective = PerspectiveVirtualCamera.Get())
    perspective->gameObject()->SetActive(!isOrtographic);
}

void CameraManager::SetCameraClearFlagsToSolidColor() {
  if (eng::Camera* cam = SceneCamera()) cam->clearFlags = eng::CameraClearFlags::SolidColor;
}

void CameraManager::SetCameraColorToBlue() {
  if (eng::Camera* cam = SceneCamera()) cam->backgroundColor = blueColorOfCamera;
}

eng::Routine CameraManager::SetFightCamera() {
  eng::CameraTargetGroup* group = TargetGroupCamera.Get();
  if (eng::VirtualCamera* perspective = PerspectiveVirtualCamera.Get()) {
    eng::Object* groupObject = group ? group->gameObject() : nullptr;
    // Without a group this clears both links instead of leaving them on an earlier object.
    perspective->follow.Reset(groupObject);
    perspective->lookAt.Reset(groupObject);
  }
  // An existing target is kept, so a repeated call adds no second one.
  if (eng::Transform* parent = ControllerTransform(PlayerType::Player); parent && !targetA) {
    targetA.Reset(MakeTarget(kTargetAName, *parent));
    SetGroupEntry(group, 0, targetA.Get());
  }
  const EnemyManager* enemy = EnemyManager::Instance();
  // Against the robot boss the second target hangs under the boss itself rather than under an
  // enemy truck's controller.
  if (enemy && enemy->IsRobotBoss() && enemy->GetBoss2()) {
    if (!targetB) {
      targetB.Reset(MakeTarget(kTargetBName, *enemy->GetBoss2()->transform()));
      SetGroupEntry(group, 1, targetB.Get());
    }
  } else if (eng::Transform* parent = ControllerTransform(PlayerType::Enemy); parent && !targetB) {
    targetB.Reset(MakeTarget(kTargetBName, *parent));
    SetGroupEntry(group, 1, targetB.Get());
  }
  // Nothing is awaited here; this statement is what makes the function a coroutine, so it has to
  // stay.
  co_return;
}

void CameraManager::Update() {
  const GameManager* game = GameManager::Instance();
  // AutoFocus uses the game manager without a null test and relies on this check.
  if (game && game->IsFightLive()) AutoFocus();
}

void CameraManager::AutoFocus() {
  const GameManager* game = GameManager::Instance();
  const eng::Object* playerBody = game->PlayerBody.Get();
  const eng::Object* enemyBody = game->EnemyBody.Get();
  // A body that is gone counts as x = 0, so with both gone the player is taken to be on the right.
  const float px = playerBody ? playerBody->transform().position().x : 0;
  const float ex = enemyBody ? enemyBody->transform().position().x : 0;
  const bool playerOnLeft = px < ex;

  // A truck with no live part left keeps its target where it was.
  if (eng::Object* a = targetA.Get()) {
    // The sides are compared anew each frame, so the targets swap edges when the trucks pass each
    // other. The position is set in world space and overrides the one inherited from the parent.
    const auto points = LivePartPositions(Truck::TruckManager::OfSide(PlayerType::Player));
    if (!points.empty()) a->transform().SetPosition(playerOnLeft ? GetLeftCorner(points) : GetRightCorner(points));
  }
  if (eng::Object* b = targetB.Get()) {
    const auto points = LivePartPositions(Truck::TruckManager::OfSide(PlayerType::Enemy));
    if (!points.empty()) b->transform().SetPosition(playerOnLeft ? GetRightCorner(points) : GetLeftCorner(points));
  }
  eng::CameraTargetGroup* group = TargetGroupCamera.Get();
  if (targetA && targetB && group && !group->targets.empty()) {
    const float d = eng::Vector3::Distance(targetA->transform().position(), targetB->transform().position());
    // Only the player's entry is reweighted; the enemy's keeps its own weight, so the ratio
    // between them shifts the framing.
    group->targets[0].weight = WeightForDistance(d);
  }
}

float CameraManager::WeightForDistance(float distance) const {
  const float low = ZoomFocusMinDistance, high = ZoomFocusMaxDistance;
  // A band of no width is a step at its distance.
  const float t = high > low ? std::clamp((std::clamp(distance, low, high) - low) / (high - low), 0.0f, 1.0f)
                             : (distance >= low ? 1.0f : 0.0f);
  // With the default fields, 20 or less gives 1, 22.5 gives t = 0.5 and so 2.5, and 25 or more
  // gives 4.
  return MinWeight + t * (MaxWeight - MinWeight);
}

eng::Vector3 CameraManager::GetLeftCorner(const std::vector<eng::Vector3>& points) {
  if (points.empty()) return eng::Vector3::zero();
  const eng::Bounds box = Box(points);
  // For a single part at x = 3 the box starts at 2.5 and the result is x = 2.
  return eng::Vector3(box.min().x - 0.5f, box.center.y, 0);
}

eng::Vector3 CameraManager::GetRightCorner(const std::vector<eng::Vector3>& points) {
  if (points.empty()) return eng::Vector3::zero();
  const eng::Bounds box = Box(points);
  return eng::Vector3(box.max().x + 0.5f, box.center.y, 0);
}

void CameraManager::CameraShake(float duration, float amplitude, float frequency) {
  eng::VirtualCamera* perspective = PerspectiveVirtualCamera.Get();
  // Running tweens on the camera are finished first, even when the shake itself is then refused.
  if (perspective) eng::Tweens::Complete(perspective->transform());
  // A request during a shake is dropped, neither queued nor used to extend the running one.
  if (isCameraShake) return;
  isCameraShake = true;
  StartCoroutine(ShakeRoutine(duration, amplitude, frequency));
}

eng::Routine CameraManager::ShakeRoutine(float duration, float amplitude, float frequency) {
  // The handle is copied and resolved again after the wait, because the camera may be destroyed
  // meanwhile.
  const eng::Handle<eng::VirtualCamera> camera = PerspectiveVirtualCamera;
  if (eng::VirtualCamera* c = camera.Get()) {
    c->amplitudeGain = amplitude;
    c->frequencyGain = frequency;
  }
  // Real time is used, so slowed or paused game time does not lengthen the shake.
  co_await eng::WaitForSecondsRealtime(duration);
  if (eng::VirtualCamera* c = camera.Get()) {
    c->amplitudeGain = 0;
    c->frequencyGain = 0;
  }
  // The flag is cleared before the event, so a listener can start the next shake straight away.
  isCameraShake = false;
  OnCameraShakeCompleted.Invoke();
}

}  // namespace Vornik::QV::Manager
