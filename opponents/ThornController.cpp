/*
 * Runs a thorn wall's fight as a chain of delayed steps: Play waits, EnableKillThorns slides the
 * thorns out, OnThornsOpened welds them to the wall and waits again, and StartMoving frees the
 * body. The waits run as routines on the game manager, with pendingStep_ holding the current one.
 * From then on FixedUpdate drives the body while IsMove is set, and Update clears it near the
 * partner. Update's image countdowns keep their own time and trigger no step of the chain.
 */
#include "opponents/ThornController.hpp"

#include <cstdio>
#include <string>

#include "engine/core/Routine.hpp"
#include "engine/core/Time.hpp"
#include "engine/physics/Joint.hpp"
#include "engine/render/Material.hpp"
#include "engine/ui/Tween.hpp"
#include "foundation/DebugExtensions.hpp"
#include "foundation/GameManager.hpp"
#include "screens/UIManager.hpp"

namespace {

const eng::Color kOpenSkullColor{1, 0, 0, 1};

// A headless fight is read from its log: each step of a wall says when it came.
void LogStep(const ThornController& wall, const std::string& step) {
  char at[32];
  std::snprintf(at, sizeof at, "%.2f", eng::Time::timeSinceLevelLoad());
  DebugExtensions::Log("VORN| " + wall.gameObject()->name + " " + step + " at " + at + " s");
}

}  // namespace

void ThornController::Start() {
  // Kinematic, the wall cannot be pushed by contacts before its run; StartMoving lifts this.
  if (eng::Rigidbody* rb = RB.Get()) rb->SetIsKinematic(true);
  if (eng::Object* thorns = KillThornTransform.Get()) thorns->transform().SetLocalPosition(ClosePosition);
  if (eng::Collider* collider = KillThornCollider.Get()) collider->SetEnabled(false);
}

void ThornController::Play() {
  // A wall that the level took away stays out of the fight.
  if (!gameObject()->activeInHierarchy()) return;
  isThornsActiveTimer = true;
  LogStep(*this, "starts its run");
  // The wait and the slide finish after this call returns, so the callbacks hold a handle and look
  // the wall up again instead of keeping a bare this.
  const eng::Handle<ThornController> self(this);
  pendingStep_ = Vornik::GameManager::StartCallEventCoroutine(eng::WaitForSeconds(WaitingForOpen), [self] {
    if (ThornController* wall = self.Get()) wall->EnableKillThorns([self] {
      if (ThornController* opened = self.Get()) opened->OnThornsOpened();
    });
  });
}

void ThornController::EnableKillThorns(std::function<void()> onCompleted) {
  LogStep(*this, "opens its thorns");
  // The collider is armed before the slide begins, so it is already active while the thorns come
  // out.
  if (eng::Collider* collider = KillThornCollider.Get()) collider->SetEnabled(true);
  eng::Object* thorns = KillThornTransform.Get();
  // With no thorns object to slide, the chain goes on at once instead of stalling.
  if (!thorns) {
    if (onCompleted) onCompleted();
    return;
  }
  eng::Tweens::LocalMove(&thorns->transform(), OpenPosition, OpenDuration).OnComplete(std::move(onCompleted));
}

void ThornController::OnThornsOpened() {
  if (eng::Animator* indicator = uiThornAnim.Get()) indicator->SetTrigger(kEnableKillThornsTrigger);
  // Each skull its own copy: the stage's other renderers keep the shared look.
  for (const auto& skull : skullRenderers)
    if (eng::MeshRenderer* renderer = skull.Get()) renderer->material()->SetColor("_Color", kOpenSkullColor);

  // If the thorns already carry a body, they get no second body or joint.
  if (eng::Object* thorns = KillThornTransform.Get(); thorns && !thorns->GetComponent<eng::Rigidbody>()) {
    auto* body = thorns->AddComponent<eng::Rigidbody>();
    body->SetMass(kKillThornsMass);
    body->SetInterpolation(eng::RigidbodyInterpolation::Interpolate);
    body->SetCollisionDetectionMode(eng::CollisionDetectionMode::ContinuousDynamic);
    auto* weld = thorns->AddComponent<eng::FixedJoint>();
    // The fixed joint makes the thorns, now a body of their own, follow the wall when it closes
    // in.
    weld->SetConnectedBody(RB.Get());
  }
  isThornsReachedCenter = true;
  if (ThisThornIsTimer)
    for (const auto& icon : {LeftThornTimerIcon, RightThornTimerIcon})
      if (eng::ui::Image* image = icon.Get()) image->gameObject()->SetActive(false);

  const eng::Handle<ThornController> self(this);
  pendingStep_ = Vornik::GameManager::StartCallEventCoroutine(eng::WaitForSeconds(WaitingForMovement), [self] {
    if (ThornController* wall = self.Get()) wall->StartMoving();
  });
}

