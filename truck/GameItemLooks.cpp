// The part's looks: the renderers of the shown tier model and the "not connected" markers.
#include "engine/core/World.hpp"
#include "engine/render/Renderer.hpp"
#include "truck/PartTextures.hpp"
#include "truck/GameItem.hpp"

namespace {

// Renderers on this layer keep their texture when a part shows its "not connected" look.
constexpr int kKeepTextureLayer = 3;
constexpr const char* kDeveloperEnemyScene = "Enemy Create";

}  // namespace

void GameItem::RefillRenderers(eng::Object* model) {
  _MeshRenderers.clear();
  if (!model) return;
  for (eng::MeshRenderer* r : model->GetComponentsInChildren<eng::MeshRenderer>(true)) _MeshRenderers.emplace_back(r);
}

void GameItem::SetNoConnectionSprites(bool isEnable) {
  if (eng::World::Current().GetActiveScene().name == kDeveloperEnemyScene) return;
  if (!NoConnectionSprites.empty()) {
    for (const auto& marker : NoConnectionSprites)
      if (eng::SpriteRenderer* sprite = marker.Get()) sprite->SetEnabled(isEnable);
    const auto& texture = isEnable ? PartTextures::NoConnection() : PartTextures::Base();
    for (const auto& handle : _MeshRenderers) {
      eng::MeshRenderer* renderer = handle.Get();
      if (!renderer || renderer->gameObject()->layer() == kKeepTextureLayer) continue;
      for (const auto& material : renderer->materials())
        if (material) material->SetMainTexture(texture);
    }
  }
  IsNoConnectionSpritesEnable = isEnable;
}
