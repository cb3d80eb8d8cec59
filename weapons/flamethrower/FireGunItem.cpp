/*
 * Burns opposing parts through a trigger collider that is switched on and off with the flame. The
 * part first gives each flame its side's layer and its damage, then after a delay allows fire and
 * starts the animators. The animation's events call StartFire, and from then on each physics step
 * of contact deals a slice of damage. Stuns reach the flame through Firegun::SetActivate, and the
 * first contact after the fight shuts it down.
 */
#include "weapons/flamethrower/FireGunItem.hpp"

#include <algorithm>
#include <functional>

#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/ui/Animator.hpp"
#include "engine/ui/Particles.hpp"
#include "foundation/GameManager.hpp"
#include "foundation/SharedTypes.hpp"
#include "foundation/SoundManager.hpp"
#include "foundation/VornVibrationManager.hpp"
#include "truck/parts/PartClassSupport.hpp"
#include "weapons/WeaponContract.hpp"

namespace {

using Vornik::Tags;

constexpr const char* kCause = "FireGun";
// The developers' scene for taking parts apart: nothing burns there.
constexpr const char* kPartsRemovalScene = "Test Remove";

// Without a current world the answer is false, so the flame behaves as in any other scene.
bool InPartsRemovalScene() {
  const eng::World* world = eng::World::CurrentOrNull();
  return world && world->GetActiveScene().name == kPartsRemovalScene;
}

bool Tagged(const eng::Collider& c, const char* tag) { return c.gameObject()->CompareTag(tag); }

}  // namespace

// ---- the flame

void FireGunItem::Awake() {
  if (!FireCollider) FireCollider.Reset(GetComponent<eng::Collider>());
  // The flame's animation says when it lights and goes out.
  if (eng::Animator* anim = Anim.Get()) {
    // The names must match the clips' events exactly; the template's ignite clips send StartFire
    // at time 0.
    anim->AddEventHandler(this, "StartFire", [this] { StartFire(); });
    anim->AddEventHandler(this, "StopFire", [this] { StopFire(); });
  }
}

// Must come before the flame leaves its Player Ignite state: the template's controller has its
// only way to the enemy's poses from there, and none back.
void FireGunItem::SetJointReverseAnimation() {
  if (eng::Animator* anim = Anim.Get()) anim->SetBool(kEnemyParameter, true);
}

void FireGunItem::SetFireActive(bool isActive) {
  // The flag is set before the animator is enabled, because a StartFire event that finds it false
  // does nothing. Switching off leaves the trigger as it is, so the caller must also call
  // StopFire.
  IsFireActive = isActive;
  if (eng::Animator* anim = Anim.Get()) anim->SetEnabled(isActive);
}

bool FireGunItem::IsBurning() const {
  const eng::Collider* reach = FireCollider.Get();
  return reach && reach->enabled();
}

eng::ParticleSystem* FireGunItem::Breath() const {
  const eng::Object* fx = FX.Get();
  // The search includes inactive objects, since the effect object is hidden until the first
  // StartFire.
  eng::ParticleSystem* first = fx ? fx->GetComponentInChildren<eng::ParticleSystem>(true) : nullptr;
  return first && first->name() == kBreathName ? first : nullptr;
}

void FireGunItem::StartFire() {
  if (!gameObject()->activeSelf() || !IsFireActive) return;
  Vornik::SoundManager* sound = Vornik::SoundManager::Instance();
  // Only the sounds depend on a live fight; the trigger and the effect come on either way.
  if (sound && IsFightLive()) {
    sound->PlaySound(Vornik::SoundType::None, Vornik::SoundWeaponType::FireGun);
    // The object can be active itself under a switched-off parent, so the whole chain is checked
    // before a coroutine is started on it.
    if (gameObject()->activeInHierarchy())
      StartCoroutine(sound->PlaySound(kBurnSoundDelay, Vornik::SoundType::FiregunLoop, Vornik::SoundWeaponType::None));
  }
  if (eng::Collider* reach = FireCollider.Get()) reach->SetEnabled(true);
  if (eng::Object* fx = FX.Get()) {
    fx->SetActive(true);
    if (fx->transform().childCount() > 0) fx->transform().GetChild(0)->gameObject()->SetActive(true);
  }
  // The template's breath does not play on awake, so it has to be started here, after its object
  // is shown.
  if (eng::ParticleSystem* breath = Breath()) breath->Play();
}

void FireGunItem::StopFire() {
  if (!gameObject()->activeSelf()) return;
  if (eng::Collider* reach = FireCollider.Get()) reach->SetEnabled(false);
  if (eng::ParticleSystem* breath = Breath()) breath->Stop();
}

// Compares layers only. Scenery on another layer would pass too, so the callers check the tag as
// well.
bool FireGunItem::Opposing(const eng::Collider& other) const { return other.gameObject()->layer() != ItemLayer; }

