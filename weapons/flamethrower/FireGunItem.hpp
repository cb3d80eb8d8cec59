#pragma once
// The flamethrower. A flame (FireGunItem) is a trigger that burns every part of the other truck
// that stays inside it: so much damage per second of contact, one physics step's slice at a time,
// with the cause "FireGun". The trigger sits on the default layer, so it meets the parts of both
// trucks; ItemLayer, its own side's layer, keeps its own truck's parts from burning. A bite into
// an opposing part shakes the phone.
//
// Starting the flame turns the trigger on, shows its effect object and plays the flame's breath
// (the first particle system under the effect object, recognised by its name), with the start
// sound and, half a second later, the burning sound; stopping it turns the trigger off and lets
// the breath die away. Fire may start only while it is active: the flame's animator runs only
// then, and its animation starts the fire as it begins. The animation has a mirrored pose for the
// enemy's side (the animator's boolean "Enemy"), which turns the flame round to face the player.
// Once the fight is over, the next contact puts the flame out and hides it for good.
//
// The part (class Firegun) shows its flames at set-up on the default layer with its side's layer
// and damage, lets them burn a second later, and switches them with the fight's stuns. Its own
// grid collider goes off for the fight: what hits the flamethrower hits its pipe collider, tagged
// "Firegun Pipe", which the other weapons' tables know as the part under it.
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/core/Object.hpp"
#include "truck/parts/GameItem.hpp"
#include "weapons/IGUN.hpp"
#include "weapons/WeaponBehaviour.hpp"

namespace eng {
class Animator;
class Collider;
class ParticleSystem;
}  // namespace eng

class FireGunItem : public WeaponBehaviour, public IGUN {
 public:
  static constexpr const char* kBreathName = "Flame Breath";  // the flame's own particle system
  static constexpr const char* kEnemyParameter = "Enemy";     // the animator's mirrored pose
  static constexpr float kBurnSoundDelay = 0.5f;              // seconds after the start sound

  eng::Handle<eng::Collider> FireCollider;  // the flame's reach, a trigger
  eng::Handle<eng::Animator> Anim;          // enabled only while fire is active
  float DamageAmount = 25;                  // per second of contact
  eng::Handle<eng::Object> FX;              // its first child and first particle system are the flame
  int ItemLayer = 0;                        // the own side's layer: parts on it never burn
  bool IsFireActive = false;                // fire may start

  float Damage() const override { return DamageAmount; }

  // The flame's animation takes its mirrored pose: the flame faces the player.
  void SetJointReverseAnimation();
  void SetFireActive(bool isActive);
  // Nothing while the flame's object is inactive or fire is not active.
  void StartFire();
  // Nothing while the flame's object is inactive; the effect object stays shown.
  void StopFire();
  // The trigger is on: the flame burns.
  bool IsBurning() const;

  void Awake() override;
  void OnTriggerEnter(eng::Collider* other) override;
  void OnTriggerStay(eng::Collider* other) override;

 private:
  // The flame's breath, when the first particle system under FX is it.
  eng::ParticleSystem* Breath() const;
  // Whether a part under `other` may burn: an opposing part's collider tagged "Item" or "Excavator".
  bool Opposing(const eng::Collider& other) const;
};

namespace Vornik::QV::GameItems {

class Firegun : public GameItem {
 public:
  std::vector<eng::Handle<eng::Object>> firegunColliders;  // each carries a FireGunItem and its trigger
  float damageValue = 0;

  void Setup(int _layer, const GameItemValue& _health, const GameItemValue& _damage) override;
  void SetActivate(bool _isActive) override;
  void DisableDamage() override;
  void EnableDamage() override;

 protected:
  void ExplosionToHIGH(bool& isPropCreated) override;
};

}  // namespace Vornik::QV::GameItems
