// The part's physics-side services: its own body and collider, the shield's collider fit, the
// collider switch, recoil and the kinematic switch over every part.
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "foundation/GameManager.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "truck/GameItem.hpp"

// Either handle ends up empty when the component is absent, which is why the users of Rb and Cldr
// test them. FitShieldCollider reads Cldr, so it has an effect only after this has run.
void GameItem::FindPhysicsComponents() {
  Rb.Reset(GetComponent<eng::Rigidbody>());
  Cldr.Reset(GetComponent<eng::Collider>());
}

void GameItem::FitShieldCollider() {
  auto* box = dynamic_cast<eng::BoxCollider*>(Cldr.Get());
  if (!box) return;
  // In local space the box covers x from -0.5 to 0 (centre -0.25, half width 0.25) and -0.5 to 0.5
  // in y and z, so it fills only the half of the cell on the negative x side.
  box->SetCenter(eng::Vector3(-0.25f, 0, 0));
  box->SetSize(eng::Vector3(0.5f, 1, 1));
}

void GameItem::SetColliderEnable(bool enable) {
  for (const auto& c : colliders)
    if (eng::Collider* collider = c.Get()) collider->SetEnabled(enable);
}

// Counts the living parts of this side, this one included while it lives, and lets RecoilImpulse
// turn direction, count, tuned amount, frame time and limit into one impulse on this part's body.
// The power argument has no influence.
void GameItem::ApplyForce(eng::Vector3 direction, float /*power*/, eng::Vector3 forceLimit) {
  eng::Rigidbody* rb = Rb.Get();
  if (!rb) return;
  RefreshList();
  int sideParts = 0;
  for (const auto& h : gameItems)
    if (h->PlayerTYPE == PlayerTYPE && !h->IsDie) ++sideParts;
  rb->AddForce(RecoilImpulse(direction, sideParts, TuningWeaponsRecoilForceAmount(), eng::Time::deltaTime(), forceLimit),
               eng::ForceMode::Impulse);
}

// Reaches the listed parts of both sides, dead ones included, not just this part's truck; parts
// without a body are skipped.
void GameItem::SetRigidbodyKinematic(bool isEnable) {
  RefreshList();
  for (const auto& h : gameItems)
    if (eng::Rigidbody* rb = h->Rb.Get()) rb->SetIsKinematic(isEnable);
}

namespace {

// Parts whose surface throws sparks when the other side's parts hit it.
bool ThrowsSparks(GameItemTypeEnum type) {
  return type == GameItemTypeEnum::Body || type == GameItemTypeEnum::Block || type == GameItemTypeEnum::Shield ||
         type == GameItemTypeEnum::Excavator || type == GameItemTypeEnum::Shield_2;
}

constexpr float kSparkInterval = 2;     // real seconds between two sparks of one part
constexpr float kSparkLifetime = 1;

}  // namespace

// The surface test looks at the other part, while the timer belongs to this one. Two parts that
// strike each other are therefore judged separately, each by its own callback.
void GameItem::OnCollisionEnter(const eng::Collision& collision) {
  const eng::Collider* other = collision.collider();
  if (!other || !other->CompareTag("Item")) return;
  const eng::Rigidbody* body = collision.rigidbody();
  const GameItem* hit = body ? body->GetComponent<GameItem>() : nullptr;
  if (!hit || hit->PlayerTYPE == PlayerTYPE || !ThrowsSparks(hit->Type)) return;
  if (eng::Time::realtimeSinceStartup() <= colorFXGenerateTime) return;
  // A spark at 10 s sets this to 12, so contacts up to and including 12 s are ignored. It is set
  // before the template is checked, so the interval is used up even when no spark can be made.
  colorFXGenerateTime = eng::Time::realtimeSinceStartup() + kSparkInterval;
  const Vornik::GameManager* manager = Vornik::GameManager::Instance();
  if (!manager || manager->sparkEffectTemplate.empty() || !eng::World::HasTemplate(manager->sparkEffectTemplate)) return;
  // A collision may report no contact points; the part's own position then stands in.
  const eng::Vector3 at = collision.contactCount() > 0 ? collision.GetContact(0).point : transform()->position();
  if (eng::Object* spark = eng::Instantiate(manager->sparkEffectTemplate, at, eng::Quaternion::identity()))
    eng::Destroy(spark, kSparkLifetime);
}
