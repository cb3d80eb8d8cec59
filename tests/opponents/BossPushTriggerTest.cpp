// The trigger under the animated boss: a player part entering it gives the player's body one
// sideways impulse; other colliders, or a player without a body, give nothing.
#include <gtest/gtest.h>

#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "foundation/SharedTypes.hpp"
#include "opponents/UnderTruckForceCollider.hpp"
#include "tests/truck/TruckFixture.hpp"
#include "truck/driving/PlayerManager.hpp"
#include "truck/driving/TruckManager.hpp"

namespace {

using Vornik::QV::Manager::PlayerManager;
using T = GameItemTypeEnum;

class BossPushTriggerTest : public trucktest::TruckFixture {
 protected:
  BossPushTriggerTest() {
    auto* players = world->CreateObject("Player Managers")->AddComponent<PlayerManager>();
    record = world->CreateObject("Player Truck Manager")->AddComponent<Vornik::QV::Truck::TruckManager>();
    players->_TruckManager.Reset(record);
    push = world->CreateObject("Under Truck Force")->AddComponent<UnderTruckForceCollider>();
    push->currentDir = -1;
  }

  // A free-floating part of the player on a layer, with a collider and a body of kMass kg.
  GameItem* FloatingPart(T type, int layer, eng::Vector3 at) {
    GameItem* part = MakePart(type, at);
    part->gameObject()->SetLayer(layer);
    auto* rb = part->gameObject()->AddComponent<eng::Rigidbody>();
    rb->SetMass(kMass);
    rb->SetUseGravity(false);
    part->Rb.Reset(rb);
    part->gameObject()->AddComponent<eng::BoxCollider>();
    return part;
  }
  void SetPlayerParts(std::vector<GameItem*> parts, GameItem* body) {
    auto list = std::make_shared<GameItemList>();
    for (GameItem* p : parts) list->emplace_back(p);
    PlayerManager::CreatePlayer(body, list, {});
  }
  static eng::Vector3 Velocity(const GameItem* part) { return part->GetComponent<eng::Rigidbody>()->velocity(); }

  static constexpr float kMass = 10;
  Vornik::QV::Truck::TruckManager* record = nullptr;
  UnderTruckForceCollider* push = nullptr;
};

TEST_F(BossPushTriggerTest, EachEnteringPlayerColliderThrowsTheBodyOnce) {
  GameItem* block = FloatingPart(T::Block, Vornik::Layers::PlayerLayer, {0, 5, 0});
  GameItem* wheel = FloatingPart(T::Wheel, Vornik::Layers::PlayerLayer, {1, 5, 0});
  GameItem* body = FloatingPart(T::Body, Vornik::Layers::PlayerLayer, {3, 5, 0});
  GameItem* enemy = FloatingPart(T::Block, Vornik::Layers::EnemyLayer, {6, 5, 0});
  SetPlayerParts({block, wheel, body}, body);
  Frames(1);

  // Colliders of another layer give nothing.
  push->OnTriggerEnter(enemy->GetComponent<eng::Collider>());
  Frames(1);
  trucktest::ExpectVectorNear(Velocity(body), {});

  // One impulse of (power x direction, power / 10, 0) per entering player collider.
  push->OnTriggerEnter(block->GetComponent<eng::Collider>());
  push->OnTriggerEnter(wheel->GetComponent<eng::Collider>());
  Frames(1);
  const float dv = push->forcePower / kMass;
  trucktest::ExpectVectorNear(Velocity(body), eng::Vector3(-2 * dv, 2 * dv * 0.1f, 0), 1e-2f);
  trucktest::ExpectVectorNear(Velocity(block), {});
}

TEST_F(BossPushTriggerTest, APlayerWithoutABodyIsNotPushed) {
  GameItem* block = FloatingPart(T::Block, Vornik::Layers::PlayerLayer, {0, 5, 0});
  SetPlayerParts({block}, nullptr);
  Frames(1);
  push->OnTriggerEnter(block->GetComponent<eng::Collider>());
  push->OnTriggerEnter(nullptr);
  Frames(1);
  trucktest::ExpectVectorNear(Velocity(block), {});
}

}  // namespace
