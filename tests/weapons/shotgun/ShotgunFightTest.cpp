// Whole game scenes with a shotgun in a fight: its bursts keep their clock, it shoots without a
// sound manager, a sixth shot within the packs' return time leaves without pellets, what it sent
// out goes with it, and a shotgun on either truck kills parts of the other.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "foundation/GameManager.hpp"
#include "foundation/GameSetup.hpp"
#include "foundation/SoundManager.hpp"
#include "opponents/EnemyManager.hpp"
#include "tests/truck/TruckFixture.hpp"
#include "truck/build/GridTypes.hpp"
#include "truck/driving/PlayerManager.hpp"
#include "truck/parts/GameItemClasses.hpp"
#include "weapons/Missile.hpp"
#include "weapons/shotgun/ShotgunBullets.hpp"
#include "weapons/shotgun/ShotgunItem.hpp"

namespace {

using eng::Vector3;
using trucktest::ExpectVectorNear;
using T = GameItemTypeEnum;
using Vornik::QV::Manager::EnemyManager;
using Vornik::QV::Manager::PlayerManager;

// The level's opponent in the shipped content, every enemy record replaced by one truck: a body
// on two wheels with a block and, in front, a shotgun.
constexpr const char* kShotgunEnemy =
    R"({"Enemies":[{"Name":"Enemy","ID":%ID%,"EnemyName":"Pellet Pete","PrefabData":{"EnemyGameItems":[
       {"ItemType":0,"LevelType":0,"GridPoint":{"x":2.5,"y":1.5,"z":0}},
       {"ItemType":3,"LevelType":0,"GridPoint":{"x":1.5,"y":1.5,"z":0}},
       {"ItemType":22,"LevelType":0,"GridPoint":{"x":0.5,"y":1.5,"z":0}},
       {"ItemType":1,"LevelType":0,"GridPoint":{"x":1.5,"y":0.5,"z":0}},
       {"ItemType":1,"LevelType":0,"GridPoint":{"x":2.5,"y":0.5,"z":0}}]}}]})";

class ShotgunFightTest : public trucktest::TruckFixture {
 protected:
  ShotgunFightTest() {
    // The gun comes on after a random wait: each test draws the same one whatever ran before.
    eng::Random::InitState(7);
    logId_ = eng::Log::AddListener([this](eng::LogLevel, const std::string& line) { log.push_back(line); });
  }
  ~ShotgunFightTest() override { eng::Log::RemoveListener(logId_); }

