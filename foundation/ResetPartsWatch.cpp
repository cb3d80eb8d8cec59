/*
 * Runs the stuck-truck check as three coroutines that share one list of body positions. One fills
 * the list, one looks at it after the cycle time and either shows the button or begins a new
 * cycle, and one waits behind the shown button until the truck has moved. Restart replaces the
 * first two and leaves the third alone, while Stop ends all three. Update only places the button
 * on the screen.
 */
#include "foundation/ResetPartsWatch.hpp"

#include <algorithm>
#include <cmath>

#include "engine/physics/Rigidbody.hpp"
#include "engine/render/Camera.hpp"
#include "foundation/GameManager.hpp"
#include "opponents/ThornController.hpp"
#include "screens/UIManager.hpp"
#include "truck/driving/PlayerManager.hpp"
#include "truck/input/InputSystem.hpp"
#include "truck/parts/GameItem.hpp"

namespace Vornik {

using QV::Manager::PlayerManager;

void ResetPartsWatch::SetButtonActive(bool active) {
  UIManager* ui = UIManager::Instance();
  if (eng::Object* button = ui ? ui->ResetGameItemsButton.Get() : nullptr) button->SetActive(active);
}

bool ResetPartsWatch::FightLive() const {
  const GameManager* gm = game.Get();
  return gm && gm->IsFightLive();
}

// The y of the rotated up vector is the cosine of the tilt, so a smaller y means a larger angle.
// The limit of 45 degrees is about 0.707: a tilt of 30 gives 0.87 and passes, 60 gives 0.5 and
// counts as tipped. Without a body the answer is no.
bool ResetPartsWatch::PlayerTruckTippedOver() const {
  const GameManager* gm = game.Get();
  const eng::Object* body = gm ? gm->PlayerBody.Get() : nullptr;
  if (!body) return false;
  const eng::Vector3 up = body->transform().rotation() * eng::Vector3::up();
  return up.y < std::cos(kTippedOverDegrees * eng::Mathf::Deg2Rad);
}

// The two samples are picked by x, but the result is their full distance, height included: (0, 0,
// 0) and (1, 2, 0) give about 2.24. A single sample gives 0, which is why an empty list needs the
// separate value -1.
float ResetPartsWatch::SampledXSpread() const {
  if (playerPositions_.empty()) return -1;
  const auto byX = [](const eng::Vector3& a, const eng::Vector3& b) { return a.x < b.x; };
  const auto [lowest, highest] = std::minmax_element(playerPositions_.begin(), playerPositions_.end(), byX);
  return eng::Vector3::Distance(*lowest, *highest);
}

// The samples are cleared so that the next look judges only the new cycle.
void ResetPartsWatch::Restart() {
  if (resetButtonRoutine_.IsRunning()) StopCoroutine(resetButtonRoutine_);
  if (positionSamplingRoutine_.IsRunning()) StopCoroutine(positionSamplingRoutine_);
  playerPositions_.clear();
  resetButtonRoutine_ = StartCoroutine(ShowResetItemsButtonRoutine());
  positionSamplingRoutine_ = StartCoroutine(PlayerPositionSamplingRoutine());
}

void ResetPartsWatch::Stop() {
  for (eng::RoutineHandle* routine : {&resetButtonRoutine_, &positionSamplingRoutine_, &positionCheckRoutine_})
    if (routine->IsRunning()) StopCoroutine(*routine);
  SetButtonActive(false);
}

void ResetPartsWatch::RestartPositionSampling() {
  if (positionSamplingRoutine_.IsRunning()) StopCoroutine(positionSamplingRoutine_);
  playerPositions_.clear();
  positionSamplingRoutine_ = StartCoroutine(PlayerPositionSamplingRoutine());
}

eng::Routine ResetPartsWatch::PlayerPositionSamplingRoutine() {
  for (int samples = 0; samples < kMaxSamplesPerRun; ++samples) {
    const GameManager* gm = game.Get();
    if (const eng::Object* body = gm ? gm->PlayerBody.Get() : nullptr)
      playerPositions_.push_back(body->transform().position());
    co_await eng::WaitForSeconds(kSampleInterval);
  }
}

// With a sample every 0.5 s, the look after 5 s has about ten positions to judge.
eng::Routine ResetPartsWatch::ShowResetItemsButtonRoutine() {
  co_await eng::WaitForSeconds(kCycleSeconds);
  if (const GameManager* gm = game.Get()) {
    for (const auto& wall : gm->ThornControllers) {
      if (const ThornController* thorn = wall.Get(); thorn && thorn->IsMove) {
        // Walls closing in end a stuck truck anyway.
        SetButtonActive(false);
        // Leaves without Restart, so this routine schedules no further look.
        co_return;
      }
    }
  }
  // A negative spread means nothing was sampled and must not pass for standing still, hence the
  // lower bound in the test.
  const float spread = SampledXSpread();
  if (PlayerTruckTippedOver() || (spread >= 0 && spread <= kStillSpread)) {
    SetButtonActive(true);
    // Restart does not stop this check, so one from an earlier cycle may still be waiting. Two at
    // once would each hide the button and restart the watch.
    if (positionCheckRoutine_.IsRunning()) StopCoroutine(positionCheckRoutine_);
    positionCheckRoutine_ = StartCoroutine(PlayerMovedCheckRoutine());
    co_return;
  }
  Restart();
}

eng::Routine ResetPartsWatch::PlayerMovedCheckRoutine() {
  // Movement is measured from the moment the button appears. A tipped-over truck may already have
  // a spread above 1.5 in the old samples, which would count as driving off as soon as it stood
  // up.
  RestartPositionSampling();
  const eng::Handle<GameItem> body(GameManager::FirstBody(PlayerManager::PlayerItems()));
  if (!body) Restart();
  // The tilt test comes first and overrules the others. After it, either enough distance or, in a
  // live fight, enough speed ends the wait.
  auto moved = eng::WaitUntil([this, body] {
    // Rocking or crawling on its side is no driving off.
    if (PlayerTruckTippedOver()) return false;
    if (SampledXSpread() > kStillSpread) return true;
    const GameItem* item = body.Get();
    const eng::Rigidbody* rb = item ? item->Rb.Get() : nullptr;
    return FightLive() && rb && rb->velocity().magnitude() >= kMovingSpeed;
  });
  co_await moved;
  SetButtonActive(false);
  Restart();
}

void ResetPartsWatch::ResetParts() {
  if (FightLive()) {
    // The parts are made kinematic before they are moved and released only after a fixed update,
    // so that physics does not push them while they are being put back.
    GameItem::SetRigidbodyKinematic(true);
    GameItem::ResetPositionToBeginPosition();
    GameManager::StartCallEventCoroutine(eng::WaitForFixedUpdate(), [] { GameItem::SetRigidbodyKinematic(false); });
    Restart();
  }
  SetButtonActive(false);
}

void ResetPartsWatch::Update() {
  UIManager* ui = UIManager::Instance();
  eng::Object* button = ui ? ui->ResetGameItemsButton.Get() : nullptr;
  const GameManager* gm = game.Get();
  const eng::Object* body = gm ? gm->PlayerBody.Get() : nullptr;
  if (!button || !button->activeInHierarchy() || !body) return;
  const VornInput::InputSystem* input = VornInput::InputSystem::Instance();
  const eng::Camera* camera = input ? input->GetCamera() : nullptr;
  if (!camera) return;
  // The offset is added after the projection, so it is in screen units and does not change with
  // the camera's distance.
  button->transform().SetPosition(camera->WorldToScreenPoint(body->transform().position()) +
                                  ui->ResetGameItemsButtonOffset);
}

}  // namespace Vornik
