/*
 * Swings a hammer in an endless coroutine and turns a contact of its head into one blow.
 * SwingRoutine starts a second after set-up and alternates SwingDown and SwingUp; the downswing
 * opens the head's trigger for its last stretch. A blow shows an effect, pushes the body of the
 * struck truck, damages the struck part and plays a sound. The part hands out the damage and turns
 * its pieces to face the player on the enemy's side.
 */
#include "weapons/hammer/HammerItem.hpp"

#include <algorithm>

#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/ui/Particles.hpp"
#include "engine/ui/Tween.hpp"
#include "foundation/GameManager.hpp"
#include "foundation/SharedTypes.hpp"
#include "foundation/SoundManager.hpp"
#include "opponents/EnemyManager.hpp"
#include "truck/driving/PlayerManager.hpp"
#include "truck/parts/PartClassSupport.hpp"
#include "weapons/WeaponContract.hpp"

namespace {

constexpr float kNoDirection = 1e-5f;  // body and head this close: the push has no sideways part
constexpr float kHitEffectDepth = -1;  // the hit effect stands in front of the trucks

// The first body part of a side's live parts.
GameItem* BodyOf(PlayerType side) {
  const auto& items = side == PlayerType::Enemy ? Vornik::QV::Manager::EnemyManager::EnemyItems()
                                                : Vornik::QV::Manager::PlayerManager::PlayerItems();
  for (const auto& handle : items)
    if (GameItem* part = handle.Get(); part && part->Type == GameItemTypeEnum::Body) return part;
  return nullptr;
}

}  // namespace

// ---- the head

void HammerTrigger::OnTriggerStay(eng::Collider* other) {
  HammerItem* h = hammer.Get();
  if (!other || !isTriggerWork || isHit || !h) return;
  // The search goes up through the parents, so a collider on a child object still leads to its
  // part.
  GameItem* victim = other->GetComponentInParent<GameItem>(true);
  if (!victim) return;
  const GameItem* own = h->Item();
  // The side is read from the hammer's part, or from the hammer's own object when the part is
  // gone.
  const int hammerLayer = (own ? own->gameObject() : h->gameObject())->layer();
  if (victim->gameObject()->layer() == hammerLayer) return;
  Hit(*other, *victim, *h);
}

void HammerTrigger::Hit(eng::Collider& other, GameItem& victim, HammerItem& h) {
  // This point depends on the struck collider alone, being the one nearest its own origin; where
  // the head is plays no role.
  const eng::Vector3 struck = other.ClosestPoint(other.transform()->position());
  h.ShowHit(eng::Vector3(struck.x, struck.y, kHitEffectDepth));
  // The push goes to the truck's body, not to the struck part. With no live body the push is left
  // out, but the damage still follows.
  if (GameItem* body = BodyOf(victim.PlayerTYPE))
    if (eng::Rigidbody* rb = body->Rb.Get()) {
      const eng::Vector3 away = body->transform()->position() - transform()->position();
      const eng::Vector3 d = away.magnitude() <= kNoDirection ? eng::Vector3() : away.normalized();
      // Only the sideways push follows the direction; the lift is always the full force. If the
      // body lies (3, 4, 0) away, d.x is 0.6, and a force of 100 gives (60, 100, 0).
      rb->AddForce(eng::Vector3(d.x * h.ForceToTarget(), h.ForceToTarget(), 0), eng::ForceMode::Impulse);
      rb->AddTorque(eng::Vector3(0, 0, h.TorqueToTarget() * HammerItem::kSpinPerTorque), eng::ForceMode::Impulse);
    }
  const GameItem* own = h.Item();
  const std::string cause(GameItemTypeName(own ? own->Type : GameItemTypeEnum::Hammer));
  // The damage is read at the moment of the blow, so after DisableDamage a hit still pushes,
  // sounds and shows its effect but takes nothing.
  Vornik::QV::Weapon::Damage(victim, cause, h.Damage());
  if (Vornik::SoundManager* sound = Vornik::SoundManager::Instance())
    sound->PlaySound(Vornik::SoundType::HammerBoom, Vornik::SoundWeaponType::None);
  // Bars further contacts from striking while it is set, since OnTriggerStay returns on it.
  isHit = true;
}

// ---- the swing

void HammerItem::Setup(float damageValue) {
  damage = damageValue;
  // The head must know its hammer before the first swing: without one it ignores every contact.
  if (HammerTrigger* trigger = hammer_trigger.Get()) trigger->SetHammer(this);
  Invoke("InvokeSetup", [this] { InvokeSetup(); }, 1);
}

void HammerItem::InvokeSetup() {
  // A part that died meanwhile never swings.
  if (const GameItem* part = Part(); !gameObject()->activeInHierarchy() || (part && part->IsDie)) return;
  hammerWorkCoroutine = StartCoroutine(SwingRoutine());
}

bool HammerItem::IsSwinging() const { return hammerWorkCoroutine.IsRunning(); }

