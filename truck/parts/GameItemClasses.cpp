#include "truck/parts/GameItemClasses.hpp"

#include <algorithm>

#include "engine/core/Log.hpp"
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
#include "weapons/WeaponBehaviours.hpp"

namespace Vornik::QV::GameItems {

namespace {

using FirebaseSystem::VornFirebaseManager;

GameItem* AddClass(eng::Object& o, GameItemTypeEnum type) {
  if (const WeaponEntry* weapon = WeaponRegistry::Find(type)) return weapon->addClass(o);
  using T = GameItemTypeEnum;
  switch (type) {
    case T::Body: return o.AddComponent<Seat>();
    case T::BonusBox: return o.AddComponent<BonusBox>();
    case T::Block: return o.AddComponent<Block>();
    case T::Wheel:
    case T::Wheel_2: return o.AddComponent<Wheel>();
    case T::Track: return o.AddComponent<Track>();
    case T::Excavator: return o.AddComponent<Excavator>();
    case T::Nos: return o.AddComponent<Nos>();
    case T::Shield:
    case T::Shield_2: return o.AddComponent<Shield>();
    case T::ArtilleryGun: return o.AddComponent<Artillerygun>();
    case T::Blazer: return o.AddComponent<Blazer>();
    case T::ShortCircularSaw: return o.AddComponent<CircularSaw>();
    case T::LongCircularSaw: return o.AddComponent<LongCircularSaw>();
    case T::FireGun: return o.AddComponent<Firegun>();
    case T::Hammer: return o.AddComponent<Hammer>();
    case T::Harpoon: return o.AddComponent<Harpoon>();
    case T::Laser: return o.AddComponent<Laser>();
    case T::MiniGun: return o.AddComponent<Minigun>();
    case T::Rocket: return o.AddComponent<Rocket>();
    case T::Shotgun: return o.AddComponent<Shotgun>();
    case T::Spear: return o.AddComponent<Spear>();
    case T::TeslaGun: return o.AddComponent<Teslagun>();
    default: break;  // a weapon registers its class
  }
  return nullptr;
}

bool IsBonusLevel() {
  const auto& game = JsonDataSaveLoadManager::GameData;
  return game && game->CurrentLevelData && game->CurrentLevelData->IsBonusLevel();
}

int SavedEnemyDataIndex() {
  const auto& game = JsonDataSaveLoadManager::GameData;
  return game && game->CurrentLevelData ? game->CurrentLevelData->EnemyDataIndex : 0;
}

// The physics wheels come on for the fight on the given layer, each driving along the stage the
// way its truck faces: the enemy's truck is mirrored and drives towards -x.
void EnableWheelColliders(Truck::WheelController* controller, int wheelLayer, bool enemy) {
  if (!controller) return;
  const eng::Quaternion facing = eng::Quaternion::LookRotation(enemy ? eng::Vector3::left() : eng::Vector3::right());
  for (const auto& handle : controller->GetWheelColliders()) {
    eng::WheelCollider* wheel = handle.Get();
    if (!wheel) continue;
    wheel->gameObject()->SetLayer(wheelLayer);
    wheel->gameObject()->transform().SetLocalRotation(facing);
    wheel->SetEnabled(true);
  }
}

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
  item->Type = type;
  return item;
}

// ---- body, bonus box, block

void Seat::RegisterBody(int _layer) {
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
  RegisterBody(_layer);
  if (SavedEnemyDataIndex() == 0) {
    Health = kTutorialBodyHealth;
    return;
  }
  Health = GameManager::GetHealthFromUpgrade(_health.Value, *this);
  if (PlayerTYPE != PlayerType::Enemy) return;
  DebugExtensions::LogError("Enemy Seat Health: " + DebugExtensions::Number(Health));
  Health = VornFirebaseManager::GetHealthValue(Health, true);
  DebugExtensions::LogError("Updated Enemy Seat Health from Firebase: " + DebugExtensions::Number(Health));
}

void Seat::ForceToStickmanRagdoll() {
  ForEach(StickmanRagdollControllers, [this](StickmanController& pilot) {
    if (!pilot.gameObject()->activeSelf()) return;
    pilot.transform()->SetParent(nullptr);
    pilot.EnableRagdoll();
    pilot.ForceToRagdoll(RagdollForce);
  });
}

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
  const GameManager* manager = GameManager::Instance();
  const float percent = static_cast<float>(manager ? manager->BonusBlocksHealth : 0);
  Health = _health.Value * percent / 100.0f;
}

