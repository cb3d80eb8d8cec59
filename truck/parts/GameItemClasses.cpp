/*
 * Turns a part type into a component on an object and readies that component for the fight.
 * AddGameItemOfType tries the weapon registry first and the truck's own classes second. Later each
 * class's Setup receives its side as a layer, with the health and damage rows for that side.
 * Bodies hand their rigid body to CollisionManager and their object to GameManager, while wheels
 * and tracks change from their grid collider to their fight collider and switch on their physics
 * wheels. The saved level data decides whether tutorial or bonus-level health replaces the usual
 * scaling.
 */
#include "truck/parts/GameItemClasses.hpp"

#include <algorithm>
#include <cstdio>

#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/WheelCollider.hpp"
#include "engine/ui/Animator.hpp"
#include "foundation/DebugExtensions.hpp"
#include "foundation/GameManager.hpp"
#include "foundation/JsonDataSaveLoadManager.hpp"
#include "foundation/SharedTypes.hpp"
#include "foundation/VornExtensions.hpp"
#include "opponents/StickmanController.hpp"
#include "services/VornFirebaseManager.hpp"
#include "truck/driving/CollisionManager.hpp"
#include "truck/driving/TrackWheelController.hpp"
#include "truck/parts/PartClassSupport.hpp"
#include "truck/parts/WeaponRegistry.hpp"

