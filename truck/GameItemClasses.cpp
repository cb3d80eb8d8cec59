/*
 * Creates the component class that belongs to a part type and prepares wheels, tracks and cannons
 * for a fight. Setup runs the base version first, which stores the health, and then configures the
 * physics wheels or guns according to the side's layer. A cannon passes its damage and firing
 * state on to its guns, and keeps its own copy of the damage so that it can be switched off and
 * restored.
 */
#include "truck/GameItemClasses.hpp"

#include "engine/physics/WheelCollider.hpp"
#include "foundation/SharedTypes.hpp"
#include "foundation/VornExtensions.hpp"
#include "weapons/GunItem.hpp"

namespace Vornik::QV::GameItems {

namespace {

GameItem* AddClass(eng::Object& o, GameItemTypeEnum type) {
  using T = GameItemTypeEnum;
  // There is no default label: a value without a case falls through to the null return, which the
  // caller passes on.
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
    case T::Gun: return o.AddComponent<Gun>();
    case T::Hammer: return o.AddComponent<Hammer>();
    case T::Harpoon: return o.AddComponent<Harpoon>();
    case T::Laser: return o.AddComponent<Laser>();
    case T::MiniGun: return o.AddComponent<Minigun>();
    case T::Rocket: return o.AddComponent<Rocket>();
    case T::Shotgun: return o.AddComponent<Shotgun>();
    case T::Spear: return o.AddComponent<Spear>();
    case T::TeslaGun: return o.AddComponent<Teslagun>();
  }
  return nullptr;
}

// Any layer other than the enemy's is treated as the player's. A part without a controller is left
// alone.
void EnableWheelColliders(Truck::WheelController* controller, int _layer) {
  if (!controller) return;
  const bool enemy = _layer == Vornik::Layers::EnemyLayer;
  const int wheelLayer = enemy ? Vornik::Layers::EnemyWheelLayer : Vornik::Layers::PlayerWheelLayer;
  // The local forward axis is pointed along the driving direction, -x for the enemy and +x for the
  // player.
  const eng::Quaternion facing = eng::Quaternion::LookRotation(enemy ? eng::Vector3::left() : eng::Vector3::right());
  for (const auto& handle : controller->GetWheelColliders()) {
    eng::WheelCollider* wheel = handle.Get();
    if (!wheel) continue;
    wheel->gameObject()->SetLayer(wheelLayer);
    wheel->gameObject()->transform().SetLocalRotation(facing);
    // Enabling comes last, so a wheel takes part in the physics only once its layer and facing are
    // set.
    wheel->SetEnabled(true);
  }
}

}  // namespace

void Wheel::Setup(int _layer, const GameItemValue& _health, const GameItemValue& _damage) {
  GameItem::Setup(_layer, _health, _damage);
  EnableWheelColliders(GetWheelController(), _layer);
}

void Track::Setup(int _layer, const GameItemValue& _health, const GameItemValue& _damage) {
  GameItem::Setup(_layer, _health, _damage);
  EnableWheelColliders(GetWheelController(), _layer);
}

GameItem* AddGameItemOfType(eng::Object& object, GameItemTypeEnum type) {
  GameItem* item = AddClass(object, type);
  // The type is written here because a class shared by two types, such as Wheel for Wheel and
  // Wheel_2, cannot tell which one was asked for.
  if (item) item->Type = type;
  return item;
}

// ---- the cannon

void Gun::Setup(int _layer, const GameItemValue& _health, const GameItemValue& _damage) {
  GameItem::Setup(_layer, _health, _damage);
  // Kept apart from the guns' own values, since DisableDamage overwrites those with 0 and
  // EnableDamage needs the original.
  damageValue = _damage.Value;
  for (const auto& h : guns) {
    GunItem* gun = h.Get();
    if (!gun) continue;
    if (_layer == Vornik::Layers::EnemyLayer) {
      gun->offsetRotation.y = kEnemyAimCorrectionY;
      // The enemy's truck is mirrored, not turned: its cannon is turned here to face the player,
      // kick with it. Its barrel's model is mirrored and so points along the barrel's right axis,
      // where the player's points against it: the muzzle is moved and turned to that end by hand,
      // and the barrel is turned to face the player until its first aim.
      eng::Transform* t = gun->transform();
      // The half turn is applied on top of the present rotation, so it must happen once per gun; a
      // second Setup on the enemy's layer would turn it back.
      t->SetLocalRotation(eng::Quaternion::Euler(0, 180, 0) * t->localRotation());
      if (eng::Object* barrel = gun->gunRotatablePiece.Get())
        barrel->transform().SetLocalRotation(eng::Quaternion::Euler(0, 180, 0) * barrel->transform().localRotation());
      if (eng::Object* muzzle = gun->missileInstancePoint.Get()) {
        eng::Transform& m = muzzle->transform();
        eng::Vector3 at = m.localPosition();
        // Only x changes sign: a muzzle at (-0.8, 0.1, 0) moves to (0.8, 0.1, 0), the other end of
        // the barrel at the same height.
        at.x = -at.x;
        m.SetLocalPosition(at);
        m.SetLocalRotation(eng::Quaternion::Euler(0, 180, 0) * m.localRotation());
      }
    }
    // Runs for both sides, after the enemy's extra turning.
    gun->DamageAmount = damageValue;
  }
  // Hosted on the part: a part gone by then takes the start with it.
  VornExtensions::StartCoroutine(VornExtensions::EventRoutine(eng::WaitForSeconds(kFireStartDelay),
                                                              [this] {
                                                                // The handles are resolved when the delay ends, not
                                                                // when it starts, so a gun destroyed in the meantime
                                                                // is skipped.
                                                                for (const auto& h : guns)
                                                                  if (GunItem* gun = h.Get()) {
                                                                    gun->SetEnabled(true);
                                                                    gun->IsMissileFireActive = true;
                                                                  }
                                                              }),
                                 this);
}

void Gun::SetActivate(bool _isActive) {
  GameItem::SetActivate(_isActive);
  // Only the firing flag changes here; the gun component stays enabled or disabled as it was.
  for (const auto& h : guns)
    if (GunItem* gun = h.Get()) gun->IsMissileFireActive = _isActive;
}

// The guns keep their firing state and merely carry 0 damage. Guns already gone are passed over.
void Gun::DisableDamage() {
  for (const auto& h : guns)
    if (GunItem* gun = h.Get()) gun->DamageAmount = 0;
}

void Gun::EnableDamage() {
  // Restores what the last Setup stored; before any Setup that is 0.
  for (const auto& h : guns)
    if (GunItem* gun = h.Get()) gun->DamageAmount = damageValue;
}

void Gun::ExplosionToHIGH(bool& isPropCreated) {
  for (const auto& h : guns)
    if (GunItem* gun = h.Get()) gun->IsMissileFireActive = false;
  GameItem::ExplosionToHIGH(isPropCreated);
}

}  // namespace Vornik::QV::GameItems
