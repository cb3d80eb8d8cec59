#pragma once
// A set-up command for enemy display scenes: every truck under this object gets one material.
// Nothing in the game calls it.
#include <memory>
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/core/Object.hpp"

namespace eng {
class Material;
}

class EnemyCustomMaterialChanger : public eng::Component {
 public:
  EnemyCustomMaterialChanger() { wantsUpdate_ = wantsLateUpdate_ = wantsFixedUpdate_ = false; }

  std::shared_ptr<eng::Material> TargetMaterial;
  std::vector<eng::Handle<eng::Object>> Enemies;

  // Enemies become the direct children; every mesh and skinned mesh renderer on an active object
  // in them takes TargetMaterial as its first material.
  void SetMaterialToAllEnemies();
};
