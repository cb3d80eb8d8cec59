#pragma once
// Two bare robot-boss templates for the enemy side's tests (the shipped "Boss1" and "Boss2" carry
// heads, lights and animation these tests need not): each a boss component on the root, a truck
// object with its controller, and parts joined to the boss (a gun, a laser and a block), the body
// among them only once the enemy side has built the boss.
#include <string>

#include "engine/core/World.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "opponents/Boss1.hpp"
#include "opponents/Boss2.hpp"
#include "truck/parts/GameItem.hpp"
#include "truck/driving/TruckController.hpp"
#include "truck/driving/WheelController.hpp"

namespace enemytest {

inline constexpr const char* kTestBoss1 = "Test Boss1";
inline constexpr const char* kTestBoss2 = "Test Boss2";

inline GameItem* AddBossPart(eng::Object& parent, GameItemTypeEnum type, eng::Vector3 at) {
  eng::Object* o = eng::World::Current().CreateObject("Boss " + std::string(GameItemTypeName(type)), &parent.transform());
  o->transform().SetLocalPosition(at);
  o->AddComponent<eng::Rigidbody>()->SetIsKinematic(true);
  o->AddComponent<eng::BoxCollider>();
  auto* item = o->AddComponent<GameItem>();
  item->Type = type;
  item->PlayerTYPE = PlayerType::Enemy;
  return item;
}

template <class Boss>
void BuildTestBoss(eng::Object& root) {
  using namespace Vornik::QV::Truck;
  auto* boss = root.AddComponent<Boss>();
  eng::Object* truck = eng::World::Current().CreateObject("Boss Truck", &root.transform());
  auto* controller = truck->AddComponent<TruckController>();
  controller->movement.Reset(truck->AddComponent<TruckMovement>());
  controller->boundsShape.Reset(truck->AddComponent<TruckBounds>());
  controller->input.Reset(truck->AddComponent<TruckInputAI>());
  boss->truckController.Reset(controller);
  GameItem* body = AddBossPart(*truck, GameItemTypeEnum::Body, {});
  body->IsRobotBossBody = true;
  boss->bossBody.Reset(body);
  for (auto [type, at] : {std::pair{GameItemTypeEnum::Gun, eng::Vector3(-1, 1, 0)},
                          std::pair{GameItemTypeEnum::Laser, eng::Vector3(-1, 0, 0)},
                          std::pair{GameItemTypeEnum::Block, eng::Vector3(0, 1, 0)}}) {
    GameItem* part = AddBossPart(*truck, type, at);
    part->IsConnectedRobotBossBody = true;
    boss->allConnectedItems->emplace_back(part);
  }
  if constexpr (requires(Boss& b) { b.wheelControllers; }) {
    eng::Object* wheel = eng::World::Current().CreateObject("Boss Wheel", &truck->transform());
    boss->wheelControllers.emplace_back(wheel->AddComponent<WheelController>());
  }
}

inline void RegisterTestBosses() {
  eng::World::RegisterTemplate(kTestBoss1, BuildTestBoss<Boss1>);
  eng::World::RegisterTemplate(kTestBoss2, BuildTestBoss<Boss2>);
}

}  // namespace enemytest
