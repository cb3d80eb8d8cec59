/*
 * Draws one inventory entry as a card and applies the card's rewards, purchases and count changes
 * to that entry. Count, offer and tier changes share one path: Data gives a copy, the method edits
 * it and WriteData puts it back, where later redraws read it. UpdateUI picks the state to draw
 * from the entry and IsLifetimeEnable; coin changes and a per-frame tier test refresh smaller
 * pieces. A lifetime step runs from a coin press or a watched advertisement through
 * UpgradeItemToNextLevel, which starts UpgradeRoutine for the showcase, to AfterLifetimeStep,
 * which saves.
 */
#include "truck/inventory/UIGameItem.hpp"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Particles.hpp"
#include "engine/ui/Selectable.hpp"
#include "foundation/GameManager.hpp"
#include "foundation/JsonDataSaveLoadManager.hpp"
#include "foundation/SoundManager.hpp"
#include "progression/BattleQuestManager.hpp"
#include "progression/CoinManager.hpp"
#include "progression/NewDetailController.hpp"
#include "progression/ShopManager.hpp"
#include "progression/UIItemUpgradeAnimation.hpp"
#include "progression/UpgradeManagerVAR2.hpp"
#include "progression/UpgradePanelButtonsManager.hpp"
#include "screens/UIManager.hpp"
#include "services/AnalyticsManager.hpp"
#include "truck/inventory/ItemsPanel.hpp"
#include "truck/inventory/PanelDataManager.hpp"
#include "truck/build/SavedGame.hpp"

namespace {

using Vornik::QV::Manager::CoinManager;

// Like the three helpers after it, skips an empty handle, so a card may be wired without some of
// its objects.
template <class H>
void Show(const H& handle, bool shown) {
  if (auto* o = handle.Get()) o->SetActive(shown);
}

void SetText(const eng::Handle<eng::ui::Text>& label, const std::string& text) {
  if (eng::ui::Text* t = label.Get()) t->text = text;
}

void SetInteractable(const eng::Handle<eng::ui::Button>& button, bool on) {
  if (eng::ui::Button* b = button.Get()) b->interactable = on;
}

template <class G>
void Tint(const eng::Handle<G>& graphic, const eng::Color& color) {
  if (G* g = graphic.Get()) g->color = color;
}

// The object is activated first because it may be hidden, and the old particles are cleared so
// that a second trigger starts from the beginning.
void Replay(const eng::Handle<eng::ParticleSystem>& fx) {
  eng::ParticleSystem* effect = fx.Get();
  if (!effect) return;
  effect->gameObject()->SetActive(true);
  effect->Stop(true, eng::ParticleSystem::StopBehavior::StopEmittingAndClear);
  effect->Play();
}

// Also true once the fight has been won or lost, not just while it runs; false without a manager.
bool IsGameLive(const Vornik::GameManager* manager) {
  return manager && (manager->IsFightLive() || manager->IsGameCompleted() || manager->IsGameOver());
}

// Zero without a saved game, which puts any positive price out of reach.
int Balance() {
  const auto& game = Vornik::JsonDataSaveLoadManager::GameData;
  return game ? game->CoinData.Coin : 0;
}

std::string TypeName(GameItemTypeEnum type) { return std::string(GameItemTypeName(type)); }

}  // namespace

UIGameItem::UIGameItem() {
  wantsLateUpdate_ = false;
  wantsFixedUpdate_ = false;
}

// Puts the card on its normal face, hides the unlocked panel and draws the card for the first
// time.
void UIGameItem::Awake() { OpenLifetimeUpgradePanel(false); }

// Listeners of this card are removed before the new one is added, so a repeated call does not
// react twice to one coin change. The callback holds a handle rather than a bare pointer and does
// nothing once the card is gone. The manager is remembered in coins_ so that OnDestroy
// unsubscribes from the same one.
void UIGameItem::Start() {
  CoinManager* coins = CoinManager::Instance();
  if (!coins) return;
  coins_.Reset(coins);
  coins->OnCoinChangedEvent.RemoveListeners(this);
  coins->OnCoinChangedEvent.AddListener(this, [card = eng::Handle<UIGameItem>(this)](int coin) {
    if (UIGameItem* self = card.Get()) self->UpdateLifetimeUpgradeUI(coin);
  });
}

void UIGameItem::OnDestroy() {
  if (CoinManager* coins = coins_.Get()) coins->OnCoinChangedEvent.RemoveListeners(this);
}

