/*
 * Sets horizontalInput, the throttle the truck controller reads at physics steps, from the
 * joystick or, for the AI, from timed random rolls. The AI compares the x positions of the two
 * bodies, picks a range by their order and gap, and holds the rolled value until inputChangeTime
 * has passed. Both give 0 while IsInputDisable is set.
 */
#include "truck/driving/TruckInput.hpp"

#include <algorithm>

#include "engine/core/Random.hpp"
#include "engine/core/Time.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/ui/Joystick.hpp"
#include "foundation/GameManager.hpp"
#include "foundation/JsonDataSaveLoadManager.hpp"
#include "services/VornFirebaseManager.hpp"
#include "truck/input/InputSystem.hpp"
#include "truck/driving/TruckManager.hpp"

namespace Vornik::QV::Truck {

void TruckInput::Run() {
  if (IsInputDisable) {
    horizontalInput = 0;
    return;
  }
  const eng::ui::Joystick* joystick = VornInput::InputSystem::GetJoystick();
  horizontalInput = joystick ? joystick->horizontal() : 0;
}

float TruckInputAI::Aggressiveness() {
  const auto& remote = FirebaseSystem::VornFirebaseManager::EnemyHPResponse;
  // Keeping the value within 0 to 1 keeps the ranges rolled in Run in order and inside -1 to 1.
  return remote ? std::clamp(remote->enemyAgressiveValue, 0.0f, 1.0f) : kDefaultAggressiveness;
}

void TruckInputAI::Run() {
  if (IsInputDisable) {
    horizontalInput = 0;
    return;
  }
  const TruckManager* playerRecord = TruckManager::OfSide(PlayerType::Player);
  const TruckManager* enemyRecord = TruckManager::OfSide(PlayerType::Enemy);
  const eng::Rigidbody* player = playerRecord ? playerRecord->GetBodyRb() : nullptr;
  const eng::Rigidbody* enemy = enemyRecord ? enemyRecord->GetBodyRb() : nullptr;
  // In manual mode horizontalInput stays as it was set elsewhere; only the measured distance is
  // refreshed.
  if (useManual) {
    if (player && enemy) bodyDistanceBetweenOpponent = enemy->position().x - player->position().x;
    return;
  }
  const GameManager* game = GameManager::Instance();
  if (!game || !game->IsFightLive()) {
    horizontalInput = 0;
    return;
  }
  const float a = Aggressiveness();
  // Levels below 5 drive at a quarter of the roll: 0.8 becomes 0.2.
  const float f = JsonDataSaveLoadManager::CurrentLevelNo() < 5 ? 0.25f : 1.0f;
  const float now = eng::Time::time();
  if (now <= inputChangeTime) return;
  // Without both bodies there is nobody to drive at: stand still and roll again next frame.
  if (!player || !enemy) {
    horizontalInput = 0;
    return;
  }
  const float p = player->position().x;
  const float e = enemy->position().x;
  float r;
  // With a = 0.4, a player level with or past the enemy gives -1 to -0.4, and a gap over 5 gives
  // 0.4 to 1. Closer in, a coin toss picks -0.4 to 1 or -1 to 0.4. A higher a thus pushes the
  // first two ranges towards full throttle but widens the last two.
  if (p >= e) {
    inputChangeTime = now + 1;
    r = eng::Random::Range(-1.0f, -a);
  } else if (e - p > 5) {
    inputChangeTime = now + 2;
    r = eng::Random::Range(a, 1.0f);
  } else if (eng::Random::Range(0.0f, 1.0f) > 0.5f) {
    inputChangeTime = now + 1.5f;
    r = eng::Random::Range(-a, 1.0f);
  } else {
    inputChangeTime = now + 1;
    r = eng::Random::Range(-1.0f, a);
  }
  horizontalInput = f * r;
}

}  // namespace Vornik::QV::Truck
