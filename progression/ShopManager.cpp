#include "progression/ShopManager.hpp"

#include "engine/core/Log.hpp"
#include "foundation/DebugExtensions.hpp"
#include "engine/render/Sprite.hpp"
#include "foundation/GameManager.hpp"
#include "foundation/JsonDataSaveLoadManager.hpp"
#include "truck/GameDatabase.hpp"
#include "truck/PartIcons.hpp"

void ShopManager::LoadData() {
  auto& game = Vornik::JsonDataSaveLoadManager::GameData;
  if (!game) return;
  for (ShopItem& item : shopItems) {
    for (const ShopData& saved : game->CurrentPurchasedShopItemsData.PurchasedItems) {
      if (saved.ID != item.data.ID) continue;
      item.data.IsPurchased = saved.IsPurchased;
      item.data.IsReward = saved.IsReward;
      item.data.IsSelected = saved.IsSelected;
      item.data.RewardCurrentCount = saved.RewardCurrentCount;
      break;
    }
  }
}

std::optional<AdRewardType> ShopManager::SelectedRewardType(ShopData::ShopItemTypeEnum kind) const {
  for (const ShopItem& item : shopItems)
    if (item.data.ShopItemType == kind && item.data.IsSelected) return item.rewardType;
  return std::nullopt;
}

void ShopManager::CheckForAvailablePriceForNotify() { eng::Log::Info("VORN| ShopManager: the notify icons follow the balance"); }

namespace {

// `what` names the answer asked for, for the log line when there is no catalog to give it.
const Vornik::Database::GameDatabase* Catalog(const std::string& what) {
  const Vornik::GameManager* manager = Vornik::GameManager::Instance();
  if (manager && manager->Database) return manager->Database.get();
  eng::Log::Error("VORN| no part catalog for the " + what);
  return nullptr;
}

std::string Of(GameItemTypeEnum type) { return " of " + std::string(GameItemTypeName(type)); }

}  // namespace

std::string ShopManager::GetPrefab(GameItemTypeEnum type) {
  const Vornik::Database::GameDatabase* db = Catalog("template" + Of(type));
  return db ? db->GetGameItemsDatabase().GetPrefab(type) : std::string();
}

std::string ShopManager::GetItemName(GameItemTypeEnum type) {
  const Vornik::Database::GameDatabase* db = Catalog("name" + Of(type));
  return db ? db->GetGameItemsDatabase().GetName(type) : std::string();
}

std::shared_ptr<eng::Sprite> ShopManager::GetSpriteByItemType(GameItemTypeEnum type, ItemLevelType tier) {
  const Vornik::Database::GameDatabase* db = Catalog("picture" + Of(type) + " at " + std::string(ItemLevelTypeName(tier)));
  if (!db) return nullptr;
  std::shared_ptr<eng::Texture> icon = PartIcons::Get(db->GetGameItemsDatabase().GetLevelImage(type, tier));
  return icon ? eng::Sprite::Create(std::move(icon)) : nullptr;
}

void ShopManager::RewardedAdCompleted(AdRewardType _adRewardType) {
  DebugExtensions::Log("VORN| ShopManager::RewardedAdCompleted " + std::string(AdRewardTypeName(_adRewardType)));
}

void ShopManager::ResetAdOfferSend() {
  isPilotsAdOfferSend = false;
  isSkinsAdOfferSend = false;
}
