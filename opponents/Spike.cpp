/*
 * Runs a spike pit as a cycle driven by trigger callbacks, a frame update and one coroutine.
 * Trigger stays add up time until the spikes rise, then pin the bodies they report and start the
 * release coroutine, while the frame update drains the health of pinned parts. The coroutine drops
 * the joints, lowers the spikes, waits and arms the pit again. The callbacks and the update do
 * nothing outside a live fight; the coroutine makes no such check.
 */
#include "opponents/Spike.hpp"

#include <algorithm>
#include <string>

#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Joint.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/ui/Animator.hpp"
#include "foundation/DebugExtensions.hpp"
#include "foundation/GameManager.hpp"
#include "foundation/SharedTypes.hpp"
#include "opponents/TrapTemplates.hpp"
#include "truck/parts/GameItem.hpp"

namespace {

// Emptying the optional matters as much as the kill: the trigger callbacks start a move only while
// its optional is empty, so a finished tween left in place still blocks a second start.
void Forget(std::optional<eng::Tween>& tween) {
  if (tween) tween->Kill();
  tween.reset();
}

// The joint stops holding at once and goes at the end of the frame.
void LetGo(eng::HingeJoint& joint) {
  joint.SetEnabled(false);
  joint.gameObject()->world().Destroy(&joint);
}

// A joint that was let go can still be reached through its handle until the frame ends, so one
// being destroyed counts as gone here.
eng::HingeJoint* LiveJoint(const Spike::ConnectedTarget& entry) {
  eng::HingeJoint* joint = entry.joint.Get();
  return joint && !joint->IsDestroying() ? joint : nullptr;
}

bool PartGone(const Spike::ConnectedTarget& entry) { return entry.hasPart && !entry.gameItem; }

}  // namespace

Spike::Spike() { wantsUpdate_ = true; }

// Setup moves nothing, so the spikes are put at their lowest height here; later cycles call it
// with the spikes already sunk.
void Spike::Start() {
  Setup();
  if (eng::Object* spikes = spikeGraphic.Get()) spikes->transform().SetLocalPosition(eng::Vector3(0, minHeight, 0));
}

void Spike::Setup() {
  if (eng::Animator* anim = spikeGraphicAnim.Get()) anim->SetBool(kWaveBool, false);
  isSpikeRun = true;
  isSpikeReadyToCatch = false;
  if (eng::Collider* trigger = col.Get()) trigger->SetEnabled(true);
  spikeMoveToTopTimer = 0;
  isPlayerEnter = isEnemyEnter = false;
  isPlayerExit = isEnemyExit = true;
  release_ = {};
  Forget(spikeMoveMinHeightTween);
  Forget(spikeMoveLittleBitHeightTween);
  Forget(spikeMoveMaxHeightTween);
  SetCirclesColor(CirclesActiveColor);
}

void Spike::SetCirclesColor(eng::Color color) {
  for (const auto& handle : circles)
    if (eng::Renderer* circle = handle.Get()) circle->material()->SetColor("_Color", color);
}

eng::Tween Spike::MoveSpikes(float height, float seconds) {
  eng::Object* spikes = spikeGraphic.Get();
  return spikes ? eng::Tweens::LocalMoveY(&spikes->transform(), height, seconds) : eng::Tween();
}

void Spike::Log(const std::string& what) const {
  eng::Log::Info("VORN| " + TrapTemplates::TemplateName(TrapType, ID) + " " + what);
}

void Spike::OnTriggerStay(eng::Collider* other) {
  if (!Vornik::GameManager::IsFightLiveNow() || !isSpikeRun || !other) return;
  const int layer = other->gameObject()->layer();
  if (layer == Vornik::Layers::PlayerLayer) {
    isPlayerExit = false;
    isPlayerEnter = true;
  } else if (layer == Vornik::Layers::EnemyLayer) {
    isEnemyExit = false;
    isEnemyEnter = true;
  }

  // The stay is counted once per physics step however many colliders stay, so the spikes come up
  // after a second of a truck on the pit, not sooner for a truck of more parts.
  if ((isPlayerEnter || isEnemyEnter) && timedStep_ != eng::Time::fixedTime()) {
    timedStep_ = eng::Time::fixedTime();
    spikeMoveToTopTimer += eng::Time::fixedDeltaTime();
    // At the default limit of 1 and a step of 0.25 s, the spikes peek while the timer reads 0.25
    // to 1.0, as the limit itself still counts, and rise on the fifth step at 1.25.
    if (spikeMoveToTopTimer <= minTimeToShowSpikesLittleBit) {
      if (!spikeMoveLittleBitHeightTween) {
        spikeMoveLittleBitHeightTween = MoveSpikes(littleBitHeight, kMoveSeconds);
        Forget(spikeMoveMinHeightTween);
      }
    } else if (!isSpikeReadyToCatch) {
      isSpikeReadyToCatch = true;
      if (!spikeMoveMaxHeightTween) {
        Forget(spikeMoveLittleBitHeightTween);
        Forget(spikeMoveMinHeightTween);
        spikeMoveMaxHeightTween = MoveSpikes(maxHeight, kMoveSeconds);
        if (eng::Animator* anim = spikeGraphicAnim.Get()) anim->SetBool(kWaveBool, true);
        Log("rises");
      }
    }
  }

  // This stands outside the once-a-step block, so each staying collider gets its turn at being
  // pinned. The release starts with the first catch and later ones share its end: at the default 3
  // s, a part pinned 2 s in is held for 1 s.
  if (isSpikeReadyToCatch) {
    AddJointToTargetBody(*other);
    if (!release_.IsRunning()) release_ = StartCoroutine(ReleaseRoutine());
  }
}