// ---- wheels and tracks

void Wheel::Setup(int _layer, const GameItemValue& _health, const GameItemValue& _damage) {
  GameItem::Setup(_layer, _health, _damage);
  SwapToFightCollider(gridItemCollider, gameItemCollider);
  const bool enemy = _layer == Layers::EnemyLayer;
  const int wheelLayer = enemy ? Layers::EnemyWheelLayer : Layers::PlayerWheelLayer;
  EnableWheelColliders(GetWheelController(), wheelLayer, enemy);
  if (eng::Object* hit = wheel_hit_Collider.Get()) {
    hit->SetActive(true);
    hit->SetLayer(wheelLayer);
  }
  OnSetupCallback();
  OnLayerChangedCallback(_layer);
}

void Track::Setup(int _layer, const GameItemValue& _health, const GameItemValue& _damage) {
  GameItem::Setup(_layer, _health, _damage);
  SwapToFightCollider(gridItemCollider, gameItemCollider);
  EnableWheelColliders(GetWheelController(), _layer, _layer == Layers::EnemyLayer);
  if (eng::Object* treads = trackTireObjs.Get()) treads->SetActive(true);
  const PlayerType side = _layer == Layers::PlayerLayer ? PlayerType::Player : PlayerType::Enemy;
  ForEach(trackWheelControllerList, [side](TrackWheelController& tread) { tread.Setup(side); });
}

// ---- excavator, nitro, shield

void Excavator::Setup(int _layer, const GameItemValue& _health, const GameItemValue& _damage) {
  GameItem::Setup(_layer, _health, _damage);
  if (eng::Collider* main = Cldr.Get()) main->SetEnabled(false);
  ForEach(excavatorColliders, [_layer](eng::Collider& c) { ShowOnLayer(c, _layer); });
  AfterStartDelay(*this, [this] { SetAnimatorsEnabled(*this, true); });
}

void Excavator::SetActivate(bool _isActive) {
  if (StaysOff(*this, _isActive)) return;
  SetAnimatorsEnabled(*this, _isActive);
}

void Excavator::ExplosionToHIGH(bool& isPropCreated) {
  ForEach(excavatorColliders, [](eng::Collider& c) { c.SetEnabled(false); });
  GameItem::ExplosionToHIGH(isPropCreated);
}

void Nos::Setup(int _layer, const GameItemValue& _health, const GameItemValue& _damage) {
  GameItem::Setup(_layer, _health, _damage);
  ForEach(nosList, [](NosItem& nozzle) { nozzle.PlayNosEnableRoutine(); });
}

void Nos::SetActivate(bool _isActive) {
  if (StaysOff(*this, _isActive)) return;
  ForEach(nosList, [_isActive](NosItem& nozzle) { nozzle.IsNosEnable = _isActive; });
}

void Shield::Setup(int _layer, const GameItemValue& _health, const GameItemValue& _damage) {
  GameItem::Setup(_layer, _health, _damage);
  SetColliderEnable(false);
  if (eng::Collider* main = Cldr.Get()) main->SetEnabled(true);
  ForEach(shieldColliders, [_layer](eng::Collider& c) { ShowOnLayer(c, _layer); });
  OnSetupCallbackWithPlayerType(PlayerTYPE);
}

// ---- artillery, blazer

