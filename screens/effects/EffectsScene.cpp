/*
 * Registers the debris and explosion templates and adds a builder that puts one object carrying
 * the three effect managers into the game scene.
 */
#include "screens/effects/EffectsScene.hpp"

#include "engine/core/World.hpp"
#include "foundation/GameSetup.hpp"
#include "foundation/SceneComposer.hpp"
#include "screens/effects/DestroyedItemSlowMotionManager.hpp"
#include "screens/effects/EffectTemplates.hpp"
#include "screens/effects/PropsManager.hpp"
#include "screens/effects/SlowMotion.hpp"

namespace Vornik::QV::Screens {

namespace {

void BuildGameScene(eng::World& world) {
  eng::Object* effects = world.CreateObject("Effects");
  effects->AddComponent<SlowMotion::SlowMotionSystem>();
  effects->AddComponent<SlowMotion::DestroyedItemSlowMotionManager>();
  effects->AddComponent<Props::PropsManager>();
}

}  // namespace

void AddEffectsBuilders() {
  // PropsManager spawns by template name and drops a request whose template the World does not
  // have, so the templates are registered along with the builder.
  Props::RegisterAll();
  SceneComposer::Add(kGameSceneName, 600, "effects", BuildGameScene);
}

}  // namespace Vornik::QV::Screens
