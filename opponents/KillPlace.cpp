/*
 * A tagged part entering the trigger takes damage equal to its remaining health; colliders without
 * a GameItem are ignored.
 */
#include "opponents/KillPlace.hpp"

#include "engine/physics/Collider.hpp"
#include "foundation/SharedTypes.hpp"
#include "truck/parts/GameItem.hpp"

void KillPlace::OnTriggerEnter(eng::Collider* other) {
  if (!other || !other->CompareTag(Vornik::Tags::ItemTag)) return;
  if (GameItem* part = other->GetComponent<GameItem>()) part->DecreaseHealth(kDamageCause, part->Health, false);
}