void Artillerygun::Setup(int _layer, const GameItemValue& _health, const GameItemValue& _damage) {
  GameItem::Setup(_layer, _health, _damage);
  damageValue = GameManager::GetDamageFromUpgrade(_damage.Value, *this);
  ForEach(artilleryGunsList, [this](ArtilleryGunItem& a) { a.SetDamageValue(damageValue)->SetupToFire(); });
}

void Artillerygun::SetActivate(bool _isActive) {
  if (StaysOff(*this, _isActive)) return;
  GameItem::SetActivate(_isActive);
  ForEach(artilleryGunsList, [_isActive](ArtilleryGunItem& a) { _isActive ? a.SetupToFire() : a.Stop(); });
}

void Artillerygun::DisableDamage() { ForEach(artilleryGunsList, [](ArtilleryGunItem& a) { a.SetDamageValue(0); }); }

void Artillerygun::EnableDamage() {
  ForEach(artilleryGunsList, [this](ArtilleryGunItem& a) { a.SetDamageValue(damageValue); });
}

void Blazer::Setup(int _layer, const GameItemValue& _health, const GameItemValue& _damage) {
  GameItem::Setup(_layer, _health, _damage);
  damageValue = GameManager::GetDamageFromUpgrade(_damage.Value, *this);
  ForEach(blazerList, [this](BlazerItem& b) { b.Setup(damageValue); });
}

void Blazer::SetActivate(bool _isActive) {
  if (StaysOff(*this, _isActive)) return;
  GameItem::SetActivate(_isActive);
  ForEach(blazerList, [_isActive](BlazerItem& b) {
    b.IsEnable = _isActive;
    _isActive ? b.ActivateBlazer() : b.OnBlazerRotateAnimationStoped();
  });
}

void Blazer::DisableDamage() { ForEach(blazerList, [](BlazerItem& b) { b.SetDamage(0); }); }

void Blazer::EnableDamage() { ForEach(blazerList, [this](BlazerItem& b) { b.SetDamage(damageValue); }); }

// ---- circular saws

namespace {

void ForEachSaw(const std::vector<eng::Handle<eng::Object>>& saws, const std::function<void(eng::Object&)>& f) {
  ForEach(saws, [&f](eng::Object& saw) { f(saw); });
}

void ForEachSawItem(const std::vector<eng::Handle<eng::Object>>& saws, const std::function<void(CircularSawItem&)>& f) {
  ForEachSaw(saws, [&f](eng::Object& saw) {
    if (auto* item = saw.GetComponent<CircularSawItem>()) f(*item);
  });
}

}  // namespace

void CircularSaw::SetSawsDamage(float damage) {
  ForEachSawItem(circulColliders, [damage](CircularSawItem& s) { s.DamageAmount = damage; });
}

void CircularSaw::Setup(int _layer, const GameItemValue& _health, const GameItemValue& _damage) {
  GameItem::Setup(_layer, _health, _damage);
  ForEachSaw(circulColliders, [_layer](eng::Object& saw) { saw.SetLayer(_layer); });
  // The blade cuts through its own grid collider, the last one the part lists.
  if (colliders.empty()) {
    eng::Log::Error("VORN| " + gameObject()->name + ": a saw part lists no collider; none is switched off");
  } else if (eng::Collider* last = colliders.back().Get()) {
    last->SetEnabled(false);
  }
  AfterStartDelay(*this, [this] {
    ForEachSaw(circulColliders, [](eng::Object& saw) { saw.SetActive(true); });
    SetAnimatorsEnabled(*this, true);
  });
  damageValue = GameManager::GetDamageFromUpgrade(_damage.Value, *this);
  ForEachSaw(circulColliders, [](eng::Object& saw) { saw.SetActive(true); });
  SetSawsDamage(damageValue);
}

