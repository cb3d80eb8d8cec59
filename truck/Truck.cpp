/*
 * Ties a truck component to its manager and returns the component, so the call can be chained.
 */
#include "truck/Truck.hpp"

#include "truck/TruckManager.hpp"

namespace Vornik::QV::Truck {

Truck* Truck::SetReference(TruckManager* _manager) {
  truckManager.Reset(_manager);
  return this;
}

}  // namespace Vornik::QV::Truck
