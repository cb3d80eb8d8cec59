// The part's damage entry and its death: the hit's flash, dent and sound; at 0 health the part is
// cut from its truck (records, welds, the side's attachment check), thrown off or replaced by its
// debris, removed 3 s later, and a body's death ends the fight; any other death slows the moment down.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Joint.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/ui/Particles.hpp"
#include "foundation/DebugExtensions.hpp"
#include "foundation/GameManager.hpp"
#include "foundation/JsonDataSaveLoadManager.hpp"
#include "foundation/PhysicsLayers.hpp"
#include "foundation/SoundManager.hpp"
#include "foundation/VornVibrationManager.hpp"
#include "opponents/Boss1.hpp"
#include "opponents/Boss2.hpp"
#include "opponents/EnemyManager.hpp"
#include "progression/BattleQuestManager.hpp"
#include "screens/UIManager.hpp"
#include "screens/effects/DestroyedItemSlowMotionManager.hpp"
#include "screens/effects/PropsManager.hpp"
#include "truck/driving/BoundShape.hpp"
#include "truck/parts/ConnectionsManager.hpp"
#include "truck/parts/GameItem.hpp"
#include "truck/parts/GameItemClasses.hpp"
#include "truck/parts/MeshDistort.hpp"
#include "truck/driving/TruckManager.hpp"

namespace {

using Vornik::GameManager;
using Vornik::SoundType;
using Vornik::SoundWeaponType;

constexpr double kDeadPartLifetime = 3;   // seconds of game time a dead part stays on the stage
constexpr double kFlashSeconds = 0.2;     // game time a hit shows the damage texture
constexpr double kSolidAgainSeconds = 1;  // game time a thrown-off part passes through others
constexpr float kBonusEffectLifetime = 1; // seconds, for a coin effect without a particle timeline

struct HitSound {
  SoundType sound;
  SoundWeaponType weapon;
};

// The sound of a hit by its cause: only these attackers' names, exactly as written, make one.
std::optional<HitSound> HitSoundOf(const std::string& byItem) {
  const std::optional<GameItemTypeEnum> type = ParseGameItemType(byItem);
  if (!type || GameItemTypeName(*type) != byItem) return std::nullopt;
  switch (*type) {
    case GameItemTypeEnum::Spear: return HitSound{SoundType::None, SoundWeaponType::Spear};
    case GameItemTypeEnum::MiniGun: return HitSound{SoundType::MinigunBoom, SoundWeaponType::None};
    case GameItemTypeEnum::Laser: return HitSound{SoundType::None, SoundWeaponType::Laser};
    case GameItemTypeEnum::Rocket: return HitSound{SoundType::RocketBoom, SoundWeaponType::None};
    case GameItemTypeEnum::Harpoon: return HitSound{SoundType::HarpoonTargetCatch, SoundWeaponType::None};
    case GameItemTypeEnum::TeslaGun: return HitSound{SoundType::None, SoundWeaponType::TeslaGun};
    default: return std::nullopt;
  }
}

// Every renderer's own copies of its materials: the shared tier paint stays as it is for every
// other part of the tier.
void SetMainTexture(const std::vector<eng::Handle<eng::MeshRenderer>>& renderers,
                    const std::shared_ptr<eng::Texture>& texture) {
  for (const auto& handle : renderers)
    if (eng::MeshRenderer* renderer = handle.Get())
      for (const auto& material : renderer->materials())
        if (material) material->SetMainTexture(texture);
}

bool Names(const ConnectedJointsData& record, int id) { return record.idItemA == id || record.idItemB == id; }

void StopDead(eng::Rigidbody& rb) {
  rb.SetVelocity(eng::Vector3::zero());
  rb.SetCenterOfMass(eng::Vector3::zero());
  rb.SetAngularVelocity(eng::Vector3::zero());
}

bool FreezesAfterDeath(GameItemTypeEnum type) {
  return type == GameItemTypeEnum::Spear || type == GameItemTypeEnum::ShortCircularSaw ||
         type == GameItemTypeEnum::LongCircularSaw;
}

bool IsBonusLevelOutsideQuest() {
  const auto& game = Vornik::JsonDataSaveLoadManager::GameData;
  return game && game->CurrentLevelData && game->CurrentLevelData->IsBonusLevel() && !BattleQuestManager::IsQuestEnable;
}

void PlayBonusCoinEffect(eng::Vector3 at) {
  const GameManager* gm = GameManager::Instance();
  if (!gm || gm->bonusCoinEffectTemplate.empty()) return;
  if (!eng::World::HasTemplate(gm->bonusCoinEffectTemplate)) {
    eng::Log::Warning("VORN| The bonus coin effect \"" + gm->bonusCoinEffectTemplate + "\" is not a template");
    return;
  }
  eng::Object* effect = eng::Instantiate(gm->bonusCoinEffectTemplate, at, eng::Quaternion::identity());
  if (!effect) return;
  float lifetime = kBonusEffectLifetime;
  if (auto* particles = effect->GetComponentInChildren<eng::ParticleSystem>()) {
    particles->Play();
    lifetime = particles->main.duration;
  }
  eng::Destroy(effect, lifetime);
}

}  // namespace

