#pragma once
// The sky rocket: from the level's load on it shows up again and again high above its spot,
// marks its landing point with a growing circle and a warning sign, falls and blows up, throwing
// each truck's body up and away and damaging every part in its blast. It blows up only in a live
// fight; a fall that ends outside one leaves the rocket lying at its landing point until the first
// collider touches it in a fight.
#include <string>

#include "engine/core/Handle.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Routine.hpp"
#include "engine/ui/Ease.hpp"
#include "engine/ui/Tween.hpp"
#include "opponents/TrapBase.hpp"
#include "truck/parts/GameItem.hpp"

namespace eng {
class Collider;
class ParticleSystem;
}  // namespace eng

class NuclearRocket final : public TrapBase {
 public:
  static constexpr const char* kDamageCause = "trap_nuclear_rocket";
  // Where a fall with no ground under it goes: out of the stage, where nothing can touch it.
  static constexpr eng::Vector3 kNoGround{-100, -100, -100};

  float damage = 50;  // per collider hit
  float skyPositionY = 100;
  float explosionForce = 1000;          // the last blast's force per unit of body mass
  float explosionForceForOneItem = 10;  // blast force per live part of the side
  float explosionDiametr = 5;
  float moveDuration = 0.5f;  // s, of the fall
  eng::Handle<eng::Object> exclamation;  // the warning sign
  eng::Handle<eng::Object> fbxModel;
  eng::Handle<eng::ParticleSystem> bomBomCircleFX;  // optional: without it the sign never shows
  eng::Handle<eng::ParticleSystem> rocketTrailFX;
  std::string explosionFX;  // the blast effect's template
  eng::Vector3 bomBomCircleOffset{0, 0.01f, 0};
  eng::Vector3 explosionOffset{0, 0.1f, 0};
  eng::Handle<eng::Collider> coll;  // the rocket's trigger
  int hitLayerMask = 0;             // what the landing ray finds: the ground
  int playerMask = 0;
  int enemyMask = 0;
  eng::Ease easeType = eng::Ease::Unset;
  float minStartDelay = 8;  // s, before each appearance
  float maxStartDelay = 12;
  float rocketMoveToTargetDelayMin = 3;  // s in the sky before the fall
  float rocketMoveToTargetDelayMax = 5;
  eng::Vector3 targetPosition;
  bool isRocketExploded = false;
  bool isPlayerExploded = false;
  bool isEnemyExploded = false;

  void Start() override;
  void OnDestroy() override;
  void OnTriggerEnter(eng::Collider* other) override;

  // The blast step: at the end of the fall and whenever a collider enters the trigger.
  void Boom();
  void MakeExplosion();
  // One side's share of the blast: its body thrown, every collider of its mask in the sphere hit.
  void TruckExplosion(const GameItemList& items, int mask, bool& isExploded, PlayerType side);

  // The landing point of a fall from the rocket's x: the ground below it, or kNoGround.
  eng::Vector3 FindLandingPoint() const;
  // The warning sign's and circle's share of the fall at the rocket's height y, for a fall of
  // half-length h: 0 up high, 1 from halfway down.
  static float FallShare(float y, float h);

 private:
  eng::Routine StartRoutine();
  eng::Routine CycleRoutine();
  void StartCycle();
  void Appear();
  void Fall();
  void Vanish();  // trigger off, trail stopped, model hidden
  void SetSignShown(bool shown);
  std::string Name() const;

  eng::Vector3 home_;  // the trap's own spot, local to its parent: every appearance starts above it
  eng::RoutineHandle cycle_;
  eng::Tween fall_;
};
