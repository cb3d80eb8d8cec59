// A part's hits and its death: the dent steps, the flash on the part's own materials, the throw-off
// or the debris, the slow motion, what a death cuts from its truck, and the coins enemy parts pay.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Joint.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/Renderer.hpp"
#include "foundation/PhysicsLayers.hpp"
#include "foundation/SoundManager.hpp"
#include "screens/effects/DestroyedItemSlowMotionManager.hpp"
#include "screens/effects/PropItem.hpp"
#include "screens/effects/SlowMotion.hpp"
#include "tests/foundation/FightFixture.hpp"
#include "tests/truck/TruckFixture.hpp"
#include "truck/parts/MeshDistort.hpp"
#include "truck/driving/TruckManager.hpp"

namespace {

using qvtest::FightFixture;
using T = GameItemTypeEnum;
using Vornik::QV::Manager::EnemyManager;
using Vornik::QV::Manager::PlayerManager;

// The lost share, (start - health) / start, is counted in tenths and rounded to a whole number,
// halves going to the even one. Each step adds 0.01 of force, or 0.02 on a body. A part at 25 of
// 100 has lost 7.5 tenths, rounded to 8, so 0.08; a body at 50 has lost 5, so 0.1. The count stops
// at ten steps, which is why -40 dents no deeper than 0, and health above the start gives no dent.
TEST(DentForce, OneStepPerTenthOfTheStartHealthLostHalvesToEven) {
  struct Case {
    float start, health;
    bool body;
    float force;
  };
  const std::vector<Case> cases{
      {100, 100, false, 0},     {100, 85, false, 0.02f},  // 1.5 rounds to 2
      {100, 75, false, 0.02f},                             // 2.5 rounds to 2
      {100, 65, false, 0.04f},                             // 3.5 rounds to 4
      {100, 25, false, 0.08f},  {100, 0, false, 0.1f},    {100, -40, false, 0.1f},
      {100, 50, true, 0.1f},    {100, 0, true, 0.2f},    {100, 150, false, 0},     {0, -5, false, 0},  // nothing to lose a share of
      {-10, -20, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.start) + " -> " + std::to_string(c.health));
    const float force = GameItem::DentForce(c.start, c.health, c.body);
    // A start health of 0 would put a zero under the division, so the rows without a positive
    // start must come out as a plain 0.
    EXPECT_FALSE(std::isnan(force));
    EXPECT_FLOAT_EQ(force, c.force);
  }
}

// Adds nothing to TruckFixture; it only gives these tests a suite name of their own.
class BarePart : public trucktest::TruckFixture {};

// Death comes when health reaches zero or less: 0.5 hit for 0.5 lands exactly on 0 and dies, while
// 1 hit for 0.4 keeps 0.6 and lives. The negative hit raises health from 10 to 15.
TEST_F(BarePart, DiesAtZeroHealthAndThenIgnoresEveryCall) {
  struct Case {
    float health, hit;
    bool dies;
  };
  for (const Case c : {Case{0.5f, 0.5f, true}, Case{1, 0.4f, false}, Case{10, -5, false}, Case{3, 7, true}}) {
    SCOPED_TRACE(std::to_string(c.health) + " hit for " + std::to_string(c.hit));
    GameItem* part = MakePart(T::Block);
    part->Health = c.health;
    part->DecreaseHealth("Gun", c.hit, false);
    EXPECT_EQ(part->IsDie, c.dies);
    // Health is not clamped at zero: 3 hit for 7 is left at -4.
    EXPECT_FLOAT_EQ(part->Health, c.health - c.hit);
    if (!c.dies) continue;
    part->DecreaseHealth("Gun", -100, false);
    part->DecreaseHealth("Gun", 100, false);
    EXPECT_FLOAT_EQ(part->Health, c.health - c.hit) << "a dead part takes nothing more";
  }
}

