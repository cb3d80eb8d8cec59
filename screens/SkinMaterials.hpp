#pragma once
// What the trucks are painted with. Every part's model carries the blue pair ("MAT_Skin_Dark Blue",
// "MAT_Skin_Light Blue"); the player's skin swaps them for its own pair, the enemy's red paint
// swaps them for red. The materials below are shared assets: renderers that want to change them
// take copies.
#include <memory>
#include <vector>

#include "engine/core/Math.hpp"
#include "screens/SkinTypes.hpp"

namespace eng {
class Material;
}

// One skin: the dark and the light paint that replace a part's blue pair.
struct SkinMaterial {
  SkinMaterialTypeEnum MaterialType = SkinMaterialTypeEnum::Blue;
  std::shared_ptr<eng::Material> Dark;
  std::shared_ptr<eng::Material> Light;
};

namespace SkinContent {

inline constexpr const char* kDarkBlueName = "MAT_Skin_Dark Blue";
inline constexpr const char* kLightBlueName = "MAT_Skin_Light Blue";

// The template paints every part is built with.
const std::shared_ptr<eng::Material>& DarkBlue();
const std::shared_ptr<eng::Material>& LightBlue();

// The eight skins, Blue first; each pair is named "MAT_Skin_Dark <Skin>" / "MAT_Skin_Light <Skin>".
const std::vector<SkinMaterial>& ShippedSkins();

// The enemy's red recolouring.
struct EnemyPaint {
  std::shared_ptr<eng::Material> DarkRed;
  std::shared_ptr<eng::Material> LightRed;
  std::shared_ptr<eng::Material> CharacterRed;       // the enemy pilot's suit
  std::shared_ptr<eng::Material> Mat_SoldierSkins;   // the enemy pilot's face and hands
  std::shared_ptr<eng::Material> Mat_Level4DiamondMaterials;
};
const EnemyPaint& ShippedEnemyPaint();

// The spark colour of a crash, per skin: a shade of the skin's light paint.
eng::Color CrashColor(SkinMaterialTypeEnum skin);

}  // namespace SkinContent
