#include "opponents/Boss1.hpp"

#include "engine/core/Log.hpp"

void Boss1::Play() { eng::Log::Info("VORN| Boss1 Play"); }

// Every part still joined to the boss dies with it, once: a part that died before has left the
// list, and the body's own call finds it dead already.
void Boss1::Die() {
  const GameItemList joined = *allConnectedItems;
  for (const auto& part : joined)
    if (part) part->DecreaseHealth("", part->Health, false);
}