void Spike::OnTriggerExit(eng::Collider* other) {
  if (!Vornik::GameManager::IsFightLiveNow() || !other) return;
  const int layer = other->gameObject()->layer();
  if (layer == Vornik::Layers::PlayerLayer) isPlayerExit = true;
  if (layer == Vornik::Layers::EnemyLayer) isEnemyExit = true;
  // Exit flags start out true, so a side that never came counts as gone. Once the spikes are up,
  // leaving changes nothing and the release routine lowers them.
  if (!isPlayerExit || !isEnemyExit || isSpikeReadyToCatch) return;
  spikeMoveToTopTimer = 0;
  if (!spikeMoveMinHeightTween) {
    spikeMoveMinHeightTween = MoveSpikes(minHeight, kMoveSeconds);
    Forget(spikeMoveLittleBitHeightTween);
  }
}

void Spike::DropEmptyEntries() {
  std::erase_if(jointsList, [](const ConnectedTarget& entry) {
    eng::HingeJoint* joint = LiveJoint(entry);
    if (!joint) return true;
    if (!PartGone(entry)) return false;
    LetGo(*joint);
    return true;
  });
}

void Spike::AddJointToTargetBody(eng::Collider& other) {
  eng::Rigidbody* body = other.attachedRigidbody();
  eng::Object* mover = spikeJointMover.Get();
  if (!body || !mover) return;
  GameItem* part = body->GetComponentInParent<GameItem>(true);
  DropEmptyEntries();
  // One joint per part however many of its colliders touch the pit, and one body that is no part.
  for (const ConnectedTarget& entry : jointsList)
    if (entry.hasPart ? (part && entry.gameItem == part) : !part) return;
  auto* joint = mover->AddComponent<eng::HingeJoint>();
  joint->SetConnectedBody(body);
  jointsList.push_back({part, part != nullptr, joint});
  if (part)
    Log(std::string("pins ") + (part->PlayerTYPE == PlayerType::Player ? "player" : "enemy") + " part " +
        std::string(GameItemTypeName(part->Type)));
}

void Spike::Update() {
  if (!Vornik::GameManager::IsFightLiveNow() || !isSpikeRun || jointsList.empty()) return;
  const float amount = damageAmount * eng::Time::deltaTime();
  // Every entry let go in this pass leaves the list; entries whose part or joint has gone are
  // dropped without touching either.
  std::vector<size_t> letGo;
  // A pinned body without a part has no health to reach the limit, so it stays until the release.
  // Damage is spread over frames: at 5 a second, a 0.02 s frame asks for 0.1.
  for (size_t i = 0; i < jointsList.size(); ++i) {
    const ConnectedTarget& entry = jointsList[i];
    if (!LiveJoint(entry) || PartGone(entry)) continue;
    if (GameItem* part = entry.gameItem.Get()) part->DecreaseHealth(kDamageCause, amount, false);
    // Read again: the hit may have killed the part, and a death may take its object.
    const GameItem* part = jointsList[i].gameItem.Get();
    if (part && part->Health <= kLetGoHealth) {
      if (eng::HingeJoint* joint = LiveJoint(jointsList[i])) LetGo(*joint);
      letGo.push_back(i);
    }
  }
  // Erased from the back, as removing an entry shifts those after it: with 1 and 3 marked, taking
  // 3 first leaves 1 where it was.
  for (auto i = letGo.rbegin(); i != letGo.rend(); ++i) jointsList.erase(jointsList.begin() + static_cast<long>(*i));
  DropEmptyEntries();
}

// From the catch to armed again takes about 8.5 s at the defaults: 3 held, 0.5 sinking and 5 at
// rest.
eng::Routine Spike::ReleaseRoutine() {
  co_await eng::WaitForSeconds(spikeActiveSeconds);
  SetCirclesColor(CirclesPassiveColor);
  // Stops the stay callback and the damage during the sink and the rest. isSpikeReadyToCatch stays
  // true until Setup, which keeps the exit callback from starting a sink of its own.
  isSpikeRun = false;
  if (eng::Collider* trigger = col.Get()) trigger->SetEnabled(false);
  int released = 0;
  for (const ConnectedTarget& entry : jointsList)
    if (eng::HingeJoint* joint = LiveJoint(entry)) {
      LetGo(*joint);
      if (entry.gameItem) ++released;
    }
  jointsList.clear();
  Log("lets go of " + DebugExtensions::Number(static_cast<float>(released)) + " parts");
  Forget(spikeMoveMinHeightTween);
  spikeMoveMinHeightTween = MoveSpikes(minHeight, graphicChangeDuration);
  const eng::Tween sinking = *spikeMoveMinHeightTween;
  auto sunk = eng::WaitWhile([sinking] { return sinking.IsActive(); });
  co_await sunk;
  co_await eng::WaitForSeconds(restartDelayInSec);
  if (eng::Animator* anim = spikeGraphicAnim.Get()) anim->SetBool(kWaveBool, false);
  Setup();
}
