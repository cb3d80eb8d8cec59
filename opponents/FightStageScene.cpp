// The fight stage's switchable objects in the "Game" scene: the level place with the trap holder,
// the arena, the two thorn walls at the stage's ends and the tilt-road manager. The scenery, the
// traps and the road pieces themselves come with the opponents.
#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "foundation/GameManager.hpp"
#include "foundation/GameSetup.hpp"
#include "foundation/SceneComposer.hpp"
#include "opponents/LevelBackgroundManager.hpp"
#include "opponents/ThornController.hpp"
#include "opponents/TiltManager.hpp"
#include "opponents/TrapManager.hpp"

namespace Vornik::QV::Opponents {

namespace {

constexpr float kThornWallX = 18;  // the walls stand beyond both trucks' start places

void BuildGameScene(eng::World& world) {
  eng::Object* stage = world.CreateObject("Fight Stage");
  stage->AddComponent<TiltManager>();
  auto* traps = stage->AddComponent<TrapManager>();
  traps->TrapHolder.Reset(world.CreateObject("Trap Holder", &stage->transform()));

  auto* backgrounds = world.FindObjectOfType<LevelBackgroundManager>(true);
  if (!backgrounds) {
    eng::Log::Error("VORN| The game scene has no level background manager; the stage has no place, arena or walls");
    return;
  }
  backgrounds->place.Reset(world.CreateObject("Level Place", &stage->transform()));
  eng::Object* arena = world.CreateObject("Arena", &stage->transform());
  arena->SetActive(false);
  backgrounds->BossLevelEnvironment.Reset(arena);

  GameManager* gm = world.FindObjectOfType<GameManager>(true);
  for (float side : {-1.0f, 1.0f}) {
    eng::Object* wall = world.CreateObject(side < 0 ? "Thorn Wall Left" : "Thorn Wall Right", &stage->transform());
    wall->transform().SetPosition(eng::Vector3(side * kThornWallX, 0, 0));
    auto* rb = wall->AddComponent<eng::Rigidbody>();
    rb->SetIsKinematic(true);
    auto* thorn = wall->AddComponent<ThornController>();
    thorn->RB.Reset(rb);
    backgrounds->ThornControllers.emplace_back(thorn);
    if (gm) gm->ThornControllers.emplace_back(thorn);
  }
}

}  // namespace

// After the opponents' managers stand.
void AddFightStageBuilders() { SceneComposer::Add(kGameSceneName, 410, "fight stage", BuildGameScene); }

}  // namespace Vornik::QV::Opponents