namespace Vornik::QV::GameItems {

namespace {

using FirebaseSystem::VornFirebaseManager;

GameItem* AddClass(eng::Object& o, GameItemTypeEnum type) {
  // The registry is asked first, so a class registered for a type listed below would win over the
  // truck's own class.
  if (const WeaponEntry* weapon = WeaponRegistry::Find(type)) return weapon->addClass(o);
  using T = GameItemTypeEnum;
  switch (type) {
    case T::Body: return o.AddComponent<Seat>();
    case T::BonusBox: return o.AddComponent<BonusBox>();
    case T::Block: return o.AddComponent<Block>();
    case T::Wheel:
    case T::Wheel_2: return o.AddComponent<Wheel>();
    case T::Track: return o.AddComponent<Track>();
    default: break;  // a weapon registers its class
  }
  return nullptr;
}

bool IsBonusLevel() {
  const auto& game = JsonDataSaveLoadManager::GameData;
  return game && game->CurrentLevelData && game->CurrentLevelData->IsBonusLevel();
}

// Without loaded level data this gives 0, the tutorial's record, so Seat::Setup then falls back to
// the fixed tutorial health.
int SavedEnemyDataIndex() {
  const auto& game = JsonDataSaveLoadManager::GameData;
  return game && game->CurrentLevelData ? game->CurrentLevelData->EnemyDataIndex : 0;
}

// The physics wheels come on for the fight on the given layer, each driving along the stage the
// way its truck faces: the enemy's truck is mirrored and drives towards -x.
void EnableWheelColliders(Truck::WheelController* controller, int wheelLayer, bool enemy) {
  if (!controller) return;
  // LookRotation points the wheel's local z axis along the stage, to +x for the player and -x for
  // the enemy. It is written as a local rotation, so it replaces whatever angle the wheel had
  // under its parent.
  const eng::Quaternion facing = eng::Quaternion::LookRotation(enemy ? eng::Vector3::left() : eng::Vector3::right());
  for (const auto& handle : controller->GetWheelColliders()) {
    eng::WheelCollider* wheel = handle.Get();
    if (!wheel) continue;
    wheel->gameObject()->SetLayer(wheelLayer);
    wheel->gameObject()->transform().SetLocalRotation(facing);
    wheel->SetEnabled(true);
  }
}

// Either handle may be empty and is then skipped. The grid collider goes off first, so the swap
// itself never has both enabled.
void SwapToFightCollider(const eng::Handle<eng::Collider>& grid, const eng::Handle<eng::Collider>& fight) {
  if (eng::Collider* c = grid.Get()) c->SetEnabled(false);
  if (eng::Collider* c = fight.Get()) c->SetEnabled(true);
}

}  // namespace

GameItem* AddGameItemOfType(eng::Object& object, GameItemTypeEnum type) {
  GameItem* item = AddClass(object, type);
  if (!item) {
    eng::Log::Error("VORN| No part class for the part type " + std::string(GameItemTypeName(type)) + " on " +
                    object.name + ": nothing registered it");
    return nullptr;
  }
  // The class alone can't tell Wheel from Wheel_2, and a new GameItem starts as Body, so the
  // requested type has to be written here.
  item->Type = type;
  return item;
}

// ---- body, bonus box, block

void Seat::RegisterBody(int _layer) {
  // Any layer other than PlayerLayer registers the body as the enemy's.
  const bool player = _layer == Layers::PlayerLayer;
  if (player)
    CollisionManager::SetPlayerBodyRB(Rb.Get());
  else
    CollisionManager::SetEnemyBodyRB(Rb.Get());
  GameManager* manager = GameManager::Instance();
  if (!manager) return;
  (player ? manager->PlayerBody : manager->EnemyBody).Reset(gameObject());
}

void Seat::Setup(int _layer, const GameItemValue& _health, const GameItemValue& /*_damage*/) {
  // Registration comes before the tutorial's early return, so tutorial bodies are known to the
  // managers as well.
  RegisterBody(_layer);
  if (SavedEnemyDataIndex() == 0) {
    Health = kTutorialBodyHealth;
    return;
  }
  // The row's value is scaled by the upgrade first. A player's body stops there, and an enemy's
  // result then goes through the Firebase value, so the two log lines show the health before and
  // after that second step.
  Health = GameManager::GetHealthFromUpgrade(_health.Value, *this);
  if (PlayerTYPE != PlayerType::Enemy) return;
  DebugExtensions::LogError("Enemy Seat Health: " + DebugExtensions::Number(Health));
  Health = VornFirebaseManager::GetHealthValue(Health, true);
  DebugExtensions::LogError("Updated Enemy Seat Health from Firebase: " + DebugExtensions::Number(Health));
}

void Seat::Start() {
  GameItem::Start();
  if (PlayerTYPE != PlayerType::Enemy) return;
  if (eng::Object* holder = pilotSeat.Get()) holder->transform().SetLocalEulerAngles(eng::Vector3(0, 180, 0));
}

// Figures that are not active are passed over, so only the pilot being shown is thrown out. Each
// one leaves the body's hierarchy before its ragdoll starts, otherwise it would keep following the
// body's transform.
void Seat::ForceToStickmanRagdoll() {
  ForEach(StickmanRagdollControllers, [this](StickmanController& pilot) {
    if (!pilot.gameObject()->activeSelf()) return;
    char at[32];
    std::snprintf(at, sizeof at, "%.2f", eng::Time::timeSinceLevelLoad());
    eng::Log::Info("VORN| " + std::string(PlayerTYPE == PlayerType::Player ? "Player" : "Enemy") + " pilot " +
                   std::string(CharacterTypeName(pilot.CharacterType)) + " thrown out at " + at + " s");
    pilot.transform()->SetParent(nullptr);
    pilot.EnableRagdoll();
    pilot.ForceToRagdoll(RagdollForce);
  });
}

// Seat::Setup is not called, so neither the tutorial health nor the upgrade and Firebase scaling
// applies. Both rows are ignored, and without a GameManager the health is 0.
void BonusBox::Setup(int _layer, const GameItemValue& /*_health*/, const GameItemValue& /*_damage*/) {
  RegisterBody(_layer);
  const GameManager* manager = GameManager::Instance();
  Health = static_cast<float>(manager ? manager->BonusHealth : 0);
}

void Block::Setup(int _layer, const GameItemValue& _health, const GameItemValue& _damage) {
  if (!IsBonusLevel()) {
    GameItem::Setup(_layer, _health, _damage);
    return;
  }
  // On a bonus level the base Setup is skipped and the row is only scaled by a percentage: a row
  // of 200 at 50 percent gives 200 * 50 / 100 = 100. Without a GameManager the percentage is 0,
  // and so is the health.
  const GameManager* manager = GameManager::Instance();
  const float percent = static_cast<float>(manager ? manager->BonusBlocksHealth : 0);
  Health = _health.Value * percent / 100.0f;
}

// ---- wheels and tracks

void Wheel::Setup(int _layer, const GameItemValue& _health, const GameItemValue& _damage) {
  GameItem::Setup(_layer, _health, _damage);
  SwapToFightCollider(gridItemCollider, gameItemCollider);
  const bool enemy = _layer == Layers::EnemyLayer;
  // The physics wheels and the hit collider share the side's wheel layer, apart from the layer of
  // the truck's other parts. Track::Setup differs here and keeps its wheels on the side's own
  // layer.
  const int wheelLayer = enemy ? Layers::EnemyWheelLayer : Layers::PlayerWheelLayer;
  EnableWheelColliders(GetWheelController(), wheelLayer, enemy);
  if (eng::Object* hit = wheel_hit_Collider.Get()) {
    hit->SetActive(true);
    hit->SetLayer(wheelLayer);
  }
  // Both events fire last, so a listener finds the colliders swapped and the wheel layers already
  // set.
  OnSetupCallback();
  OnLayerChangedCallback(_layer);
}

void Track::Setup(int _layer, const GameItemValue& _health, const GameItemValue& _damage) {
  GameItem::Setup(_layer, _health, _damage);
  SwapToFightCollider(gridItemCollider, gameItemCollider);
  EnableWheelColliders(GetWheelController(), _layer, _layer == Layers::EnemyLayer);
  // The tread graphics are shown before the tread controllers are set up for their side.
  if (eng::Object* treads = trackTireObjs.Get()) treads->SetActive(true);
  const PlayerType side = _layer == Layers::PlayerLayer ? PlayerType::Player : PlayerType::Enemy;
  ForEach(trackWheelControllerList, [side](TrackWheelController& tread) { tread.Setup(side); });
}

}  // namespace Vornik::QV::GameItems
