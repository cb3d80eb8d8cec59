#pragma once
// Paints an enemy truck red when it is built: its blue paint becomes red, the pilot shown at that
// moment takes the enemy pilot's materials, and a model of two slots with the second left empty
// gets diamond trim. Only which material each renderer holds changes; the materials stay as they
// are. (The name says editor; it runs in the game.)
#include <memory>
#include <vector>

#include "truck/parts/GameItem.hpp"

namespace eng {
class Material;
}

class EnemyMaterialsChangerEditor {
 public:
  static constexpr const char* MAT_Skin_LightBlueName = "MAT_Skin_Light Blue";
  static constexpr const char* MAT_Skin_DarkBlueName = "MAT_Skin_Dark Blue";
  static constexpr const char* skinsMatName = "skins";

  static void ChangeMaterials(const GameItemList& enemyGameItems, const std::shared_ptr<eng::Material>& m_darkRed,
                              const std::shared_ptr<eng::Material>& m_lightRed,
                              const std::shared_ptr<eng::Material>& character_red,
                              const std::shared_ptr<eng::Material>& mat_SoldierSkins,
                              const std::shared_ptr<eng::Material>& mat_Level4DiamondMaterials);
};
