#pragma once
// The chapter map. For now it answers the level's enemy from the saved current level; the map's
// chapters, "Map_data" and its screen come with the economy. Whatever writes "Map_data" does so
// through JsonDataSaveLoadManager::SaveAlongsideGameData, so the two files never disagree.
#include "foundation/Singleton.hpp"

class MapManager : public Vornik::Singleton<MapManager> {
 public:
  // Loads and lays out the chapter map (nothing to lay out yet).
  void Setup();
  // Hands the current level's special-level record to the trap placement (none yet).
  void TryLoadSpecialLevels();
  // The enemy of the current level: 0 at level 0, otherwise the chapter's entry for the level;
  // without chapters the saved enemy index stands.
  static int GetCurrentEnemyID();
  // After a won map level the saved current level names the next one: LevelNO and EnemyDataIndex
  // one up (without chapters, the next level's enemy is the one after the won level's), and on the
  // first level of a chapter ChapterId one up, from 7 back to 0. Does nothing without a current
  // level (logged).
  void UnlockTheNextLevel();
};
