#pragma once
// The level's traps. For now it only holds the parent object the traps are placed under; the
// traps and their placement come with the hazards.
#include "engine/core/Handle.hpp"
#include "engine/core/Object.hpp"
#include "foundation/Singleton.hpp"

class TrapManager : public Vornik::Singleton<TrapManager> {
 public:
  eng::Handle<eng::Object> TrapHolder;
};
