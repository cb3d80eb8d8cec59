#pragma once
// What both robot bosses do alike with the objects of their templates: gauge bars, icon children,
// light colours on instance materials, their weapons on and off, the burst head at death.
#include <memory>

#include "engine/core/Object.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Renderer.hpp"
#include "truck/parts/GameItem.hpp"

namespace BossParts {

// Seconds a dead boss's component stays before it removes itself.
inline constexpr float kComponentLifetimeAfterDeath = 3;
// The burst head's pieces: an explosion push at each piece (radius in m), then a push along the
// depth axis to one side or the other (N, over one step).
inline constexpr float kBurstExplosionForce = 100;
inline constexpr float kBurstExplosionRadius = 2;
inline constexpr float kBurstDepthForce = 100;

int ChildCount(const eng::Object* parent);
// Every child hidden, then the first `count` shown.
void ShowFirstChildren(eng::Object* parent, int count);
// Child `index` shown or hidden; a missing child is skipped.
void SetChildActive(eng::Object* parent, int index, bool active);
// The renderer's own copy of material slot `slot` takes the source's "_Color".
void SetInstanceColor(eng::MeshRenderer* renderer, int slot, const std::shared_ptr<eng::Material>& source);
// Every part of the list switched on or off; the list is copied first, so a part that leaves it
// meanwhile does not upset the walk.
void SetPartsActive(GameItemList parts, bool active);
// The head hides; the burst head leaves the boss for the scene root, shows, and every rigid body
// in it is pushed apart and to a random side along the depth axis.
void BurstHead(eng::Object* head, eng::Object* destructHead);

}  // namespace BossParts
