// The fight stage in the "Game" scene: the level place with the trap holder, the chapter
// backgrounds and the arena, the two thorn walls that close the stage, the kill zone under it,
// the tilt roads and the sea, each handed to the manager that switches it.
#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "foundation/GameManager.hpp"
#include "foundation/GameSetup.hpp"
#include "foundation/JsonDataSaveLoadManager.hpp"
#include "foundation/SceneComposer.hpp"
#include "opponents/LevelBackgroundManager.hpp"
#include "opponents/StageHazards.hpp"
#include "opponents/StageScenery.hpp"
#include "opponents/ThornController.hpp"
#include "opponents/TiltManager.hpp"
#include "opponents/TrapManager.hpp"

namespace Vornik::QV::Opponents {

namespace {

// The sea's colour in build mode; the game manager's blue one takes over at fight start.
const eng::Color kSeaColor{0.3f, 0.48f, 0.55f, 1};
const eng::Color kFightSeaColor{0.12f, 0.4f, 0.82f, 1};

void AddBackgrounds(eng::World& world, eng::Transform& stage, LevelBackgroundManager& backgrounds) {
  eng::Object* holder = world.CreateObject("Backgrounds", &stage);
  for (int chapter = 0; chapter < kChapterBackgroundCount; ++chapter)
    backgrounds.DefaultLevelEnvironmentBackgrounds.emplace_back(AddChapterBackground(world, holder->transform(), chapter));

  eng::Object* arena = world.CreateObject("Arena", &stage);
  AddArenaStands(world, arena->transform());
  AddArenaWalls(world, arena->transform());
  arena->SetActive(false);
  backgrounds.BossLevelEnvironment.Reset(arena);

  // Build mode already stands before the level's chapter; the fight start chooses again.
  const auto& game = JsonDataSaveLoadManager::GameData;
  backgrounds.ActiveEnvironmentIndex = game && game->CurrentLevelData ? game->CurrentLevelData->ChapterId : 0;
  backgrounds.SetBackground(LevelBackgroundManager::BackgroundType::Default);
}

void AddThornWalls(eng::World& world, eng::Transform& stage, LevelBackgroundManager& backgrounds, GameManager* gm) {
  ThornController* left = AddThornWall(world, stage, -1);
  ThornController* right = AddThornWall(world, stage, 1);
  PairThornWalls(*left, *right);
  for (ThornController* wall : {left, right}) {
    backgrounds.ThornControllers.emplace_back(wall);
    if (gm) gm->ThornControllers.emplace_back(wall);
  }
}

void BuildGameScene(eng::World& world) {
  eng::Object* stage = world.CreateObject("Fight Stage");
  auto* tilt = stage->AddComponent<TiltManager>();
  auto* traps = stage->AddComponent<TrapManager>();
  traps->TrapHolder.Reset(world.CreateObject("Trap Holder", &stage->transform()));
  for (eng::Object* road : AddTiltRoads(world, stage->transform())) tilt->tiltRoads.emplace_back(road);
  tilt->tiltRoad.Reset(AddDeveloperTiltRoad(world, stage->transform()));
  AddKillZone(world, stage->transform());

  GameManager* gm = world.FindObjectOfType<GameManager>(true);
  auto sea = AddSea(world, stage->transform(), kSeaColor);
  if (gm) {
    gm->OceanMat = sea;
    gm->BlueColorOfOcean = kFightSeaColor;
  }

  auto* backgrounds = world.FindObjectOfType<LevelBackgroundManager>(true);
  if (!backgrounds) {
    eng::Log::Error("VORN| The game scene has no level background manager; the stage has no place, arena or walls");
    return;
  }
  backgrounds->place.Reset(world.CreateObject("Level Place", &stage->transform()));
  AddBackgrounds(world, stage->transform(), *backgrounds);
  AddThornWalls(world, stage->transform(), *backgrounds, gm);
}

}  // namespace

// After the opponents' managers stand.
void AddFightStageBuilders() {
  RegisterStageTemplates();
  SceneComposer::Add(kGameSceneName, 410, "fight stage", BuildGameScene);
}

}  // namespace Vornik::QV::Opponents
