#pragma once
// A pilot figure riding in a body part: seated and animated until its body dies, then thrown out
// as a ragdoll with the death effect of its side, tinted by its character, and a slow-motion
// moment.
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Routine.hpp"
#include "opponents/CharacterTypes.hpp"

namespace eng {
class Animator;
class Collider;
class ParticleSystem;
class Rigidbody;
}  // namespace eng
class GameItem;

class StickmanController : public eng::Component {
 public:
  static constexpr float kLayerResetDelay = 0.2f;  // game seconds after the push
  static constexpr float kFXStopDelay = 0.7f;      // game seconds after the slow motion ends
  static constexpr int kDefaultLayer = 0;

  StickmanController() { wantsUpdate_ = wantsLateUpdate_ = wantsFixedUpdate_ = false; }

  CharacterTypeEnum CharacterType = CharacterTypeEnum::soldier;
  eng::Handle<GameItem> gameItem;                          // the body the figure sits on
  std::vector<eng::Handle<eng::Rigidbody>> ragdollBodies;  // first = the one pushed at death
  std::vector<eng::Handle<eng::Collider>> ragdollColliders;
  eng::Handle<eng::ParticleSystem> playerFX;  // death effect on the player's side
  eng::Handle<eng::ParticleSystem> enemyFX;   // death effect on the enemy's side
  eng::Handle<eng::Animator> anim;            // the seated pose

  // The seated pose stops; the bones wake, fall freely on their joints and collide.
  void EnableRagdoll();
  // The death effect plays and the first bone is pushed up by power; 0.2 s later the bones leave
  // the truck layers and a slow-motion moment starts, whose end stops the effect. A figure
  // without bones gets none of it.
  void ForceToRagdoll(float power);
  // The death effect of the figure's side, tinted by its character where the side asks for it.
  void FXPlay();
  // 0.7 s later the side's death effect stops.
  void FXStop();

  // ---- set-up commands for the figure templates; nothing in the game calls them
  // Both lists anew from the rigid bodies and colliders on the figure's active objects, in
  // hierarchy order.
  void FillTheRagdollBodiesList();
  // Bones kinematic and resting out of the physics with their joints, colliders off, the seated
  // pose on.
  void DisableRagdoll();

 private:
  eng::Routine ReturnLayersTODefault();
  eng::Routine StopFXAfterDelay();
  bool OnEnemySide() const;
  void TintByCharacter(eng::ParticleSystem& fx) const;
};
