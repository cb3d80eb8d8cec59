#pragma once
// The shop of pilots and skins, and the part catalog's lookups the screens reach through it. For
// now it restores each item's saved state at the start of a level and answers which pilot and
// skin are selected; buying, rewards and the item cards come with the economy.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Handle.hpp"
#include "foundation/Singleton.hpp"
#include "progression/ProgressionRecords.hpp"
#include "services/AdTypes.hpp"
#include "truck/parts/GameItemTypes.hpp"

namespace eng {
class Sprite;
}
class RewardedButtonCTRL;

class ShopManager : public Vornik::Singleton<ShopManager> {
 public:
  // One item of the shop (scene content): its state and the reward kind of its rewarded button.
  struct ShopItem {
    ShopData data;
    AdRewardType rewardType = AdRewardType::Pilot_0;
  };
  std::vector<ShopItem> shopItems;
  // The pilots' and skins' rewarded buttons, each once, as they were first enabled.
  std::vector<eng::Handle<RewardedButtonCTRL>> PilotsRewardButtonCTRLS;
  std::vector<eng::Handle<RewardedButtonCTRL>> SkinsRewardButtonCTRLS;
  bool isPilotsAdOfferSend = false;
  bool isSkinsAdOfferSend = false;

  // An advertisement for an item was watched (developer log until the shop screen exists).
  void RewardedAdCompleted(AdRewardType _adRewardType);
  // The pilots' and skins' offers may be reported again.
  void ResetAdOfferSend();

  // Each item takes IsPurchased, IsReward, IsSelected and RewardCurrentCount from the saved item
  // of the same ID.
  void LoadData();
  // The reward kind of the selected item of that kind; none when nothing of that kind is selected.
  std::optional<AdRewardType> SelectedRewardType(ShopData::ShopItemTypeEnum kind) const;
  // Re-evaluates the notify icons of what the balance can now buy; the icons come with the shop
  // screen, so for now it only logs.
  void CheckForAvailablePriceForNotify();
  // The part catalog's answers for a part type, read from the game manager's database: the
  // template's name (the caller makes the part), the part's display name and its tier picture.
  // Without a game manager or database: "" or none, logged.
  static std::string GetPrefab(GameItemTypeEnum type);
  static std::string GetItemName(GameItemTypeEnum type);
  static std::shared_ptr<eng::Sprite> GetSpriteByItemType(GameItemTypeEnum type, ItemLevelType tier);
};