  // The third level's fight, the saved build a body with the given front part on two wheels,
  // facing right at the opponent; the thorn walls stay away. With shotgunEnemy the opponent
  // carries a shotgun.
  Vornik::GameManager* Fight(T front, bool shotgunEnemy = false) {
    if (shotgunEnemy) ShotgunEnemyContent();
    SaveBuild({{T::Body, 2, 1}, {front, 3, 1}, {T::Wheel, 2, 0}, {T::Wheel, 3, 0}}, 3);
    Vornik::RegisterGameScenes();
    world->LoadSceneNow(Vornik::kGameSceneName);
    Seconds(2);
    Vornik::DeveloperOptions::Instance()->Set_ThornsEnable(false);
    auto* game = Vornik::GameManager::Instance();
    game->FightButtonClicked();
    for (int i = 0; i < 4 * 60 && !game->IsFightLive(); ++i) Frames(1);
    return game;
  }
  void ShotgunEnemyContent() {
    const auto content = folder / "content";
    std::filesystem::copy(std::string(QV_SOURCE_DIR) + "/content", content, std::filesystem::copy_options::recursive);
    for (const auto& file : std::filesystem::directory_iterator(content / "Enemy_Databases")) {
      const std::string name = file.path().filename().string();
      std::string text = kShotgunEnemy;
      text.replace(text.find("%ID%"), 4, name.substr(0, name.find('_')));
      std::ofstream(file.path()) << text;
    }
    eng::Content::SetRoot(content.string());
  }
  ShotgunItem* ShotgunOf(PlayerType side) const {
    for (ShotgunItem* s : world->FindObjectsOfType<ShotgunItem>())
      if (s->Item && s->Item->PlayerTYPE == side) return s;
    return nullptr;
  }
  // Every part of both trucks outlasts the test.
  static void Unbreakable() {
    for (const auto& p : EnemyManager::EnemyItems()) p->Health = 1e6f;
    for (const auto& p : PlayerManager::PlayerItems()) p->Health = 1e6f;
  }
  bool Logged(const std::string& part) const {
    return std::any_of(log.begin(), log.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
  }

  std::vector<std::string> log;

 private:
  int logId_ = 0;
};

// The base starts to turn at t; the shots follow at t + 0.5, 0.8 and 1.1 s, and the next turn
// begins at t + 4.9 s. The barrels kick back at the shots and are home again by then.
TEST_F(ShotgunFightTest, ABurstShootsOnItsClockAndTheCycleComesRoundEvery4Point9Seconds) {
  auto* game = Fight(T::Shotgun);
  ASSERT_TRUE(game->IsFightLive());
  Unbreakable();
  ShotgunItem* gun = ShotgunOf(PlayerType::Player);
  ASSERT_NE(gun, nullptr);

  std::vector<double> turns, shots;
  std::vector<float> barrelsAtTurn;
  float farthestKick = 0;
  const auto barrelX = [gun] { return gun->pipes.at(0)->transform().localPosition().x; };
  bool firing = gun->isShotgunFire;
  int fired = gun->ShotsFired();
  double t = 0;
  for (int i = 0; i < 12 * 60 && turns.size() < 3; ++i) {
    Frames(1);
    t += 1.0 / 60;
    if (gun->isShotgunFire && !firing) {
      turns.push_back(t);
      barrelsAtTurn.push_back(barrelX());
    }
    firing = gun->isShotgunFire;
    farthestKick = std::max(farthestKick, barrelX());
    for (; fired < gun->ShotsFired(); ++fired) shots.push_back(t);
  }
  ASSERT_EQ(turns.size(), 3u) << "three bursts in 12 s";
  ASSERT_GE(shots.size(), 6u);
  const double frame = 1.5 / 60;
  EXPECT_NEAR(turns[1] - turns[0], 4.9, frame);
  EXPECT_NEAR(turns[2] - turns[1], 4.9, frame);
  const double after[] = {0.5, 0.8, 1.1};
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(shots[i] - turns[0], after[i], frame) << "shot " << i;
    EXPECT_NEAR(shots[3 + i] - turns[1], after[i], frame) << "shot " << 3 + i;
  }
  EXPECT_NEAR(farthestKick, gun->pipeEndPoint.x, 0.01f);
  for (float x : barrelsAtTurn) EXPECT_NEAR(x, gun->pipeStartPoint.x, 1e-3f);
}

TEST_F(ShotgunFightTest, WithoutASoundManagerTheShotgunStillShoots) {
  auto* game = Fight(T::Shotgun);
  ASSERT_TRUE(game->IsFightLive());
  Unbreakable();
  ASSERT_NE(Vornik::SoundManager::Instance(), nullptr);
  eng::Destroy(Vornik::SoundManager::Instance()->gameObject());
  Frames(1);
  ASSERT_EQ(Vornik::SoundManager::Instance(), nullptr);
  ShotgunItem* gun = ShotgunOf(PlayerType::Player);
  ASSERT_NE(gun, nullptr);
  Seconds(4);
  EXPECT_GE(gun->ShotsFired(), 3);
  EXPECT_LT(gun->bulletInstances.size(), 5u) << "packs went out";
}

