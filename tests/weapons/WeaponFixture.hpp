#pragma once
// Two truck records on an empty stage with the project's physics layers and known tuning values:
// parts are made from the shipped templates, put on a side and listed in its record.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Routine.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "foundation/GameManager.hpp"
#include "foundation/DeveloperOptions.hpp"
#include "foundation/PhysicsLayers.hpp"
#include "foundation/SharedTypes.hpp"
#include "opponents/EnemyManager.hpp"
#include "tests/truck/TruckFixture.hpp"
#include "truck/parts/PartTemplates.hpp"
#include "truck/driving/PlayerManager.hpp"
#include "truck/driving/TruckManager.hpp"

namespace weapontest {

using Vornik::QV::Manager::EnemyManager;
using Vornik::QV::Manager::PlayerManager;
using Vornik::QV::Truck::TruckManager;
using T = GameItemTypeEnum;

class WeaponFixture : public trucktest::TruckFixture {
 protected:
  WeaponFixture() {
    SetLevel(3);
    Vornik::PhysicsLayers::Apply();
    PartTemplates::RegisterAll();
    auto* options = world->CreateObject("Developer Options")->AddComponent<Vornik::DeveloperOptions>();
    options->optionsValueDatabase = std::make_shared<Vornik::OptionsValueScriptable>();
    tuning = options->optionsValueDatabase.get();
    tuning->GetWeaponsRecoilForceAmount = 10;
    tuning->MissileHittedItemForcePercent = 50;
    tuning->PercentOfForceLevels = 10;
    tuning->MaxForceLimit = 30000;
    tuning->GunDamageForce = 300;
    auto* player = world->CreateObject("Player Manager")->AddComponent<PlayerManager>();
    player->_TruckManager.Reset(world->CreateObject("Player Truck Manager")->AddComponent<TruckManager>());
    auto* enemy = world->CreateObject("Enemy Manager")->AddComponent<EnemyManager>();
    enemy->_TruckManager.Reset(world->CreateObject("Enemy Truck Manager")->AddComponent<TruckManager>());
  }

  static TruckManager& Record(PlayerType side) { return *TruckManager::OfSide(side); }

  // A part of a side standing still at a point, listed in its side's record (a body becomes the
  // record's body); gravity off so nothing moves unless pushed.
  GameItem* Part(T type, PlayerType side, eng::Vector3 at, float health = 100) {
    eng::Object* o = world->Instantiate(PartTemplates::TemplateName(type), at, eng::Quaternion::identity());
    auto* part = o->GetComponent<GameItem>();
    part->PlayerTYPE = side;
    part->Health = health;
    o->SetLayer(side == PlayerType::Enemy ? Vornik::Layers::EnemyLayer : Vornik::Layers::PlayerLayer);
    part->Rb->SetUseGravity(false);
    part->ConnectionID = static_cast<int>(Record(side).Items().size());
    Record(side).items->emplace_back(part);
    if (type == T::Body) Record(side).SetReference(part);
    return part;
  }

  // A game manager that never runs its start routine, whose CreateTruck "builds" both trucks at
  // once from the two side records and makes the fight live: it hosts delayed actions.
  Vornik::GameManager* FightManager() {
    auto* game = world->CreateObject("Game Manager")->AddComponent<Vornik::GameManager>();
    game->SetEnabled(false);
    game->truckBuilder = [](std::function<void()> onCompleted, std::function<void()>) -> eng::Routine {
      onCompleted();
      co_return;
    };
    return game;
  }

  Vornik::OptionsValueScriptable* tuning = nullptr;
};

}  // namespace weapontest
