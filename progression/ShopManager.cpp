/*
 * Holds the live item list that selection, cards, notify icons and the saved record are worked out
 * from. A reward kind is turned into a position in that list and the item there is changed; a
 * purchase or a pick then runs through SelectItem, which updates the models, the seat or the
 * truck, the save and the cards. LoadData sends the restored selection down the same path without
 * saving. UpdateUI draws the cards as if no level lock existed, so BlockBonusLevelItemsUI has to
 * run after it. The catalog lookups at the end share none of this state.
 */
#include "progression/ShopManager.hpp"

#include <algorithm>
#include <string_view>

#include "engine/core/Log.hpp"
#include "engine/core/Storage.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Particles.hpp"
#include "engine/ui/ScrollRect.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Tween.hpp"
#include "foundation/DebugExtensions.hpp"
#include "foundation/GameManager.hpp"
#include "foundation/JsonDataSaveLoadManager.hpp"
#include "foundation/VornVibrationManager.hpp"
#include "opponents/CharacterAnimationChange.hpp"
#include "opponents/CharacterSelectSystem.hpp"
#include "progression/BattleQuestManager.hpp"
#include "progression/CoinManager.hpp"
#include "progression/shop/UIShopItem.hpp"
#include "screens/UIManager.hpp"
#include "screens/UIManagerHelpers.hpp"
#include "services/AnalyticsManager.hpp"
#include "services/RewardedButtonCTRL.hpp"
#include "truck/parts/GameDatabase.hpp"
#include "truck/parts/PartIcons.hpp"

namespace {

using Vornik::VornVibrationManager;
using Kind = ShopData::ShopItemTypeEnum;
using ui_manager::SetShown;

// Positions 0 to 5 hold Pilot_0 to Pilot_5, 6 to 11 hold Skin_0 to Skin_5, and 12 to 14 hold
// Pilot_6 to Pilot_8. Both conversions between kind and position rest on this layout.
constexpr int kItemCount = 15;
constexpr int kFirstSkin = 6;
constexpr int kFirstLatePilot = 12;
constexpr float kAdOfferCheckDelay = 0.2f;
// Between 0.2 and 0.8 of the scroll neither side counts as in view, so no offer is reported there.
constexpr float kPilotsOfferAtMost = 0.2f;
constexpr float kSkinsOfferAtLeast = 0.8f;
constexpr float kPriceShakeSeconds = 0.5f;
constexpr int kShopTutorialLevel = 6;

// Without a loaded game the balance reads as 0, so an item with a price above 0 cannot be bought.
int Balance() {
  const auto& game = Vornik::JsonDataSaveLoadManager::GameData;
  return game ? game->CoinData.Coin : 0;
}

// A kind without a name is written as its number, so log lines and analytics still tell which one
// it was.
std::string KindName(AdRewardType type) {
  const std::string_view name = AdRewardTypeName(type);
  return name.empty() ? std::to_string(static_cast<int>(type)) : std::string(name);
}

// An empty list also skips the vibration; a list whose effects are all gone still vibrates.
void PlayAll(const std::vector<eng::Handle<eng::ParticleSystem>>& effects) {
  if (effects.empty()) return;
  for (const auto& handle : effects)
    if (eng::ParticleSystem* effect = handle.Get()) {
      effect->gameObject()->SetActive(true);
      effect->Play();
    }
  VornVibrationManager::Vibrate(VornVibrationManager::VibrationType::Confetti);
}

}  // namespace

ShopManager::ShopManager() { wantsLateUpdate_ = wantsFixedUpdate_ = false; }

// The stored 1 carries the tutorial mark's "already shown" state across sessions; a missing key
// counts as not shown.
void ShopManager::Start() { isShopHasShown = eng::Storage::GetInt(kShopHasShownKey, 0) == 1; }

