// The part's damage entry and its death.
#include "truck/GameItem.hpp"

void GameItem::DecreaseHealth(const std::string& /*byItem*/, float amount, bool /*onVehicleCreate*/) {
  if (IsDie) return;
  Health -= amount;
  if (Health > 0) return;
  IsDie = true;
  OnItemDead.Invoke();
}
