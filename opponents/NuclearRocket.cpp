#include "opponents/NuclearRocket.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/ui/Particles.hpp"
#include "foundation/DebugExtensions.hpp"
#include "foundation/GameManager.hpp"
#include "opponents/EnemyManager.hpp"
#include "opponents/TrapTemplates.hpp"
#include "truck/driving/PlayerManager.hpp"
#include "weapons/WeaponContract.hpp"

namespace {

// The landing ray starts this high above the road and reaches a little below it: the road's top
// is at 0, and a ray that ends exactly there misses it.
constexpr float kRayHeight = 10;
constexpr float kRayBelowRoad = 0.5f;
// The first wait, before the first cycle's own.
constexpr float kFirstWaitMax = 4;
// At or past this share of the fall the warning sign shows.
constexpr float kSignShare = 0.6f;
// A body this close to the blast is thrown straight up.
constexpr float kSameSpot = 1e-5f;

std::string Point(eng::Vector3 p) {
  return "(" + DebugExtensions::Number(p.x) + ", " + DebugExtensions::Number(p.y) + ", " +
         DebugExtensions::Number(p.z) + ")";
}

// Bullet's hit lies a few millionths off the surface: a landing point on the road reads as on it.
eng::Vector3 Snapped(eng::Vector3 p) {
  auto snap = [](float v) { return std::round(v * 1e4f) / 1e4f + 0.0f; };  // + 0: never "-0"
  return eng::Vector3(snap(p.x), snap(p.y), snap(p.z));
}

float Sign(float v) { return v > 0 ? 1.0f : (v < 0 ? -1.0f : 0.0f); }

// The effect's main duration: its own, or the longest among its systems when the root has none.
float MainDuration(const eng::Object& fx) {
  if (const auto* root = fx.GetComponent<eng::ParticleSystem>()) return root->main.duration;
  float longest = 0;
  for (const auto* p : fx.GetComponentsInChildren<eng::ParticleSystem>(true)) longest = std::max(longest, p->main.duration);
  return longest;
}

}  // namespace

void NuclearRocket::Start() {
  home_ = transform()->localPosition();
  if (eng::Collider* c = coll.Get()) c->SetEnabled(false);
  isRocketExploded = isPlayerExploded = isEnemyExploded = false;
  StartCoroutine(StartRoutine());
}

void NuclearRocket::OnDestroy() {
  // The circle and its sign leave the rocket to mark the landing point; they go with it.
  if (eng::ParticleSystem* circle = bomBomCircleFX.Get(); circle && !circle->transform()->IsChildOf(transform()))
    eng::Destroy(circle->gameObject());
}

eng::Routine NuclearRocket::StartRoutine() {
  co_await eng::WaitForSeconds(eng::Random::Range(0.0f, kFirstWaitMax));
  StartCycle();
}

void NuclearRocket::StartCycle() {
  // One cycle at a time: a blast set off while a cycle still waits starts it over.
  if (cycle_.IsRunning()) StopCoroutine(cycle_);
  cycle_ = StartCoroutine(CycleRoutine());
}

eng::Routine NuclearRocket::CycleRoutine() {
  co_await eng::WaitForSeconds(eng::Random::Range(minStartDelay, maxStartDelay));
  Appear();
  co_await eng::WaitForSeconds(eng::Random::Range(rocketMoveToTargetDelayMin, rocketMoveToTargetDelayMax));
  Fall();
}

void NuclearRocket::Appear() {
  // Above the trap's own spot, not wherever the last fall ended: a fall with no ground under it
  // ends far off the stage, and the next one would start from there.
  eng::Transform* t = transform();
  const eng::Vector3 spot = t->parent() ? t->parent()->TransformPoint(home_) : home_;
  t->SetPosition(eng::Vector3(spot.x, skyPositionY, spot.z));
  if (eng::Collider* c = coll.Get()) c->SetEnabled(true);
  if (eng::Object* model = fbxModel.Get()) model->SetActive(true);
  if (eng::ParticleSystem* trail = rocketTrailFX.Get()) trail->Play(true);
  targetPosition = FindLandingPoint();
  if (eng::ParticleSystem* circle = bomBomCircleFX.Get()) {
    circle->transform()->SetParent(nullptr, true);
    circle->transform()->SetPosition(targetPosition + bomBomCircleOffset);
    circle->Play(true);
  }
  isRocketExploded = isPlayerExploded = isEnemyExploded = false;
}

eng::Vector3 NuclearRocket::FindLandingPoint() const {
  const eng::Vector3 from(transform()->position().x, kRayHeight, 0);
  eng::RaycastHit hit;
  // Only solid ground: the thorn walls' triggers stand on the ground layer too.
  if (eng::Physics::Raycast(from, eng::Vector3::down(), hit, kRayHeight + kRayBelowRoad, hitLayerMask,
                            eng::QueryTriggerInteraction::Ignore))
    return Snapped(hit.point);
  return kNoGround;
}

