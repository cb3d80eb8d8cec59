#pragma once
// A fight on the real stage: the game scene at a level and chapter (optionally in new game+),
// with the thorn option set, Fight pressed and both trucks built; helpers to reach the stage's
// walls and to stand test parts in it.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Storage.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "foundation/DeveloperOptions.hpp"
#include "foundation/GameManager.hpp"
#include "foundation/GameSetup.hpp"
#include "opponents/LevelBackgroundManager.hpp"
#include "opponents/ThornController.hpp"
#include "tests/truck/FightFixture.hpp"
#include "truck/parts/GameItem.hpp"
#include "truck/parts/PartTemplates.hpp"

namespace stagetest {

class StageFixture : public trucktest::FightFixture {
 protected:
  ~StageFixture() override { eng::Storage::DeleteKey(Vornik::GameManager::newGameKey); }

  static Vornik::GameManager* Gm() { return Vornik::GameManager::Instance(); }
  static LevelBackgroundManager* Stage() { return LevelBackgroundManager::Instance(); }
  static ThornController* Wall(size_t i) { return Stage()->ThornControllers.at(i).Get(); }

  // The game scene in build mode at a level and chapter.
  void LoadStage(int level, int chapter = 0, bool newGame = false, bool thorns = true) {
    if (newGame)
      eng::Storage::SetInt(Vornik::GameManager::newGameKey, Vornik::GameManager::kNewGameUnlocked);
    else
      eng::Storage::DeleteKey(Vornik::GameManager::newGameKey);
    SaveBuild(trucktest::kSixParts, level);
    Game().CurrentLevelData->ChapterId = chapter;
    Vornik::RegisterGameScenes();
    world->LoadSceneNow(Vornik::kGameSceneName);
    Seconds(1.5);
    Vornik::DeveloperOptions::Instance()->optionsValueDatabase->IsThornsEnable = thorns;
  }
  // ... and its fight, live, the enemy holding still.
  void FightAt(int level, int chapter = 0, bool newGame = false, bool thorns = true) {
    LoadStage(level, chapter, newGame, thorns);
    Gm()->FightButtonClicked();
    Seconds(2.2);
    ASSERT_TRUE(Gm()->IsFightLive());
    HoldEnemyThrottle(0);
  }
  // Runs frames until the game clock stands `seconds` after the fight began.
  void UntilFightTime(double seconds) {
    while (eng::Time::timeSinceLevelLoad() < Gm()->beginTime + seconds) Frames(1);
  }
  // Both trucks beyond the right wall's start, out of the walls' way, still on the slab.
  static void ParkTrucks() {
    const std::pair<Vornik::QV::Truck::TruckManager*, float> moves[] = {{PlayerRecord(), 27}, {EnemyRecord(), 21}};
    for (const auto& [record, shift] : moves)
      for (const auto& handle : record->Items())
        if (eng::Rigidbody* rb = handle ? handle->Rb.Get() : nullptr) {
          rb->SetPosition(rb->position() + eng::Vector3(shift, 0, 0));
          rb->SetVelocity(eng::Vector3::zero());
        }
  }
  // A free part from its template: a player part on layer 6, moving freely without gravity.
  GameItem* FreePart(GameItemTypeEnum type, eng::Vector3 at, float health = 10000) {
    eng::Object* o = world->Instantiate(PartTemplates::TemplateName(type));
    GameItem* part = o->GetComponent<GameItem>();
    part->Health = health;
    eng::Rigidbody* rb = o->GetComponent<eng::Rigidbody>();
    rb->SetIsKinematic(false);
    rb->SetUseGravity(false);
    rb->SetPosition(at);
    rb->SetVelocity(eng::Vector3::zero());
    part->Rb.Reset(rb);
    return part;
  }
};

}  // namespace stagetest