float GameItem::DentForce(float startHealth, float health, bool isBody) {
  if (!(startHealth > 0)) return 0;
  const float lost = startHealth - std::clamp(health, 0.0f, startHealth);
  const float x = lost / startHealth / 10.0f * 100.0f;
  const float r = std::nearbyint(x);  // halves to the even neighbour
  const float force = r / 100.0f;
  return isBody ? force * 2.0f : force;
}

void GameItem::DecreaseHealth(const std::string& byItem, float amount, bool onVehicleCreate) {
  if (IsDie) return;
  Health -= amount;

  GameManager* gm = GameManager::Instance();
  // The stuck-truck watch starts over: a truck taking hits is not stuck. Once the fight is over
  // there is nothing to watch.
  if (gm && gm->IsFightLive()) {
    if (UIManager* ui = UIManager::Instance())
      if (eng::Object* button = ui->ResetGameItemsButton.Get()) button->SetActive(false);
    gm->Reset_ShowResetItemsButton_Coroutine();
  }
  StartCoroutine(DamageFlash());
  Dent();
  if (const std::optional<HitSound> sound = HitSoundOf(byItem))
    if (Vornik::SoundManager* sounds = Vornik::SoundManager::Instance()) sounds->PlaySound(sound->sound, sound->weapon);

  if (Health > 0) return;

  // Dead before anyone hears of it: a listener's hit on this part changes nothing.
  IsDie = true;
  // Its box stays where it died; the truck's box and the cameras no longer follow it.
  if (Vornik::QV::BoundSystem::BoundShape* shape = boundShape.Get()) shape->SetEnabled(false);
  // A headless fight is read from its log: every death says what (the part's type, whatever its
  // object is called), whose and by what.
  char at[32];
  std::snprintf(at, sizeof at, "%.2f", eng::Time::timeSinceLevelLoad());
  eng::Log::Info("VORN| " + std::string(PlayerTYPE == PlayerType::Player ? "Player" : "Enemy") + " part " +
                 std::string(GameItemTypeName(Type)) + " died by " + (byItem.empty() ? std::string("nothing") : byItem) +
                 " at " + at + " s");
  OnItemDead.Invoke();
  if (Type == GameItemTypeEnum::Body && PlayerTYPE == PlayerType::Player) {
    DebugExtensions::Log("Player was dead by: " + byItem, eng::Color::white());
    if (gm) gm->ReasonOfPlayerDieAnalytics = byItem;
  }
  RobotBossAndItemDieSystem();

  if (!onVehicleCreate) {
    Vornik::VornVibrationManager::Vibrate(Vornik::VornVibrationManager::VibrationType::GameItemDeath);
    auto* seat = dynamic_cast<Vornik::QV::GameItems::Seat*>(this);
    if (seat && !dynamic_cast<Vornik::QV::GameItems::BonusBox*>(this)) seat->ForceToStickmanRagdoll();
    CutJointRecordsOfNeighbours();
    if (ConnectionsManager* connections = ConnectionsManager::Instance()) {
      if (PlayerTYPE == PlayerType::Player)
        connections->CheckForPlayerConnections();
      else if (!(IsRobotBossBody && IsConnectedRobotBossBody))
        connections->CheckForEnemyConnections();
    }
  }

  for (eng::FixedJoint* joint : gameObject()->GetComponents<eng::FixedJoint>()) eng::Destroy(joint);

  // What follows reads only copies and handles: the prop path destroys the part's object.
  const eng::Handle<eng::Object> self(gameObject());
  const eng::Vector3 position = transform()->position();
  const GameItemTypeEnum type = Type;
  const PlayerType side = PlayerTYPE;
  const bool isRobotBossBody = IsRobotBossBody;
  Vornik::QV::Truck::WheelController* wheel = nullptr;
  if (auto* asWheel = dynamic_cast<Vornik::QV::GameItems::Wheel*>(this)) wheel = asWheel->GetWheelController();
  if (auto* asTrack = dynamic_cast<Vornik::QV::GameItems::Track*>(this)) wheel = asTrack->GetWheelController();

  bool isPropCreated = false;
  ExplosionToHIGH(isPropCreated);

  if (!isRobotBossBody && !isPropCreated) {
    GameManager::StartCallEventCoroutine(eng::WaitForSeconds(kDeadPartLifetime), [self] {
      const GameManager* manager = GameManager::Instance();
      if (self && manager && manager->IsFightLive()) eng::Destroy(self.Get());
    });
  }

  if (type == GameItemTypeEnum::Body) {
    if (gm) {
      if (side == PlayerType::Enemy)
        gm->GameCompleted();
      else
        gm->GameOver();
    }
  } else if (byItem != "wrong_placement") {
    Vornik::SlowMotion::DestroyedItemSlowMotionManager::TrySlowMotion();
  }

  if (!isPropCreated && FreezesAfterDeath(type)) {
    GameManager::StartCallEventCoroutine(eng::WaitForSeconds(kDeadPartLifetime), [self] {
      if (!self) return;
      for (eng::Rigidbody* rb : self->GetComponentsInChildren<eng::Rigidbody>(true)) rb->SetIsKinematic(true);
    });
  }

  if (type == GameItemTypeEnum::Block && side == PlayerType::Enemy && IsBonusLevelOutsideQuest())
    PlayBonusCoinEffect(position);

  if (wheel)
    if (Vornik::QV::Truck::TruckManager* record = Vornik::QV::Truck::TruckManager::OfSide(side)) record->RemoveWheelController(wheel);
}

