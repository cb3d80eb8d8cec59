/*
 * Turns a saw blade's trigger contacts into damage, sparks, sound, dust and drag, and sets up the
 * truck parts that carry such blades. The part pushes its layer, damage and activation down to its
 * blades; each blade then acts on its own contacts, with enter starting the effects, stay cutting
 * once per physics step and exit ending them. Drag is shared state between contacts: stays mark
 * the slowed bodies in a list, and the next physics steps release those no longer marked. Enter
 * and stay do nothing unless the fight is live and the blade may cut, while exit and the clean-up
 * run regardless.
 */
#include "weapons/saw/CircularSawItem.hpp"

#include <algorithm>
#include <functional>

#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/ui/Particles.hpp"
#include "foundation/DeveloperOptions.hpp"
#include "foundation/GameManager.hpp"
#include "foundation/SharedTypes.hpp"
#include "foundation/SoundManager.hpp"
#include "foundation/VornVibrationManager.hpp"
#include "truck/parts/PartClassSupport.hpp"
#include "weapons/WeaponContract.hpp"
#include "weapons/saw/LongSawEasing.hpp"

namespace {

using Vornik::Tags;

bool Tagged(const eng::Collider& c, const char* tag) { return c.gameObject()->CompareTag(tag); }

GameItem* PartOn(const eng::Object* o) { return o ? o->GetComponent<GameItem>() : nullptr; }

// A collider without a rigidbody yields no part, even if a part sits further up its hierarchy.
GameItem* PartOnBodyOf(const eng::Collider& c) {
  const eng::Rigidbody* body = c.attachedRigidbody();
  return body ? PartOn(body->gameObject()) : nullptr;
}

// The part a contact with `other` cuts, found by the tag of `other`, or none; cuts tells whether
// the tag is one the blade cuts at all.
GameItem* Victim(const eng::Collider& other, bool& cuts) {
  // Set up front so that the early returns below can say "a tag that cuts, but no part found";
  // CutBy needs that difference for its stay event.
  cuts = true;
  // These two tags sit on a child of the part, so the part is looked for on the direct parent and
  // no higher.
  if (Tagged(other, Tags::StickCollider) || Tagged(other, Tags::FiregunPipeTag)) {
    const eng::Transform* parent = other.transform()->parent();
    return parent ? PartOn(parent->gameObject()) : nullptr;
  }
  if (Tagged(other, Tags::ItemTag)) return PartOn(other.gameObject());
  if (Tagged(other, Tags::TireHitColliderTag)) {
    const eng::Rigidbody* body = other.attachedRigidbody();
    return body ? body->GetComponentInParent<GameItem>(true) : nullptr;
  }
  if (Tagged(other, Tags::CirculTag)) {
    // An object named like the tag searches upwards for its part. Any other name goes through the
    // rigidbody: the blades AddBlade makes are called "Saw Blade", so they take that second way.
    if (other.name() == Tags::CirculTag) return other.GetComponentInParent<GameItem>(true);
    return PartOnBodyOf(other);
  }
  if (Tagged(other, Tags::ExcavatorTag)) return PartOnBodyOf(other);
  cuts = false;
  return nullptr;
}

// Takes null because callers hand over a missing part's body or an expired handle unchecked.
void SetDrags(eng::Rigidbody* body, float drag) {
  if (!body) return;
  body->SetDrag(drag);
  body->SetAngularDrag(drag);
}

}  // namespace

// ---- the blade

void CircularSawItem::Awake() {
  // Item has to be found first, since IsBlazer reads it; with no owning part the blade counts as a
  // saw.
  Item.Reset(GetComponentInParent<GameItem>(true));
  if (!IsBlazer())
    if (eng::Object* fx = FX.Get()) fxParticle.Reset(fx->GetComponentInChildren<eng::ParticleSystem>(true));
}

bool CircularSawItem::IsBlazer() const {
  const GameItem* part = Item.Get();
  return part && part->Type == GameItemTypeEnum::Blazer;
}

bool CircularSawItem::IsAllowed() const { return IsFightLive() && CanDamage; }

void CircularSawItem::MakeParticleFX(bool enable) {
  if (IsBlazer()) {
    for (const auto& handle : blazerFXList)
      if (eng::ParticleSystem* fx = handle.Get()) enable ? fx->Play(true) : fx->Stop(true);
    return;
  }
  // The object is switched before its effect, so Play reaches an effect whose object is already
  // on.
  if (eng::Object* fx = FX.Get()) fx->SetActive(enable);
  if (eng::ParticleSystem* fx = fxParticle.Get()) enable ? fx->Play() : fx->Stop();
}

