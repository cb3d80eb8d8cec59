#pragma once
// The shop of pilots and skins, and the part catalog's lookups the screens reach through it. Each
// of its items is bought once, for coins or for a number of watched rewarded advertisements, and
// then selected; the selected pilot sits in the player's seat and the selected skin paints the
// player's parts. The manager restores and saves the items in the saved game, drives the item
// cards, the notify icons of what the balance can buy, the camera's slide from the pilots to the
// truck, the tab looks and the shop's advertisement offers.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/core/Math.hpp"
#include "foundation/Singleton.hpp"
#include "progression/ProgressionRecords.hpp"
#include "services/AdTypes.hpp"
#include "truck/parts/GameItemTypes.hpp"

namespace eng {
class Camera;
class ParticleSystem;
class Sprite;
class Transform;
}  // namespace eng
namespace eng::ui {
class Button;
class ScrollRect;
class Text;
}  // namespace eng::ui
class RewardedButtonCTRL;
class UIShopItem;

class ShopManager : public Vornik::Singleton<ShopManager> {
 public:
  ShopManager();

  std::vector<eng::Handle<eng::ParticleSystem>> characterConfettiFXs;
  std::vector<eng::Handle<eng::ParticleSystem>> vehicleConfettiFxs;
  // The scene's items, each at the position its ID names; the reward kinds of their rewarded
  // buttons follow the positions (GetAdRewardTypeByIndex).
  std::vector<ShopData> Items;
  // The items bonus levels grant, matched to Items by ID.
  std::vector<ShopData> BonusLevelItems;
  eng::Handle<eng::ui::Button> pilotButton;
  eng::Handle<eng::ui::Button> skinsButton;
  eng::Handle<eng::ui::Text> pilotButtonTMP;
  eng::Handle<eng::ui::Text> skinsButtonTMP;
  eng::Color activeButtonColor{0, 0, 1, 1};
  eng::Color deactiveButtonColor{1, 1, 1, 1};
  eng::Color activeTextColor{1, 1, 1, 1};
  eng::Color deactiveTextColor{0.5f, 0.5f, 0.5f, 1};
  // The shop's camera slides between the pilots (scroll at 0) and the truck (scroll at 1).
  eng::Handle<eng::Object> uiCamera;
  eng::Vector3 pilotPoint;
  eng::Vector3 truckPoint;
  eng::Handle<eng::ui::ScrollRect> scroll;
  eng::Handle<eng::Object> pilotNotifyIcon;
  eng::Handle<eng::Object> skinNotifyICon;
  eng::Handle<eng::Object> shopButtonNotifyIcon;
  eng::Handle<eng::Object> shopTutorial;
  bool isShopHasShown = false;
  // The pilots' and skins' rewarded buttons, each once, as they were first enabled.
  std::vector<eng::Handle<RewardedButtonCTRL>> PilotsRewardButtonCTRLS;
  std::vector<eng::Handle<RewardedButtonCTRL>> SkinsRewardButtonCTRLS;
  bool isPilotsAdOfferSend = false;
  bool isSkinsAdOfferSend = false;
  eng::Vector2 shopItemsPilotAndSkinScroll;

  static constexpr const char* kShopHasShownKey = "isShopHasShown";

  // Restores the items from the saved game and sets up the cards and the selection.
  void LoadData();
  // Makes the item the selected pilot or skin (isBuy: with the buy animation and confetti; isLoad:
  // restoring, without haptics or saving).
  void SelectItem(const ShopData& shopData, bool isBuy, bool isLoad);
  // Buys the item the kind names for coins: shakes the price button when the balance is short;
  // an item already bought, or a withdrawal refused, is never charged (logged).
  void CoinButtonClicked(AdRewardType _adRewardType);
  // An advertisement for an item was watched: a bonus reward grants its item; any other kind
  // counts toward its item and buys it at the last ad. A bought item, or a kind naming no item,
  // only logs.
  void RewardedAdCompleted(AdRewardType _adRewardType);
  // Marks the item the kind names bought (win rewards, the gift, bonus rewards); the cards and
  // the selection are the callers' to refresh.
  void UnlockItem(AdRewardType _adRewardType);
  void UpdateUI();
  void BlockBonusLevelItemsUI();
  // The notify icons of what the balance can buy, and the level's shop tutorial mark.
  void CheckForAvailablePriceForNotify();

  // The selected pilot; none when no pilot is selected.
  const ShopData* GetActiveCharacter() const;
  int GetCharacterID(CharacterTypeEnum type) const;
  CharacterTypeEnum GetCharacterType(int id) const;
  static std::vector<CharacterTypeEnum> GetAllCharacterTypes();
  // The reward kind of the selected item of that kind; none when nothing of that kind is selected.
  std::optional<AdRewardType> SelectedRewardType(ShopData::ShopItemTypeEnum kind) const;

  // Bound to the shop's controls.
  void OnSelectionChanged(int index);
  void PilotButtonClicked();
  void SkinsButtonClicked();
  void ShopPilotAndSkinsScroll(eng::Vector2 value);
  // The pilots' and skins' offers may be reported again.
  void ResetAdOfferSend();
  void CheckAdOffer();

  // Item positions and the reward kinds that name them: -1 for a kind naming no item.
  static int GetIndexByAdrewardType(AdRewardType type);
  static AdRewardType GetAdRewardTypeByIndex(int index);
  // The level up to which a bonus item stays locked in the shop; -1 when it is not locked.
  static int GetBonusShopItemUnlockLevelNo(int id);
  // The item a bonus-level reward grants; -1 for any other kind.
  static int GetBonusRewardItemIndex(AdRewardType type);

  // The part catalog's answers for a part type, read from the game manager's database: the
  // template's name (the caller makes the part), the part's display name and its tier picture.
  // Without a game manager or database: "" or none, logged.
  static std::string GetPrefab(GameItemTypeEnum type);
  static std::string GetItemName(GameItemTypeEnum type);
  static std::shared_ptr<eng::Sprite> GetSpriteByItemType(GameItemTypeEnum type, ItemLevelType tier);

  void Start() override;
  void Update() override;

 private:
  ShopData* ItemAt(int index);
  // The item the kind names while it is still to buy; none (logged, saying what asked) for a kind
  // that names no item or an item bought already.
  ShopData* ItemToBuy(AdRewardType type, const std::string& what);
  UIShopItem* CardOf(const ShopData& item) const;
  // Writes the live items into the saved game (without their scene references).
  void SaveItems();
  void TabLook(bool pilots);
};
