// The stage's other hazards: the kill zone under it and the arena's throwing walls.
#include <cmath>
#include <memory>
#include <string>

#include "engine/physics/PhysicsTypes.hpp"
#include "foundation/SharedTypes.hpp"
#include "opponents/TiltManager.hpp"
#include "opponents/WallImpuls.hpp"
#include "tests/opponents/StageFixture.hpp"
#include "truck/driving/PlayerManager.hpp"
#include "truck/driving/TruckManager.hpp"

namespace {

using stagetest::StageFixture;
using T = GameItemTypeEnum;
using trucktest::ExpectVectorNear;

class StageHazardsTest : public StageFixture {
 protected:
  static WallImpuls* ArenaWall() {
    return Stage()->BossLevelEnvironment->GetComponentInChildren<WallImpuls>(true);
  }
  static eng::Collision HitBy(GameItem& part) {
    eng::Collision hit;
    hit.colliderRef.Reset(part.GetComponent<eng::BoxCollider>());
    hit.rigidbodyRef.Reset(part.Rb.Get());
    return hit;
  }
};

TEST_F(StageHazardsTest, ATruckFallingOffTheStageDiesInTheKillZone) {
  FightAt(3);
  // A dead body may already have gone to its debris: none then.
  const eng::Handle<GameItem> body(PlayerRecord()->GetBody());
  for (const auto& handle : PlayerRecord()->Items())
    if (eng::Rigidbody* rb = handle ? handle->Rb.Get() : nullptr) rb->SetPosition(rb->position() + eng::Vector3(0, -20, 0));
  Seconds(0.1);
  EXPECT_TRUE(!body || body->IsDie);
  EXPECT_EQ(Gm()->ReasonOfPlayerDieAnalytics, "out_of_map");
  EXPECT_TRUE(Gm()->IsGameOver());
}

// Only a collider tagged "Item" takes its part down: a part's other colliders fall in harmlessly.
TEST_F(StageHazardsTest, TheKillZoneTakesOnlyPartsByTheirItemCollider) {
  FightAt(3);
  for (const auto& [tag, dies] : {std::pair{"Item", true}, std::pair{"Untagged", false}}) {
    SCOPED_TRACE(tag);
    GameItem* part = FreePart(T::Block, eng::Vector3(0, 1, 0));
    part->gameObject()->SetTag(tag);
    part->Rb->SetPosition(eng::Vector3(0, -24, 0));
    Seconds(0.1);
    EXPECT_EQ(part->IsDie, dies);
    EXPECT_EQ(part->Health > 0, !dies);
  }
}

// The first body of the hitting side's part list is thrown with power x direction x list size;
// an enemy part throws the enemy's body by the enemy's count.
TEST_F(StageHazardsTest, AnArenaWallThrowsTheBodyHarderTheMorePartsTheTruckHas) {
  LoadStage(20);
  WallImpuls* wall = ArenaWall();
  ASSERT_NE(wall, nullptr);
  EXPECT_GT(wall->direction.x, 0) << "the left wall throws back to the right";
  auto& playerItems = *PlayerRecord()->items;
  auto& enemyItems = *EnemyRecord()->items;

  // A truck of `parts` on `side`, the other side a lone body; the impulse the hitting body took.
  auto throwOf = [&](int parts, bool withBody, int layer, bool enemySide = false) {
    auto& items = enemySide ? enemyItems : playerItems;
    auto& other = enemySide ? playerItems : enemyItems;
    items.clear();
    other.clear();
    other.emplace_back(FreePart(T::Body, eng::Vector3(0, 90, 0)));
    GameItem* body = FreePart(withBody ? T::Body : T::Block, eng::Vector3(0, 60, 0));
    items.emplace_back(body);
    for (int i = 1; i < parts; ++i) items.emplace_back(FreePart(T::Block, eng::Vector3(4.0f * i, 60, 0)));
    body->gameObject()->SetLayer(layer);
    wall->OnCollisionEnter(HitBy(*body));
    Seconds(0.1);
    return body->Rb->velocity() * body->Rb->mass();
  };
  const eng::Vector3 one = throwOf(1, true, Vornik::Layers::PlayerLayer);
  ExpectVectorNear(one, wall->direction * wall->power, 1e-2f * wall->power);
  const eng::Vector3 twelve = throwOf(12, true, Vornik::Layers::PlayerLayer);
  ExpectVectorNear(twelve, one * 12, 1e-2f * wall->power);
  ExpectVectorNear(throwOf(7, true, Vornik::Layers::EnemyLayer, true), one * 7, 1e-2f * wall->power);
  EXPECT_EQ(throwOf(12, true, 0), eng::Vector3::zero()) << "neither side's part layer";
  EXPECT_EQ(throwOf(3, false, Vornik::Layers::PlayerLayer), eng::Vector3::zero()) << "no body to throw";
}

// A hump of the tilt roads lifts a truck driving over it and leaves it on its wheels.
TEST_F(StageHazardsTest, ATruckDrivesOverATiltRoad) {
  FightAt(3);
  eng::Object* hump = nullptr;
  for (const auto& road : TiltManager::Instance()->tiltRoads) {
    road->SetActive(road->name == "Tilt Road Left");
    if (road->name == "Tilt Road Left") hump = road.Get();
  }
  ASSERT_NE(hump, nullptr);
  eng::Rigidbody* body = Body(PlayerRecord());
  const float groundY = body->position().y;
  HoldJoystick(-1);
  float highest = groundY, worstTilt = 0;
  for (int i = 0; i < 240 && body->position().x > -13; ++i) {
    Frames(1);
    highest = std::fmax(highest, body->position().y);
    worstTilt = std::fmax(worstTilt, Tilt(*body));
  }
  EXPECT_LT(body->position().x, -11) << "over the hump's top";
  EXPECT_GT(highest - groundY, 0.25f);
  EXPECT_LT(worstTilt, 45);
}

}  // namespace
