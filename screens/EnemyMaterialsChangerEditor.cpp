/*
 * Repaints a list of truck parts in the enemy's colours by what their material slots hold. Skinned
 * meshes on a body part go through the pilot's step; the other meshes are either recognised by an
 * empty second slot or have their slots replaced by material name. Slot lists are copied, changed
 * and set back on the renderer, so a change to a copy has no effect until then.
 */
#include "screens/EnemyMaterialsChangerEditor.hpp"

#include "engine/render/Material.hpp"
#include "engine/render/Renderer.hpp"

namespace {

using MaterialList = std::vector<std::shared_ptr<eng::Material>>;

// The first slot whose material is named exactly name takes paint.
void ReplaceNamed(MaterialList& slots, const char* name, const std::shared_ptr<eng::Material>& paint) {
  // Empty slots are passed over, and a list without the name stays as it is.
  for (auto& slot : slots)
    if (slot && slot->name == name) {
      slot = paint;
      return;
    }
}

// The pilot figure shown now wears the enemy's: face and hands, then the red suit.
void PaintShownPilot(GameItem& body, const std::shared_ptr<eng::Material>& suit,
                     const std::shared_ptr<eng::Material>& skins) {
  // Only active objects are searched, which leaves the hidden pilot figures unpainted.
  for (eng::SkinnedMeshRenderer* r : body.gameObject()->GetComponentsInChildren<eng::SkinnedMeshRenderer>(false)) {
    MaterialList slots = r->sharedMaterials();
    // Grown to two slots if shorter, so both writes below are in range.
    if (slots.size() < 2) slots.resize(2);
    slots[0] = skins;
    slots[1] = suit;
    r->SetSharedMaterials(std::move(slots));
  }
}

}  // namespace

void EnemyMaterialsChangerEditor::ChangeMaterials(const GameItemList& enemyGameItems,
                                                  const std::shared_ptr<eng::Material>& m_darkRed,
                                                  const std::shared_ptr<eng::Material>& m_lightRed,
                                                  const std::shared_ptr<eng::Material>& character_red,
                                                  const std::shared_ptr<eng::Material>& mat_SoldierSkins,
                                                  const std::shared_ptr<eng::Material>& mat_Level4DiamondMaterials) {
  for (const auto& handle : enemyGameItems) {
    GameItem* item = handle.Get();
    if (!item) continue;
    const std::vector<eng::MeshRenderer*> renderers = item->gameObject()->GetComponentsInChildren<eng::MeshRenderer>(true);
    if (item->Type == GameItemTypeEnum::Body) PaintShownPilot(*item, character_red, mat_SoldierSkins);
    for (eng::MeshRenderer* r : renderers) {
      // The pilots' suits are skinned meshes: the pilot's own step above paints them.
      if (dynamic_cast<eng::SkinnedMeshRenderer*>(r)) continue;
      MaterialList slots = r->sharedMaterials();
      // Exactly two slots with the second empty mark a diamond part: light red goes first, the
      // diamond material second.
      if (slots.size() == 2 && !slots[1]) {
        slots[0] = m_lightRed;
        slots[1] = mat_Level4DiamondMaterials;
        for (eng::MeshRenderer* trim : r->gameObject()->GetComponentsInChildren<eng::MeshRenderer>(true))
          trim->SetSharedMaterials(MaterialList(trim->sharedMaterials().size(), mat_Level4DiamondMaterials));
        // Set after the loop, which may have covered r itself with diamond in every slot; the
        // other order would lose the light red.
        r->SetSharedMaterials(std::move(slots));
        continue;
      }
      // Each call replaces one slot at most, so a renderer with slots named skinsMatName and
      // MAT_Skin_DarkBlueName ends with light red and dark red.
      ReplaceNamed(slots, skinsMatName, m_lightRed);
      ReplaceNamed(slots, MAT_Skin_DarkBlueName, m_darkRed);
      ReplaceNamed(slots, MAT_Skin_LightBlueName, m_lightRed);
      r->SetSharedMaterials(std::move(slots));
    }
  }
}