// Bursts squeezed close: the sixth shot comes while all five packs and cartridges are out. It is
// still a shot (it kicks, recoils, sounds), with nothing to send.
TEST_F(ShotgunFightTest, ASixthShotWithinTheReturnTimeLeavesWithoutPellets) {
  auto* game = Fight(T::Shotgun);
  ASSERT_TRUE(game->IsFightLive());
  Unbreakable();
  ShotgunItem* gun = ShotgunOf(PlayerType::Player);
  ASSERT_NE(gun, nullptr);
  gun->shotDurationInSec = 0.05f;
  gun->coolDown = 0.1f;
  gun->shotgun_base_EndRotateDuration = gun->shotgun_base_StartRotateDuration = 0.05f;
  std::vector<eng::Handle<ShotgunBullets>> packs(gun->bulletInstances.begin(), gun->bulletInstances.end());
  ASSERT_EQ(packs.size(), 5u);
  for (int i = 0; i < 4 * 60 && gun->ShotsFired() < 6; ++i) Frames(1);
  ASSERT_EQ(gun->ShotsFired(), 6);
  EXPECT_TRUE(gun->bulletInstances.empty());
  EXPECT_TRUE(gun->cartridgeInstances.empty());
  for (const auto& pack : packs) EXPECT_TRUE(pack && pack->gameObject()->activeSelf()) << "every pack is out";
}

// Shot packs and ejected cartridges are out in the world; the part dies and is removed, and they
// go with it.
TEST_F(ShotgunFightTest, WhatTheShotgunSentOutGoesWithIt) {
  auto* game = Fight(T::Shotgun);
  ASSERT_TRUE(game->IsFightLive());
  Unbreakable();
  ShotgunItem* gun = ShotgunOf(PlayerType::Player);
  ASSERT_NE(gun, nullptr);
  std::vector<eng::Handle<eng::Object>> made;
  for (const auto& p : gun->bulletInstances) made.emplace_back(p->gameObject());
  for (const auto& c : gun->cartridgeInstances) made.emplace_back(c->gameObject());
  for (int i = 0; i < 4 * 60 && gun->ShotsFired() < 2; ++i) Frames(1);
  ASSERT_GE(gun->ShotsFired(), 2);
  const auto out = std::count_if(made.begin(), made.end(), [](const auto& o) { return o && !o->transform().parent(); });
  ASSERT_GE(out, 2) << "packs and cartridges out in the world";

  GameItem* part = gun->Item.Get();
  eng::Destroy(part->gameObject());
  Frames(1);
  for (const auto& o : made) EXPECT_FALSE(o);
  Seconds(2);  // nothing left behind calls into what is gone
}

// A shotgun on either truck: its pellets reach the other truck, and its kills are named after it.
TEST_F(ShotgunFightTest, AShotgunOnEitherSideKillsPartsOfTheOtherTruck) {
  struct Case {
    const char* name;
    PlayerType side;
    T playerFront;
    bool shotgunEnemy;
    const char* deathLine;
  };
  for (const Case& c : {Case{"the player's", PlayerType::Player, T::Shotgun, false, "Enemy part"},
                        Case{"the enemy's", PlayerType::Enemy, T::Block, true, "Player part"}}) {
    SCOPED_TRACE(c.name);
    auto* game = Fight(c.playerFront, c.shotgunEnemy);
    ASSERT_TRUE(game->IsFightLive());
    ShotgunItem* gun = ShotgunOf(c.side);
    ASSERT_NE(gun, nullptr);
    ExpectVectorNear(gun->transform()->right(), Vector3(c.side == PlayerType::Player ? -1.0f : 1.0f, 0, 0), 0.2f);
    const std::string line = std::string(c.deathLine) + " ";
    bool killed = false;
    for (int i = 0; i < 30 * 60 && !killed; ++i) {
      Frames(1);
      killed = std::any_of(log.begin(), log.end(), [&](const std::string& l) {
        return l.find(line) != std::string::npos && l.find(" died by Shotgun at ") != std::string::npos;
      });
    }
    EXPECT_TRUE(killed) << "no part of the other truck died by the shotgun in 30 s";
    log.clear();
  }
}

}  // namespace