void ShopManager::Update() {
  eng::Object* camera = uiCamera.Get();
  const eng::ui::ScrollRect* view = scroll.Get();
  if (!camera || !view) return;
  // The clamp keeps the camera between its two points when the view is pulled past an end: a
  // scroll of 1.1 gives 1, the truck point, and 0.25 gives a quarter of the way.
  const float t = std::clamp(view->horizontalNormalizedPosition(), 0.0f, 1.0f);
  camera->transform().SetPosition(pilotPoint + (truckPoint - pilotPoint) * t);
}

// ---- positions and kinds

int ShopManager::GetIndexByAdrewardType(AdRewardType type) {
  // Each range test needs the enum values of its group to be consecutive, in the order of the
  // positions.
  const int v = static_cast<int>(type);
  if (v >= static_cast<int>(AdRewardType::Pilot_0) && v <= static_cast<int>(AdRewardType::Pilot_5))
    return v - static_cast<int>(AdRewardType::Pilot_0);
  // Skin_2 gives 6 + 2 = 8.
  if (v >= static_cast<int>(AdRewardType::Skin_0) && v <= static_cast<int>(AdRewardType::Skin_5))
    return kFirstSkin + v - static_cast<int>(AdRewardType::Skin_0);
  if (v >= static_cast<int>(AdRewardType::Pilot_6) && v <= static_cast<int>(AdRewardType::Pilot_8))
    return kFirstLatePilot + v - static_cast<int>(AdRewardType::Pilot_6);
  // ItemAt turns this -1 into a null item, which is how callers learn that the kind names nothing.
  return -1;
}

// The reverse of GetIndexByAdrewardType for positions 0 to 14: position 13 gives Pilot_6 plus 1,
// which is Pilot_7.
AdRewardType ShopManager::GetAdRewardTypeByIndex(int index) {
  if (index >= kFirstLatePilot && index < kItemCount)
    return static_cast<AdRewardType>(static_cast<int>(AdRewardType::Pilot_6) + index - kFirstLatePilot);
  if (index >= kFirstSkin && index < kFirstLatePilot)
    return static_cast<AdRewardType>(static_cast<int>(AdRewardType::Skin_0) + index - kFirstSkin);
  if (index > 0 && index < kFirstSkin)
    return static_cast<AdRewardType>(static_cast<int>(AdRewardType::Pilot_0) + index);
  // Position 0 ends here, and so does any position out of range, so a caller that may hold a bad
  // index has to check it first.
  return AdRewardType::Pilot_0;
}

int ShopManager::GetBonusRewardItemIndex(AdRewardType type) {
  // The numbers follow the position layout, as in 8 = 6 + 2 for Skin_2 and 14 = 12 + 2 for
  // Pilot_8, and have to move with it.
  switch (type) {
    case AdRewardType::BonusReward_Pilot_2: return 2;
    case AdRewardType::BonusReward_Skin_2: return 8;
    case AdRewardType::BonusReward_Skin_4: return 10;
    case AdRewardType::BonusReward_Pilot_6: return 12;
    case AdRewardType::BonusReward_Pilot_8: return 14;
    default: return -1;
  }
}

int ShopManager::GetBonusShopItemUnlockLevelNo(int id) {
  // Once the new game is unlocked no item is level-locked, whatever the current level.
  if (Vornik::GameManager::IsNewGameUnlocked()) return -1;
  int lockLevel = -1;
  if (id == 2) lockLevel = 15;
  if (id == 8) lockLevel = 25;
  if (id == 10) lockLevel = 35;
  if (lockLevel < 0) return -1;
  // The named level itself is still locked: item 2 answers 15 at level 15 and -1 from level 16 on.
  // Items 12 and 14 have no lock level, although bonus levels grant them too.
  return Vornik::JsonDataSaveLoadManager::CurrentLevelNo() <= lockLevel ? lockLevel : -1;
}

// An item's ID doubles as its position, so the list must stay in ID order without gaps. The
// pointer leads into Items and is lost if the list is resized.
ShopData* ShopManager::ItemAt(int index) {
  if (index < 0 || index >= static_cast<int>(Items.size())) return nullptr;
  return &Items[static_cast<size_t>(index)];
}

