#pragma once
// The projectile of the cannon, the artillery and the shotgun's pellets: a physical body that
// explodes on its first contact, damages every opposing part in its blast sphere once and pushes
// the opposing truck's body. A kept missile (pooled) goes back under its parent after its
// explosion, its vanish at the travel limit or the end of its life, and waits there inactive.
//
// Each launch ends once, by whichever comes first: an explosion, a vanish or the end of its life.
// What it knows of its attacker is taken at launch, so a missile whose launcher died meanwhile
// still explodes in that launcher's name, tier and side.
#include <functional>
#include <string>

#include "engine/core/Handle.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Routine.hpp"
#include "truck/parts/GameItemTypes.hpp"

namespace eng {
class Rigidbody;
class ParticleSystem;
}  // namespace eng
class GameItem;

class Missile : public eng::Component {
 public:
  // The launcher as it was at launch.
  struct Attacker {
    std::string cause;  // its part-type name, the damage entry's cause
    ItemLevelType tier = ItemLevelType::Plastic;
    PlayerType side = PlayerType::Player;
  };
  static constexpr float kLifeTime = 4;  // seconds of game time a launch lasts at most

  eng::Handle<eng::Rigidbody> RB;
  std::string ExplosionFXPrefab;                 // spawned at the contact point for 2 s
  eng::Handle<eng::ParticleSystem> BackFireFX;   // trail, left behind at the explosion
  float ExplosionRadius = 25;
  float ExplosionForce = 0;  // push base
  float DamageAmount = 0;    // to each part in the blast
  int PlayerMask = 0;
  int EnemyMask = 0;
  eng::Handle<GameItem> item;  // the launcher's part; reads none once it is gone
  eng::Vector3 startPosition;
  eng::Handle<eng::Object> currentParent;
  eng::Vector3 travelbeginPosition;
  bool IsDontDestroy = false;
  bool UseShotgunFX = false;
  bool UseDistanceToExplosion = false;
  float DistanceToExplosion = 0;
  eng::Vector3 startScale;
  std::function<void()> onExploded;
  eng::Handle<eng::ParticleSystem> shotgunExplosionFX;

  // Launch along the missile's own right axis at `power` units/s; its life ends after kLifeTime.
  void Fire(float power, GameItem* _gameItem, eng::Vector3 _startPoint, eng::Object* _currentParent,
            std::function<void()> _onExplosion);
  // A pellet's launch: the impulse `force` in the missile's own axes; it ends at its travel limit.
  void ShotgunFire(eng::Vector3 force, GameItem* _gameItem, eng::Vector3 _startPoint, eng::Object* _currentParent,
                   std::function<void()> _onExplosion);

  const Attacker& attacker() const { return attacker_; }
  // In flight: launched, and not yet exploded, vanishing or returned.
  bool IsFlying() const { return flying_; }
  int ExplosionCount() const { return explosions_; }

  void Awake() override;
  void Update() override;
  void OnCollisionEnter(const eng::Collision& collision) override;

 private:
  void Launch(GameItem* gameItem, eng::Vector3 startPoint, eng::Object* parent, std::function<void()> onExplosion);
  void Explode(const eng::Collision& collision);
  void DamageAndPush(eng::Vector3 contact);
  void ShowBlast(eng::Vector3 contact);
  // A kept missile goes back under its parent (or is destroyed when the parent is gone); any
  // other is destroyed.
  void EndLaunch();
  void StartVanish();
  eng::Routine LifeRoutine();

  Attacker attacker_;
  bool flying_ = false;
  int explosions_ = 0;
};
