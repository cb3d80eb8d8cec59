/*
 * Builds a truck's box from a given starting box, grown over the recorded parts that have one.
 */
#include "truck/driving/TruckBounds.hpp"

#include "truck/driving/BoundShape.hpp"
#include "truck/driving/TruckManager.hpp"

namespace Vornik::QV::Truck {

const eng::Bounds& TruckBounds::CalculateBounds(eng::Vector3 _center, eng::Vector3 _size) {
  // Starting afresh on each call lets the box shrink when parts go.
  bounds = eng::Bounds(_center, _size);
  if (const TruckManager* record = truckManager.Get())
    for (const auto& handle : record->Items())
      if (const GameItem* part = handle.Get())
        if (const BoundSystem::BoundShape* shape = part->ShapeBounds()) bounds.Encapsulate(shape->GetBounds());
  return bounds;
}

}  // namespace Vornik::QV::Truck
