/*
 * Runs a launch pad that cycles between charged and spent. A contact or trigger stay is mapped by
 * layer to a side, that side's truck body is pushed and the launch clip is started; the clip's end
 * event then starts the cooldown that charges the pad again. isSpringActive decides whether
 * touches count, while throwedBodies and isSpringDeactivateRun, both reset by the charge, hold it
 * to one push per body and one launch.
 */
#include "opponents/Spring.hpp"

#include <algorithm>
#include <optional>
#include <string>

#include "engine/core/Log.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/ui/Animator.hpp"
#include "foundation/GameManager.hpp"
#include "foundation/SharedTypes.hpp"
#include "opponents/TrapTemplates.hpp"
#include "truck/driving/TruckManager.hpp"
#include "truck/parts/GameItem.hpp"

namespace {

using Vornik::Layers;

// The side whose part or wheel is on the layer; none for anything else that touches the pad.
std::optional<PlayerType> SideOfLayer(int layer) {
  if (layer == Layers::PlayerLayer || layer == Layers::PlayerWheelLayer) return PlayerType::Player;
  if (layer == Layers::EnemyLayer || layer == Layers::EnemyWheelLayer) return PlayerType::Enemy;
  return std::nullopt;
}

}  // namespace

void Spring::Start() {
  if (eng::Animator* animator = anim.Get(); animator && !eventHooked_) {
    // Kept so that a repeated Start does not add the end-event handler twice.
    eventHooked_ = true;
    animator->AddEventHandler(this, kLaunchEndEvent, [this] { OnSpringAnimation_Completed(); });
  }
  isSpringActive = false;
  charge_ = StartCoroutine(ActivateSpringRoutine());
  UpdateAnimGraphRendererMatColor();
}

void Spring::UpdateAnimGraphRendererMatColor() {
  if (eng::MeshRenderer* pad = animGraphM_Renderer.Get())
    pad->material()->SetColor("_Color", isSpringActive ? activeColor : passiveColor);
}

eng::Routine Spring::ActivateSpringRoutine() {
  co_await eng::WaitForSeconds(coolDown);
  throwedBodies.clear();
  isSpringActive = true;
  isSpringDeactivateRun = false;
  UpdateAnimGraphRendererMatColor();
}

void Spring::OnSpringAnimation_Completed() {
  // One charge at a time, should the clip end twice.
  if (charge_.IsRunning()) return;
  charge_ = StartCoroutine(ActivateSpringRoutine());
}

void Spring::OnCollisionStay(const eng::Collision& collision) {
  // The push needs a point to act on, so a collision that reports no contact is passed over.
  if (!Vornik::GameManager::IsFightLiveNow() || collision.contactCount() == 0) return;
  if (const eng::Collider* other = collision.collider())
    TryApplyForceToBody(*other->gameObject(), collision.GetContact(0).point);
}

void Spring::OnTriggerStay(eng::Collider* other) {
  if (!Vornik::GameManager::IsFightLiveNow() || !other) return;
  // A trigger gives no contact points, so the point of the collider nearest the pad's own position
  // is used.
  TryApplyForceToBody(*other->gameObject(), other->ClosestPoint(transform()->position()));
}

void Spring::TryApplyForceToBody(const eng::Object& touching, eng::Vector3 point) {
  if (!isSpringActive) return;
  const std::optional<PlayerType> side = SideOfLayer(touching.layer());
  if (!side) return;
  const Vornik::QV::Truck::TruckManager* truck = Vornik::QV::Truck::TruckManager::OfSide(*side);
  // A truck whose body is gone or dead has nothing to throw, and the charge waits for one that has.
  const GameItem* body = truck ? truck->GetBody() : nullptr;
  eng::Rigidbody* rb = body && !body->IsDie ? body->Rb.Get() : nullptr;
  if (!rb) return;
  if (ForceToTargetBody(*rb, point))
    eng::Log::Info("VORN| " + TrapTemplates::TemplateName(TrapType, ID) + " throws the " +
                   (*side == PlayerType::Player ? "player" : "enemy") + " body");
  DeactivateSpring();
}

bool Spring::ForceToTargetBody(eng::Rigidbody& body, eng::Vector3 point) {
  if (std::any_of(throwedBodies.begin(), throwedBodies.end(),
                  [&body](const eng::Handle<eng::Rigidbody>& thrown) { return thrown == &body; }))
    return false;
  // Scaled by mass, so light and heavy bodies gain the same speed: at 300 and a mass of 2 the
  // force is 600, which over a 0.02 s step adds 6 units a second. A point off the centre of mass
  // also adds spin.
  body.AddForceAtPosition(eng::Vector3::up() * (springPower * body.mass()), point, eng::ForceMode::Force);
  throwedBodies.emplace_back(&body);
  return true;
}

void Spring::DeactivateSpring() {
  // The flag stays set until the next charge, so further touches do not replay the clip.
  if (isSpringDeactivateRun) return;
  if (eng::Animator* animator = anim.Get()) animator->SetTrigger(kLaunchTrigger);
  StartCoroutine(DeactivateSpringRoutine());
}

eng::Routine Spring::DeactivateSpringRoutine() {
  isSpringDeactivateRun = true;
  // A second truck touching within this 0.1 s is still thrown, while the first body is held off by
  // throwedBodies.
  co_await eng::WaitForSeconds(kDischargeDelay);
  isSpringActive = false;
  UpdateAnimGraphRendererMatColor();
}
