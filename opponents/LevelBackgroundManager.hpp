#pragma once
// The level backgrounds. For now it only keeps which chapter background is active; the
// environments, the arena and the thorn walls come with the opponents.
#include "foundation/Singleton.hpp"

class LevelBackgroundManager : public Vornik::Singleton<LevelBackgroundManager> {
 public:
  bool isArenaEnable = false;
  int ActiveEnvironmentIndex = 0;  // the level's chapter
};