eng::Routine GameItem::DamageFlash() {
  const GameManager* gm = GameManager::Instance();
  if (!gm || !gm->DamageTexture || !gm->BaseTexture) co_return;
  const std::shared_ptr<eng::Texture> damage = gm->DamageTexture;
  const std::shared_ptr<eng::Texture> base = gm->BaseTexture;
  if (!IsBonusItem) SetMainTexture(_MeshRenderers, damage);
  co_await eng::WaitForSeconds(kFlashSeconds);
  if (!IsBonusItem) SetMainTexture(_MeshRenderers, base);
}

void GameItem::Dent() {
  MeshDistort* distort = currentDistort.Get();
  if (!distort) return;
  distort->SetEnabled(true);
  // A part set up with no health has nothing to lose a share of: no dent, rather than a NaN one.
  if (!(ItemStartHealth > 0)) return;
  const float force = DentForce(ItemStartHealth, Health, Type == GameItemTypeEnum::Body);
  if (force == lastDistortForce || distort->distortions.empty()) return;
  distort->distortions.front().enabled = true;
  distort->distortions.front().force = force;
  lastDistortForce = force;
  distort->UpdateDistort();
}

void GameItem::CutJointRecordsOfNeighbours() {
  const int id = ConnectionID;
  if (Vornik::QV::Truck::TruckManager* record = Vornik::QV::Truck::TruckManager::OfSide(PlayerTYPE)) {
    const GameItemList parts = record->Items();  // the attachment check after this may shorten the list
    for (const auto& handle : parts) {
      GameItem* neighbour = handle.Get();
      if (!neighbour || neighbour == this) continue;
      auto& records = neighbour->ConnectedJointsList;
      if (std::none_of(records.begin(), records.end(), [id](const auto& r) { return Names(r, id); })) continue;
      std::erase_if(records, [id](const auto& r) { return Names(r, id); });
      if (eng::Collider* collider = neighbour->Cldr.Get()) collider->SetIsTrigger(false);
      for (eng::FixedJoint* joint : neighbour->gameObject()->GetComponents<eng::FixedJoint>()) {
        const eng::Rigidbody* held = joint->connectedBody();
        const GameItem* heldPart = held ? held->GetComponent<GameItem>() : nullptr;
        if (heldPart && heldPart->ConnectionID == id) eng::Destroy(joint);
      }
    }
  }
  ConnectedJointsList.clear();
}