void UIGameItem::Update() {
  if (!DontUpdate) UpdateLevelType();
}

// Without an inventory the result is a default entry, so callers can draw but must not take it for
// stored data.
GamePanelButtonData UIGameItem::Data() const {
  if (IsDataDisabled) {
    GamePanelButtonData fixed;
    fixed.Type = CurrentItemType;
    fixed.CurrentItemsCount = 1;
    return fixed;
  }
  const PanelDataManager* panel = PanelDataManager::Instance();
  return panel ? panel->GetButtonData(CurrentItemType, false) : GamePanelButtonData{};
}

// The whole entry is replaced, not single fields. Take the copy from Data shortly before the edit,
// or changes made to the entry in between are lost.
void UIGameItem::WriteData(const GamePanelButtonData& value) {
  // A display-only card shows a fixed entry; writing it would put that entry over the
  // inventory's own.
  if (IsDataDisabled) return;
  PanelDataManager* panel = PanelDataManager::Instance();
  if (!panel) {
    eng::Log::Error("VORN| no inventory to write the " + TypeName(CurrentItemType) + " card's entry into");
    return;
  }
  panel->SetPanelButtonData(value, panel->GetIndexOfButtonData(CurrentItemType, false), false);
}

bool UIGameItem::IsInteractable() const { return Button && Button->interactable; }

// An already set handle is kept; an empty one is looked up again on each call until a shop manager
// exists.
ShopManager* UIGameItem::Shop() {
  if (!LocalShopManager) LocalShopManager.Reset(ShopManager::Instance());
  return LocalShopManager.Get();
}

// A type and tier without a sprite clears the picture, while a missing shop manager leaves the old
// one in place.
void UIGameItem::ShowTierImage(ItemLevelType tier) {
  eng::ui::RawImage* image = itemImage.Get();
  if (!image || !Shop()) return;
  const std::shared_ptr<eng::Sprite> sprite = ShopManager::GetSpriteByItemType(CurrentItemType, tier);
  image->texture = sprite ? sprite->texture() : nullptr;
}

// The type is taken even when the shop manager is missing, so the card's entry changes in any
// case. currentLevelType is not touched here: a tier that differs from it leads to one more redraw
// by UpdateLevelType.
UIGameItem& UIGameItem::SetupICON(GameItemTypeEnum type, ItemLevelType levelType) {
  CurrentItemType = type;
  if (!Shop()) {
    eng::Log::Error("VORN| LocalShopManager unassigned !");
    return *this;
  }
  for (const UIGameItemICON& icon : icons) {
    eng::Object* object = icon.ICON.Get();
    if (!object) continue;
    const bool mine = icon.Type == type;
    object->SetActive(mine);
    if (!mine) continue;
    // From here on tints and tier pictures go to the icon now shown. If no icon matches the type,
    // the earlier image and label stay in use.
    if (auto* image = object->GetComponent<eng::ui::RawImage>()) itemImage.Reset(image);
    if (auto* label = object->GetComponentInChildren<eng::ui::Text>(true)) nameText.Reset(label);
  }
  ShowTierImage(levelType);
  if (const std::string name = ShopManager::GetItemName(type); !name.empty()) SetText(nameText, name);
  // Diamond has no next tier to name, so the label keeps its old text.
  if (levelType != ItemLevelType::Diamond)
    SetText(tmp_LifetimeUpgradeTo, std::string(ItemLevelTypeName(NextTier(levelType))));
  return *this;
}

// Lifetime cards are left out because they show the next tier's picture, which this redraw would
// replace with the current one. Comparing with currentLevelType keeps the per-frame call from
// rebuilding the icon when nothing changed.
void UIGameItem::UpdateLevelType() {
  const Vornik::GameManager* manager = Vornik::GameManager::Instance();
  if (!manager || !manager->IsGridLive() || IsLifetimeEnable) return;
  const ItemLevelType tier = Data().LevelType;
  if (tier == currentLevelType) return;
  SetupICON(CurrentItemType, tier);
  currentLevelType = tier;
}

// ValidateAddButtons already draws once, but with the old notification mark. The second UpdateUI
// is needed after the mark is set, since it reads the mark's active state, and it hides the count
// again on a premium offer.
UIGameItem& UIGameItem::SetData() {
  ValidateAddButtons();
  SetNotificationIcon(Data().HasNotificationIcon);
  UpdateUI();
  return *this;
}

