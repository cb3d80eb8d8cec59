/*
 * Stores the truck's record and returns the component for further use.
 */
#include "truck/driving/Truck.hpp"

#include "truck/driving/TruckManager.hpp"

namespace Vornik::QV::Truck {

Truck* Truck::SetReference(TruckManager* _manager) {
  truckManager.Reset(_manager);
  return this;
}

}  // namespace Vornik::QV::Truck