// The drag is read from the tuning on each call, so a changed value takes hold at the next stay.
void CircularSawItem::MakeStuckEffect(eng::Rigidbody* current, eng::Rigidbody* target) {
  const float drag = Vornik::DeveloperOptions::Value().GetStuckDragValue;
  for (eng::Rigidbody* body : {current, target}) {
    SetDrags(body, drag);
    Keep(body);
  }
}

// Drag drops to 0 whatever it was before the contact. Forgetting the body as well keeps
// FixedUpdate and ReleaseAll from resetting it again later.
void CircularSawItem::GetOutStuck(eng::Rigidbody* current, eng::Rigidbody* target) {
  for (eng::Rigidbody* body : {current, target}) {
    SetDrags(body, 0);
    Forget(body);
  }
}

// Holds one entry per body. The saw's own body comes in with each contact of a step, and the
// repeats merely set the flag again.
void CircularSawItem::Keep(eng::Rigidbody* body) {
  if (!body) return;
  const auto kept = std::find_if(stuck_.begin(), stuck_.end(), [body](const Stuck& s) { return s.body == body; });
  if (kept != stuck_.end())
    kept->keptThisStep = true;
  else
    stuck_.push_back({eng::Handle<eng::Rigidbody>(body), true});
}

void CircularSawItem::Forget(const eng::Rigidbody* body) {
  if (!body) return;
  std::erase_if(stuck_, [body](const Stuck& s) { return s.body == body; });
}

// Bodies destroyed meanwhile come back null from their handles and are skipped. A second call
// finds the list empty, so OnDisable followed by OnDestroy does no harm.
void CircularSawItem::ReleaseAll() {
  for (const Stuck& s : stuck_) SetDrags(s.body.Get(), 0);
  stuck_.clear();
}

// Runs before each physics step: a body that no stay of the last step kept stuck lost its contact
// without an exit notice (its collider, or the blade's, went away), and lets go.
void CircularSawItem::FixedUpdate() {
  // The flag lives for one step. If the last stay falls in step 10, the run before step 11 clears
  // the flag and keeps the body; no stay sets it again, so the run before step 12 zeroes the drag
  // and drops the entry.
  std::erase_if(stuck_, [](Stuck& s) {
    if (s.keptThisStep) {
      s.keptThisStep = false;
      return false;
    }
    SetDrags(s.body.Get(), 0);
    return true;
  });
}

void CircularSawItem::OnDisable() { ReleaseAll(); }

void CircularSawItem::OnDestroy() {
  ReleaseAll();
  for (const auto& dust : dust_)
    if (eng::Object* o = dust.Get()) eng::Destroy(o);
  dust_.clear();
}

// Dust already marked for destruction is left out, though its handle may still resolve.
std::vector<eng::Object*> CircularSawItem::LiveDust() const {
  std::vector<eng::Object*> out;
  for (const auto& dust : dust_)
    if (eng::Object* o = dust.Get(); o && !o->IsDestroying()) out.push_back(o);
  return out;
}

void CircularSawItem::RaiseDust(const eng::Collider& ground) {
  // Dust that has run out is dropped here, which keeps the list from growing over a long fight.
  std::erase_if(dust_, [](const eng::Handle<eng::Object>& d) { return !d; });
  eng::Object* dust =
      eng::Instantiate(GroundFXPrefab, ground.ClosestPoint(transform()->position()), eng::Quaternion::identity());
  if (!dust) return;  // logged by the world
  const eng::ParticleSystem* effect = dust->GetComponentInChildren<eng::ParticleSystem>(true);
  // The dust lives for its effect's duration, or goes at once when it has no effect. The handle is
  // still recorded, so OnDestroy can remove dust whose time is not yet up.
  eng::Destroy(dust, effect ? effect->main.duration : 0);
  dust_.emplace_back(dust);
}