void CircularSaw::SetActivate(bool _isActive) {
  if (StaysOff(*this, _isActive)) return;
  GameItem::SetActivate(_isActive);
  ForEachSawItem(circulColliders, [_isActive](CircularSawItem& s) { s.CanDamage = _isActive; });
  SetAnimatorsEnabled(*this, _isActive);
}

void CircularSaw::DisableDamage() { SetSawsDamage(0); }

void CircularSaw::EnableDamage() { SetSawsDamage(damageValue); }

void CircularSaw::ExplosionToHIGH(bool& isPropCreated) {
  ForEachSaw(circulColliders, [](eng::Object& saw) { saw.SetActive(false); });
  SetAnimatorsEnabled(*this, false);
  GameItem::ExplosionToHIGH(isPropCreated);
}

void LongCircularSaw::SetActivate(bool _isActive) {
  if (StaysOff(*this, _isActive)) return;
  CircularSaw::SetActivate(_isActive);
  ForEachSaw(circulColliders, [_isActive](eng::Object& saw) {
    if (auto* item = saw.GetComponent<CircularSawItem>()) item->CanDamage = _isActive;
    if (saw.transform().childCount() > 0) saw.transform().GetChild(0)->gameObject()->SetActive(_isActive);
  });
  SetAnimatorsEnabled(*this, _isActive);
}

// ---- flamethrower

namespace {

void ForEachFlame(const std::vector<eng::Handle<eng::Object>>& flames, const std::function<void(eng::Object&, FireGunItem&)>& f) {
  ForEach(flames, [&f](eng::Object& flame) {
    if (auto* item = flame.GetComponent<FireGunItem>()) f(flame, *item);
  });
}

}  // namespace

void Firegun::Setup(int _layer, const GameItemValue& _health, const GameItemValue& _damage) {
  GameItem::Setup(_layer, _health, _damage);
  damageValue = GameManager::GetDamageFromUpgrade(_damage.Value, *this);
  // The flame's own objects sit on the default layer: its trigger reaches either side's parts.
  constexpr int kFlameLayer = 0;
  ForEachFlame(firegunColliders, [this, _layer](eng::Object& flame, FireGunItem& fire) {
    flame.SetActive(true);
    flame.SetLayer(kFlameLayer);
    fire.ItemLayer = _layer;
    fire.DamageAmount = damageValue;
    if (_layer == Layers::EnemyLayer) fire.SetJointReverseAnimation();
  });
  // Run on the game manager, so it checks by itself that the part is still there.
  eng::Handle<Firegun> self(this);
  GameManager::StartCallEventCoroutine(eng::WaitForSeconds(kPartStartDelay), [self] {
    Firegun* part = self.Get();
    if (!part || StaysOff(*part, true)) return;
    ForEachFlame(part->firegunColliders, [](eng::Object& flame, FireGunItem& fire) {
      if (auto* c = flame.GetComponent<eng::Collider>()) c->SetEnabled(true);
      fire.SetFireActive(true);
    });
    SetAnimatorsEnabled(*part, true);
  });
  SetColliderEnable(false);
}

void Firegun::SetActivate(bool _isActive) {
  if (StaysOff(*this, _isActive)) return;
  GameItem::SetActivate(_isActive);
  std::erase_if(firegunColliders, [](const eng::Handle<eng::Object>& flame) { return !flame; });
  ForEachFlame(firegunColliders, [_isActive](eng::Object&, FireGunItem& fire) {
    fire.SetFireActive(_isActive);
    _isActive ? fire.StartFire() : fire.StopFire();
  });
}

void Firegun::DisableDamage() {
  ForEachFlame(firegunColliders, [](eng::Object&, FireGunItem& fire) { fire.DamageAmount = 0; });
}

void Firegun::EnableDamage() {
  ForEachFlame(firegunColliders, [this](eng::Object&, FireGunItem& fire) { fire.DamageAmount = damageValue; });
}