// Coin purchases and watched advertisements both pass through here before anything is charged or
// counted. The text in what opens the log line, so it has to read as the start of a sentence.
ShopData* ShopManager::ItemToBuy(AdRewardType type, const std::string& what) {
  ShopData* item = ItemAt(GetIndexByAdrewardType(type));
  if (!item) {
    eng::Log::Warning("VORN| " + what + ", which names no shop item, changes nothing");
    return nullptr;
  }
  if (item->IsPurchased) {
    eng::Log::Info("VORN| " + what + ": the item is bought already; nothing changes and nothing is charged");
    return nullptr;
  }
  return item;
}

// An item without a card is still a valid item: callers skip the drawing and keep the state
// change.
UIShopItem* ShopManager::CardOf(const ShopData& item) const {
  eng::Object* card = item.UIShop.object.Get();
  return card ? card->GetComponent<UIShopItem>() : nullptr;
}

// ---- saved state

void ShopManager::SaveItems() {
  auto& game = Vornik::JsonDataSaveLoadManager::GameData;
  if (!game) return;
  std::vector<ShopData>& saved = game->CurrentPurchasedShopItemsData.PurchasedItems;
  // The whole list replaces the record, so a record that listed only some items is complete after
  // the first save.
  saved = Items;
  // The record keeps the state only: the scene's cards and models mean nothing in a saved file.
  for (ShopData& item : saved) {
    // These are the record's copies; the entries in Items keep their cards and models.
    item.UIShop = {};
    item.Character = {};
  }
}

void ShopManager::LoadData() {
  auto& game = Vornik::JsonDataSaveLoadManager::GameData;
  // Without a loaded game the cards are not set up either, so this has to run after the game data
  // is there.
  if (!game) return;
  std::vector<ShopData>& saved = game->CurrentPurchasedShopItemsData.PurchasedItems;
  // With nothing saved, the items keep the state the scene gave them. It reaches the record at the
  // next SaveItems, since the selection below runs as a load.
  if (saved.empty()) {
    game->CurrentPurchasedShopItemsData = PurchasedShopItemsData{};
  } else {
    // A saved selection of a kind replaces the shop's own default of that kind, so a record that
    // lists only some items still leaves one pilot and one skin selected, the saved ones.
    for (const ShopData& record : saved) {
      // With pilot 0 selected by default and a record that lists only pilot 3, selected, this pass
      // clears 0 and the next one sets 3; without it both would stay selected. The type is taken
      // from the live item, not from the record.
      const ShopData* item = record.IsSelected ? ItemAt(record.ID) : nullptr;
      if (!item) continue;
      for (ShopData& other : Items)
        if (other.ShopItemType == item->ShopItemType) other.IsSelected = false;
    }
    for (const ShopData& record : saved) {
      ShopData* item = ItemAt(record.ID);
      if (!item) {
        eng::Log::Warning("VORN| a saved shop item names ID " + std::to_string(record.ID) +
                          ", which the shop has no item of; it is skipped");
        continue;
      }
      // Only progress is restored. Price, RewardMaxCount and the types stay as the scene has them,
      // so a changed price also applies to an existing save.
      item->IsPurchased = record.IsPurchased;
      item->IsReward = record.IsReward;
      item->IsSelected = record.IsSelected;
      item->RewardCurrentCount = record.RewardCurrentCount;
    }
  }
  for (const ShopData& item : Items) {
    if (UIShopItem* card = CardOf(item)) card->Setup(item);
    // SelectItem changes flags in Items but not its size, so this loop and the reference stay
    // valid. If two items of a type were saved as selected, the first clears the other before the
    // loop gets there.
    if (item.IsSelected) SelectItem(item, false, true);
  }
  // SelectItem refreshes the cards as well, but with no item selected it has not run, and this
  // call draws them.
  UpdateUI();
  CheckForAvailablePriceForNotify();
  BlockBonusLevelItemsUI();
}

