/*
 * Switches the pilot figures of a seat so that those of one character are active, and finds the
 * seat that belongs to the player. When a player's seat starts, it takes the selected pilot from
 * the saved purchases; with nothing selected its figures stay as they are.
 */
#include "opponents/CharacterSelectSystem.hpp"

#include "engine/core/World.hpp"
#include "foundation/JsonDataSaveLoadManager.hpp"
#include "opponents/StickmanController.hpp"
#include "truck/parts/GameItemClasses.hpp"

using Vornik::QV::GameItems::Seat;

// The singleton's own pick is tried first. If that seat fails SeatsPlayer, as an enemy's does, the
// scene is searched for one that passes, so callers must expect null.
CharacterSelectSystem* CharacterSelectSystem::Instance() {
  CharacterSelectSystem* first = Singleton::Instance();
  if (first && first->SeatsPlayer()) return first;
  for (CharacterSelectSystem* seat : eng::FindObjectsOfType<CharacterSelectSystem>())
    if (seat->SeatsPlayer()) return seat;
  return nullptr;
}

CharacterTypeEnum CharacterSelectSystem::SelectedPlayerCharacter() {
  const auto& game = Vornik::JsonDataSaveLoadManager::GameData;
  if (!game) return CharacterTypeEnum::None;
  for (const ShopData& item : game->CurrentPurchasedShopItemsData.PurchasedItems)
    if (item.ShopItemType == ShopData::ShopItemTypeEnum::Pilot && item.IsSelected) return item.CharacterType;
  return CharacterTypeEnum::None;
}

bool CharacterSelectSystem::SeatsPlayer() const {
  const Seat* seat = gameItem.Get();
  return seat && !IsDestroying() && !seat->IsDestroying() && !seat->DontDestroy && !seat->IsDie &&
         seat->PlayerTYPE == PlayerType::Player;
}

// Figures of other characters are switched off in the same pass, so None hides all pilots.
void CharacterSelectSystem::Select(CharacterTypeEnum characterType) {
  Seat* seat = gameItem.Get();
  if (!seat) return;
  for (const auto& handle : seat->StickmanRagdollControllers)
    if (StickmanController* pilot = handle.Get()) pilot->gameObject()->SetActive(pilot->CharacterType == characterType);
}

void CharacterSelectSystem::Start() {
  if (!SeatsPlayer()) return;
  const CharacterTypeEnum selected = SelectedPlayerCharacter();
  if (selected != CharacterTypeEnum::None) Select(selected);
}
