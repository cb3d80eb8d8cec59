// The minigun's stream on an empty stage: where a hit tick ends the stream and puts its impact,
// what it deals and how often it pushes, how a stream collapses, and that the pieces a collapse
// leaves in the world go with the gun.
#include <cmath>
#include <vector>

#include "engine/core/Time.hpp"
#include "engine/render/LineRenderer.hpp"
#include "engine/ui/Particles.hpp"
#include "tests/weapons/WeaponFixture.hpp"
#include "weapons/minigun/MiniGunItem.hpp"

namespace {

using eng::Vector3;
using trucktest::ExpectVectorNear;
using Vornik::QV::GameItems::Minigun;
using weapontest::T;
using weapontest::WeaponFixture;

constexpr float kHalfBox = 0.45f;  // a part's box reaches this far from its middle

class MinigunStreamTest : public WeaponFixture {
 protected:
  // The player's minigun, firing along +x, and the world position of its muzzle.
  MiniGunItem* Gun(Vector3 at) {
    auto* part = dynamic_cast<Minigun*>(Part(T::MiniGun, PlayerType::Player, at));
    return part->miniGuns.at(0).Get();
  }
  static Vector3 Muzzle(const MiniGunItem& gun) { return gun.missileInstancePoint->transform().position(); }
  // An enemy block whose near face is `distance` ahead of the gun's muzzle.
  GameItem* BlockAhead(const MiniGunItem& gun, float distance, float health = 100) {
    return Part(T::Block, PlayerType::Enemy, Muzzle(gun) + Vector3(distance + kHalfBox, 0, 0), health);
  }
  static eng::LineRenderer& Line(const MiniGunItem& gun) { return *gun.missileRenderer.Get(); }
  static eng::Transform& Impact(const MiniGunItem& gun) { return *gun.explosionFX->transform(); }
};

// A tick deals the rate times the frame's length (50 at 60 frames a second: 0.83) to the part it
// strikes, and draws the stream to the hit; a hit level with the muzzle's own local height is a
// hit like any other. A miss draws the stream the full range ahead of the muzzle, and the impact
// effect sits at that end of it in the world.
TEST_F(MinigunStreamTest, ATickEndsTheStreamWhereTheRayEnds) {
  struct Case {
    const char* what;
    float gunY;
    bool target;
  };
  const Case cases[] = {{"a hit level with the muzzle's local height", -0.15f, true},
                        {"a hit higher up", 2, true},
                        {"a miss", 10, false}};
  float x = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MiniGunItem* gun = Gun(Vector3(x, c.gunY, 0));
    x += 300;  // each on a stretch of its own, beyond the others' range
    GameItem* block = c.target ? BlockAhead(*gun, 6) : nullptr;
    Frames(1);
    gun->DamageAmount = 50;
    gun->CreateRaycast();
    const Vector3 muzzle = Muzzle(*gun);
    const float reach = c.target ? 6 : gun->maxDistance;
    ExpectVectorNear(Line(*gun).GetPosition(1), Vector3(reach, 0, 0), 1e-2f);
    ExpectVectorNear(gun->missileEndPoint, Vector3(reach, 0, 0), 1e-2f);
    ExpectVectorNear(Impact(*gun).position(), muzzle + Vector3(reach, 0, 0), 1e-2f);
    EXPECT_TRUE(Impact(*gun).gameObject()->activeSelf());
    EXPECT_NEAR(Line(*gun).material()->mainTextureScale().x, -reach, 1e-2f) << "a dash a unit";
    if (block) {
      EXPECT_NEAR(block->Health, 100 - 50.0f / 60.0f, 1e-4f);
    }
  }
}

// However many ticks strike, the other truck's body is pushed at most every half second of the
// game clock, each time by the whole push: the minigun's is never held to the push limit.
TEST_F(MinigunStreamTest, PushesComeAtMostEveryHalfSecondAndUnlimited) {
  tuning->MinigunDamageForce = 100;
  tuning->MaxForceLimit = 1;
  MiniGunItem* gun = Gun(Vector3());
  BlockAhead(*gun, 6, 1000);
  GameItem* body = Part(T::Body, PlayerType::Enemy, Vector3(10, 5, 0));
  body->Rb->SetIsKinematic(false);
  Frames(1);
  // (2 parts - 1) x 100 x 0.5 x (1/60 s) x 1000, on a body of mass 1.
  const float push = 100 * 0.5f / 60 * 1000 / body->Rb->mass();
  std::vector<float> pushedAt;
  eng::Vector3 before = body->Rb->velocity();
  for (int i = 0; i < 120; ++i) {
    gun->CreateRaycast();
    Frames(1);
    const eng::Vector3 now = body->Rb->velocity();
    if ((now - before).magnitude() > push / 2) {
      pushedAt.push_back(eng::Time::time());
      EXPECT_NEAR((now - before).magnitude(), push, push * 0.01f);
    }
    before = now;
  }
  ASSERT_EQ(pushedAt.size(), 4u) << "ticks on 120 frames, pushes in 2 s";
  for (size_t i = 1; i < pushedAt.size(); ++i) {
    EXPECT_GE(pushedAt[i] - pushedAt[i - 1], 0.5f - 0.04f);  // within a physics step
    EXPECT_LE(pushedAt[i] - pushedAt[i - 1], 0.5f + 0.04f);
  }
}

// A burst's end takes the stream and its impact off the gun and collapses it in a time that grows
// with its length up to 15 units: a 6-unit stream fades in 0.07 s and runs into the impact in
// 0.1 s, then comes home to the part.
TEST_F(MinigunStreamTest, ASixUnitStreamCollapsesInATenthOfASecond) {
  MiniGunItem* gun = Gun(Vector3());
  BlockAhead(*gun, 6);
  constexpr double dt = 0.01;
  Frames(1, dt);
  eng::Transform* home = gun->transform()->parent();
  gun->StopFire();
  eng::LineRenderer& line = Line(*gun);
  EXPECT_EQ(line.transform()->parent(), nullptr);
  EXPECT_EQ(Impact(*gun).parent(), nullptr);
  ExpectVectorNear(line.GetPosition(1) - line.GetPosition(0), Vector3(6, 0, 0), 1e-2f);
  const Vector3 impact = Impact(*gun).position();
  auto opaque = [&line] { return line.colorGradient.Evaluate(0).a; };

  Frames(6, dt);
  EXPECT_GT(opaque(), 0.5f) << "still fading at 0.06 s";
  Frames(3, dt);
  EXPECT_FLOAT_EQ(opaque(), 0) << "faded by 0.09 s";
  EXPECT_GT((line.transform()->position() - impact).magnitude(), 0.3f) << "still on its way";
  Frames(3, dt);
  ExpectVectorNear(line.transform()->position(), impact, 1e-3f);
  EXPECT_EQ(line.transform()->parent(), home) << "home by 0.12 s";
}

// A gun destroyed while its stream collapses in the world takes the stream and the impact effect
// with it.
TEST_F(MinigunStreamTest, TheStreamLeftInTheWorldGoesWithTheGun) {
  MiniGunItem* gun = Gun(Vector3());
  BlockAhead(*gun, 6);
  Frames(1);
  gun->StopFire();
  const eng::Handle<eng::LineRenderer> line(gun->missileRenderer);
  const eng::Handle<eng::ParticleSystem> impact(gun->explosionFX);
  ASSERT_EQ(line->transform()->parent(), nullptr);
  eng::Destroy(gun->Item->gameObject());
  Frames(30);
  EXPECT_FALSE(line);
  EXPECT_FALSE(impact);
}

}  // namespace
