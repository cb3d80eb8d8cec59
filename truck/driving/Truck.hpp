#pragma once
// The base of the components on a truck object that need the truck's record.
#include "engine/core/Handle.hpp"
#include "engine/core/Object.hpp"

namespace Vornik::QV::Truck {

class TruckManager;

class Truck : public eng::Component {
 public:
  eng::Handle<TruckManager> truckManager;

  Truck* SetReference(TruckManager* _manager);
};

}  // namespace Vornik::QV::Truck
