/*
 * Gives weapon behaviours their link to the owning part, the mirrored placement for the enemy's
 * side and a delayed start that checks the part again when the wait ends.
 */
#include "weapons/WeaponBehaviour.hpp"

#include <cmath>
#include <utility>

#include "engine/core/Time.hpp"
#include "foundation/GameManager.hpp"
#include "foundation/VornExtensions.hpp"
#include "truck/parts/GameItem.hpp"

GameItem* WeaponBehaviour::Part() const { return GetComponentInParent<GameItem>(true); }

bool WeaponBehaviour::IsPartAlive() const {
  const GameItem* part = Part();
  return part && !part->IsDie;
}

bool WeaponBehaviour::IsFightLive() { return Vornik::GameManager::IsFightLiveNow(); }

void WeaponBehaviour::FaceSide(bool enemy) {
  eng::Transform* t = transform();
  eng::Vector3 at = t->localPosition();
  // The sign is set from the size, not flipped, so repeated calls are harmless: 0.4 and -0.4 both
  // become -0.4 for the enemy.
  at.x = enemy ? -std::abs(at.x) : std::abs(at.x);
  t->SetLocalPosition(at);
  t->SetLocalRotation(enemy ? eng::Quaternion::Euler(0, 180, 0) : eng::Quaternion::identity());
}

void WeaponBehaviour::After(float seconds, std::function<void()> action) {
  auto start = [this, action = std::move(action)] {
    if (const GameItem* part = Part(); part && part->IsDie) return;
    action();
  };
  VornExtensions::StartCoroutine(VornExtensions::EventRoutine(eng::WaitForSeconds(seconds), std::move(start)), this);
}
