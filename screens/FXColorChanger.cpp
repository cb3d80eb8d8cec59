/*
 * Serves effect colours out of two lists that FillShipped rebuilds from the pilot looks and the
 * shipped skins; while a list is empty, its lookup gives the fallback.
 */
#include "screens/FXColorChanger.hpp"

#include "opponents/PilotLooks.hpp"
#include "screens/SkinMaterials.hpp"

// The pointer reaches into deathFXColorValues, so rebuilding or growing that list leaves it
// dangling.
const eng::Gradient* FXColorChanger::GetCharacterColor(CharacterTypeEnum character) const {
  for (const DeathFXColorValue& entry : deathFXColorValues)
    if (entry.CharacterType == character) return &entry.GradientColor;
  return nullptr;
}

eng::Color FXColorChanger::GetCollisionColor(SkinMaterialTypeEnum skin) const {
  for (const CrashFXColorValue& entry : crashFXColorValue)
    if (entry.SkinType == skin) return entry.StartColor;
  return eng::Color(1, 1, 1, 1);
}

eng::Color FXColorChanger::CollisionColorOf(SkinMaterialTypeEnum skin) {
  const FXColorChanger* self = Instance();
  return self ? self->GetCollisionColor(skin) : eng::Color(1, 1, 1, 1);
}

void FXColorChanger::FillShipped() {
  deathFXColorValues.clear();
  for (const PilotLooks::Look& look : PilotLooks::All()) {
    eng::Gradient gradient;
    // Each key is a value, then its time: the suit colour turns to the accent by 0.6 and back by
    // 1, while alpha falls from 1 to 0.
    gradient.SetKeys({{look.suit, 0}, {look.accent, 0.6f}, {look.suit, 1}}, {{1, 0}, {0, 1}});
    deathFXColorValues.push_back({look.character, gradient});
  }
  crashFXColorValue.clear();
  for (const SkinMaterial& skin : SkinContent::ShippedSkins())
    crashFXColorValue.push_back({skin.MaterialType, SkinContent::CrashColor(skin.MaterialType)});
}
