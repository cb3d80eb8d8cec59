/*
 * Turns contact with the thorns into damage. Collision entry and trigger stay find the touched
 * part and pass it to Hit, which accepts a missing part and charges one physics step's share; both
 * do so while the fight is live. Trigger entry just sets off a vibration for tagged colliders.
 */
#include "opponents/Thorn.hpp"

#include "engine/core/Time.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "foundation/GameManager.hpp"
#include "foundation/SharedTypes.hpp"
#include "foundation/VornVibrationManager.hpp"
#include "truck/parts/GameItem.hpp"

namespace {

GameItem* PartOn(const eng::Collider* collider) {
  return collider ? collider->GetComponentInParent<GameItem>(true) : nullptr;
}

}  // namespace

void Thorn::Hit(GameItem* part) const {
  // Damage is per second, so 200 at a 0.02 s step takes 4 health a call.
  if (part) part->DecreaseHealth(kDamageCause, static_cast<float>(Damage) * eng::Time::fixedDeltaTime(), false);
}

void Thorn::OnCollisionEnter(const eng::Collision& collision) {
  if (!Vornik::GameManager::IsFightLiveNow()) return;
  Hit(PartOn(collision.collider()));
}

void Thorn::OnTriggerEnter(eng::Collider* other) {
  if (!other || !(other->CompareTag(Vornik::Tags::ItemTag) || other->CompareTag(Vornik::Tags::TireHitColliderTag)))
    return;
  Vornik::VornVibrationManager::Vibrate(Vornik::VornVibrationManager::VibrationType::ThornKillColliderHit);
}

void Thorn::OnTriggerStay(eng::Collider* other) {
  if (!Vornik::GameManager::IsFightLiveNow() || !other) return;
  Hit(PartOn(other));
  // A part's own collider, and a wheel's tyre on the wheel's own body, take the thorns twice.
  if (other->CompareTag(Vornik::Tags::ItemTag)) {
    Hit(other->GetComponent<GameItem>());
  } else if (other->CompareTag(Vornik::Tags::TireHitColliderTag)) {
    // The tyre's collider may sit below the wheel, so the part is looked up on the body it belongs
    // to.
    const eng::Rigidbody* body = other->attachedRigidbody();
    Hit(body ? body->GetComponent<GameItem>() : nullptr);
  }
}