// Only these attackers' names, exactly as written, sound a hit; a table row for a nearby key (the
// gun's own boom) must not be picked for them.
TEST(HitSound, ByTheAttackersExactName) {
  using Vornik::SoundType;
  using Vornik::SoundWeaponType;
  qvtest::GameFixture game;
  eng::AudioSystem::ResetForTests();
  // The audio system owns the backend from here on. This pointer is only borrowed to read the
  // recorded calls, so it must not be used after the reset at the end.
  auto* audio = static_cast<eng::RecordingAudioBackend*>(
      &eng::AudioSystem::SetBackend(std::make_unique<eng::RecordingAudioBackend>()));
  // The clip doubles as the row's name, so the clip that was played tells which row was picked.
  auto row = [](SoundType type, SoundWeaponType weapon, const char* clip) {
    Vornik::SoundRowData r;
    r.SoundName = clip;
    r.Clip = clip;
    r.soundType = type;
    r.WeaponSoundType = weapon;
    return r;
  };
  // Each row fills just one of the two keys and leaves the other at None, so a lookup has to match
  // on the right one. The "click" and "tick" rows are decoys: no case below may play them.
  Vornik::SoundTableData table{{row(SoundType::None, SoundWeaponType::Spear, "thud"),
                                row(SoundType::MinigunBoom, SoundWeaponType::None, "shot"),
                                row(SoundType::None, SoundWeaponType::Laser, "hiss"),
                                row(SoundType::RocketBoom, SoundWeaponType::None, "pop"),
                                row(SoundType::HarpoonTargetCatch, SoundWeaponType::None, "clank"),
                                row(SoundType::None, SoundWeaponType::TeslaGun, "sparkle"),
                                row(SoundType::GunBoom, SoundWeaponType::None, "click"),
                                row(SoundType::None, SoundWeaponType::Gun, "tick")}};
  game.world->BeginBuild();
  auto* sounds = game.world->CreateObject("Sound Manager")->AddComponent<Vornik::SoundManager>();
  sounds->soundDatabase = std::make_shared<Vornik::SoundScriptable>(Vornik::SoundScriptable::FromData(table));
  GameItem* part = game.world->CreateObject("Block")->AddComponent<GameItem>();
  game.world->EndBuild();
  part->Type = T::Block;
  // Ten cases take 1 health each, so the part ends at 990 and no death gets mixed into the sounds.
  part->Health = 1000;
  // An empty clip means the hit must be silent. "minigun" checks that case matters, and "Gun" must
  // stay silent although the table has rows for it under both keys.
  const std::vector<std::pair<std::string, std::string>> cases{
      {"Spear", "thud"},    {"MiniGun", "shot"}, {"Laser", "hiss"}, {"Rocket", "pop"}, {"Harpoon", "clank"},
      {"TeslaGun", "sparkle"}, {"minigun", ""},  {"Gun", ""},       {"time", ""},     {"", ""},
  };
  for (const auto& [cause, clip] : cases) {
    SCOPED_TRACE(cause);
    // Drops the calls of the case before, so each attacker is judged by its own hit alone.
    audio->ClearCalls();
    part->DecreaseHealth(cause, 1, false);
    std::string played;
    // Joins every clip played, so a second sound on the same hit fails the comparison too, as
    // "thudtick" would against "thud".
    for (const auto& c : audio->calls())
      if (c.kind == eng::RecordingAudioBackend::Kind::Play) played += c.clip;
    EXPECT_EQ(played, clip);
  }
  // The audio system is shared by the whole process, so the recording backend must not stay behind
  // for later tests.
  eng::AudioSystem::ResetForTests();
}

class PartDamage : public FightFixture {
 protected:
  // Returns a copy, so the points can be compared with an earlier state even if the mesh is
  // changed in place.
  static std::vector<eng::Vector3> Vertices(const eng::MeshRenderer& r) { return r.mesh()->vertices(); }
  // Compares addresses only and never reads through the part pointer.
  static bool Holds(const GameItemList& parts, const GameItem* part) {
    return std::any_of(parts.begin(), parts.end(), [part](const auto& h) { return h.Get() == part; });
  }
};