void Firegun::ExplosionToHIGH(bool& isPropCreated) {
  ForEach(firegunColliders, [](eng::Object& flame) { flame.SetActive(false); });
  GameItem::ExplosionToHIGH(isPropCreated);
}

// ---- hammer, harpoon, laser

void Hammer::Setup(int _layer, const GameItemValue& _health, const GameItemValue& _damage) {
  GameItem::Setup(_layer, _health, _damage);
  damageValue = GameManager::GetDamageFromUpgrade(_damage.Value, *this);
  ForEach(hammerList, [this](HammerItem& h) { h.Setup(damageValue); });
}

void Hammer::DisableDamage() { ForEach(hammerList, [](HammerItem& h) { h.damage = 0; }); }

void Hammer::EnableDamage() { ForEach(hammerList, [this](HammerItem& h) { h.damage = damageValue; }); }

void Harpoon::Setup(int _layer, const GameItemValue& _health, const GameItemValue& _damage) {
  GameItem::Setup(_layer, _health, _damage);
  damageValue = GameManager::GetDamageFromUpgrade(_damage.Value, *this);
  ForEach(harpoonList, [this](HarpoonItem& h) { h.Setup(damageValue); });
}

void Harpoon::SetActivate(bool _isActive) {
  if (StaysOff(*this, _isActive)) return;
  GameItem::SetActivate(_isActive);
  ForEach(harpoonList, [_isActive](HarpoonItem& h) { h.CanIShoot = _isActive; });
}

void Harpoon::DisableDamage() { ForEach(harpoonList, [](HarpoonItem& h) { h.damage = 0; }); }

void Harpoon::EnableDamage() { ForEach(harpoonList, [this](HarpoonItem& h) { h.damage = damageValue; }); }

void Laser::Setup(int _layer, const GameItemValue& _health, const GameItemValue& _damage) {
  GameItem::Setup(_layer, _health, _damage);
  damageValue = GameManager::GetDamageFromUpgrade(_damage.Value, *this);
  ForEach(laserBeams, [this, _layer](LaserBeam& beam) {
    beam.DamageAmount = damageValue;
    beam.Layer = _layer;
    beam.ActivateLaser();
  });
}

void Laser::SetActivate(bool _isActive) {
  if (StaysOff(*this, _isActive)) return;
  GameItem::SetActivate(_isActive);
  ForEach(laserBeams, [_isActive](LaserBeam& beam) { _isActive ? beam.ActivateLaser() : beam.DeactivateLaser(); });
}

void Laser::DisableDamage() { ForEach(laserBeams, [](LaserBeam& beam) { beam.DamageAmount = 0; }); }

void Laser::EnableDamage() { ForEach(laserBeams, [this](LaserBeam& beam) { beam.DamageAmount = damageValue; }); }

// ---- minigun, rockets, shotgun

void Minigun::Setup(int _layer, const GameItemValue& _health, const GameItemValue& _damage) {
  GameItem::Setup(_layer, _health, _damage);
  damageValue = GameManager::GetDamageFromUpgrade(_damage.Value, *this);
  ForEach(miniGuns, [this](MiniGunItem& m) {
    m.DamageAmount = damageValue;
    m.PlayShotEnableRoutine();
  });
}

void Minigun::SetActivate(bool _isActive) {
  if (StaysOff(*this, _isActive)) return;
  GameItem::SetActivate(_isActive);
  ForEach(miniGuns, [_isActive](MiniGunItem& m) {
    m.CanIShoot = _isActive;
    // Either way the minigun drops into its cool-down.
    if (m.gameObject()->activeInHierarchy()) m.StopFiring();
  });
}

void Minigun::DisableDamage() { ForEach(miniGuns, [](MiniGunItem& m) { m.DamageAmount = 0; }); }

void Minigun::EnableDamage() { ForEach(miniGuns, [this](MiniGunItem& m) { m.DamageAmount = damageValue; }); }

