#pragma once
// A pilot figure riding in a body part: seated and animated until its body dies, then thrown out
// as a ragdoll.
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/core/Object.hpp"

namespace eng {
class Animator;
class Collider;
class Rigidbody;
}  // namespace eng
class GameItem;

class StickmanController : public eng::Component {
 public:
  static constexpr float kLayerResetDelay = 0.2f;  // seconds after the push
  static constexpr int kDefaultLayer = 0;

  StickmanController() { wantsUpdate_ = wantsLateUpdate_ = wantsFixedUpdate_ = false; }

  eng::Handle<GameItem> gameItem;                       // the body the figure sits on
  std::vector<eng::Handle<eng::Rigidbody>> ragdollBodies;  // first = the one pushed at death
  std::vector<eng::Handle<eng::Collider>> ragdollColliders;
  eng::Handle<eng::Animator> anim;  // the seated pose

  // The seated pose stops; the bones fall freely and collide.
  void EnableRagdoll();
  // Pushes the first bone up by power; 0.2 s later the bones leave the truck layers.
  void ForceToRagdoll(float power);
};
