#pragma once
// The chapter map's data. Levels come in chapters of ten; the level database says, for each
// chapter, which level numbers it covers, which enemy each of its levels loads, which trap set a
// level carries and which prizes lie on the path between its levels. The map loads the database
// from "Map_data" at every game scene start (the authored default database when there is none),
// moves the player one level on after every won map level, and when the player enters the next
// chapter renews the finished chapter as the topmost one, ten levels above the previous topmost,
// with new enemies, trap sets and prizes. Every change is written to "Map_data" right after
// "Game_data" (JsonDataSaveLoadManager::SaveAlongsideGameData), so a write cut off between the two
// leaves the map behind the saved level, never ahead; the start brings a map that disagrees with
// the saved level to the chapter that holds it.
//
// Level slots: the level n sits in slot (n - 1) % 10 of its chapter; slot 4 (numbers ending in 5)
// is a bonus level, slot 9 (ending in 0, from 10 on) a boss level.
#include <string>
#include <vector>

#include "foundation/Singleton.hpp"
#include "progression/MapRecords.hpp"
#include "progression/UpgradeManagerVAR2.hpp"

class MapManager : public Vornik::Singleton<MapManager> {
 public:
  static constexpr float kPrizeThreshold = 0.2f; // a slot (not 4 or 9) gets a prize when its draw in [0, 1] is above
  static constexpr int kMaxGeneratedTraps = 4;   // a generated trap set holds 0 .. 4 traps

  MapManager() { wantsUpdate_ = wantsLateUpdate_ = wantsFixedUpdate_ = false; }

  // The authored start state, read from this content asset on first use in the scene.
  std::string defaultLevelDatabaseAsset = "Databases/LevelDatabase";
  // The live database.
  LevelScriptable levelDatabase;

  // Map-screen state of the last win; not saved, 0 after every scene load.
  int uiMap_Current_LevelId = 0;  // slot of the level just won
  int uiMap_Next_LevelId = 0;     // slot of the new current level
  int uiMap_chapterId = 0;        // 1 when the win moved the player into a new chapter

  // At every start of the game scene, once the current-level record exists: the live database
  // from "Map_data" (or the default one), the first enemy run, the map brought to the chapter that
  // holds the saved level, the file written, the map laid out.
  void Setup();
  // A new game from the end of the content: the default database with the plain enemy run.
  void SetupNewGame();
  // After a won map level: the level record names the next level, and entering a new chapter
  // renews the finished one. Without a current level nothing changes (logged).
  void UnlockTheNextLevel();
  // Hands the current level's trap set, or none, to the trap placement.
  void TryLoadSpecialLevels();
  // The enemy database id of the current level: 0 at level 0 (and without a current level);
  // without a map in the scene, or one with no usable chapters, the saved enemy index stands.
  static int GetCurrentEnemyID();
  // The finished current chapter becomes the topmost one with new enemy ids.
  void GenerateNewChapter();
  // Takes the first entry of the list out and names its part type as the prize of levelNo; a
  // zero prize for an empty list.
  static PrizeItem GetRandomLifetimeUpgradeData(int levelNo,
                                                std::vector<UpgradeManagerVAR2::ItemUpgradeData>& availableItemsDataList);

  // The authored database (empty, logged, when the asset is missing or unusable).
  const LevelScriptable& DefaultDatabase();

  // The map screen after a win: its path laid out for the move to the next level, then the player
  // icon's walk there. For now both only write their developer log line.
  void ShowMap();
  void PlayPlayerICONAnimation();

  // The chapter holding the current level; none when the map has no usable chapters.
  const ChapterData* CurrentChapter() const;

 private:
  bool LoadDataFromJson();
  void SaveDataToJson();
  void ResetDatabase();
  void GenerateFirstShuffle(bool mapWasReset);
  void GenerateShuffledLevel();
  void CatchUpWithCurrentLevel();
  // GenerateNewChapter with the renewed chapter's trap sets and prizes.
  void RenewFinishedChapter();
  void ShuffleEnemyIDs();
  void GenerateSpecialLevels(int chapterId);
  static SpecialLevelData GetRandomSpecialLevelData(int specialLevelNo);
  void GenerateLevelsPrizeData(int chapterId);
  BetweenLevelsPrizeData GetRandomPrizeData(int levelIndex) const;
  GameItemTypeEnum GetRandomDefinedItem() const;
  void LoadDefaultPrizeListFromDefualtDatabase();
  // Map screen (the path and the prize marks).
  void SetupMapUI();
  void UpdateLevelsPrizeUI();

  bool defaultLoaded_ = false;
  LevelScriptable default_;
};