void FireGunItem::OnTriggerEnter(eng::Collider* other) {
  if (!other || InPartsRemovalScene() || !IsFightLive()) return;
  if ((Tagged(*other, Tags::ItemTag) || Tagged(*other, Tags::ExcavatorTag)) && Opposing(*other))
    Vornik::VornVibrationManager::Vibrate(Vornik::VornVibrationManager::VibrationType::FireGun);
}

void FireGunItem::OnTriggerStay(eng::Collider* other) {
  if (!other || InPartsRemovalScene()) return;
  // Tested before the side, so even a contact with the own truck puts the flame out.
  if (!IsFightLive()) {
    // The fight is over: the flame goes out for good.
    StopFire();
    if (eng::Animator* anim = Anim.Get()) anim->SetEnabled(false);
    // Hidden last, because StopFire returns at once on an inactive object and would leave the
    // trigger on.
    gameObject()->SetActive(false);
    return;
  }
  if (!Opposing(*other)) return;
  // At 25 per second and a physics step of 0.02 s, a slice is 0.5, and fifty steps add up to 25.
  // Each tagged collider in the flame brings its own slice.
  const float slice = DamageAmount * eng::Time::fixedDeltaTime();
  if (Tagged(*other, Tags::ItemTag))
    if (GameItem* part = other->GetComponent<GameItem>()) Vornik::QV::Weapon::Damage(*part, kCause, slice);
  // For this tag the part is looked up on the rigid body the collider is attached to, not on the
  // collider's own object.
  if (Tagged(*other, Tags::ExcavatorTag))
    if (const eng::Rigidbody* body = other->attachedRigidbody())
      if (GameItem* part = body->GetComponent<GameItem>()) Vornik::QV::Weapon::Damage(*part, kCause, slice);
}

// ---- the part

namespace Vornik::QV::GameItems {

namespace {

void ForEachFlame(const std::vector<eng::Handle<eng::Object>>& flames, const std::function<void(eng::Object&, FireGunItem&)>& f) {
  ForEach(flames, [&f](eng::Object& flame) {
    if (auto* item = flame.GetComponent<FireGunItem>()) f(flame, *item);
  });
}

}  // namespace

void Firegun::Setup(int _layer, const GameItemValue& _health, const GameItemValue& _damage) {
  GameItem::Setup(_layer, _health, _damage);
  damageValue = GameManager::GetDamageFromUpgrade(_damage.Value, *this);
  // The flame's own objects sit on the default layer: its trigger reaches either side's parts.
  constexpr int kFlameLayer = 0;
  ForEachFlame(firegunColliders, [this, _layer](eng::Object& flame, FireGunItem& fire) {
    // The object must be active before the delayed start, or StartFire would do nothing.
    flame.SetActive(true);
    flame.SetLayer(kFlameLayer);
    fire.ItemLayer = _layer;
    fire.DamageAmount = damageValue;
    if (_layer == Layers::EnemyLayer) fire.SetJointReverseAnimation();
  });
  // Run on the game manager, so it checks by itself that the part is still there.
  eng::Handle<Firegun> self(this);
  GameManager::StartCallEventCoroutine(eng::WaitForSeconds(kPartStartDelay), [self] {
    Firegun* part = self.Get();
    if (!part || StaysOff(*part, true)) return;
    ForEachFlame(part->firegunColliders, [](eng::Object& flame, FireGunItem& fire) {
      // The trigger is switched on directly here, without waiting for the animation's StartFire.
      if (auto* c = flame.GetComponent<eng::Collider>()) c->SetEnabled(true);
      fire.SetFireActive(true);
    });
    SetAnimatorsEnabled(*part, true);
  });
  SetColliderEnable(false);
}

void Firegun::SetActivate(bool _isActive) {
  if (StaysOff(*this, _isActive)) return;
  GameItem::SetActivate(_isActive);
  std::erase_if(firegunColliders, [](const eng::Handle<eng::Object>& flame) { return !flame; });
  ForEachFlame(firegunColliders, [_isActive](eng::Object&, FireGunItem& fire) {
    // The flag has to be set before StartFire, which checks it. StartFire is called by hand
    // because an animator resumed in its burn loop meets no such event: the template's burn clips
    // carry none.
    fire.SetFireActive(_isActive);
    _isActive ? fire.StartFire() : fire.StopFire();
  });
}

void Firegun::DisableDamage() {
  // The flame keeps burning and shaking the phone, but its slices are zero until EnableDamage puts
  // damageValue back.
  ForEachFlame(firegunColliders, [](eng::Object&, FireGunItem& fire) { fire.DamageAmount = 0; });
}

void Firegun::EnableDamage() {
  ForEachFlame(firegunColliders, [this](eng::Object&, FireGunItem& fire) { fire.DamageAmount = damageValue; });
}

void Firegun::ExplosionToHIGH(bool& isPropCreated) {
  ForEach(firegunColliders, [](eng::Object& flame) { flame.SetActive(false); });
  GameItem::ExplosionToHIGH(isPropCreated);
}

}  // namespace Vornik::QV::GameItems
