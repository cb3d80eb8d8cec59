// The cannon's missiles on a stage of real physics: one explosion per launch whatever touches it,
// each struck part damaged once, the pool's missiles coming back for the next shots, and a launch
// whose cannon is gone meanwhile still ending in that cannon's name.
#include <vector>

#include "engine/core/World.hpp"
#include "engine/physics/Collider.hpp"
#include "tests/weapons/WeaponFixture.hpp"
#include "truck/parts/GameItemClasses.hpp"
#include "weapons/GunItem.hpp"
#include "weapons/Missile.hpp"
#include "weapons/WeaponTemplates.hpp"

namespace {

using eng::Vector3;
using weapontest::T;
using weapontest::WeaponFixture;

// Fires missiles at parts placed by hand and follows each launch to its end, by a blast, by its
// life time or by its travel limit. Some tests build a bare missile from the template and call its
// fire method themselves; others take a cannon part and launch from its pool. Both then step
// frames and compare part health, the explosion count, the end notices and where the missile went.
// Missiles are held through handles where they may be destroyed during a frame.
class MissileTest : public WeaponFixture {
 protected:
  MissileTest() { Part(T::Body, PlayerType::Enemy, Vector3(20, 10, 0), 300); }  // out of the line of fire

  // A missile of the player's side at a point, facing +x.
  Missile* MakeMissile(Vector3 at, bool kept) {
    // Made without a cannon, so the layer, damage and push that a launcher would give it are set
    // here by hand, before the caller fires it.
    eng::Object* o = world->Instantiate(WeaponTemplates::kCannonMissileTemplate, at, eng::Quaternion::identity());
    o->SetLayer(Vornik::Layers::PlayerMissileLayer);
    auto* missile = o->GetComponent<Missile>();
    missile->IsDontDestroy = kept;
    missile->DamageAmount = 20;
    missile->ExplosionForce = 300;
    return missile;
  }
  // A player's cannon part at the origin, its behaviour switched on and its pool made.
  GunItem* Cannon(GameItem** part = nullptr) {
    GameItem* gun = Part(T::Gun, PlayerType::Player, Vector3());
    if (part) *part = gun;
    GunItem* behaviour = dynamic_cast<Vornik::QV::GameItems::Gun*>(gun)->guns.at(0).Get();
    // Enabled directly instead of through the part's Setup, so there is no start delay to wait
    // for. The frame after it has to run before a caller reads the pool.
    behaviour->SetEnabled(true);
    Frames(1);
    return behaviour;
  }
  // Frames until the missile's launch is over, at most `seconds`.
  void RunWhileFlying(const eng::Handle<Missile>& missile, double seconds = 2) {
    // The handle is tested before IsFlying because a missile that is not kept can be gone after
    // any frame. The default of 2 s allows 120 frames.
    for (int i = 0; i < static_cast<int>(seconds * 60) && missile && missile->IsFlying(); ++i) Frames(1);
  }
};

TEST_F(MissileTest, OneBlastDamagesEachPartOnceAndASecondContactFindsTheLaunchOver) {
  GameItem* struck = Part(T::Block, PlayerType::Enemy, Vector3(3, 0, 0));
  for (float y : {-0.2f, 0.2f}) {  // two more colliders of the same part
    eng::Object* extra = world->CreateObject("Extra Collider", struck->transform());
    extra->SetLayer(Vornik::Layers::EnemyLayer);
    extra->transform().SetLocalPosition(Vector3(0, y, 0));
    // The two boxes span 0.05 to 0.35 above and below the part's centre, so one blast meets
    // several colliders of the same part. Counted by collider, three hits of 20 would leave 40
    // health; counted by part, 80 is left.
    extra->AddComponent<eng::BoxCollider>()->SetSize(Vector3(0.8f, 0.3f, 0.8f));
  }
  GameItem* neighbour = Part(T::Block, PlayerType::Enemy, Vector3(3, 0.95f, 0));
  GameItem* own = Part(T::Block, PlayerType::Player, Vector3(2.6f, -0.95f, 0));
  eng::Object* home = world->CreateObject("Pool");
  Missile* missile = MakeMissile(Vector3(1, 0, 0), true);
  int notices = 0;
  // The launcher is a Block here, which is why the cause reads "Block" and not the name of a
  // weapon.
  missile->Fire(15, own, Vector3(), home, [&notices] { ++notices; });
  EXPECT_EQ(missile->attacker().cause, "Block");
  RunWhileFlying(missile);

  EXPECT_EQ(missile->ExplosionCount(), 1);
  EXPECT_EQ(notices, 1);
  EXPECT_FLOAT_EQ(struck->Health, 80) << "three colliders, one part, one hit";
  EXPECT_FLOAT_EQ(neighbour->Health, 80);
  EXPECT_FLOAT_EQ(own->Health, 100) << "the blast searches the other side only";
  EXPECT_FALSE(missile->gameObject()->activeSelf());
  EXPECT_EQ(missile->transform()->parent(), &home->transform());

  // The same step's next contact, delivered after the first one ended the launch.
  eng::Collision again;
  again.colliderRef.Reset(neighbour->Cldr.Get());
  // Called by hand with the neighbour's collider: were the contact still handled, the count would
  // go to 2 and the neighbour could fall from 80 to 60.
  missile->OnCollisionEnter(again);
  EXPECT_EQ(missile->ExplosionCount(), 1);
  EXPECT_EQ(notices, 1);
  EXPECT_FLOAT_EQ(neighbour->Health, 80);
}

// Parts that no truck assembly has numbered (a robot boss's, say) all carry the same number: the
// blast tells them apart by themselves.
TEST_F(MissileTest, ABlastStrikesEveryPartInItWhateverItsNumber) {
  std::vector<GameItem*> struck;
  for (float y : {-0.6f, 0.0f, 0.6f}) {
    struck.push_back(Part(T::Block, PlayerType::Enemy, Vector3(3, y, 0)));
    // With one shared number, a blast that told parts apart by number would hurt one of the three
    // and leave the others at 100.
    struck.back()->ConnectionID = 0;
  }
  Missile* missile = MakeMissile(Vector3(1, 0, 0), false);
  missile->Fire(15, nullptr, Vector3(), nullptr, nullptr);
  // This missile is not kept, so it is watched through a handle and the raw pointer is not used
  // after the launch.
  const eng::Handle<Missile> shot(missile);
  RunWhileFlying(shot);
  for (GameItem* part : struck) EXPECT_FLOAT_EQ(part->Health, 80) << part->transform()->position().y;
}

TEST_F(MissileTest, ThePoolsMissilesComeBackAfterABlastOrTheirLifeAndAreFiredAgain) {
  GunItem* cannon = Cannon();
  // Held from here on, so that the later checks look at the same five missiles.
  const auto pool = cannon->Pool();
  ASSERT_EQ(pool.size(), 5u);
  for (const auto& m : pool) {
    EXPECT_FALSE(m->gameObject()->activeSelf());
    EXPECT_EQ(m->transform()->parent(), &cannon->missileInstancePoint->transform());
  }
  // No frame runs between these launches, so no flight can end and free a missile before the sixth
  // is asked for.
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(cannon->CreateNewMissile()) << i;
  EXPECT_FALSE(cannon->CreateNewMissile()) << "all five in flight: the shot is skipped";
  for (const auto& m : pool) {
    EXPECT_TRUE(m->IsFlying());
    EXPECT_EQ(m->gameObject()->layer(), Vornik::Layers::PlayerMissileLayer);
    EXPECT_GT(m->RB->velocity().x, 0) << "out of the muzzle towards the enemy";
  }
  Seconds(Missile::kLifeTime + 0.1);
  for (const auto& m : pool) {
    ASSERT_TRUE(m) << "kept, not destroyed";
    EXPECT_FALSE(m->gameObject()->activeSelf());
    EXPECT_EQ(m->ExplosionCount(), 0) << "touching nothing, it ends without a blast";
  }

  GameItem* target = Part(T::Block, PlayerType::Enemy, Vector3(3, 0.15f, 0));
  ASSERT_TRUE(cannon->CreateNewMissile());
  eng::Handle<Missile> shot;
  // All the others came back after their life time, so the one that is flying is the one just
  // launched.
  for (const auto& m : pool)
    if (m->IsFlying()) shot = m;
  ASSERT_TRUE(shot);
  RunWhileFlying(shot);
  EXPECT_EQ(shot->ExplosionCount(), 1);
  EXPECT_LT(target->Health, 100);
  EXPECT_FALSE(shot->gameObject()->activeSelf());
  EXPECT_EQ(shot->transform()->parent(), &cannon->missileInstancePoint->transform());
  // The shot that just exploded is back under the muzzle, so launching again must reuse the pool
  // and leave its size at 5.
  ASSERT_TRUE(cannon->CreateNewMissile());
  EXPECT_EQ(cannon->Pool().size(), 5u) << "no new missile was made";
}

TEST_F(MissileTest, AMissileWhoseCannonDiedMeanwhileStillEndsInItsNameAndSide) {
  GameItem* gun = nullptr;
  GunItem* cannon = Cannon(&gun);
  // Tier and damage are set before the launch, because the missile has to carry them itself once
  // the cannon is gone.
  gun->ItemLevelTYPE = ItemLevelType::Gold;
  cannon->DamageAmount = 30;
  GameItem* target = Part(T::Block, PlayerType::Enemy, Vector3(4, 0.15f, 0));
  ASSERT_TRUE(cannon->CreateNewMissile());
  eng::Handle<Missile> shot;
  for (const auto& m : cannon->Pool())
    if (m->IsFlying()) shot = m;
  ASSERT_TRUE(shot);
  eng::Destroy(gun->gameObject());
  // The destruction takes effect within this frame, while the missile is still on its way to the
  // target 4 units off.
  Frames(1);
  ASSERT_TRUE(shot) << "a missile in flight has left the cannon";
  EXPECT_FALSE(shot->item) << "its launcher reads as gone";
  EXPECT_EQ(shot->attacker().cause, "Gun");
  EXPECT_EQ(shot->attacker().tier, ItemLevelType::Gold);
  EXPECT_EQ(shot->attacker().side, PlayerType::Player);

  for (int i = 0; i < 120 && shot && shot->IsFlying(); ++i) Frames(1);
  // The damage of 30 set on the cannon before it died still counts: 100 - 30 = 70.
  EXPECT_FLOAT_EQ(target->Health, 70);
  Frames(1);
  EXPECT_FALSE(shot) << "with its muzzle gone it has nowhere to go back to";
}

TEST_F(MissileTest, AKeptMissileVanishesAtItsTravelLimitAndReportsItOnce) {
  eng::Object* pack = world->CreateObject("Pack");
  Missile* pellet = MakeMissile(Vector3(0, 5, 0), true);
  pellet->transform()->SetParent(&pack->transform(), true);
  pellet->UseDistanceToExplosion = true;
  pellet->DistanceToExplosion = 2;
  int notices = 0;
  // The pack stands at the origin, so the local return point (0, 5, 0) is also where the pellet
  // starts. At the limit of 2 units it has to go back there, under the pack, and not stay where it
  // vanished.
  pellet->ShotgunFire(Vector3(50, 0, 0), nullptr, Vector3(0, 5, 0), pack, [&notices] { ++notices; });
  Seconds(1.5);
  EXPECT_EQ(notices, 1);
  EXPECT_EQ(pellet->ExplosionCount(), 0) << "a vanish is no blast";
  EXPECT_FALSE(pellet->gameObject()->activeSelf());
  EXPECT_EQ(pellet->transform()->parent(), &pack->transform());
  EXPECT_EQ(pellet->transform()->localPosition(), Vector3(0, 5, 0));
}

}  // namespace
