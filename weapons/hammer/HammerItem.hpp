#pragma once
// The hammer swings its head down and up without end while the fight runs. A cycle waits, swings
// the head's pivot down to a quarter turn, waits again from the start of that swing and swings it
// back up; neither swing is awaited, so the waits decide the rhythm: each must last at least as
// long as the swing before it, or the next swing starts from wherever the last one stood. During
// the last 70 % of a down swing the head's trigger (HammerTrigger) may hit one part of the other
// truck: the part takes the hammer's whole damage at once, a hit effect flashes where it was
// struck, and the body of its truck is thrown up and away from the head, with a spin about +z.
// One hit a swing at most.
//
// The swing starts a second after the set-up, when the hammer's object is active then; it ends
// after the cycle that finds the fight over or its part dead. A stun does not stop a hammer, so
// its part keeps the base SetActivate. The swings' updates and endings reach the trigger through
// handles and do nothing once it is gone; the hit effects go with the hammer.
#include <string>
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Routine.hpp"
#include "engine/ui/Ease.hpp"
#include "truck/parts/GameItem.hpp"
#include "weapons/WeaponBehaviour.hpp"

class HammerItem;

// The head's trigger: it hits while the down swing lets it and this swing has not hit yet.
class HammerTrigger : public eng::Component {
 public:
  eng::Handle<HammerItem> hammer;
  bool isTriggerWork = false;  // the head may hit now
  bool isHit = false;          // this swing has hit

  void SetHammer(HammerItem* h) { hammer.Reset(h); }
  void SetEnableTrigger(bool isEnable) { isTriggerWork = isEnable; }
  void DisableHit() { isHit = false; }

  void OnTriggerStay(eng::Collider* other) override;

 private:
  void Hit(eng::Collider& other, GameItem& victim, HammerItem& h);
};

class HammerItem : public WeaponBehaviour {
 public:
  static constexpr float kDownAngle = 90;      // degrees about the pivot's z at the bottom of a swing
  static constexpr float kHitFrom = 0.3f;      // share of the down swing from which the head hits
  static constexpr float kSpinPerTorque = 90;  // the spin impulse is torqueToTarget times this

  eng::Handle<GameItem> item;
  eng::Handle<eng::Object> hammer_rotatable_piece;  // the head's pivot
  eng::Handle<HammerTrigger> hammer_trigger;
  float hammer_RotateToDown_WaitDuration = 0.1f;  // seconds before each down swing
  float hammer_RotateToUp_WaitDuration = 0.1f;    // seconds from the start of the down swing to the up swing
  std::string fxPrefab;                           // template of the hit effect; none: no effect
  float hammer_Rotate_Down_Duration = 0.5f;
  float hammer_Rotate_Up_Duration = 1;
  eng::Ease rotateDownEaseType = eng::Ease::Unset;
  eng::Ease rotateUpEaseType = eng::Ease::Unset;
  float forceToTarget = 1000;  // impulse up, and away times the direction's x
  float torqueToTarget = 500;  // spin impulse about +z, times kSpinPerTorque
  float damage = 0;            // of one hit

  float Damage() const { return damage; }
  float ForceToTarget() const { return forceToTarget; }
  float TorqueToTarget() const { return torqueToTarget; }
  GameItem* Item() const { return item.Get(); }
  const std::string& FXPrefab() const { return fxPrefab; }

  // Takes the damage, links the trigger and swings a second later.
  void Setup(float damageValue);
  void SetDamage(float damageValue) { damage = damageValue; }
  // Starts the swing, when the hammer's object is active.
  void InvokeSetup();
  bool IsSwinging() const;
  // The hit effect at a point, gone after its own duration or with the hammer.
  void ShowHit(eng::Vector3 at);
  // The hit effects still in the world.
  std::vector<eng::Object*> LiveHitEffects() const;

  void OnDestroy() override;

 private:
  eng::Routine SwingRoutine();
  void SwingDown();
  void SwingUp();

  eng::RoutineHandle hammerWorkCoroutine;
  std::vector<eng::Handle<eng::Object>> hits_;
};

namespace Vornik::QV::GameItems {

class Hammer : public GameItem {
 public:
  std::vector<eng::Handle<HammerItem>> hammerList;
  // What turns to face the player on the enemy's side: the swinging pivots.
  std::vector<eng::Handle<eng::Object>> hammerPieces;
  float damageValue = 0;

  void Setup(int _layer, const GameItemValue& _health, const GameItemValue& _damage) override;
  void DisableDamage() override;
  void EnableDamage() override;

 protected:
  void Start() override;

 private:
  // The enemy's truck is the player's mirrored: its hammers are turned here to face the player,
  // once, whichever of the first frame and the set-up comes first.
  void FaceThePlayer();
  bool facesThePlayer_ = false;
};

}  // namespace Vornik::QV::GameItems