std::optional<AdRewardType> ShopManager::SelectedRewardType(Kind kind) const {
  for (const ShopData& item : Items)
    if (item.ShopItemType == kind && item.IsSelected) return GetAdRewardTypeByIndex(item.ID);
  return std::nullopt;
}

// ---- selection

void ShopManager::SelectItem(const ShopData& shopData, bool isBuy, bool isLoad) {
  // Nothing below checks that the item is bought; callers have to make sure of it. The choice is
  // matched by ID, so shopData may be a copy as well as an entry of Items.
  if (!isLoad) VornVibrationManager::Vibrate(VornVibrationManager::VibrationType::ButtonClick);
  const int id = shopData.ID;
  if (shopData.ShopItemType == Kind::Skin) {
    for (ShopData& item : Items)
      if (item.ShopItemType == Kind::Skin) item.IsSelected = item.ID == id;
    // At load the parts already wear the saved skin: each puts it on at its first frame.
    Vornik::GameManager* manager = Vornik::GameManager::Instance();
    // Only a load may skip the repaint; a pick by the player applies the skin even when it is the
    // current one.
    if (manager && !(isLoad && manager->CurrentSkinType == shopData.SkinType))
      manager->ChangeAllItemsSkinType(shopData.SkinType);
    if (isBuy) PlayAll(vehicleConfettiFxs);
  } else {
    // Every pilot's model is hidden before the chosen one is shown, so the previous pilot does not
    // stay beside it.
    for (ShopData& item : Items) {
      if (item.ShopItemType != Kind::Pilot) continue;
      item.IsSelected = item.ID == id;
      SetShown(item.Character.object, false);
    }
    if (const ShopData* chosen = ItemAt(id)) {
      SetShown(chosen->Character.object, true);
      eng::Object* model = chosen->Character.object.Get();
      if (CharacterAnimationChange* animation = model ? model->GetComponentInChildren<CharacterAnimationChange>() : nullptr) {
        if (isBuy)
          animation->SetBuy();
        else
          animation->SetIdle();
      }
    }
    if (isBuy) PlayAll(characterConfettiFXs);
    if (CharacterSelectSystem* seat = CharacterSelectSystem::Instance()) seat->Select(shopData.CharacterType);
    // SetPlayerCharacter is given no character, so it comes after the flags and the seat have been
    // moved to the new pilot.
    if (BattleQuestManager* quest = BattleQuestManager::Instance()) quest->SetPlayerCharacter();
  }
  // During a load Items has just been filled from the record, so there is nothing to write back.
  if (!isLoad) SaveItems();
  UpdateUI();
  BlockBonusLevelItemsUI();
}

// ---- cards

void ShopManager::UpdateUI() {
  for (const ShopData& item : Items) {
    UIShopItem* card = CardOf(item);
    if (!card) continue;
    card->shopData = item;
    // A bought item shows neither price nor advertisement panel, and its select button works.
    if (item.IsPurchased) {
      card->SetWatchADPanel(false).SetGiveCoinPanel(false).SetSelected(item.IsSelected);
      card->EnableSelectButtonInteractable();
      continue;
    }
    // IsReward decides how an unbought item is paid for: the coin panel and the advertisement
    // panel are never on together.
    card->SetSelected(false)
        .SetGiveCoinPanel(!item.IsReward)
        .SetWatchADPanel(item.IsReward)
        .SetAdWatchedText(item.RewardCurrentCount, item.RewardMaxCount)
        .SetCoinPriceText(item.Price);
    card->DisableSelectButtonInteractable();
    // BlockBonusLevelItemsUI may have hidden this button earlier; turning it on here gives it back
    // once the item's lock level has passed.
    if (RewardedButtonCTRL* rewarded = card->CurrentRewardedButton.Get()) rewarded->gameObject()->SetActive(true);
  }
}