void GameItem::ExplosionToHIGH(bool& isPropCreated) {
  isPropCreated = false;
  if (IsExploded) return;
  eng::Rigidbody* rb = Rb.Get();
  if (rb) StopDead(*rb);
  if (eng::Collider* collider = Cldr.Get()) {
    collider->SetIsTrigger(true);
    const eng::Handle<eng::Collider> handle(collider);
    StartCoroutine(VornExtensions::EventRoutine(eng::WaitForSeconds(kSolidAgainSeconds), [handle] {
      if (eng::Collider* c = handle.Get()) c->SetIsTrigger(false);
    }));
  }

  if (Vornik::QV::Truck::TruckManager* record = Vornik::QV::Truck::TruckManager::OfSide(PlayerTYPE)) {
    auto& items = *record->items;
    std::erase_if(items, [this](const auto& h) { return h.Get() == this; });
  }
  if (PlayerTYPE == PlayerType::Enemy)
    if (GameManager* gm = GameManager::Instance()) gm->EnemyItemDestroyed();

  if (TryCreateProp()) {
    isPropCreated = true;
    IsExploded = true;
    eng::Destroy(gameObject());
    return;
  }

  gameObject()->SetLayer(Vornik::PhysicsLayers::ThrownOffLayer);
  transform()->SetParent(nullptr, true);
  if (rb) {
    rb->SetConstraints(eng::RigidbodyConstraints::None);
    rb->SetInterpolation(eng::RigidbodyInterpolation::Interpolate);
    rb->SetCollisionDetectionMode(eng::CollisionDetectionMode::ContinuousDynamic);
    rb->SetDrag(0);
    rb->SetAngularDrag(0);
    rb->SetIsKinematic(false);
  }
  // Drawn in this order from the one random source, so a seeded run throws the same way.
  const float r1 = eng::Random::Range(0.0f, 1.0f);
  const float r2 = eng::Random::Range(0.0f, 1.0f);
  const eng::Vector3 push(DeathZAxis * (r1 > 0.5f ? -0.5f : 0.5f) * ItemDeathForce, DeathExplosionHeight * ItemDeathForce,
                          (r2 > 0.5f ? -DeathZAxis : DeathZAxis) * ItemDeathForce);
  const int spinX = eng::Random::Range(0, 360);
  const int spinY = eng::Random::Range(0, 360);
  const int spinZ = eng::Random::Range(0, 360);
  if (rb) {
    rb->AddForce(push, eng::ForceMode::Impulse);
    rb->AddTorque(eng::Vector3(static_cast<float>(spinX), static_cast<float>(spinY), static_cast<float>(spinZ)),
                  eng::ForceMode::Impulse);
  }
  IsExploded = true;
}

bool GameItem::TryCreateProp() {
  // A robot boss's body stays: the boss's own death plays out on it.
  if (Type == GameItemTypeEnum::Body) {
    const auto* enemy = Vornik::QV::Manager::EnemyManager::Instance();
    if (enemy && enemy->IsRobotBoss()) return false;
  }
  const GameManager* gm = GameManager::Instance();
  if (!gm || !gm->Database) return false;
  std::string prefab = gm->Database->propsDatabase.GetPropPrefab(Type);
  if (prefab.empty()) return false;
  // Handed over whatever the spawner then does: at its limit the part vanishes without debris.
  Vornik::Props::PropsManager::CreateInstance({std::move(prefab), transform()->position(), transform()->rotation()});
  return true;
}

void GameItem::OnJointBreak(float /*breakForce*/) {
  if (eng::Rigidbody* rb = Rb.Get()) StopDead(*rb);
}

void GameItem::RobotBossAndItemDieSystem() {
  if (!IsConnectedRobotBossBody && !IsRobotBossBody) return;
  const auto* enemy = Vornik::QV::Manager::EnemyManager::Instance();
  IBoss* boss = nullptr;
  if (enemy && enemy->GetBoss1())
    boss = enemy->GetBoss1();
  else if (enemy && enemy->GetBoss2())
    boss = enemy->GetBoss2();
  if (!boss) return;
  if (IsConnectedRobotBossBody && boss->GetallConnectedItems()) {
    auto& joined = *boss->GetallConnectedItems();
    joined.erase(std::remove_if(joined.begin(), joined.end(), [this](const auto& h) { return h.Get() == this; }),
                 joined.end());
  }
  if (IsRobotBossBody) boss->Die();
}

void GameItem::RepearDistort() {
  MeshDistort* distort = currentDistort.Get();
  if (!distort || distort->distortions.empty()) return;
  distort->SetEnabled(true);
  distort->distortions.front().enabled = true;
  distort->UpdateDistort();
}