UIGameItem& UIGameItem::SetNotificationIcon(bool isNotificationIcon) {
  Show(NotificationICon, isNotificationIcon);
  Show(Panel_Count, !isNotificationIcon);
  return *this;
}

// The offer needs parts to give, no premium count and an empty card. With MaxAdCount 3 and one
// advertisement watched the label reads "GET 1/3"; below 2 there is no progress to show and it
// reads "GET +1".
void UIGameItem::ValidateAddButtons() {
  const GamePanelButtonData entry = Data();
  const bool offered = entry.MoreItemCount >= 1 && entry.PremiumCount == 0;
  SetMoreWatchAdButtonSetactive(offered && entry.CurrentItemsCount == 0);
  SetText(tmp_GetMoreButton, entry.MaxAdCount < 2 ? std::string("GET +1")
                                                  : "GET " + std::to_string(entry.CurrentAdCount) + "/" +
                                                        std::to_string(entry.MaxAdCount));
  UpdateUI();
}

void UIGameItem::SetMoreWatchAdButtonSetactive(bool enable) {
  if (BattleQuestManager::IsQuestEnable) {
    Show(btn_GetMore, false);
    return;
  }
  const GamePanelButtonData entry = Data();
  Show(btn_GetMore, entry.IsPremiumButton ? enable && entry.IsActiveOnPanel : enable);
}

// The first matching state wins: lifetime face, premium offer not yet lent, then empty or
// available. Every path sets all four backgrounds and the button, because the same card can move
// from one state to another and would otherwise keep leftovers of the last one. A new state has to
// do the same.
void UIGameItem::UpdateUI() {
  if (DontUpdate) return;
  const GamePanelButtonData entry = Data();
  const bool premiumColours = entry.PremiumCount > 0;

  if (IsLifetimeEnable) {
    SetInteractable(Button, false);
    Show(bg_Disabled, false);
    Show(bg_Green, false);
    // The blue variant is the one seen, also on a card that was orange before it turned.
    Show(bg_Orange, false);
    Show(bg_Blue, true);
    Tint(nameText, nameTextUpgradeColor);
    Tint(itemImage, itemImageEnableColor);
    if (CoinManager::Instance()) UpdateLifetimeUpgradeUI(Balance());
    // The picture is the tier on sale, not the one owned: an Iron part is drawn as Gold.
    ShowTierImage(NextTier(entry.LevelType));
    SetLifetimeUpgradeInfoTextsPanels();
    return;
  }

  // The battle quest's offer of a part to try: no count, nothing to take until it is lent.
  if ((entry.IsPremiumButton || premiumColours) && !entry.IsActiveOnPanel) {
    Show(btn_premiumUnlockAd, true);
    Show(Panel_Count, false);
    // A card the strip hands this offer may have been an empty one: no dark cover over the offer.
    Show(bg_Disabled, false);
    Show(bg_Green, false);
    Show(bg_Blue, false);
    Show(bg_Orange, true);
    ShowTierImage(entry.LevelType);
    SetInteractable(Button, false);
    Tint(nameText, nameTextDisableColor);
    Tint(itemImage, itemImageDisableColor);
    return;
  }

  Show(btn_premiumUnlockAd, false);
  // The new-part mark stands in place of the count until a part is first taken.
  const eng::Object* mark = NotificationICon.Get();
  Show(Panel_Count, !(mark && mark->activeSelf()));
  Show(bg_Green, false);
  ShowTierImage(entry.LevelType);
  SetText(countTEXT, "x" + std::to_string(entry.CurrentItemsCount));
  Show(bg_Disabled, entry.CurrentItemsCount == 0);
  if (entry.CurrentItemsCount <= 0) {
    Show(bg_Orange, false);
    Show(bg_Blue, false);
    SetInteractable(Button, false);
    Tint(nameText, nameTextDisableColor);
    Tint(itemImage, itemImageDisableColor);
    Tint(circleImage, circleDisableColor);
    return;
  }
  SetInteractable(Button, true);
  Show(bg_Orange, premiumColours);
  Show(bg_Blue, !premiumColours);
  Tint(nameText, nameTextEnableColor);
  Tint(itemImage, itemImageEnableColor);
  Tint(circleImage, premiumColours ? circlePremiumColor : circleEnableColor);
  Tint(circleBGImage, premiumColours ? circleBGPremiumColor : circleBGNormalColor);
}

