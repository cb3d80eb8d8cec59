#pragma once
// The records of the chapter map: the level database (authored in content, live in memory, saved
// as "Map_data"), its chapters, the trap sets of special levels and the prizes on the map path.
// Each is a plain record whose fields are its JSON keys in declaration order; enumerations are
// written as their integer values.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Files.hpp"
#include "engine/core/Json.hpp"
#include "engine/core/Math.hpp"
#include "truck/parts/GameItemTypes.hpp"

enum class TrapEnumType : int { Ramp = 0, Rocket = 1, Spring = 2, Spike = 3, Ice = 4, Mud = 5 };
inline constexpr int kTrapEnumTypeCount = 6;

enum class SpecialLevelEnumType : int { None = 0, LowGravity = 1, NoWalls = 2, ZeroGravity = 3 };

enum class LevelPrizeType : int { CoinBag = 0, ItemsBox = 1 };
inline constexpr int kLevelPrizeTypeCount = 2;

// One trap of a level. Every kind shares this layout, read by the trap manager through
// ITrapData (opponents/ITrapData.hpp).
struct TrapRecord {
  int ID = 0;                // variant of the trap's object template
  bool IsRandomPos = false;  // placed at a random free trap point instead of at Pos
  eng::Vector3 Pos;          // world units, local to the trap holder

  int TrapID() const { return ID; }
  bool IsRandomPosition() const { return IsRandomPos; }
  eng::Vector3 Position() const { return Pos; }
};
struct RampData : TrapRecord {};
struct RocketData : TrapRecord {};
struct IceData : TrapRecord {};
struct MudData : TrapRecord {};
struct SpikeData : TrapRecord {};
struct SpringData : TrapRecord {};
QV_FIELDS(RampData, ID, IsRandomPos, Pos)
QV_FIELDS(RocketData, ID, IsRandomPos, Pos)
QV_FIELDS(IceData, ID, IsRandomPos, Pos)
QV_FIELDS(MudData, ID, IsRandomPos, Pos)
QV_FIELDS(SpikeData, ID, IsRandomPos, Pos)
QV_FIELDS(SpringData, ID, IsRandomPos, Pos)

// The trap set of one level, found by its level number.
struct SpecialLevelData {
  int SpecialLevelNo = 0;
  SpecialLevelEnumType SpecialLevelType = SpecialLevelEnumType::None;
  std::vector<RampData> RampDataList;
  std::vector<RocketData> RocketDataList;
  std::vector<IceData> IceDataList;
  std::vector<MudData> MudDataList;
  std::vector<SpikeData> SpikeDataList;
  std::vector<SpringData> SpringDataList;

  SpecialLevelData() = default;
  SpecialLevelData(int specialLevelNo, SpecialLevelEnumType type) : SpecialLevelNo(specialLevelNo), SpecialLevelType(type) {}
};
QV_FIELDS(SpecialLevelData, SpecialLevelNo, SpecialLevelType, RampDataList, RocketDataList, IceDataList, MudDataList,
          SpikeDataList, SpringDataList)

// An authored prize of a chapter; the game reads none of them.
struct PrizeItem {
  int LevelNo = 0;
  GameItemTypeEnum ItemType = GameItemTypeEnum::Body;
};
QV_FIELDS(PrizeItem, LevelNo, ItemType)

// A prize on the map path, after the win of the level in slot LevelIndex.
struct BetweenLevelsPrizeData {
  int LevelIndex = 0;  // slot 0 to 9 of the chapter
  LevelPrizeType PrizeType = LevelPrizeType::CoinBag;
  GameItemTypeEnum PrizePanelItemType = GameItemTypeEnum::Body;  // the part an items box gives; Block for a coin bag
  bool IsDone = false;

  // "Level Index: 2, Prize Type: ItemsBox, Is Done = False, Prize Item Type: Spear", for log lines.
  std::string ToString() const;
};
QV_FIELDS(BetweenLevelsPrizeData, LevelIndex, PrizeType, PrizePanelItemType, IsDone)

struct ChapterData {
  static constexpr int kLevelCount = 10;  // levels of a chapter, and slots of EnemIDs

  std::string ChapterName;  // authored; nothing reads it
  int ChapterId = 0;        // authored; the background comes from LevelData::ChapterId
  int EntryLevelNo = 0;     // the chapter covers EntryLevelNo .. EntryLevelNo + 9
  std::vector<int> EnemIDs = std::vector<int>(kLevelCount, 0);  // enemy database id of each slot
  GameItemTypeEnum BonusItem = GameItemTypeEnum::Body;           // authored; nothing reads it
  GameItemTypeEnum BossItem = GameItemTypeEnum::Body;            // authored; nothing reads it
  std::vector<PrizeItem> LifetimeUpgradeItems;                   // authored; nothing reads it
  std::vector<PrizeItem> PrizeItems;                             // authored; nothing reads it
  std::vector<SpecialLevelData> SpecialLevelsData;
  std::vector<BetweenLevelsPrizeData> LevelsPrizeData;
};
QV_FIELDS(ChapterData, ChapterName, ChapterId, EntryLevelNo, EnemIDs, BonusItem, BossItem, LifetimeUpgradeItems,
          PrizeItems, SpecialLevelsData, LevelsPrizeData)

// A level database: the authored start state in content, and the live one the map changes.
struct LevelScriptable {
  std::vector<int> ShuffledEnemyIDList;  // enemy ids waiting for new chapters, front first
  std::vector<int> ChaptersOrder;        // indexes into Chapters; element 0 holds the current level
  std::vector<ChapterData> Chapters;

  // Why the database cannot serve as a map (no chapters, no order, an order naming a missing
  // chapter or one chapter twice, a chapter without ten enemy ids); empty when it can. A
  // "Map_data" that reads but holds no usable map is thereby judged unusable like text that is no
  // record: reading moves it aside (and tries its backup), and saving never keeps it as the backup.
  std::string UnusableReason() const;
};
QV_FIELDS(LevelScriptable, ShuffledEnemyIDList, ChaptersOrder, Chapters)

// The saved form of the live database.
struct LevelScriptableData : LevelScriptable {
  static constexpr const char* FileName = "Map_data";
};
QV_FIELDS(LevelScriptableData, ShuffledEnemyIDList, ChaptersOrder, Chapters)

