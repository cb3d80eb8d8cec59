/*
 * Turns one table of colours into the truck materials and the spark colours of crashes. The
 * material accessors build on their first call, keep the result in a function-local static and
 * return a reference to the same objects from then on. The skin list takes its blue pair from the
 * template accessors, so the Blue skin and the templates are one pair of materials, while
 * CrashColor reads the table directly and creates nothing.
 */
#include "screens/SkinMaterials.hpp"

#include <string>

#include "engine/render/Material.hpp"

namespace SkinContent {

namespace {

using eng::Color;
using S = SkinMaterialTypeEnum;

// One row of the table: dark and light feed the material pair, spark feeds only CrashColor, and
// name ends both material names.
struct SkinLook {
  S type;
  const char* name;
  Color dark;
  Color light;
  Color spark;
};

// The skins' colours. Camo and the building-site skin read as their theme through contrast rather
// than pattern: the parts are plain pieces.
const SkinLook kLooks[] = {
    {S::Blue, "Blue", Color(0.1f, 0.22f, 0.55f), Color(0.3f, 0.58f, 0.95f), Color(0.55f, 0.8f, 1.0f)},
    {S::Camo, "Camo", Color(0.25f, 0.3f, 0.16f), Color(0.55f, 0.56f, 0.34f), Color(0.8f, 0.85f, 0.5f)},
    {S::Green, "Green", Color(0.08f, 0.4f, 0.16f), Color(0.36f, 0.8f, 0.32f), Color(0.6f, 1.0f, 0.5f)},
    {S::Orange, "Orange", Color(0.62f, 0.27f, 0.05f), Color(1.0f, 0.6f, 0.18f), Color(1.0f, 0.75f, 0.3f)},
    {S::Purple, "Purple", Color(0.3f, 0.1f, 0.45f), Color(0.66f, 0.4f, 0.92f), Color(0.85f, 0.6f, 1.0f)},
    {S::UnderConstructor, "UnderConstructor", Color(0.12f, 0.12f, 0.12f), Color(0.98f, 0.8f, 0.1f),
     Color(1.0f, 0.9f, 0.3f)},
    {S::XMas, "XMas", Color(0.55f, 0.06f, 0.1f), Color(0.95f, 0.95f, 0.92f), Color(1.0f, 0.4f, 0.4f)},
    {S::Yellow, "Yellow", Color(0.7f, 0.52f, 0.05f), Color(1.0f, 0.9f, 0.3f), Color(1.0f, 0.95f, 0.5f)},
};

std::shared_ptr<eng::Material> Paint(const std::string& name, Color c) {
  return eng::Material::Create("Standard", name, c);
}

std::vector<SkinMaterial> MakeSkins() {
  std::vector<SkinMaterial> skins;
  for (const SkinLook& look : kLooks) {
    // Blue reuses the shared templates; building it from its row would give a second pair with the
    // same names but separate objects.
    if (look.type == S::Blue) {
      skins.push_back({look.type, DarkBlue(), LightBlue()});
      continue;
    }
    // The prefix keeps its trailing space, so Camo yields "MAT_Skin_Dark Camo" and "MAT_Skin_Light
    // Camo".
    skins.push_back({look.type, Paint(std::string("MAT_Skin_Dark ") + look.name, look.dark),
                     Paint(std::string("MAT_Skin_Light ") + look.name, look.light)});
  }
  return skins;
}

}  // namespace

const std::shared_ptr<eng::Material>& DarkBlue() {
  // Index 0 relies on Blue staying the first row of kLooks; reordering the table would recolour
  // the templates.
  static const auto m = Paint(kDarkBlueName, kLooks[0].dark);
  return m;
}

const std::shared_ptr<eng::Material>& LightBlue() {
  static const auto m = Paint(kLightBlueName, kLooks[0].light);
  return m;
}

const std::vector<SkinMaterial>& ShippedSkins() {
  static const std::vector<SkinMaterial> skins = MakeSkins();
  return skins;
}

const EnemyPaint& ShippedEnemyPaint() {
  static const EnemyPaint paint{Paint("MAT_Enemy_Dark Red", Color(0.5f, 0.05f, 0.06f)),
                                Paint("MAT_Enemy_Light Red", Color(0.92f, 0.2f, 0.18f)),
                                Paint("MAT_Enemy_Character Red", Color(0.78f, 0.08f, 0.1f)),
                                Paint("MAT_Enemy_Soldier Skins", Color(0.93f, 0.74f, 0.6f)),
                                Paint("MAT_Level4 Diamond", Color(0.62f, 0.93f, 1.0f))};
  return paint;
}

Color CrashColor(SkinMaterialTypeEnum skin) {
  for (const SkinLook& look : kLooks)
    if (look.type == skin) return look.spark;
  // Reached only by a value without a row, such as the integer 8 cast to the enum.
  return Color::white();
}

}  // namespace SkinContent
