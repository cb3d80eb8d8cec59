#include "progression/ShopManager.hpp"

#include "engine/core/Log.hpp"
#include "foundation/DebugExtensions.hpp"
#include "foundation/JsonDataSaveLoadManager.hpp"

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

std::shared_ptr<eng::Sprite> ShopManager::GetSpriteByItemType(GameItemTypeEnum type, ItemLevelType tier) {
  DebugExtensions::Log("VORN| ShopManager::GetSpriteByItemType: no shop picture of " +
                       std::string(GameItemTypeName(type)) + " at " + std::string(ItemLevelTypeName(tier)) + " yet");
  return nullptr;
}