// The flag has to change before UpdateUI, which branches on it. Either direction also hides the
// panel that UpgradeRoutine leaves open after a step.
void UIGameItem::OpenLifetimeUpgradePanel(bool enable) {
  IsLifetimeEnable = enable;
  Show(panel_LifetimeUpgrades, enable);
  Show(panel_Others, !enable);
  Show(Panel_Unlocked, false);
  UpdateUI();
}

// Changes only the entry: MaxItemsCount is not applied as a limit, and the card shows the new
// number at its next redraw.
void UIGameItem::IncreaseItemsCount() {
  GamePanelButtonData entry = Data();
  ++entry.CurrentItemsCount;
  WriteData(entry);
}

void UIGameItem::DecreaseItemsCount() {
  GamePanelButtonData entry = Data();
  // A layout of more parts of a type than its card holds asks for more than there is.
  entry.CurrentItemsCount = std::max(0, entry.CurrentItemsCount - 1);
  // This clears the entry's flag only. UpdateUI looks at the mark object instead, so the mark goes
  // away with SetData or SetNotificationIcon.
  entry.HasNotificationIcon = false;
  WriteData(entry);
}

void UIGameItem::SaveCurrentData() {
  if (IsGameLive(Vornik::GameManager::Instance())) return;
  if (PanelDataManager* panel = PanelDataManager::Instance()) panel->SaveDataIntoJsonFile(false);
}

// Counts one advertisement and pays when the target is met. With MaxAdCount 2, CurrentAdCount 1,
// MoreItemCount 3 and an empty card of maximum 3, this call leaves 3 parts, a maximum of 6 and a
// count of 0. A target of 0 or 1 pays at the first advertisement.
void UIGameItem::MoreItemAdRewardReceiver() {
  GamePanelButtonData entry = Data();
  ++entry.CurrentAdCount;
  if (entry.CurrentAdCount >= entry.MaxAdCount) {
    UpdateUI();
    Show(btn_GetMore, false);
    Replay(fx_UIAdditional);
    entry.MaxItemsCount += entry.MoreItemCount;
    entry.CurrentItemsCount += entry.MoreItemCount;
    entry.CurrentAdCount = 0;
  }
  // The entry is written before ValidateAddButtons, which reads it afresh for the label and
  // button, and the inventory goes into the saved record before SaveNow stores that record.
  WriteData(entry);
  ValidateAddButtons();
  SaveCurrentData();
  Vornik::JsonDataSaveLoadManager::SaveNow("the extra parts of an advertisement");
}

// The counts are set to 1 rather than raised, so a repeated completion still lends a single part.
// The inventory is saved directly, without the fight test of SaveCurrentData.
void UIGameItem::Premium_TryItemAdCompleted() {
  PanelDataManager* panel = PanelDataManager::Instance();
  auto& game = Vornik::JsonDataSaveLoadManager::GameData;
  if (!panel || !game) {
    eng::Log::Error("VORN| a premium try of " + TypeName(CurrentItemType) + " without an inventory or a saved game");
    return;
  }
  // The entry is written where it stands: the battle quest keeps the offer at index 0, but a
  // blind write there would put this type over another type's entry.
  const int index = panel->GetIndexOfButtonData(CurrentItemType, true);
  if (index < 0) {
    eng::Log::Error("VORN| a premium try of " + TypeName(CurrentItemType) + ", which the inventory has no entry of");
    return;
  }
  GamePanelButtonData entry = panel->GetButtonData(CurrentItemType, true);
  entry.IsActiveOnPanel = true;
  entry.MaxItemsCount = 1;
  entry.CurrentItemsCount = 1;
  panel->SetPanelButtonData(entry, index, true);
  panel->SaveDataIntoJsonFile(true);
  PremiumTempBattleDetail lent(true);
  lent.LevelNo = SavedGame::CurrentLevelNo();
  lent.ItemType = CurrentItemType;
  // Set before SaveNow, so the lent part and the level it is lent for reach storage in the same
  // save.
  game->UnlockedTempPremiumBattleDetail = lent;
  Vornik::JsonDataSaveLoadManager::SaveNow("the premium try of an advertisement");
  UpdateUI();
  Show(btn_GetMore, false);
  AnalyticsManager::SendTransaction(TransactionType::ad_watch, TypeName(CurrentItemType), "TryBattleQuestPremiumItem", 0);
}

