/*
 * Paints the player's parts in a skin and reads the chosen skin from the saved game. Both a change
 * of skin for all parts and the dressing of a single part end in ChangeSkin, which swaps one dark
 * and one light material on each renderer. CurrentSkinType links the two: the first sets it, the
 * second reads it.
 */
#include <string>

#include "engine/render/Material.hpp"
#include "engine/render/Renderer.hpp"
#include "foundation/GameManager.hpp"
#include "foundation/JsonDataSaveLoadManager.hpp"
#include "truck/parts/GameItem.hpp"

namespace Vornik {

namespace {

// The match is by part of the name and minds capitals: "Blue Dark" counts as dark paint, "Dark
// Gray" does not.
bool IsPaint(const std::shared_ptr<eng::Material>& m, const char* shade) {
  return m && m->name.find(shade) != std::string::npos && m->name.find("Gray") == std::string::npos;
}

// The first slot painted in that shade takes a copy of the skin's paint of it.
void Repaint(std::vector<std::shared_ptr<eng::Material>>& slots, const char* shade,
             const std::shared_ptr<eng::Material>& paint) {
  if (!paint) return;
  for (auto& slot : slots) {
    if (!IsPaint(slot, shade)) continue;
    // A copy, so later changes to this part's material do not reach the skin's own paint.
    slot = std::make_shared<eng::Material>(*paint);
    return;
  }
}

}  // namespace

void GameManager::ChangeAllItemsSkinType(SkinMaterialTypeEnum skinType) {
  CurrentSkinType = skinType;
  GameItem::RefreshList();
  for (const auto& handle : GameItem::gameItems)
    if (GameItem* item = handle.Get(); item && item->PlayerTYPE == PlayerType::Player) ChangeSkin(skinType, *item);
}

void GameManager::ChangeSkin(SkinMaterialTypeEnum skinType, GameItem& item) const {
  const SkinMaterial* skin = nullptr;
  for (const SkinMaterial& entry : SkinMaterials)
    if (entry.MaterialType == skinType) {
      skin = &entry;
      break;
    }
  // An unknown skin leaves the part exactly as it was.
  if (!skin) return;
  for (const auto& handle : item._MeshRenderers) {
    eng::MeshRenderer* renderer = handle.Get();
    if (!renderer) continue;
    std::vector<std::shared_ptr<eng::Material>> slots = renderer->materials();
    Repaint(slots, "Dark", skin->Dark);
    Repaint(slots, "Light", skin->Light);
    renderer->SetMaterials(std::move(slots));
  }
  item.SetNoConnectionSprites(item.IsNoConnectionSpritesEnable);
}

void GameManager::WearCurrentSkin(GameItem& item) {
  if (const GameManager* self = Instance(); self && item.PlayerTYPE == PlayerType::Player)
    self->ChangeSkin(self->CurrentSkinType, item);
  else
    item.SetNoConnectionSprites(item.IsNoConnectionSpritesEnable);
}

SkinMaterialTypeEnum GameManager::SavedSkinType() {
  const auto& game = JsonDataSaveLoadManager::GameData;
  if (game)
    for (const ShopData& item : game->CurrentPurchasedShopItemsData.PurchasedItems)
      if (item.ShopItemType == ShopData::ShopItemTypeEnum::Skin && item.IsSelected) return item.SkinType;
  // Reached when no record is loaded or no purchased skin is selected.
  return SkinMaterialTypeEnum::Blue;
}

}  // namespace Vornik
