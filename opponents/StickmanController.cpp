#include "opponents/StickmanController.hpp"

#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/ui/Animator.hpp"
#include "foundation/VornExtensions.hpp"

void StickmanController::EnableRagdoll() {
  if (eng::Animator* a = anim.Get()) a->SetEnabled(false);
  for (const auto& body : ragdollBodies)
    if (eng::Rigidbody* rb = body.Get()) rb->SetIsKinematic(false);
  for (const auto& collider : ragdollColliders)
    if (eng::Collider* c = collider.Get()) c->SetEnabled(true);
}

void StickmanController::ForceToRagdoll(float power) {
  if (ragdollBodies.empty()) return;
  if (eng::Rigidbody* first = ragdollBodies.front().Get())
    first->AddForce(eng::Vector3::up() * power, eng::ForceMode::Impulse);
  VornExtensions::StartCoroutine(VornExtensions::EventRoutine(eng::WaitForSeconds(kLayerResetDelay),
                                                              [this] {
                                                                for (const auto& body : ragdollBodies)
                                                                  if (eng::Rigidbody* rb = body.Get())
                                                                    rb->gameObject()->SetLayer(kDefaultLayer);
                                                              }),
                                 this);
}