// The swings are started, not awaited, so the waits alone set the rhythm: waits of 1 and 0.5 s
// give a cycle of 1.5 s. The wait before SwingUp should cover the downswing's duration, or both
// would turn the pivot at once. The end of the fight is tested after SwingUp, so the hammer
// finishes its cycle and comes to rest raised.
eng::Routine HammerItem::SwingRoutine() {
  for (;;) {
    co_await eng::WaitForSeconds(hammer_RotateToDown_WaitDuration);
    SwingDown();
    co_await eng::WaitForSeconds(hammer_RotateToUp_WaitDuration);
    SwingUp();
    if (!IsFightLive() || !IsPartAlive()) co_return;
  }
}

void HammerItem::SwingDown() {
  if (Vornik::SoundManager* sound = Vornik::SoundManager::Instance())
    sound->PlaySound(Vornik::SoundType::None, Vornik::SoundWeaponType::Hammer);
  if (eng::Object* pivot = hammer_rotatable_piece.Get()) {
    // The swing outlives neither its pivot (its target) nor, in what it does, the head.
    const eng::Handle<HammerTrigger> head = hammer_trigger;
    eng::Tweens::LocalRotate(&pivot->transform(), eng::Vector3(0, 0, kDownAngle), hammer_Rotate_Down_Duration)
        .SetEase(rotateDownEaseType)
        .OnUpdate([head](float share) {
          // The head can strike only from kHitFrom of the downswing on; completion closes it
          // again, so the lift strikes nothing.
          if (HammerTrigger* t = head.Get()) t->SetEnableTrigger(share >= kHitFrom);
        })
        .OnComplete([head] {
          if (HammerTrigger* t = head.Get()) t->SetEnableTrigger(false);
        });
  }
  if (HammerTrigger* t = hammer_trigger.Get()) t->DisableHit();
}

void HammerItem::SwingUp() {
  if (eng::Object* pivot = hammer_rotatable_piece.Get())
    eng::Tweens::LocalRotate(&pivot->transform(), eng::Vector3(0, 0, 0), hammer_Rotate_Up_Duration)
        .SetEase(rotateUpEaseType);
}

void HammerItem::ShowHit(eng::Vector3 at) {
  if (fxPrefab.empty()) return;
  // Effects that have ended are dropped here, which keeps the list from growing over a long fight.
  std::erase_if(hits_, [](const eng::Handle<eng::Object>& fx) { return !fx; });
  eng::Object* fx = eng::Instantiate(fxPrefab, at, eng::Quaternion::identity());
  if (!fx) return;  // logged by the world
  const eng::ParticleSystem* effect = fx->GetComponentInChildren<eng::ParticleSystem>(true);
  // A particle born at the very end still lives out its time: a duration of 0.2 and a lifetime of
  // 0.5 give 0.7 s. An effect without particles gets no delay.
  eng::Destroy(fx, effect ? effect->main.duration + effect->main.startLifetime : 0);
  hits_.emplace_back(fx);
}

std::vector<eng::Object*> HammerItem::LiveHitEffects() const {
  std::vector<eng::Object*> out;
  // A handle can still resolve while its object is being destroyed, so both are checked.
  for (const auto& fx : hits_)
    if (eng::Object* o = fx.Get(); o && !o->IsDestroying()) out.push_back(o);
  return out;
}

// The effects are created without a parent, so they would outlast the hammer if they were not
// destroyed here.
void HammerItem::OnDestroy() {
  for (const auto& fx : hits_)
    if (eng::Object* o = fx.Get()) eng::Destroy(o);
  hits_.clear();
}

// ---- the part

namespace Vornik::QV::GameItems {

void Hammer::Start() {
  GameItem::Start();
  if (PlayerTYPE == PlayerType::Enemy) FaceThePlayer();
}

void Hammer::FaceThePlayer() {
  // Start and Setup may both ask for the turn, and the flag lets only the first call act.
  // hammerPieces must be filled by then, as pieces added later are not turned.
  if (facesThePlayer_) return;
  facesThePlayer_ = true;
  ForEach(hammerPieces, [this](eng::Object& piece) { TurnToFaceThePlayer(*this, piece.transform()); });
}

void Hammer::Setup(int _layer, const GameItemValue& _health, const GameItemValue& _damage) {
  GameItem::Setup(_layer, _health, _damage);
  if (_layer == Layers::EnemyLayer) FaceThePlayer();
  damageValue = GameManager::GetDamageFromUpgrade(_damage.Value, *this);
  ForEach(hammerList, [this, _layer](HammerItem& h) {
    // The head strikes from its side's layer, which meets only the other side's parts.
    if (HammerTrigger* head = h.hammer_trigger.Get())
      if (auto* reach = head->GetComponent<eng::Collider>()) ShowOnLayer(*reach, _layer);
    h.Setup(damageValue);
  });
}

// Only each hammer's own copy is zeroed; damageValue keeps the amount for EnableDamage.
void Hammer::DisableDamage() { ForEach(hammerList, [](HammerItem& h) { h.SetDamage(0); }); }

void Hammer::EnableDamage() { ForEach(hammerList, [this](HammerItem& h) { h.SetDamage(damageValue); }); }

}  // namespace Vornik::QV::GameItems