// Below Diamond exactly one of the two buttons shows. At a price of 250, a balance of 250 offers
// the purchase and 249 offers the advertisement, labelled "Free 0/1" when one is needed and none
// has been watched. The balance is a parameter so that the coin event can pass the new amount.
void UIGameItem::UpdateLifetimeUpgradeUI(int coin) {
  const GamePanelButtonData entry = Data();
  if (entry.LevelType == ItemLevelType::Diamond) {
    Show(btn_LifetimeUpgradeBuy, false);
    Show(btn_LifetimeUpgradeVideoAd, false);
    return;
  }
  Show(btn_LifetimeUpgradeBuy, coin >= entry.LifetimeUpgradeCoin);
  Show(btn_LifetimeUpgradeVideoAd, coin < entry.LifetimeUpgradeCoin);
  SetText(tmp_LifetimeUpgradeBuyButton, std::to_string(entry.LifetimeUpgradeCoin));
  SetText(tmp_LifetimeUpgradeVideoButton, "Free " + std::to_string(entry.CurrentLifetimeUpgradeAdCount) + "/" +
                                              std::to_string(entry.MaxLifetimeUpgradeAdCount));
}

void UIGameItem::SetLifetimeUpgradeInfoTextsPanels() {
  const bool diamond = Data().LevelType == ItemLevelType::Diamond;
  Show(panel_upgradeToInfo, !diamond);
  Show(panel_upgradedInfo, diamond);
}

namespace {

// The analytics detail for where the step was made: the open all-items panel means the upgrade
// screen, anything else, a missing UI manager included, counts as the popup.
std::string LifetimeDetail() {
  const UIManager* ui = UIManager::Instance();
  const eng::Object* all = ui ? ui->Panel_Upgrade_ALLItems.Get() : nullptr;
  return all && all->activeSelf() ? "lifetime_upgrade" : "lifetime_upgrade_popup";
}

}  // namespace

void UIGameItem::LifetimeUpgradeBuyButtonClicked() {
  const GamePanelButtonData entry = Data();
  // Diamond has no next tier: the press only brings the buttons up to date.
  if (entry.LevelType == ItemLevelType::Diamond) {
    UpdateLifetimeUpgradeUI(Balance());
    return;
  }
  CoinManager* coins = CoinManager::Instance();
  const int price = entry.LifetimeUpgradeCoin;
  // The coins must be gone before the tier is raised; a short balance or a refused withdrawal ends
  // here with nothing changed.
  if (!coins || Balance() < price || !coins->WithdrawCoin(price)) return;
  UpgradeItemToNextLevel();
  const std::string name = TypeName(CurrentItemType);
  AnalyticsManager::SendUpgrade(name, std::string(ItemLevelTypeName(Data().LevelType)), ChangeCondition::buy);
  // The entry was copied before the step, so this is the price paid, although the stored entry
  // already holds the next one.
  AnalyticsManager::SendTransaction(TransactionType::buy, name, LifetimeDetail(), -price);
  AfterLifetimeStep();
}

void UIGameItem::LifetimeUpgradeAdCompleted() {
  GamePanelButtonData entry = Data();
  if (entry.LevelType == ItemLevelType::Diamond) {
    UpdateLifetimeUpgradeUI(Balance());
    return;
  }
  ++entry.CurrentLifetimeUpgradeAdCount;
  // Written back before the test because UpgradeItemToNextLevel reads its own copy from the
  // inventory. With a target of 2, the first advertisement only stores 1, and the second raises
  // the tier, which resets the count to 0.
  WriteData(entry);
  if (entry.CurrentLifetimeUpgradeAdCount >= entry.MaxLifetimeUpgradeAdCount) {
    UpgradeItemToNextLevel();
    const std::string name = TypeName(CurrentItemType);
    AnalyticsManager::SendUpgrade(name, std::string(ItemLevelTypeName(Data().LevelType)), ChangeCondition::ad_watch);
    AnalyticsManager::SendTransaction(TransactionType::ad_watch, name, LifetimeDetail(), 0);
  }
  AfterLifetimeStep();
}

// Also runs after an advertisement that did not complete a step, so partial progress is saved.
// Saving comes before the early return, as the upgrade rows may not exist.
void UIGameItem::AfterLifetimeStep() {
  UpdateLifetimeUpgradeUI(Balance());
  SaveCurrentData();
  Vornik::JsonDataSaveLoadManager::SaveNow("a lifetime tier step");
  UpgradePanelButtonsManager* rows = UpgradePanelButtonsManager::Instance();
  const PanelDataManager* panel = PanelDataManager::Instance();
  if (!rows || !panel) return;
  // Stays empty without a detail controller; the rows are then ordered without any unlock order.
  std::vector<GameItemTypeEnum> unlockOrder;
  if (const NewDetailController* details = NewDetailController::Instance())
    for (const auto& detail : details->detailItems) unlockOrder.push_back(detail.ItemType);
  rows->SetupUpgradeButtonsUI(panel->GetPanelWithDefaultOrderButtonsData(unlockOrder), false);
}

