#pragma once
// The colour tables that tie effects to looks: a pilot's death effect is tinted by its character,
// a crash's sparks by the truck's skin.
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/render/Curves.hpp"
#include "foundation/Singleton.hpp"
#include "opponents/CharacterTypes.hpp"
#include "screens/SkinTypes.hpp"

class FXColorChanger : public Vornik::Singleton<FXColorChanger> {
 public:
  struct DeathFXColorValue {
    CharacterTypeEnum CharacterType = CharacterTypeEnum::soldier;
    eng::Gradient GradientColor;
  };
  struct CrashFXColorValue {
    SkinMaterialTypeEnum SkinType = SkinMaterialTypeEnum::Blue;
    eng::Color StartColor = eng::Color::white();
  };

  std::vector<DeathFXColorValue> deathFXColorValues;
  std::vector<CrashFXColorValue> crashFXColorValue;

  // The gradient of the first entry of that character; none when it has no entry (the effect
  // keeps its own colours).
  const eng::Gradient* GetCharacterColor(CharacterTypeEnum character) const;
  // The start colour of the first entry of that skin; white when it has none.
  eng::Color GetCollisionColor(SkinMaterialTypeEnum skin) const;
  // The same from the scene's tables, white without a table.
  static eng::Color CollisionColorOf(SkinMaterialTypeEnum skin);

  // The shipped tables: a gradient per character, a spark colour per skin.
  void FillShipped();
};
