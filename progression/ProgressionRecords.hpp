#pragma once
// The saved records of the economy that live inside the saved game ("Game_data"): the coin
// balance, the lifetime tiers and the post-level upgrade choice, the shop's pilots and skins, the
// new-part unlock order, the battle quest's pilots and its lent premium part. Each is a plain record
// whose fields are its JSON keys in declaration order.
//
// The tier and popup records belong to UpgradeManagerVAR2 and the new-part record to
// NewDetailController; they are declared here, in namespaces named after their owners, so that the
// saved game can hold them without pulling in the managers, and the managers name them again as
// their own nested types.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/core/Json.hpp"
#include "engine/core/Object.hpp"
#include "opponents/CharacterTypes.hpp"
#include "screens/SkinTypes.hpp"
#include "truck/parts/GameItemTypes.hpp"

// The coin balance. Only CoinManager changes it in play.
struct CoinData {
  static constexpr const char* FileName = "Coin_data";  // never a file: the record lives in Game_data
  int Coin = 0;
};
QV_FIELDS(CoinData, Coin)

namespace UpgradeManagerVAR2Records {

// The lifetime tier of one part type.
struct ItemUpgradeData {
  GameItemTypeEnum ItemTypeEnum = GameItemTypeEnum::Body;
  ItemLevelType LevelTypeEnum = ItemLevelType::Plastic;
  int UpgradedLevel = 0;
};
QV_FIELDS(ItemUpgradeData, ItemTypeEnum, LevelTypeEnum, UpgradedLevel)

struct UpgradeData {
  bool HasData = false;
  std::vector<ItemUpgradeData> UpgradedItems;

  UpgradeData() = default;
  explicit UpgradeData(bool hasData) : HasData(hasData) {}
};
QV_FIELDS(UpgradeData, HasData, UpgradedItems)

// One card offered by the post-level upgrade popup.
struct UpgradeButtonData {
  std::string ButtonName;
  GameItemTypeEnum ItemType = GameItemTypeEnum::Body;
};
QV_FIELDS(UpgradeButtonData, ButtonName, ItemType)

// The popup's choice for one level; a new record has no list at all (written as an empty one).
struct UpgradedButtons {
  int LevelNo = 0;
  std::optional<std::vector<UpgradeButtonData>> Buttons;
};
QV_FIELDS(UpgradedButtons, LevelNo, Buttons)

}  // namespace UpgradeManagerVAR2Records

// A live scene object a saved record points at (a shop card, a pilot model). Nothing reads it
// back: the shop finds its items again by ID, so it is written as an empty object.
struct SceneObjectReference {
  eng::Handle<eng::Object> object;
};
QV_FIELDS(SceneObjectReference)

// The saved state of one shop item (a pilot or a skin).
struct ShopData {
  enum class ShopItemTypeEnum : int { Pilot = 0, Skin = 1 };

  int ID = 0;
  ShopItemTypeEnum ShopItemType = ShopItemTypeEnum::Pilot;
  bool IsSelected = false;
  bool IsPurchased = false;
  bool IsReward = false;
  int Price = 0;
  int RewardMaxCount = 0;
  int RewardCurrentCount = 0;
  CharacterTypeEnum CharacterType = CharacterTypeEnum::soldier;
  SkinMaterialTypeEnum SkinType = SkinMaterialTypeEnum::Blue;
  SceneObjectReference UIShop;
  SceneObjectReference Character;
};
QV_FIELDS(ShopData, ID, ShopItemType, IsSelected, IsPurchased, IsReward, Price, RewardMaxCount,
          RewardCurrentCount, CharacterType, SkinType, UIShop, Character)

struct PurchasedShopItemsData {
  static constexpr const char* FileName = "Shop_data";  // never a file: the record lives in Game_data
  std::vector<ShopData> PurchasedItems;
};
QV_FIELDS(PurchasedShopItemsData, PurchasedItems)

namespace NewDetailControllerRecords {

// One entry of the new-part unlock order.
struct Detail {
  GameItemTypeEnum ItemType = GameItemTypeEnum::Body;
  int UnlockStep = 0;
  bool IsUnlocked = false;
};
QV_FIELDS(Detail, ItemType, UnlockStep, IsUnlocked)

}  // namespace NewDetailControllerRecords

// The pilot of one of the day's battle-quest opponents.
struct BattleCharacter {
  int CharacterID = 0;
};
QV_FIELDS(BattleCharacter, CharacterID)

// The premium part lent for one battle-quest try.
struct PremiumTempBattleDetail {
  bool HasData = false;
  int LevelNo = 0;
  GameItemTypeEnum ItemType = GameItemTypeEnum::Body;

  PremiumTempBattleDetail() = default;
  explicit PremiumTempBattleDetail(bool hasData) : HasData(hasData) {}
};
QV_FIELDS(PremiumTempBattleDetail, HasData, LevelNo, ItemType)