float NuclearRocket::FallShare(float y, float h) {
  if (!(h > 0)) return 1;  // no way left to fall
  return (h - std::clamp(y - h, 0.0f, h)) / h;
}

void NuclearRocket::Fall() {
  const float h = (targetPosition - transform()->position()).magnitude() / 2;
  eng::Log::Info("VORN| " + Name() + " falls to " + Point(targetPosition));
  fall_ = eng::Tweens::Move(transform(), targetPosition, moveDuration)
              .SetEase(easeType)
              .OnUpdate([this, h](float) {
                eng::ParticleSystem* circle = bomBomCircleFX.Get();
                if (!circle) return;
                const float a = FallShare(transform()->position().y, h);
                SetSignShown(a >= kSignShare);
                circle->main.simulationSpeed = std::clamp(a, 0.0f, 1.0f) * 2 + 1;
              })
              .OnComplete([this] { Boom(); });
}

void NuclearRocket::SetSignShown(bool shown) {
  if (eng::Object* sign = exclamation.Get()) sign->SetActive(shown);
}

void NuclearRocket::OnTriggerEnter(eng::Collider*) { Boom(); }

void NuclearRocket::Boom() {
  SetSignShown(false);
  if (eng::ParticleSystem* circle = bomBomCircleFX.Get()) {
    circle->Stop(true);
    circle->main.simulationSpeed = 1;
  }
  if (isRocketExploded) return;
  if (!Vornik::GameManager::IsFightLiveNow()) {
    // A rocket that came down on the road waits there for the first touch in a fight; one that
    // fell off the stage would wait for ever, as nothing reaches it there: it goes back to waiting.
    if (targetPosition == kNoGround && transform()->position() == kNoGround) {
      Vanish();
      StartCycle();
    }
    return;
  }

  // It blows up where it is: a rocket that touched a truck on the way down falls no further.
  fall_.Kill();
  Vanish();
  MakeExplosion();
  isRocketExploded = true;
  StartCycle();
}

void NuclearRocket::Vanish() {
  if (eng::Collider* c = coll.Get()) c->SetEnabled(false);
  if (eng::ParticleSystem* trail = rocketTrailFX.Get()) trail->Stop(true);
  if (eng::Object* model = fbxModel.Get()) model->SetActive(false);
}

void NuclearRocket::MakeExplosion() {
  if (!explosionFX.empty()) {
    const eng::Vector3 at = transform()->position() + explosionOffset;
    if (eng::Object* fx = eng::Instantiate(explosionFX, at, eng::Quaternion::identity()))
      eng::Destroy(fx, MainDuration(*fx));
  }
  TruckExplosion(Vornik::QV::Manager::PlayerManager::PlayerItems(), playerMask, isPlayerExploded, PlayerType::Player);
  TruckExplosion(Vornik::QV::Manager::EnemyManager::EnemyItems(), enemyMask, isEnemyExploded, PlayerType::Enemy);
}

void NuclearRocket::TruckExplosion(const GameItemList& items, int mask, bool& isExploded, PlayerType side) {
  const eng::Vector3 centre = transform()->position();
  const std::vector<eng::Collider*> found = eng::Physics::OverlapSphere(centre, explosionDiametr / 2, mask);
  if (found.empty() || isExploded) return;
  isExploded = true;

  // The parts are taken before any is damaged: a death changes the side's lists and joints.
  std::vector<eng::Handle<GameItem>> hit;
  hit.reserve(found.size());
  for (eng::Collider* c : found)
    if (GameItem* part = c->GetComponentInParent<GameItem>(true)) hit.emplace_back(part);

  GameItem* body = nullptr;
  for (const auto& handle : items)
    if (GameItem* part = handle.Get(); part && part->Type == GameItemTypeEnum::Body) {
      body = part;
      break;
    }
  eng::Rigidbody* rb = body ? body->Rb.Get() : nullptr;
  if (rb) {
    const eng::Vector3 away = body->transform()->position() - centre;
    const eng::Vector3 d = away.magnitude() > kSameSpot ? away.normalized() : eng::Vector3::zero();
    explosionForce = explosionForceForOneItem * static_cast<float>(items.size());
    const float m = rb->mass();
    // Always upward at full strength, sideways away from the rocket.
    rb->AddForce(eng::Vector3(m * Sign(d.x) * explosionForce, m * explosionForce, d.z * m * explosionForce),
                 eng::ForceMode::Impulse);
  }
  eng::Log::Info("VORN| " + Name() + " blast hits the " + (side == PlayerType::Player ? "player" : "enemy") +
                 " side: " + (rb ? "body thrown" : "no body to throw") + ", " + DebugExtensions::Number(static_cast<float>(found.size())) +
                 " colliders");
  for (const auto& handle : hit)
    if (GameItem* part = handle.Get()) Vornik::QV::Weapon::Damage(*part, kDamageCause, damage);
}

std::string NuclearRocket::Name() const { return TrapTemplates::TemplateName(TrapType, ID); }
