// Truck-to-truck pushes: the manager's throw of both bodies with its limits and cooldown, and
// which collisions of a ramming part ask for one in a live fight.
#include "tests/truck/FightFixture.hpp"
#include "engine/core/Time.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/PhysicsTypes.hpp"
#include "truck/driving/CollisionImpact.hpp"
#include "truck/driving/CollisionManager.hpp"
#include "truck/driving/TruckPhysicsSettings.hpp"

namespace {

using eng::Vector3;

// A bare manager with its defaults and two free bodies: the player's at the origin, the enemy's
// 3 units to its left.
class CollisionManagerTest : public trucktest::TruckFixture {
 protected:
  CollisionManagerTest() {
    manager = world->CreateObject("Collision Manager")->AddComponent<CollisionManager>();
    player = Body("Player Body", Vector3(0, 2, 0));
    enemy = Body("Enemy Body", Vector3(-3, 2, 0));
    CollisionManager::SetPlayerBodyRB(player);
    CollisionManager::SetEnemyBodyRB(enemy);
    Frames(1, 0.02);  // the bodies enter the physics world; the frame time is one physics step
  }
  eng::Rigidbody* Body(const char* name, Vector3 at) {
    eng::Object* o = world->CreateObject(name);
    o->transform().SetPosition(at);
    o->AddComponent<eng::BoxCollider>();
    auto* rb = o->AddComponent<eng::Rigidbody>();
    rb->SetUseGravity(false);
    return rb;
  }
  CollisionManager* manager;
  eng::Rigidbody* player;
  eng::Rigidbody* enemy;
};

TEST_F(CollisionManagerTest, ARammingEnemyThrowsTheRestingPlayerAwayAndStopsItself) {
  enemy->SetVelocity(Vector3(6, 0, 0));
  enemy->SetAngularVelocity(Vector3(0, 0, 2));
  CollisionManager::Impact();
  // 6 x 3000 x (0.02 x 10) = 3600 along +x and half of it upward, both held to 100.
  trucktest::ExpectVectorNear(player->velocity(), Vector3(100, 100, 0));
  trucktest::ExpectVectorNear(enemy->velocity(), Vector3::zero());
  trucktest::ExpectVectorNear(enemy->angularVelocity(), Vector3::zero());
  EXPECT_TRUE(CollisionManager::IsImpact());
}

TEST_F(CollisionManagerTest, PushesRiseWithTheOtherTrucksSpeedUpToTheLimitsAndNeverDownward) {
  manager->maxPower = 0.025f;  // the game scene's: 1.5 per unit of speed at a 0.02 s step
  manager->forceLimit = Vector3(8, 5, 0);
  struct Case {
    Vector3 enemyVelocity, playerVelocity;
    float upward;
    Vector3 playerPush, enemyPush;
  };
  const Case cases[] = {
      {{2, 0, 0}, {0, 0, 0}, 0.5f, {3, 1.5f, 0}, {0, 0, 0}},
      {{4, 0, 0}, {-2, 0, 0}, 0.5f, {6, 3, 0}, {-3, 1.5f, 0}},
      {{20, 0, 0}, {-20, 0, 0}, 0.5f, {8, 5, 0}, {-8, 5, 0}},
      {{4, 0, 0}, {-4, 0, 0}, -0.5f, {6, 0, 0}, {-6, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.enemyVelocity.x);
    manager->upwardDirection = c.upward;
    manager->coolDown = -1;
    player->SetPosition(Vector3(0, 2, 0));
    enemy->SetPosition(Vector3(-3, 2, 0));
    player->SetVelocity(c.playerVelocity);
    enemy->SetVelocity(c.enemyVelocity);
    CollisionManager::Impact();
    trucktest::ExpectVectorNear(player->velocity(), c.playerPush);
    trucktest::ExpectVectorNear(enemy->velocity(), c.enemyPush);
  }
}

TEST_F(CollisionManagerTest, OnePushPerCooldownAndStillBodiesOnlyStartIt) {
  CollisionManager::Impact();  // both at rest: nothing thrown, but the cooldown runs
  EXPECT_TRUE(CollisionManager::IsImpact());
  trucktest::ExpectVectorNear(player->velocity(), Vector3::zero());

  Frames(1, 0.11);
  EXPECT_FALSE(CollisionManager::IsImpact());
  enemy->SetVelocity(Vector3(6, 0, 0));
  CollisionManager::Impact();
  EXPECT_GT(player->velocity().x, 0);

  Frames(1, 0.05);
  player->SetVelocity(Vector3::zero());
  enemy->SetVelocity(Vector3(6, 0, 0));
  CollisionManager::Impact();  // 0.05 s after the push
  trucktest::ExpectVectorNear(player->velocity(), Vector3::zero());
  trucktest::ExpectVectorNear(enemy->velocity(), Vector3(6, 0, 0));

  Frames(1, 0.06);  // 0.11 s after it
  CollisionManager::Impact();
  EXPECT_GT(player->velocity().x, 0);
}

TEST_F(CollisionManagerTest, NothingWithoutBothBodies) {
  CollisionManager::SetEnemyBodyRB(nullptr);
  player->SetVelocity(Vector3(6, 0, 0));
  CollisionManager::Impact();
  EXPECT_FALSE(CollisionManager::IsImpact());
  trucktest::ExpectVectorNear(player->velocity(), Vector3(6, 0, 0));
}

// In a live fight: a ramming part's collisions, delivered as the physics layer does.
class CollisionImpactTest : public trucktest::FightFixture {
 protected:
  static CollisionImpact* Impact(const Vornik::QV::Truck::TruckManager* record) {
    return record->GetBody()->GetComponent<CollisionImpact>();
  }
  // A collider standing on a layer, out of the way of both trucks.
  eng::Collider* Other(int layer) {
    eng::Object* o = world->CreateObject("Other");
    o->transform().SetPosition(Vector3(0, 40, 0));
    o->SetLayer(layer);
    return o->AddComponent<eng::BoxCollider>();
  }
  static void Hit(CollisionImpact* impact, eng::Collider* other) {
    eng::Collision collision;
    collision.colliderRef.Reset(other);
    impact->OnCollisionEnter(collision);
  }
  static void Ready() { CollisionManager::Instance()->coolDown = -1; }
  // The mean velocity of a truck's parts.
  static Vector3 TruckVelocity(const Vornik::QV::Truck::TruckManager* record) {
    Vector3 sum;
    int n = 0;
    for (const auto& part : record->Items())
      if (part && part->Rb) {
        sum += part->Rb->velocity();
        ++n;
      }
    return n ? sum / static_cast<float>(n) : sum;
  }
};

TEST_F(CollisionImpactTest, OnlyAPartOfTheOtherTruckMovingFasterThanTheThresholdAsksForAPush) {
  StartFight();
  HoldEnemyThrottle(0);
  CollisionImpact* playerBody = Impact(PlayerRecord());
  CollisionImpact* enemyBody = Impact(EnemyRecord());
  ASSERT_NE(playerBody, nullptr);
  ASSERT_NE(enemyBody, nullptr);
  EXPECT_EQ(playerBody->rb.Get(), Body(PlayerRecord()));
  CollisionManager::Instance()->minVelocityForCollision = 5;  // a new manager's threshold

  struct Case {
    const char* what;
    CollisionImpact* impact;
    int otherLayer;
    float speed;
    bool push;
  };
  const Case cases[] = {
      {"player hits an enemy part", playerBody, 7, 5.01f, true},
      {"enemy hits a player part", enemyBody, 6, 5.01f, true},
      {"exactly the threshold", playerBody, 7, 5.0f, false},
      {"its own truck", playerBody, 6, 8, false},
      {"the enemy's own truck", enemyBody, 7, 8, false},
      {"the ground", playerBody, 10, 8, false},
      {"a thrown-off part", playerBody, 9, 8, false},
      {"a truck shape", playerBody, 18, 8, false},
      {"the default layer", playerBody, 0, 8, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Ready();
    c.impact->rb->SetVelocity(Vector3(c.speed, 0, 0));
    Hit(c.impact, Other(c.otherLayer));
    EXPECT_EQ(CollisionManager::IsImpact(), c.push);
  }
}

TEST_F(CollisionImpactTest, TheOlderDynamicsWithCollisionForceOffHandleNoImpact) {
  StartFight();
  HoldEnemyThrottle(0);
  auto& settings = *Vornik::QV::Truck::TruckPhysicsSettings::Instance()->physicsSettings;
  CollisionImpact* impact = Impact(PlayerRecord());
  eng::Collider* enemyPart = Other(7);
  for (const bool oldDynamics : {false, true})
    for (const bool collisionForceOff : {false, true}) {
      SCOPED_TRACE(std::to_string(oldDynamics) + std::to_string(collisionForceOff));
      settings.UseOldPhysicsDynamicSystem = oldDynamics;
      settings.DisableCollisionForce = collisionForceOff;
      Ready();
      impact->rb->SetVelocity(Vector3(6, 0, 0));
      Hit(impact, enemyPart);
      EXPECT_EQ(CollisionManager::IsImpact(), !(oldDynamics && collisionForceOff));
    }
}

TEST_F(CollisionImpactTest, RammedTrucksAreThrownApart) {
  StartFight();
  HoldEnemyThrottle(1);  // towards the player
  HoldJoystick(1);
  bool thrown = false;
  float closing = 0;
  for (int i = 0; i < 600 && !thrown; ++i) {
    closing = TruckVelocity(PlayerRecord()).x - TruckVelocity(EnemyRecord()).x;
    Frames(1);
    thrown = CollisionManager::IsImpact();
  }
  ASSERT_TRUE(thrown) << "the trucks met at speed";
  EXPECT_GT(closing, 5);
  // The welds share the bodies' throws with the rest of their trucks: the two trucks that were
  // closing now part, each with the other's momentum.
  Frames(3);
  const float parting = TruckVelocity(EnemyRecord()).x - TruckVelocity(PlayerRecord()).x;
  EXPECT_GT(parting, 1);
  EXPECT_GT(TruckVelocity(EnemyRecord()).y, 0);
}

}  // namespace