void ThornController::DropPendingStep() {
  if (!pendingStep_.IsRunning()) return;
  // The routine runs on the game manager, so it must be stopped there; disabling the wall would
  // not end it.
  if (Vornik::GameManager* gm = Vornik::GameManager::Instance()) gm->StopCoroutine(pendingStep_);
  pendingStep_ = {};
}

void ThornController::OnDisable() { DropPendingStep(); }

void ThornController::StartMoving() {
  LogStep(*this, "starts to close in");
  if (eng::Animator* indicator = uiThornAnim.Get()) {
    indicator->SetEnabled(false);
    // Force 100 at a 0.02 s step gives 2 units per second, so a thornPerDistance of 20 makes a 10
    // s slide.
    const float speed = Force * eng::Time::fixedDeltaTime();
    // As long as the wall takes to travel thornPerDistance; a wall that never moves never slides.
    const float seconds = speed > 0 ? thornPerDistance / speed : 0;
    auto slide = [seconds](eng::ui::RectTransform* thorn, float x) {
      if (!thorn || seconds <= 0) return;
      eng::Tweens::AnchorPos(thorn, eng::Vector2(x, thorn->anchoredPosition().y), seconds).SetEase(eng::Ease::Linear);
    };
    slide(activeThornLeft.Get(), thornLeftTargetXPos);
    slide(activeThornRigth.Get(), thornRightTargetXPos);
  }
  // A kinematic body is not moved by its velocity, so this must come before FixedUpdate can drive
  // the wall.
  if (eng::Rigidbody* rb = RB.Get()) rb->SetIsKinematic(false);
  IsMove = true;
  const UIManager* ui = UIManager::Instance();
  if (eng::Object* button = ui ? ui->ResetGameItemsButton.Get() : nullptr) button->SetActive(false);
}

void ThornController::FixedUpdate() {
  const bool live = Vornik::GameManager::IsFightLiveNow();
  // The run ends with the fight: no opening or closing in afterwards.
  if (!live) DropPendingStep();
  eng::Rigidbody* rb = RB.Get();
  if (!rb) return;
  if (!live) {
    rb->SetVelocity(eng::Vector3::zero());
    rb->SetIsKinematic(true);
    return;
  }
  // Set anew each step, so a contact's slowdown does not build up.
  if (IsMove) rb->SetVelocity(Direction * Force * eng::Time::fixedDeltaTime());
}

void ThornController::Update() {
  if (!Vornik::GameManager::IsFightLiveNow()) return;

  if (IsMove) {
    if (const eng::Object* partner = PartnerThorn.Get()) {
      // Measured between the two objects' origins, not their faces. Each wall checks for itself,
      // so one without a partner is not stopped by the other's check.
      const float distance = eng::Vector3::Distance(transform()->position(), partner->transform().position());
      if (distance <= StopDistance) {
        if (eng::Rigidbody* rb = RB.Get()) {
          rb->SetVelocity(eng::Vector3::zero());
          rb->SetIsKinematic(true);
        }
        // Otherwise FixedUpdate would go on setting a closing velocity after the stop.
        IsMove = false;
        char gap[32];
        std::snprintf(gap, sizeof gap, "%.2f", distance);
        LogStep(*this, std::string("stops ") + gap + " units from its partner");
      }
    }
  }

  if (!ThisThornIsTimer || !isTimerEnabled) return;
  const float dt = eng::Time::deltaTime();
  auto fill = [](const eng::Handle<eng::ui::Image>& image, float share) {
    if (eng::ui::Image* i = image.Get()) i->fillAmount = share;
  };
  if (isThornsActiveTimer) {
    timerForThornIcons += dt;
    // Tested before the division, so a wait of zero ends here instead of dividing by zero. With a
    // 10 s wait, 2.5 s in gives a fill of 0.25.
    if (timerForThornIcons >= WaitingForOpen) {
      isThornsActiveTimer = false;
    } else {
      fill(LeftThornTimerIcon, timerForThornIcons / WaitingForOpen);
      fill(RightThornTimerIcon, timerForThornIcons / WaitingForOpen);
    }
  }
  if (isThornsReachedCenter) {
    timerForThornPath += dt;
    if (timerForThornPath >= WaitingForMovement) {
      isThornsReachedCenter = false;
    } else {
      fill(LeftThornTimerPath, timerForThornPath / WaitingForMovement);
      fill(RightThornTimerPath, timerForThornPath / WaitingForMovement);
    }
  }
}

void ThornController::DisableOnUI() {
  eng::Animator* indicator = uiThornAnim.Get();
  if (!indicator) return;
  indicator->SetEnabled(false);
  for (const auto& idle : idleThornsUI)
    if (eng::Object* o = idle.Get()) o->SetActive(false);
  for (const auto& disabled : deactiveThornsUI)
    if (eng::Object* o = disabled.Get()) o->SetActive(true);
}