void CircularSawItem::PlaySawSound() {
  if (isSound) return;
  Vornik::SoundManager* sound = Vornik::SoundManager::Instance();
  if (!sound) return;
  if (IsBlazer())
    sound->PlaySound(Vornik::SoundType::BlazerHit, Vornik::SoundWeaponType::None);
  else
    sound->PlaySound(Vornik::SoundType::None, Vornik::SoundWeaponType::CircularSaw);
  // The gate closes after a sound was requested; without a sound manager it stays open and no
  // timer starts.
  isSound = true;
  // The gate runs on the game manager, which outlives the blade: a blade gone by then is left be.
  Vornik::GameManager::StartCallEventCoroutine(eng::WaitForSeconds(kSoundGate),
                                               [self = eng::Handle<CircularSawItem>(this)] {
                                                 if (CircularSawItem* blade = self.Get()) blade->isSound = false;
                                               });
}

void CircularSawItem::CutBy(const eng::Collider& other) {
  bool cuts = false;
  GameItem* victim = Victim(other, cuts);
  if (!cuts) return;
  if (victim) {
    const GameItem* part = Item.Get();
    const std::string cause = part ? std::string(GameItemTypeName(part->Type)) : std::string();
    // DamageAmount is per second, so each step takes its share: 35 at a step of 0.02 s gives 0.7
    // per slice, and 50 slices add up to 35.
    Vornik::QV::Weapon::Damage(*victim, cause, DamageAmount * eng::Time::fixedDeltaTime());
  }
  // A blade raises the event for every slice; the other tags only for a part they found.
  if (victim || Tagged(other, Tags::CirculTag)) OnTriggerStayCallback();
}

void CircularSawItem::OnTriggerEnter(eng::Collider* other) {
  if (!other || !IsAllowed()) return;
  if (Tagged(*other, Tags::GroundTag) && !GroundFXPrefab.empty()) RaiseDust(*other);
  const bool opposing = Tagged(*other, Tags::ItemTag) || Tagged(*other, Tags::CirculTag) ||
                        Tagged(*other, Tags::ExcavatorTag);
  // Ground ends here too, after its dust. The layer test holds back the sparks, the vibration and
  // the event for objects on the blade's own layer; damage is dealt in OnTriggerStay.
  if (!opposing || other->gameObject()->layer() == gameObject()->layer()) return;
  MakeParticleFX(true);
  Vornik::VornVibrationManager::Vibrate(Vornik::VornVibrationManager::VibrationType::CircularSaw);
  OnTriggerEnterCallback();
}

// Sound, sparks and drag follow from any contact; the tag matters only inside CutBy.
void CircularSawItem::OnTriggerStay(eng::Collider* other) {
  if (!other || !IsAllowed()) return;
  PlaySawSound();
  MakeParticleFX(true);
  CutBy(*other);
  GameItem* part = Item.Get();
  eng::Rigidbody* current = part ? part->Rb.Get() : nullptr;
  eng::Rigidbody* target = other->attachedRigidbody();
  // With sticking switched off each stay clears the drag, so a change of the setting in
  // mid-contact frees both bodies.
  if (Vornik::DeveloperOptions::Value().IsWeaponsStuckEnable)
    MakeStuckEffect(current, target);
  else
    GetOutStuck(current, target);
}

// Not gated by IsAllowed: a contact that ends after the fight, or after the blade was switched
// off, must still put out the sparks and free the bodies.
void CircularSawItem::OnTriggerExit(eng::Collider* other) {
  MakeParticleFX(false);
  if (!other) return;
  if (Tagged(*other, Tags::GroundTag) && !GroundFXPrefab.empty()) RaiseDust(*other);
  const GameItem* part = Item.Get();
  GetOutStuck(part ? part->Rb.Get() : nullptr, other->attachedRigidbody());
  OnTriggerExitCallback();
}

// ---- the joint's graphic

void CircularSawJoint::Update() {
  // Copies the world rotation, so the graphic may hang anywhere in the hierarchy.
  if (eng::Object* g = graphic.Get()) g->transform().SetRotation(transform()->rotation());
}

// ---- the parts

