#pragma once
// The circular saws. A blade (CircularSawItem) is a trigger that cuts whatever part of the other
// truck it touches: so much damage per second of contact, taken one physics step's slice at a
// time, with the owning part's type name as the cause. While it touches it shows its sparks, sounds
// at most once a second, shakes the phone when it bites an opposing part, raises dust where it
// meets or leaves the ground and, when the tuning asks for it, sticks: the saw's body and what it
// touches drag while they touch. The same blade sits on a blazer's cutters, which spark through
// their own list of effects and sound their own hit.
//
// The blade makes no side test of its own: the collision matrix keeps its own truck's parts away.
// What it leaves in the world goes with it: its dust is destroyed with the blade, the drag it
// raised falls back once no step keeps it up (also when a contact ends without an exit notice,
// as it does when either collider goes away), and its one-second sound gate, run on the game
// manager, finds a blade that is gone and does nothing.
//
// The parts: the short saw (class CircularSaw) has its blade on its mount, the long saw
// (LongCircularSaw) at the end of an arm, where a CircularSawJoint keeps the blade's graphic
// turned with the blade. On the enemy's side each saw turns to face the player.
#include <string>
#include <vector>

#include "engine/core/Event.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/Object.hpp"
#include "truck/parts/GameItem.hpp"
#include "weapons/IGUN.hpp"
#include "weapons/WeaponBehaviour.hpp"

namespace eng {
class Collider;
class ParticleSystem;
class Rigidbody;
}  // namespace eng

class CircularSawItem : public WeaponBehaviour, public IGUN {
 public:
  static constexpr float kSoundGate = 1;  // seconds from one saw sound to the next at the earliest

  bool CanDamage = true;     // the owning part's activation switch
  float DamageAmount = 35;   // per second of contact
  eng::Handle<eng::Object> FX;                               // a saw's sparks, shown while it touches
  std::vector<eng::Handle<eng::ParticleSystem>> blazerFXList;  // a blazer cutter's sparks
  eng::Handle<eng::ParticleSystem> fxParticle;               // the first effect under FX (not on a blazer)
  std::string GroundFXPrefab;  // template of the dust where the blade meets the ground; none: no dust
  eng::Handle<GameItem> Item;  // the owning part: the nearest one upwards
  bool isSound = false;        // the saw sound has played within the gate
  eng::Event<> OnTriggerEnterCallback;  // the blade starts to touch an opposing part
  eng::Event<> OnTriggerStayCallback;   // after each damage slice
  eng::Event<> OnTriggerExitCallback;   // any contact ended

  float Damage() const override { return DamageAmount; }

  // Sparks on or off: a blazer's list of effects, or a saw's FX object and its effect.
  void MakeParticleFX(bool enable);
  // Either body may be missing. Stuck: both drags at the tuning's stuck drag; out: both at 0.
  void MakeStuckEffect(eng::Rigidbody* current, eng::Rigidbody* target);
  void GetOutStuck(eng::Rigidbody* current, eng::Rigidbody* target);

  // The dust effects still in the world (for the ones who check they go with the blade).
  std::vector<eng::Object*> LiveDust() const;

  void Awake() override;
  void FixedUpdate() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnTriggerEnter(eng::Collider* other) override;
  void OnTriggerStay(eng::Collider* other) override;
  void OnTriggerExit(eng::Collider* other) override;

 private:
  bool IsBlazer() const;
  bool IsAllowed() const;  // the fight is live and the blade may cut
  void PlaySawSound();
  void CutBy(const eng::Collider& other);
  void RaiseDust(const eng::Collider& ground);
  void ReleaseAll();

  struct Stuck {
    eng::Handle<eng::Rigidbody> body;
    bool keptThisStep;
  };
  void Keep(eng::Rigidbody* body);
  void Forget(const eng::Rigidbody* body);

  std::vector<Stuck> stuck_;
  std::vector<eng::Handle<eng::Object>> dust_;
};

// Keeps a blade's graphic turned as the blade's joint object is, every frame.
class CircularSawJoint : public eng::Component {
 public:
  eng::Handle<eng::Object> graphic;

  void Update() override;
};

namespace Vornik::QV::GameItems {

class CircularSaw : public GameItem {
 public:
  std::vector<eng::Handle<eng::Object>> circulColliders;  // each blade carries a CircularSawItem
  // What turns to face the other truck on the enemy's side: the blades and their graphics, or
  // the arm that carries them.
  std::vector<eng::Handle<eng::Object>> sawPieces;
  float damageValue = 0;

  void Setup(int _layer, const GameItemValue& _health, const GameItemValue& _damage) override;
  void SetActivate(bool _isActive) override;
  void DisableDamage() override;
  void EnableDamage() override;

 protected:
  void Start() override;
  void ExplosionToHIGH(bool& isPropCreated) override;
  void SetSawsDamage(float damage);

 private:
  // The enemy's truck is the player's mirrored: its saws are turned here to face the player,
  // once, whichever of the first frame and the set-up comes first.
  void FaceThePlayer();
  bool facesThePlayer_ = false;
};

class LongCircularSaw : public CircularSaw {
 public:
  void SetActivate(bool _isActive) override;
};

}  // namespace Vornik::QV::GameItems
