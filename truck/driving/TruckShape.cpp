/*
 * Places the trigger box over given bounds and turns ground contact events into the IsOnGround
 * flag, which holds from one event to the next.
 */
#include "truck/driving/TruckShape.hpp"

#include "engine/physics/Collider.hpp"
#include "foundation/GameManager.hpp"
#include "foundation/SharedTypes.hpp"

namespace {
bool IsGround(const eng::Collider* other) { return other && other->gameObject()->CompareTag(Vornik::Tags::GroundTag); }
}  // namespace

void TruckShape::UpdateBounds(const eng::Bounds& bounds) {
  gameObject()->transform().SetPosition(bounds.center);
  const eng::Vector3 size = bounds.size();
  // The margin is a fraction of the size: 0.1 makes a side of 2 into 2.2.
  if (eng::BoxCollider* box = boxColl.Get())
    box->SetSize(size + size * Vornik::GameManager::GetTruckShapeAdditionalOffsetPercent());
}

void TruckShape::OnTriggerStay(eng::Collider* other) {
  if (IsGround(other)) IsOnGround = true;
}

void TruckShape::OnTriggerExit(eng::Collider* other) {
  if (IsGround(other)) IsOnGround = false;
}