namespace Vornik::QV::GameItems {

namespace {

void ForEachSaw(const std::vector<eng::Handle<eng::Object>>& saws, const std::function<void(eng::Object&)>& f) {
  ForEach(saws, [&f](eng::Object& saw) { f(saw); });
}

void ForEachSawItem(const std::vector<eng::Handle<eng::Object>>& saws, const std::function<void(CircularSawItem&)>& f) {
  ForEachSaw(saws, [&f](eng::Object& saw) {
    if (auto* item = saw.GetComponent<CircularSawItem>()) f(*item);
  });
}

}  // namespace

void CircularSaw::SetSawsDamage(float damage) {
  ForEachSawItem(circulColliders, [damage](CircularSawItem& s) { s.DamageAmount = damage; });
}

void CircularSaw::Start() {
  GameItem::Start();
  if (PlayerTYPE == PlayerType::Enemy) FaceThePlayer();
}

void CircularSaw::FaceThePlayer() {
  // Start and Setup can both get here. A second half turn would undo the first: an arm's offset of
  // (0, 0, 0) becomes (0, 180, 0), and another turn would bring it back to the start.
  if (facesThePlayer_) return;
  facesThePlayer_ = true;
  ForEachSaw(sawPieces, [this](eng::Object& piece) {
    TurnToFaceThePlayer(*this, piece.transform());
    // An arm's eased steps start from its turned rest.
    if (auto* easing = piece.GetComponent<LongSawEasing>())
      easing->rotationOffset = (eng::Quaternion::Euler(0, 180, 0) * eng::Quaternion::Euler(easing->rotationOffset)).eulerAngles();
  });
  // The solid colliders of the mount follow: the arm's lies on its other half now.
  for (const auto& handle : colliders)
    if (auto* box = dynamic_cast<eng::BoxCollider*>(handle.Get())) {
      eng::Vector3 center = box->center();
      center.x = MirroredX(center.x);
      box->SetCenter(center);
    }
}

void CircularSaw::Setup(int _layer, const GameItemValue& _health, const GameItemValue& _damage) {
  GameItem::Setup(_layer, _health, _damage);
  if (_layer == Layers::EnemyLayer) FaceThePlayer();
  // The blades are objects of their own and need the layer set; OnTriggerEnter compares it to tell
  // the sides apart.
  ForEachSaw(circulColliders, [_layer](eng::Object& saw) { saw.SetLayer(_layer); });
  // The blade cuts through its own grid collider, the last one the part lists.
  if (colliders.empty()) {
    eng::Log::Error("VORN| " + gameObject()->name + ": a saw part lists no collider; none is switched off");
  } else if (eng::Collider* last = colliders.back().Get()) {
    // Relies on the order of the list: the template inserts the mount's solid collider at the
    // front, so the grid's box stays last.
    last->SetEnabled(false);
  }
  AfterStartDelay(*this, [this] {
    ForEachSaw(circulColliders, [](eng::Object& saw) { saw.SetActive(true); });
    SetAnimatorsEnabled(*this, true);
  });
  // Kept in the part as well as in the blades, so that EnableDamage can restore it after
  // DisableDamage has set the blades to 0.
  damageValue = GameManager::GetDamageFromUpgrade(_damage.Value, *this);
  ForEachSaw(circulColliders, [](eng::Object& saw) { saw.SetActive(true); });
  SetSawsDamage(damageValue);
}

void CircularSaw::SetActivate(bool _isActive) {
  if (StaysOff(*this, _isActive)) return;
  GameItem::SetActivate(_isActive);
  // The blade objects stay as they are; CanDamage makes enter and stay return early, while exits
  // are still handled.
  ForEachSawItem(circulColliders, [_isActive](CircularSawItem& s) { s.CanDamage = _isActive; });
  SetAnimatorsEnabled(*this, _isActive);
}

void CircularSaw::DisableDamage() { SetSawsDamage(0); }

void CircularSaw::EnableDamage() { SetSawsDamage(damageValue); }

void CircularSaw::ExplosionToHIGH(bool& isPropCreated) {
  // Blades go off before the base explosion runs, and their OnDisable releases whatever they were
  // slowing.
  ForEachSaw(circulColliders, [](eng::Object& saw) { saw.SetActive(false); });
  SetAnimatorsEnabled(*this, false);
  GameItem::ExplosionToHIGH(isPropCreated);
}

void LongCircularSaw::SetActivate(bool _isActive) {
  // Asked here as well as in the base: the base's early return would not stop the loop below from
  // switching the children.
  if (StaysOff(*this, _isActive)) return;
  CircularSaw::SetActivate(_isActive);
  ForEachSaw(circulColliders, [_isActive](eng::Object& saw) {
    // The first child is the blade's sparks, as AddBlade builds it; a blade without children is
    // passed over.
    if (saw.transform().childCount() > 0) saw.transform().GetChild(0)->gameObject()->SetActive(_isActive);
  });
}

}  // namespace Vornik::QV::GameItems
