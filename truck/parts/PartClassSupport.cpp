/*
 * Helpers for driving a part's animators, delayed starts, mirrored pieces and colliders.
 */
#include "truck/parts/PartClassSupport.hpp"

#include <utility>

#include "engine/core/Time.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/ui/Animator.hpp"
#include "foundation/VornExtensions.hpp"
#include "truck/parts/GameItem.hpp"

namespace Vornik::QV::GameItems {

void SetAnimatorsEnabled(const GameItem& part, bool enabled) {
  ForEach(part.anims, [enabled](eng::Animator& a) { a.SetEnabled(enabled); });
}

// Switching off is never held back: with switchingOn false the answer is false even for a dead
// part.
bool StaysOff(const GameItem& part, bool switchingOn) { return switchingOn && part.IsDie; }

void AfterStartDelay(GameItem& part, std::function<void()> action) {
  // The death check runs when the delay ends, so a part that dies while waiting is caught.
  auto start = [&part, action = std::move(action)] {
    if (!StaysOff(part, true)) action();
  };
  VornExtensions::StartCoroutine(VornExtensions::EventRoutine(eng::WaitForSeconds(kPartStartDelay), std::move(start)),
                                 &part);
}

void TurnToFaceThePlayer(const GameItem& part, eng::Transform& piece) {
  eng::Vector3 at = piece.localPosition();
  at.x = part.MirroredX(at.x);
  piece.SetLocalPosition(at);
  // Multiplying on the left turns the piece about its parent's vertical, not its own; a second
  // call would undo the turn.
  piece.SetLocalRotation(eng::Quaternion::Euler(0, 180, 0) * piece.localRotation());
}

void ShowOnLayer(eng::Collider& collider, int layer) {
  collider.gameObject()->SetActive(true);
  collider.SetEnabled(true);
  collider.gameObject()->SetLayer(layer);
}

}  // namespace Vornik::QV::GameItems