void ShopManager::BlockBonusLevelItemsUI() {
  for (const ShopData& bonus : BonusLevelItems) {
    // The bonus list supplies only the ID. Whether the item is bought is read from the live entry,
    // so a granted item is not blocked.
    const ShopData* item = ItemAt(bonus.ID);
    if (!item || item->IsPurchased) continue;
    const int level = GetBonusShopItemUnlockLevelNo(item->ID);
    if (level == -1) continue;
    UIShopItem* card = CardOf(*item);
    if (!card) continue;
    card->DisableSelectButtonInteractable();
    if (RewardedButtonCTRL* rewarded = card->CurrentRewardedButton.Get()) rewarded->gameObject()->SetActive(false);
    // The lock level takes the place of the watched count that UpdateUI wrote on the card, so a
    // later UpdateUI alone would bring the count back.
    card->SetAdWatchedTextToUnlockedLevelNo(level);
  }
}

void ShopManager::CheckForAvailablePriceForNotify() {
  eng::Log::Info("VORN| ShopManager: the notify icons follow the balance");
  const int balance = Balance();
  bool pilots = false;
  bool skins = false;
  for (const ShopData& item : Items) {
    // Items paid for with advertisements are left out, since their cards show no coin price.
    if (item.IsPurchased || item.IsReward || item.Price >= balance) continue;
    (item.ShopItemType == Kind::Pilot ? pilots : skins) = true;
  }
  SetShown(pilotNotifyIcon, pilots);
  SetShown(skinNotifyICon, skins);
  SetShown(shopButtonNotifyIcon, pilots || skins);
  // The mark appears only at level 6, and the flag is stored as soon as it is shown, so leaving
  // the game without opening the shop does not bring it back.
  if (Vornik::JsonDataSaveLoadManager::CurrentLevelNo() == kShopTutorialLevel && !isShopHasShown) {
    SetShown(shopTutorial, true);
    isShopHasShown = true;
    eng::Storage::SetInt(kShopHasShownKey, 1);
  }
}

// ---- buying

void ShopManager::CoinButtonClicked(AdRewardType _adRewardType) {
  const std::string name = KindName(_adRewardType);
  ShopData* item = ItemToBuy(_adRewardType, "a coin purchase of " + name);
  if (!item) return;
  // A price equal to the balance passes: 300 coins buy an item of 300, and 299 only shake its
  // price button.
  if (item->Price > Balance()) {
    UIShopItem* card = CardOf(*item);
    eng::ui::Button* price = card ? card->priceButton.Get() : nullptr;
    if (price) {
      // The handle is captured because the button may be destroyed within the half second. Setting
      // the rotation back at the end keeps repeated taps from leaving the button tilted.
      eng::Tweens::ShakeRotation(price->transform(), kPriceShakeSeconds, eng::Vector3(0, 0, 5), 40, 90, true)
          .OnComplete([h = eng::Handle<eng::Object>(price->gameObject())] {
            if (eng::Object* o = h.Get()) o->transform().SetLocalRotation(eng::Quaternion::identity());
          });
    }
    return;
  }
  auto* coins = Vornik::QV::Manager::CoinManager::Instance();
  // The coins are taken before the item is marked, and the wallet has the last word: a refusal
  // leaves the item and the save as they were.
  if (!coins || !coins->WithdrawCoin(item->Price)) {
    eng::Log::Warning("VORN| the wallet refused " + std::to_string(item->Price) + " coins for " + name +
                      "; the item is not bought");
    return;
  }
  // The flag has to be set before SelectItem, which saves the items and redraws the cards from it.
  item->IsPurchased = true;
  SelectItem(*item, true, false);
  // The balance has dropped and one item is no longer for sale, so either change may put out an
  // icon.
  CheckForAvailablePriceForNotify();
  AnalyticsManager::SendUnlock(name, ChangeCondition::buy);
  // Spending is reported as a negative amount: a price of 300 is sent as -300.
  AnalyticsManager::SendTransaction(TransactionType::buy, name, "shop", -item->Price);
}