// Every part of a tier draws the same paint and the same shape meshes: a hit may change only the
// hit part's own copies.
TEST_F(PartDamage, AHitDentsAndFlashesThePartsOwnCopiesNeverTheSharedTierPaint) {
  StartGame(12);
  GameItem* hit = At(3, 2);
  GameItem* other = At(1, 2);
  ASSERT_TRUE(hit && other);
  Fight();
  ASSERT_FALSE(hit->_MeshRenderers.empty());
  eng::MeshRenderer* renderer = hit->_MeshRenderers.front().Get();
  eng::MeshRenderer* otherRenderer = other->_MeshRenderers.front().Get();
  // Paint, texture and shape are taken from the block that is not hit, before the hit, so they
  // stand for what the whole tier shares.
  const std::shared_ptr<eng::Material> paint = otherRenderer->sharedMaterials().front();
  const std::shared_ptr<eng::Texture> paintTexture = paint->mainTexture();
  const std::shared_ptr<eng::Mesh> shape = otherRenderer->mesh();
  const std::vector<eng::Vector3> shapeBefore = shape->vertices();
  ASSERT_EQ(renderer->mesh(), shape) << "both blocks start on the one shared shape";
  MeshDistort* distort = hit->currentDistort.Get();
  ASSERT_NE(distort, nullptr);
  // Hits are given as shares of the start health, so the expected dent steps hold whatever health
  // the part is set up with.
  const float start = hit->ItemStartHealth;
  ASSERT_GT(start, 0);

  // 15% lost is 1.5 tenths, which rounds to 2 steps and a force of 0.02.
  hit->DecreaseHealth("Gun", start * 0.15f, false);
  EXPECT_FLOAT_EQ(distort->distortions.front().force, 0.02f);
  EXPECT_TRUE(distort->distortions.front().enabled);
  EXPECT_EQ(distort->updateCount(), 1);
  EXPECT_NE(renderer->mesh(), shape) << "the dent is made on a copy";
  EXPECT_NE(Vertices(*renderer), shapeBefore);
  EXPECT_EQ(shape->vertices(), shapeBefore);
  EXPECT_EQ(otherRenderer->mesh(), shape);
  EXPECT_EQ(renderer->sharedMaterials().front()->mainTexture(), gm->DamageTexture);
  EXPECT_NE(renderer->sharedMaterials().front(), paint);
  EXPECT_EQ(paint->mainTexture(), paintTexture) << "the tier's paint is untouched";
  EXPECT_EQ(otherRenderer->sharedMaterials().front(), paint);

  // The flash is over within a quarter of a second, and the part's own material then shows the
  // base texture.
  f.Seconds(0.25);
  EXPECT_EQ(renderer->sharedMaterials().front()->mainTexture(), gm->BaseTexture);

  // Losses add up from the start health: 15% and 10% make 25%, still 2 steps, so the force does
  // not change and the mesh is not rebuilt.
  hit->DecreaseHealth("Gun", start * 0.1f, false);
  EXPECT_EQ(distort->updateCount(), 1) << "2.5 rounds to 2: the same dent is not applied again";
  // Now 35% is lost in all: 3.5 rounds to 4, the force becomes 0.04, and the second dent is
  // applied.
  hit->DecreaseHealth("Gun", start * 0.1f, false);
  EXPECT_FLOAT_EQ(distort->distortions.front().force, 0.04f);
  EXPECT_EQ(distort->updateCount(), 2);

  // A part set up without health is hit without a NaN dent.
  other->ItemStartHealth = 0;
  other->DecreaseHealth("Gun", 1, false);
  EXPECT_FLOAT_EQ(other->lastDistortForce, 0);
  EXPECT_EQ(other->currentDistort->updateCount(), 0);
}

TEST_F(PartDamage, ADeadPartIsCutFromItsNeighboursThrownOffAndRemovedThreeSecondsLater) {
  StartGame(12);
  // With debris on, the part's object would be replaced within frames, as the burst test below
  // shows, and there would be no throw-off to look at. Slow motion is kept out so that it does not
  // change the time scale during the waits.
  qvtest::WithoutDebris();
  qvtest::WithoutSlowMotion();
  GameItem* dead = At(3, 2);
  GameItem* wheel = At(3, 1);
  ASSERT_TRUE(dead && wheel);
  Fight();
  // The id and the body's address are noted before the kill, because the survivors are searched
  // for both afterwards.
  const int id = dead->ConnectionID;
  const eng::Rigidbody* deadBody = dead->Rb.Get();
  // The handle turns empty when the object is destroyed, so the removal can be tested without
  // touching the raw part pointer, which is dangling by then.
  const eng::Handle<eng::Object> object(dead->gameObject());

  Kill(dead);
  EXPECT_TRUE(dead->IsDie);
  EXPECT_TRUE(dead->IsExploded);
  EXPECT_FALSE(Holds(PlayerManager::PlayerItems(), dead));
  EXPECT_EQ(object->layer(), Vornik::PhysicsLayers::ThrownOffLayer);
  EXPECT_EQ(dead->transform()->parent(), nullptr);
  EXPECT_FALSE(dead->Rb->isKinematic());
  EXPECT_EQ(dead->Rb->constraints(), eng::RigidbodyConstraints::None);
  // As a trigger the thrown part passes through other colliders instead of pushing them.
  EXPECT_TRUE(dead->Cldr->isTrigger());
  EXPECT_TRUE(dead->ConnectedJointsList.empty());
  f.Frames(1);  // destroyed components go at the end of the frame
  EXPECT_TRUE(object->GetComponents<eng::FixedJoint>().empty());
  // A link lives in two places, the joint records and the physics joints. The dead part may stand
  // on either side of a record, so both ids are checked.
  for (const auto& part : PlayerManager::PlayerItems()) {
    for (const ConnectedJointsData& r : part->ConnectedJointsList)
      EXPECT_TRUE(r.idItemA != id && r.idItemB != id) << GameItemTypeName(part->Type) << " still names the dead part";
    for (const eng::FixedJoint* joint : part->gameObject()->GetComponents<eng::FixedJoint>())
      EXPECT_NE(joint->connectedBody(), deadBody);
  }
  EXPECT_FALSE(wheel->IsDie) << "the wheel still hangs on the middle block";
  EXPECT_FALSE(gm->IsGameOver());

  // With the single frame above, this wait ends just past one second after the death, and the next
  // one just past three.
  f.Seconds(1.05);
  EXPECT_FALSE(dead->Cldr->isTrigger()) << "solid again a second after the throw";
  f.Seconds(2);
  EXPECT_FALSE(object) << "removed 3 s after its death";
}