// Both callers turn Diamond away already; the test here keeps the step from running past the last
// tier. The old tier is kept in from, because the advertisement target and the showcase need it
// after the entry has moved on.
void UIGameItem::UpgradeItemToNextLevel() {
  GamePanelButtonData entry = Data();
  const ItemLevelType from = entry.LevelType;
  if (from == ItemLevelType::Diamond) return;
  const ItemLevelType reached = NextTier(from);
  if (UpgradeManagerVAR2* upgrades = UpgradeManagerVAR2::Instance())
    upgrades->UpgradeLifetimeItem(CurrentItemType, reached);
  else
    eng::Log::Error("VORN| no lifetime tiers to store " + TypeName(CurrentItemType) + " at " +
                    std::string(ItemLevelTypeName(reached)) + " in");
  // The entry takes the tier too, so the next step starts from it even where no strip card of
  // the type hands the stored tiers on.
  entry.LevelType = reached;
  entry.CurrentLifetimeUpgradeAdCount = 0;
  entry.MaxLifetimeUpgradeAdCount = static_cast<int>(from) + 2;
  // Diamond has no further step to price, so the first value stands in and the table is not
  // indexed with Diamond.
  entry.LifetimeUpgradeCoin =
      ItemsPanel::lifetimeUpgradeCoinValues[reached == ItemLevelType::Diamond ? 0 : static_cast<size_t>(reached)];
  WriteData(entry);
  if (UpgradeManagerVAR2* upgrades = UpgradeManagerVAR2::Instance()) upgrades->SetupItemsOnScene();
  if (UIItemUpgradeAnimation* showcase = UIItemUpgradeAnimation::Instance())
    showcase->SetupPanels(CurrentItemType, from);
  // Started after the entry is written, since the routine reads the tier back through Data. The
  // caller does not wait for it, so saving goes ahead while the showcase plays.
  StartCoroutine(UpgradeRoutine(reached));
}

// Opens the showcase that SetupPanels has prepared and swaps the lifetime face for the unlocked
// panel, then waits. The effect, the sound and the check that may close the upgrade panel come
// only after the showcase ends.
eng::Routine UIGameItem::UpgradeRoutine(ItemLevelType reached) {
  if (UIItemUpgradeAnimation* showcase = UIItemUpgradeAnimation::Instance()) showcase->SetActivateAnimationPanel();
  SetLifetimeUpgradeInfoTextsPanels();
  Show(panel_LifetimeUpgrades, false);
  Show(Panel_Unlocked, true);
  SetText(tmp_UnlockedPanel, std::string(ItemLevelTypeName(reached)));
  // A showcase that is missing or disappears counts as ended, so the routine cannot wait forever
  // for it.
  auto showcaseEnded = eng::WaitUntil([] {
    const UIItemUpgradeAnimation* showcase = UIItemUpgradeAnimation::Instance();
    return !showcase || showcase->IsAnimationCompleted();
  });
  co_await showcaseEnded;
  Replay(fx_UIUpgrade);
  if (UpgradeManagerVAR2* upgrades = UpgradeManagerVAR2::Instance()) upgrades->CheckCloseThePanel1ByDiamondItems();
  if (Vornik::SoundManager* sound = Vornik::SoundManager::Instance()) sound->PlaySound(Vornik::SoundType::ItemUpgrade);
}

// Rebuilds the list from nothing; without the holder it stays empty. With 5 children the first 4
// become icons. A child with an unknown name throws midway, leaving the icons gathered before it
// in the list.
void UIGameItem::SetIconReferences() {
  icons.clear();
  const eng::Transform* holder = transform()->Find("Panel_ICONS");
  if (!holder) return;
  for (int i = 0; i + 1 < holder->childCount(); ++i) {
    eng::Object* child = holder->GetChild(i)->gameObject();
    const std::optional<GameItemTypeEnum> type = ParseGameItemType(child->name);
    if (!type) throw std::invalid_argument(child->name + " is not an Enum value of ItemTypeEnum");
    icons.push_back(UIGameItemICON{*type, eng::Handle<eng::Object>(child)});
  }
}