void ShopManager::RewardedAdCompleted(AdRewardType _adRewardType) {
  DebugExtensions::Log("VORN| ShopManager::RewardedAdCompleted " + KindName(_adRewardType));
  if (Items.empty()) return;
  const std::string name = KindName(_adRewardType);
  // Bonus kinds are handled first because they grant at once, without counting advertisements.
  if (const int granted = GetBonusRewardItemIndex(_adRewardType); granted >= 0) {
    // BonusReward_Skin_2 gives position 8, which gives Skin_2, the kind UnlockItem expects. The
    // item becomes bought but not selected.
    UnlockItem(GetAdRewardTypeByIndex(granted));
    if (UIManager* ui = UIManager::Instance()) ui->ShopItemUnlock();
    AnalyticsManager::SendTransaction(TransactionType::game_reward, name, "bonus_level", 0);
    return;
  }
  ShopData* item = ItemToBuy(_adRewardType, "an advertisement for " + name);
  if (!item) return;
  // With a maximum of 3 and a count of 1, this advertisement makes it 2 and the item stays
  // unbought; the next makes it 3 and the block below buys it in the same call.
  if (item->RewardCurrentCount < item->RewardMaxCount) {
    ++item->RewardCurrentCount;
    // Each step is saved, so a partly paid item keeps its count after a restart.
    SaveItems();
    UpdateUI();
    BlockBonusLevelItemsUI();
    // The button reports again only while another advertisement is still needed.
    if (item->RewardCurrentCount < item->RewardMaxCount)
      if (UIShopItem* card = CardOf(*item))
        if (RewardedButtonCTRL* rewarded = card->CurrentRewardedButton.Get()) rewarded->SendAnalytics();
    DebugExtensions::Log("shopItem : RewardCurrentCount : " + std::to_string(item->RewardCurrentCount));
  }
  // A test of its own rather than an else: the last advertisement gets here right after counting,
  // and so does an item already at its maximum but not yet bought.
  if (item->RewardCurrentCount >= item->RewardMaxCount) {
    item->IsPurchased = true;
    SelectItem(*item, true, false);
    DebugExtensions::Log("shopItem : IsPurchased : True");
    AnalyticsManager::SendUnlock(name, ChangeCondition::ad_watch);
    AnalyticsManager::SendTransaction(TransactionType::ad_watch, name, "shop", 0);
  }
}

void ShopManager::UnlockItem(AdRewardType _adRewardType) {
  ShopData* item = ItemAt(GetIndexByAdrewardType(_adRewardType));
  if (!item) {
    eng::Log::Warning("VORN| an unlock of " + KindName(_adRewardType) + ", which names no shop item, is ignored");
    return;
  }
  // Unlocking an item that is bought already leaves it as it is, so callers need not check first.
  item->IsPurchased = true;
  SaveItems();
}

// ---- characters

const ShopData* ShopManager::GetActiveCharacter() const {
  // The result points into Items, so it should be used at once and not kept.
  for (const ShopData& item : Items)
    if (item.ShopItemType == Kind::Pilot && item.IsSelected) return &item;
  return nullptr;
}

int ShopManager::GetCharacterID(CharacterTypeEnum type) const {
  for (const ShopData& item : Items)
    if (item.ShopItemType == Kind::Pilot && item.CharacterType == type) return item.ID;
  // An unknown character answers 0, which is also the first item's ID, so the two cannot be told
  // apart.
  return 0;
}

// The item's type is not checked, so the ID should be a pilot's; an ID that matches nothing gives
// soldier.
CharacterTypeEnum ShopManager::GetCharacterType(int id) const {
  for (const ShopData& item : Items)
    if (item.ID == id) return item.CharacterType;
  return CharacterTypeEnum::soldier;
}

std::vector<CharacterTypeEnum> ShopManager::GetAllCharacterTypes() {
  using C = CharacterTypeEnum;
  // A fixed list that does not look at Items: a new character has to be added here by hand.
  return {C::soldier, C::cat, C::contestant, C::poppy, C::santa, C::maskedGuard};
}

