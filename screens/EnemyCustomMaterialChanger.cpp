/*
 * Lists the direct children afresh, then swaps only the first material slot of each renderer found
 * below them; further slots keep theirs.
 */
#include "screens/EnemyCustomMaterialChanger.hpp"

#include "engine/render/Material.hpp"
#include "engine/render/Renderer.hpp"

void EnemyCustomMaterialChanger::SetMaterialToAllEnemies() {
  Enemies.clear();
  for (eng::Transform* child : transform()->children()) Enemies.emplace_back(child->gameObject());
  for (const auto& enemy : Enemies) {
    eng::Object* o = enemy.Get();
    if (!o) continue;
    // Skinned mesh renderers are mesh renderers here, so one walk finds both.
    for (eng::MeshRenderer* r : o->GetComponentsInChildren<eng::MeshRenderer>(false)) {
      auto slots = r->sharedMaterials();
      // A renderer without materials gets one slot, so that index 0 exists.
      if (slots.empty()) slots.resize(1);
      slots[0] = TargetMaterial;
      r->SetSharedMaterials(std::move(slots));
    }
  }
}
