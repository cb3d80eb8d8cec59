#pragma once
// What the enemy side and the parts need of a robot boss, whichever kind it is: its body, the
// truck controller it drives with (none for a boss that does not drive), the parts joined to it
// (the very list the enemy record then holds), its wheel controllers, and its death.
#include <vector>

#include "engine/core/Handle.hpp"
#include "truck/parts/GameItem.hpp"

namespace Vornik::QV::Truck {
class TruckController;
class WheelController;
}  // namespace Vornik::QV::Truck

class IBoss {
 public:
  virtual ~IBoss() = default;

  virtual GameItem* GetBody() const = 0;
  virtual Vornik::QV::Truck::TruckController* GetTruckController() const = 0;
  virtual const SharedGameItemList& GetallConnectedItems() const = 0;
  virtual const std::vector<eng::Handle<Vornik::QV::Truck::WheelController>>& GetWheelControllers() const = 0;
  // The boss's body died: its joined parts go with it.
  virtual void Die() = 0;
};