// ---- tabs and offers

namespace {
void Paint(const eng::Handle<eng::ui::Button>& button, const eng::Color& color) {
  eng::ui::Button* b = button.Get();
  if (!b) return;
  // The graphic the button names as its target comes first; without one, the graphic on the
  // button's own object is coloured.
  eng::ui::Graphic* g = b->targetGraphic ? b->targetGraphic.Get() : b->GetComponent<eng::ui::Graphic>();
  if (g) g->color = color;
}
}  // namespace

// Changes colours only; the scroll position is left alone.
void ShopManager::TabLook(bool pilots) {
  Paint(pilotButton, pilots ? activeButtonColor : deactiveButtonColor);
  Paint(skinsButton, pilots ? deactiveButtonColor : activeButtonColor);
  if (eng::ui::Text* t = pilotButtonTMP.Get()) t->color = pilots ? activeTextColor : deactiveTextColor;
  if (eng::ui::Text* t = skinsButtonTMP.Get()) t->color = pilots ? deactiveTextColor : activeTextColor;
}

// Any index other than 0 gets the skins look.
void ShopManager::OnSelectionChanged(int index) { TabLook(index == 0); }
void ShopManager::PilotButtonClicked() { TabLook(true); }
void ShopManager::SkinsButtonClicked() { TabLook(false); }

void ShopManager::ShopPilotAndSkinsScroll(eng::Vector2 value) {
  // The position is stored first because the delayed check reads this field when it runs.
  shopItemsPilotAndSkinScroll = value;
  CheckAdOffer();
}

void ShopManager::CheckAdOffer() {
  // Each scroll event starts its own delayed check, and all of them read the latest position. A
  // swipe from 0 to 0.9 within 0.2 seconds therefore reports the skins' offers and not the
  // pilots'. The handle covers a shop destroyed during the wait.
  Vornik::GameManager::StartCallEventCoroutine(eng::WaitForSeconds(kAdOfferCheckDelay),
                                               [shop = eng::Handle<ShopManager>(this)] {
    ShopManager* self = shop.Get();
    if (!self) return;
    const float x = self->shopItemsPilotAndSkinScroll.x;
    auto offer = [](const std::vector<eng::Handle<RewardedButtonCTRL>>& buttons) {
      for (const auto& handle : buttons)
        if (RewardedButtonCTRL* button = handle.Get()) button->AdOffer();
    };
    if (x <= kPilotsOfferAtMost && !self->isPilotsAdOfferSend) {
      offer(self->PilotsRewardButtonCTRLS);
      // Set even when no button was there to report; later checks skip this side until
      // ResetAdOfferSend.
      self->isPilotsAdOfferSend = true;
    }
    if (x >= kSkinsOfferAtLeast && !self->isSkinsAdOfferSend) {
      offer(self->SkinsRewardButtonCTRLS);
      self->isSkinsAdOfferSend = true;
    }
  });
}

void ShopManager::ResetAdOfferSend() {
  // Reports nothing by itself; the next CheckAdOffer does, if the scroll rests near an end.
  isPilotsAdOfferSend = false;
  isSkinsAdOfferSend = false;
}

// ---- the part catalog

namespace {

// The catalog of parts on the game manager's database; none, logged with what was asked (the
// answer, the part type and any tier), when there is none.
const Vornik::QV::Database::GameItemsScriptable* Catalog(const char* answer, GameItemTypeEnum type,
                                                         std::string_view tier = {}) {
  const Vornik::GameManager* manager = Vornik::GameManager::Instance();
  // The catalog belongs to the manager's database, so the pointer is for use within the call that
  // asked for it.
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
  // Each call makes a new sprite, so a screen that redraws often should keep the one it got. A
  // missing picture gives none, without a log line here.
  std::shared_ptr<eng::Texture> icon = PartIcons::Get(catalog->GetLevelImage(type, tier));
  return icon ? eng::Sprite::Create(std::move(icon)) : nullptr;
}
