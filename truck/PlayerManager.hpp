#pragma once
// The player side's manager. For now it fills an empty saved build from the current preset at the
// start of the early levels; the truck record and the player truck come with the truck assembly.
#include "foundation/Singleton.hpp"

namespace Vornik::QV::Manager {

class PlayerManager : public Vornik::Singleton<PlayerManager> {
 public:
  // An empty saved build becomes the current preset's build; a saved inventory takes the preset's
  // part counts (or, when it holds no data, becomes the preset's inventory).
  static void LoadPreset();
};

}  // namespace Vornik::QV::Manager
