#pragma once
// A whole game scene on the third level fighting a small opponent of the test's own: a body on two
// wheels with a block, and on either side, if asked, a rocket launcher beside the body. The thorn
// walls stay away. Rockets are launched by hand from a launcher's pool where a test needs a flight
// of its own.
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "foundation/DeveloperOptions.hpp"
#include "foundation/GameManager.hpp"
#include "foundation/GameSetup.hpp"
#include "opponents/EnemyManager.hpp"
#include "tests/screens/effects/EffectsOff.hpp"
#include "tests/truck/LogLines.hpp"
#include "tests/truck/TruckFixture.hpp"
#include "truck/build/GridTypes.hpp"
#include "truck/driving/TruckManager.hpp"
#include "truck/parts/GameItemClasses.hpp"
#include "weapons/rocket/RocketItem.hpp"
#include "weapons/rocket/RocketMissile.hpp"

namespace rockettest {

using eng::Vector3;
using T = GameItemTypeEnum;
using Vornik::QV::Manager::EnemyManager;
using Vornik::QV::Truck::TruckManager;

class RocketFixture : public trucktest::TruckFixture {
 protected:
  // The fight is live with a launcher on the sides asked for.
  Vornik::GameManager* Fight(bool playerRocket, bool enemyRocket) {
    SaveBuild({{T::Body, 2, 1}, {playerRocket ? T::Rocket : T::Block, 3, 1}, {T::Wheel, 2, 0}, {T::Wheel, 3, 0}}, 3);
    Vornik::RegisterGameScenes();
    world->LoadSceneNow(Vornik::kGameSceneName);
    Seconds(2);  // the scene's fade-in
    Vornik::DeveloperOptions::Instance()->Set_ThornsEnable(false);
    // The opponent faces left: its front (the launcher) at the lower column.
    EnemyData record;
    record.ID = 901;
    record.EnemyName = "Rocket Test";
    for (auto [type, x, y] : {std::tuple{enemyRocket ? T::Rocket : T::Block, 1, 1}, std::tuple{T::Body, 2, 1},
                              std::tuple{T::Wheel, 1, 0}, std::tuple{T::Wheel, 2, 0}}) {
      EnemyGameItemData entry;
      entry.ItemType = type;
      entry.GridPoint = Vector3(x + 0.5f, y + 0.5f, 0);
      record.PrefabData.EnemyGameItems.push_back(entry);
    }
    EnemyManager::CreateOrEnableBattleQuestEnemy(record);
    auto* game = Vornik::GameManager::Instance();
    game->FightButtonClicked();
    for (int i = 0; i < 4 * 60 && !game->IsFightLive(); ++i) Frames(1);
    Frames(5);  // the fight's first frame switches the trucks to physics
    // Dead launchers stay whole on the stage with their rockets, and the game seconds keep pace
    // with the frames.
    qvtest::WithoutDebris();
    qvtest::WithoutSlowMotion();
    return game;
  }

  static RocketItem* Launcher(PlayerType side) {
    const TruckManager* record = TruckManager::OfSide(side);
    if (!record) return nullptr;
    for (const auto& part : record->Items())
      if (auto* rocket = dynamic_cast<Vornik::QV::GameItems::Rocket*>(part.Get()))
        return rocket->rockets.empty() ? nullptr : rocket->rockets.front().Get();
    return nullptr;
  }
  static GameItem* Body(PlayerType side) {
    const TruckManager* record = TruckManager::OfSide(side);
    return record ? record->GetBody() : nullptr;
  }

  // Takes the launcher's next pooled rocket and launches it by hand from a world point with its
  // right axis turned `degrees` about z (225: the nose 45 degrees up towards +x).
  RocketMissile* LaunchByHand(RocketItem& launcher, Vector3 at, float degrees) {
    if (launcher.MissilePool.empty()) return nullptr;
    RocketMissile* rocket = launcher.MissilePool.front().Get();
    launcher.MissilePool.pop_front();
    rocket->gameObject()->SetLayer(launcher.Item->gameObject()->layer());
    rocket->Rocket.Reset(&launcher);
    rocket->gameObject()->SetActive(true);
    rocket->transform()->SetParent(nullptr, false);
    rocket->transform()->SetLocalScale(Vector3(1, 1, 1));
    rocket->transform()->SetPosition(at);
    rocket->transform()->SetRotation(eng::Quaternion::Euler(0, 0, degrees));
    rocket->Fire();
    return rocket;
  }

  // Every rocket of the launcher is back on its rack: hidden, queued once, at rest on the rack.
  static void ExpectAllPooled(const RocketItem& launcher) {
    EXPECT_EQ(launcher.MissilePool.size(), launcher.Rockets().size());
    for (const auto& h : launcher.Rockets()) {
      ASSERT_TRUE(h);
      EXPECT_FALSE(h->gameObject()->activeSelf());
      EXPECT_FALSE(h->IsMissileFire);
      EXPECT_EQ(h->transform()->parent(), &launcher.missileInstancePoint->transform());
    }
  }

  trucktest::LogLines deaths{" died by "};
};

}  // namespace rockettest