void Rocket::Setup(int _layer, const GameItemValue& _health, const GameItemValue& _damage) {
  GameItem::Setup(_layer, _health, _damage);
  damageValue = GameManager::GetDamageFromUpgrade(_damage.Value, *this);
  ForEach(rockets, [this](RocketItem& r) {
    r.DamageAmount = damageValue;
    r.PlayRocketEnableRoutine();
  });
}

void Rocket::SetActivate(bool _isActive) {
  if (StaysOff(*this, _isActive)) return;
  GameItem::SetActivate(_isActive);
  ForEach(rockets, [_isActive](RocketItem& r) { r.CanIShoot = _isActive; });
}

void Rocket::DisableDamage() { ForEach(rockets, [](RocketItem& r) { r.DamageAmount = 0; }); }

void Rocket::EnableDamage() { ForEach(rockets, [this](RocketItem& r) { r.DamageAmount = damageValue; }); }

void Shotgun::Setup(int _layer, const GameItemValue& _health, const GameItemValue& _damage) {
  GameItem::Setup(_layer, _health, _damage);
  damageValue = GameManager::GetDamageFromUpgrade(_damage.Value, *this);
  ForEach(shotgunList, [this](ShotgunItem& s) {
    s.SetDamage(damageValue);
    s.PlayShotgunActivation();
  });
}

void Shotgun::SetActivate(bool _isActive) {
  if (StaysOff(*this, _isActive)) return;
  GameItem::SetActivate(_isActive);
  ForEach(shotgunList, [_isActive](ShotgunItem& s) {
    s.IsEnable = _isActive;
    s.PlayShotgunActivation();
  });
}

void Shotgun::DisableDamage() { ForEach(shotgunList, [](ShotgunItem& s) { s.SetDamage(0); }); }

void Shotgun::EnableDamage() { ForEach(shotgunList, [this](ShotgunItem& s) { s.SetDamage(damageValue); }); }

// ---- spear, tesla

void Spear::Setup(int _layer, const GameItemValue& _health, const GameItemValue& _damage) {
  GameItem::Setup(_layer, _health, _damage);
  damageValue = GameManager::GetDamageFromUpgrade(_damage.Value, *this);
  OnLayerSetup(_layer);
  OnDamageAmountSetup(damageValue);
  OnSetupCallback();
  AfterStartDelay(*this, [this] { SetActivate(true); });
}

void Spear::SetActivate(bool _isActive) {
  if (StaysOff(*this, _isActive)) return;
  GameItem::SetActivate(_isActive);
  _isActive ? OnActivate() : OnDeactivate();
}

void Spear::DisableDamage() { OnDamageAmountSetup(0); }

void Spear::EnableDamage() { OnDamageAmountSetup(damageValue); }

void Teslagun::Setup(int _layer, const GameItemValue& _health, const GameItemValue& _damage) {
  GameItem::Setup(_layer, _health, _damage);
  damageValue = GameManager::GetDamageFromUpgrade(_damage.Value, *this);
  const PlayerType target = _layer == Layers::PlayerLayer ? PlayerType::Enemy : PlayerType::Player;
  ForEach(teslaGunList, [this, target](TeslaGunItem& t) { t.SetDamage(damageValue)->SetTargetType(target)->Setup(); });
}

void Teslagun::SetActivate(bool _isActive) {
  if (StaysOff(*this, _isActive)) return;
  GameItem::SetActivate(_isActive);
  ForEach(teslaGunList, [_isActive](TeslaGunItem& t) {
    t.CanIShoot = _isActive;
    if (_isActive) t.Setup();
  });
}

void Teslagun::DisableDamage() { ForEach(teslaGunList, [](TeslaGunItem& t) { t.SetDamage(0); }); }

void Teslagun::EnableDamage() { ForEach(teslaGunList, [this](TeslaGunItem& t) { t.SetDamage(damageValue); }); }

}  // namespace Vornik::QV::GameItems
