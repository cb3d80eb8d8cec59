#pragma once
// The level backgrounds and the thorn walls. It keeps which chapter background is active, the
// arena, the level place and the scene's thorn walls, and switches them at fight start.
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/core/Object.hpp"
#include "foundation/Singleton.hpp"

class ThornController;

class LevelBackgroundManager : public Vornik::Singleton<LevelBackgroundManager> {
 public:
  enum class BackgroundType { Default = 0 };

  std::vector<eng::Handle<eng::Object>> DefaultLevelEnvironmentBackgrounds;  // by chapter id
  eng::Handle<eng::Object> BossLevelEnvironment;                               // the arena
  int ActiveEnvironmentIndex = 0;  // the level's chapter
  bool isArenaEnable = false;
  eng::Handle<eng::Object> place;  // the level place; the trap holder follows it
  std::vector<eng::Handle<ThornController>> ThornControllers;

  // A type other than Default is ignored outside battle quests. Shows the active chapter's
  // background, or the arena while the arena flag is set, and the level place.
  // An index outside the list shows background 0 (logged).
  void SetBackground(BackgroundType type);
  // The arena, every chapter background hidden.
  void EnableArena();
  // The chapter background, the arena hidden.
  void EnableBackground();
  bool IsDefaultBackground() const;  // the level place is active
  void PlayThorn();
  // Every wall stops, frozen and kinematic, in its disabled look; with hide its object goes too.
  void DisableThorn(bool hide);

 private:
  int ShownBackgroundIndex() const;
};
