#pragma once
// The saved game: one record, JsonData, that is also the layout of the file "Game_data". Every
// subsystem reads and changes its part of the record in memory (JsonDataSaveLoadManager::GameData)
// and the save manager writes it whole. Fields are the JSON keys, in declaration order; the text
// is compact; enums are stored as their integers.
//
// The sub-records owned by other subsystems come from their own headers: the inventory and the
// saved build from truck/, the economy's records from progression/.
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/Json.hpp"
#include "progression/ProgressionRecords.hpp"
#include "truck/parts/GameItemTypes.hpp"
#include "truck/inventory/PanelData.hpp"
#include "truck/build/SavedBuildData.hpp"

namespace Vornik {

// The level being played. Ten levels make a chapter; level 0 is the tutorial.
struct LevelData {
  static constexpr int kChapterCount = 8;

  int EnemyDataIndex = 0;  // the level's enemy, and the row of the enemy's damage table
  int LevelNO = 0;
  int ChapterId = 0;       // 0 to 7, wrapping

  LevelData() = default;
  LevelData(int enemyDataIndex, int levelNo, int chapterId)
      : EnemyDataIndex(enemyDataIndex), LevelNO(levelNo), ChapterId(chapterId) {}

  bool IsBossLevel() const { return LevelNO >= 10 && LevelNO % 10 == 0; }
  bool IsBonusLevel() const { return LevelNO % 10 == 5; }
  bool IsFirstLevelOfChapter() const { return LevelNO > 10 && LevelNO % 10 == 1; }
  // From level 6 on the enemy pilot changes; with new game+ on every level.
  bool IsEnemyCharacterChangeLevel() const;
};
QV_FIELDS(LevelData, EnemyDataIndex, LevelNO, ChapterId)

// One enemy part type raised to a tier.
struct EnemyUpgradeData {
  GameItemTypeEnum ItemType = GameItemTypeEnum::Body;
  ItemLevelType LevelType = ItemLevelType::Plastic;
};
QV_FIELDS(EnemyUpgradeData, ItemType, LevelType)

// Temporary enemy part upgrades; nothing fills it in play, a win replaces one that has data.
struct EnemyTempUpgradedData {
  bool HasData = false;
  int LevelNO = 0;
  std::vector<EnemyUpgradeData> Items;

  EnemyTempUpgradedData() = default;
  explicit EnemyTempUpgradedData(bool hasData) : HasData(hasData) {}
};
QV_FIELDS(EnemyTempUpgradedData, HasData, LevelNO, Items)

// The enemy auto-balance: streaks, upgrade points and the permanent enemy tiers.
struct AutoBalanceData {
  bool HasData = false;
  int WinStrike = 0;
  int LoseStrike = 0;
  int PlayerOUP = 0;
  int EnemyOUP = 0;
  std::vector<EnemyUpgradeData> EnemySimpleItemsUpgradeData;
  std::vector<EnemyUpgradeData> EnemyWeaponItemsUpgradeData;

  AutoBalanceData() = default;
  explicit AutoBalanceData(bool hasData) : HasData(hasData) {}
};
QV_FIELDS(AutoBalanceData, HasData, WinStrike, LoseStrike, PlayerOUP, EnemyOUP, EnemySimpleItemsUpgradeData,
          EnemyWeaponItemsUpgradeData)

// A level's background; kept in the file, filled and read by nothing in play.
struct BackgroundData {
  int ActiveTiltRoadIndex = 0;
  int LevelNo = 0;
  bool HasData = false;

  BackgroundData() = default;
  explicit BackgroundData(bool hasData) : HasData(hasData) {}
};
QV_FIELDS(BackgroundData, ActiveTiltRoadIndex, LevelNo, HasData)

struct JsonData {
  static constexpr const char* FileName = "Game_data";

  // None in a fresh record: the game scene's start routine makes the level-0 record. Written as a
  // zeroed record, so a fresh record read back holds level 0.
  std::optional<LevelData> CurrentLevelData;
  PanelJsonData Panel;
  PanelJsonData BattleQuestPanel;
  GridSizeData GridSize;
  GridSizeData BattleQuestGridSize;
  GameItemsGridData GridData;
  GameItemsGridData BattleQuestGridData;
  UpgradeManagerVAR2Records::UpgradedButtons UpgradedButtonsData;
  UpgradeManagerVAR2Records::UpgradeData LifetimeUpgradedItemsData;
  ::CoinData CoinData;
  PurchasedShopItemsData CurrentPurchasedShopItemsData;
  EnemyTempUpgradedData EnemyTempData;
  AutoBalanceData CurrentAutoBalance;
  bool NoAds = false;
  std::vector<NewDetailControllerRecords::Detail> Details;
  std::vector<BattleCharacter> BattleCharacters;
  UpgradeManagerVAR2Records::UpgradeData TempUpgradeBattleQuestPanelData;
  PremiumTempBattleDetail UnlockedTempPremiumBattleDetail;
  Vornik::BackgroundData BackgroundData;
  int PlayerPresetIndex = 1;
  int UnlockedMaxPresetCount = 1;
  float EnemyDecreaseHPPercent = 0;  // loss relief of enemy health and damage, in percent
  // The most relief three losses in a row give (25 each); more would leave enemies without health.
  static constexpr float kMaxEnemyDecreaseHPPercent = 75;
};
QV_FIELDS(JsonData, CurrentLevelData, Panel, BattleQuestPanel, GridSize, BattleQuestGridSize, GridData,
          BattleQuestGridData, UpgradedButtonsData, LifetimeUpgradedItemsData, CoinData,
          CurrentPurchasedShopItemsData, EnemyTempData, CurrentAutoBalance, NoAds, Details, BattleCharacters,
          TempUpgradeBattleQuestPanelData, UnlockedTempPremiumBattleDetail, BackgroundData, PlayerPresetIndex,
          UnlockedMaxPresetCount, EnemyDecreaseHPPercent)

// The saved numbers that later index tables, brought into range as a record is read: a negative
// enemy or level number becomes 0, a chapter outside 0..7 becomes 0, a loss relief outside
// 0..75 the nearest end of that range, each with a log line naming source.
void BoundSavedNumbers(JsonData& game, std::string_view source);

}  // namespace Vornik
