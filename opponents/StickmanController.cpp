/*
 * Switches a pilot between a seated, animated figure and a falling ragdoll, and plays its side's
 * particle effect for the fall. FillTheRagdollBodiesList must run first, since the other ragdoll
 * methods work on the two lists it gathers. EnableRagdoll wakes the bones; ForceToRagdoll then
 * starts the effect, pushes the first body and, after a delay, resets the layers and has the
 * effect stopped, through the slow motion if there is one.
 */
#include "opponents/StickmanController.hpp"

#include "engine/core/Log.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Joint.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/ui/Animator.hpp"
#include "engine/ui/Particles.hpp"
#include "foundation/JsonDataSaveLoadManager.hpp"
#include "progression/BattleQuestManager.hpp"
#include "screens/FXColorChanger.hpp"
#include "screens/effects/SlowMotion.hpp"
#include "truck/parts/GameItem.hpp"

namespace {

// A seated pilot rides as part of its body: its bones and their joints rest out of the physics
// and wake only for the fall, so the seated figures of a fight cost the physics nothing.
void SetBonesAwake(const std::vector<eng::Handle<eng::Rigidbody>>& bodies, bool awake) {
  for (const auto& body : bodies) {
    eng::Rigidbody* rb = body.Get();
    if (!rb) continue;
    rb->SetIsKinematic(!awake);
    rb->SetEnabled(awake);
    for (eng::Joint* joint : rb->gameObject()->GetComponents<eng::Joint>()) joint->SetEnabled(awake);
  }
}

}  // namespace

void StickmanController::EnableRagdoll() {
  if (eng::Animator* a = anim.Get()) a->SetEnabled(false);
  // Bodies first: a collider switched on before its bone's body would join the truck's part.
  SetBonesAwake(ragdollBodies, true);
  for (const auto& collider : ragdollColliders)
    if (eng::Collider* c = collider.Get()) c->SetEnabled(true);
}

// The push needs EnableRagdoll to have run, because a kinematic body does not react to forces.
// With no bodies gathered, neither effect nor delay starts.
void StickmanController::ForceToRagdoll(float power) {
  if (ragdollBodies.empty()) return;
  FXPlay();
  if (eng::Rigidbody* first = ragdollBodies.front().Get())
    first->AddForce(eng::Vector3::up() * power, eng::ForceMode::Impulse);
  StartCoroutine(ReturnLayersTODefault());
}

eng::Routine StickmanController::ReturnLayersTODefault() {
  co_await eng::WaitForSeconds(kLayerResetDelay);
  for (const auto& body : ragdollBodies)
    if (eng::Rigidbody* rb = body.Get()) rb->gameObject()->SetLayer(kDefaultLayer);
  // The callback may run after the pilot is gone, so it holds a handle and looks the pilot up
  // again instead of keeping a bare pointer.
  const eng::Handle<StickmanController> self(this);
  auto stop = [self] {
    if (StickmanController* pilot = self.Get()) pilot->FXStop();
  };
  if (auto* slowMotion = Vornik::SlowMotion::SlowMotionSystem::Instance())
    slowMotion->DoSlowMotion(stop);
  else
    stop();
}

bool StickmanController::OnEnemySide() const {
  const GameItem* body = gameItem.Get();
  return body && body->PlayerTYPE == PlayerType::Enemy;
}

// Without a colour changer, or a gradient for this character, the effect keeps its own colours.
void StickmanController::TintByCharacter(eng::ParticleSystem& fx) const {
  const FXColorChanger* colours = FXColorChanger::Instance();
  if (!colours) return;
  if (const eng::Gradient* gradient = colours->GetCharacterColor(CharacterType)) {
    fx.colorOverLifetime.enabled = true;
    fx.colorOverLifetime.color = *gradient;
  }
}

void StickmanController::FXPlay() {
  if (!gameItem) return;
  if (OnEnemySide()) {
    eng::ParticleSystem* fx = enemyFX.Get();
    if (!fx) return;
    // An enemy soldier, and any enemy pilot of the first levels, keeps the effect's own colours.
    const auto& game = Vornik::JsonDataSaveLoadManager::GameData;
    // Missing save or level data counts as a level without enemy pilots, unless a quest is on.
    const bool pilotLevel = BattleQuestManager::IsQuestEnable ||
                            (game && game->CurrentLevelData && game->CurrentLevelData->IsEnemyCharacterChangeLevel());
    if (pilotLevel && CharacterType != CharacterTypeEnum::soldier) TintByCharacter(*fx);
    fx->Play();
    return;
  }
  if (eng::ParticleSystem* fx = playerFX.Get()) {
    TintByCharacter(*fx);
    fx->Play();
  }
}

void StickmanController::FXStop() { StartCoroutine(StopFXAfterDelay()); }

eng::Routine StickmanController::StopFXAfterDelay() {
  co_await eng::WaitForSeconds(kFXStopDelay);
  if (eng::ParticleSystem* fx = (OnEnemySide() ? enemyFX : playerFX).Get()) fx->Stop();
}

namespace {

// An inactive object drops out with its whole subtree. Parents come before their children, so the
// first body, the one ForceToRagdoll pushes, is the topmost found.
template <class C>
void CollectActive(eng::Object& object, std::vector<eng::Handle<C>>& out) {
  if (!object.activeSelf()) return;
  for (C* c : object.GetComponents<C>()) out.emplace_back(c);
  for (eng::Transform* child : object.transform().children()) CollectActive(*child->gameObject(), out);
}

}  // namespace

// Clearing first lets the lists be filled again without duplicates.
void StickmanController::FillTheRagdollBodiesList() {
  ragdollBodies.clear();
  ragdollColliders.clear();
  CollectActive(*gameObject(), ragdollBodies);
  CollectActive(*gameObject(), ragdollColliders);
  eng::Log::Info("Ragdolls List Filled");
}

// The reverse of EnableRagdoll: colliders go off while their bodies are still awake, and the
// animator takes over the bones last.
void StickmanController::DisableRagdoll() {
  for (const auto& collider : ragdollColliders)
    if (eng::Collider* c = collider.Get()) c->SetEnabled(false);
  SetBonesAwake(ragdollBodies, false);
  if (eng::Animator* a = anim.Get()) a->SetEnabled(true);
}