// The wheel at (1, 1) is joined to the block above it and to the one beside it, so it must outlive
// the first death and fall with the second. No hit is aimed at the wheel itself.
TEST_F(PartDamage, PartsCutOffByADeathDieAsWrongPlacementAndWheelsLeaveTheTruck) {
  StartGame(12);
  GameItem* left = At(1, 2);
  GameItem* middle = At(2, 1);
  GameItem* wheel = At(1, 1);
  GameItem* otherWheel = At(3, 1);
  ASSERT_TRUE(left && middle && wheel && otherWheel);
  Fight();
  auto* record = PlayerManager::Instance()->_TruckManager.Get();
  ASSERT_EQ(record->WheelControllers().size(), 2u);

  Kill(left);
  EXPECT_FALSE(wheel->IsDie) << "held by the middle block too";
  Kill(middle);
  EXPECT_TRUE(wheel->IsDie) << "nothing holds it any more";
  EXPECT_TRUE(wheel->IsExploded);
  EXPECT_FALSE(Holds(PlayerManager::PlayerItems(), wheel));
  EXPECT_FALSE(otherWheel->IsDie);
  ASSERT_EQ(record->WheelControllers().size(), 1u);
  // The remaining entry must be a live wheel, not an emptied handle left by the lost one.
  EXPECT_NE(record->WheelControllers().front().Get(), nullptr);
  // The left block, the middle block and the cut-off wheel are gone from the list, which leaves
  // three parts.
  EXPECT_EQ(PlayerManager::PlayerItems().size(), 3u);
  EXPECT_FALSE(gm->IsGameOver());
}

// A headless fight is read from its log: each side's deaths name the part by its type alike,
// whatever its object is called.
TEST_F(PartDamage, EveryDeathIsLoggedWithItsSideItsTypeAndItsCause) {
  StartGame(12);
  Fight();
  GameItem* enemyPart = FirstOf(EnemyManager::EnemyItems(), T::Body, false);
  ASSERT_NE(enemyPart, nullptr);
  // The name is copied before the kill, since the part may be gone when the log lines are
  // compared.
  const std::string enemyType(GameItemTypeName(enemyPart->Type));
  std::vector<std::string> deaths;
  // The listener writes into a local vector by reference, so it has to be removed before the test
  // returns.
  const int id = eng::Log::AddListener([&deaths](eng::LogLevel, const std::string& line) {
    if (line.find(" died by ") != std::string::npos) deaths.push_back(line);
  });
  // The order matters, as the lines are checked by index. The player's body goes last because its
  // death takes other parts along. A kill without a named cause is logged as Gun, and an empty
  // cause as "nothing".
  Kill(At(1, 1));
  Kill(enemyPart, "Laser");
  Kill(PlayerBody(), "");
  eng::Log::RemoveListener(id);
  ASSERT_GE(deaths.size(), 3u);  // the parts the body held die after it
  // Only the start of a line is compared; what follows "at " is left open.
  const auto starts = [](const std::string& line, const std::string& head) { return line.rfind(head, 0) == 0; };
  EXPECT_TRUE(starts(deaths[0], "VORN| Player part Wheel died by Gun at ")) << deaths[0];
  EXPECT_TRUE(starts(deaths[1], "VORN| Enemy part " + enemyType + " died by Laser at ")) << deaths[1];
  EXPECT_TRUE(starts(deaths[2], "VORN| Player part Body died by nothing at ")) << deaths[2];
}

