#pragma once
// The level's traps. For now it holds the parent object the traps are placed under and takes the
// level's trap set; building the traps comes with the hazards.
#include "engine/core/Handle.hpp"
#include "engine/core/Object.hpp"
#include "foundation/Singleton.hpp"

struct SpecialLevelData;

class TrapManager : public Vornik::Singleton<TrapManager> {
 public:
  eng::Handle<eng::Object> TrapHolder;

  // Places the traps of the level's trap set; none for a level without one.
  void LoadTraps(const SpecialLevelData* specialLevelData);
};
