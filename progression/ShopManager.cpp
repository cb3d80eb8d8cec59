#include "progression/ShopManager.hpp"

#include <string_view>

#include "engine/core/Log.hpp"
#include "engine/render/Sprite.hpp"
#include "foundation/DebugExtensions.hpp"
#include "foundation/GameManager.hpp"
#include "foundation/JsonDataSaveLoadManager.hpp"
#include "truck/parts/GameDatabase.hpp"
#include "truck/parts/PartIcons.hpp"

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

// The catalog of parts on the game manager's database; none, logged with what was asked (the
// answer, the part type and any tier), when there is none.
const Vornik::QV::Database::GameItemsScriptable* Catalog(const char* answer, GameItemTypeEnum type,
                                                         std::string_view tier = {}) {
  const Vornik::GameManager* manager = Vornik::GameManager::Instance();
  if (manager && manager->Database) return &manager->Database->GetGameItemsDatabase();
  std::string line = "VORN| no part catalog for the " + std::string(answer) + " of " + std::string(GameItemTypeName(type));
  if (!tier.empty()) line.append(" at ").append(tier);
  eng::Log::Error(line);
  return nullptr;
}

}  // namespace

std::string ShopManager::GetPrefab(GameItemTypeEnum type) {
  const auto* catalog = Catalog("template", type);
  return catalog ? catalog->GetPrefab(type) : std::string();
}

std::string ShopManager::GetItemName(GameItemTypeEnum type) {
  const auto* catalog = Catalog("name", type);
  return catalog ? catalog->GetName(type) : std::string();
}

std::shared_ptr<eng::Sprite> ShopManager::GetSpriteByItemType(GameItemTypeEnum type, ItemLevelType tier) {
  const auto* catalog = Catalog("picture", type, ItemLevelTypeName(tier));
  if (!catalog) return nullptr;
  std::shared_ptr<eng::Texture> icon = PartIcons::Get(catalog->GetLevelImage(type, tier));
  return icon ? eng::Sprite::Create(std::move(icon)) : nullptr;
}

void ShopManager::RewardedAdCompleted(AdRewardType _adRewardType) {
  DebugExtensions::Log("VORN| ShopManager::RewardedAdCompleted " + std::string(AdRewardTypeName(_adRewardType)));
}

void ShopManager::ResetAdOfferSend() {
  isPilotsAdOfferSend = false;
  isSkinsAdOfferSend = false;
}