TEST_F(PartDamage, EnemyPartsPayTenCoinsEachWhileTheEnemyBodyLives) {
  StartGame(12);
  Fight();
  const int start = Game().CoinData.Coin;
  const size_t before = EnemyManager::EnemyItems().size();
  ASSERT_GE(before, 3u) << "the level's enemy has parts besides its body";

  // The list is searched again for each kill, since the first death may have taken further parts
  // off the truck.
  Kill(FirstOf(EnemyManager::EnemyItems(), T::Body, false));
  Kill(FirstOf(EnemyManager::EnemyItems(), T::Body, false));
  const size_t left = EnemyManager::EnemyItems().size();
  ASSERT_LT(left, before);
  // The pay is worked out from how far the list shrank, not from the two kills: if one of them
  // cuts off a third part, 30 coins are due, not 20.
  const int paid = 10 * static_cast<int>(before - left);
  EXPECT_EQ(Game().CoinData.Coin, start + paid) << "each part that left the enemy's truck, cut-off ones too";

  Kill(EnemyBody());
  EXPECT_TRUE(gm->IsGameCompleted());
  EXPECT_EQ(Game().CoinData.Coin, start + paid) << "parts dying with the body pay nothing";
  EXPECT_EQ(gm->GetLevelEndCoin(), paid);
  // The coins are reported once, as a single sum for the fight, not part by part.
  const auto transactions = Sent("transaction");
  ASSERT_EQ(transactions.size(), 1u);
  EXPECT_EQ(Text(transactions[0], "detail"), "fight_coins");
  EXPECT_EQ(Text(transactions[0], "soft_c"), std::to_string(paid));
}

// In a live fight a dead part gives way to its type's debris where it stood, and a death other
// than a body's, unless the truck's own check cut the part off, shakes the camera and then slows
// the fight down.
TEST_F(PartDamage, ADeadPartBurstsIntoItsDebrisAndSlowsTheFightDown) {
  StartGame(12);
  Fight();
  auto* deaths = Vornik::SlowMotion::DestroyedItemSlowMotionManager::Instance();
  ASSERT_NE(deaths, nullptr);
  GameItem* wheel = FirstOf(EnemyManager::EnemyItems(), T::Wheel);
  ASSERT_NE(wheel, nullptr);
  const eng::Handle<eng::Object> object(wheel->gameObject());
  // The position is copied now, because the wheel no longer exists when the debris is compared
  // with it.
  const eng::Vector3 at = wheel->transform()->position();

  Kill(wheel);
  EXPECT_TRUE(deaths->isCameraShake);
  f.Frames(2);
  EXPECT_FALSE(object) << "the debris stands in for it";
  const auto props = f.world->FindObjectsOfType<Vornik::Props::PropItem>();
  ASSERT_EQ(props.size(), 1u);
  EXPECT_EQ(props[0]->gameObject()->name, "Debris Wheel");
  EXPECT_LT((props[0]->transform()->position() - at).magnitude(), 1e-3f);
  EXPECT_TRUE(f.Logged("Debris \"Debris Wheel\" spawned"));
  f.Frames(20);  // the 0.3 s shake
  EXPECT_FALSE(deaths->isCameraShake);
  EXPECT_TRUE(f.Logged("Slow motion starts"));
  f.Frames(10);
  // The slowdown follows the shake instead of running beside it, and the time scale must be back
  // at exactly 1 when it ends.
  EXPECT_LT(eng::Time::timeScale(), 1);
  f.Seconds(2.5);
  EXPECT_EQ(eng::Time::timeScale(), 1);

  // Cut off by the truck's own check, a part gets its debris but no shake of its own.
  Kill(At(1, 2));
  EXPECT_TRUE(deaths->isCameraShake);
  // The shake of the ordinary death has to run out first; otherwise the check after the next kill
  // could not tell an old shake from a new one.
  f.Seconds(0.4);
  ASSERT_FALSE(deaths->isCameraShake);
  Kill(At(2, 1), "wrong_placement");
  EXPECT_FALSE(deaths->isCameraShake);
  // Nor does a body: its death ends the fight.
  Kill(PlayerBody());
  EXPECT_FALSE(deaths->isCameraShake);
  EXPECT_TRUE(gm->IsGameOver());
}

}  // namespace
