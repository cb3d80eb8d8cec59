/*
 * Holds the rules weapons share: which side a layer belongs to, how damage is reported and
 * applied, and how hard a hit pushes a truck. Damage goes through one event before it reaches the
 * part. PushBody finds the struck side's body and part count, and BodyPushImpulse turns them into
 * a capped impulse.
 */
#include "weapons/WeaponContract.hpp"

#include "engine/core/Time.hpp"
#include "engine/physics/Layers.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "foundation/DeveloperOptions.hpp"
#include "foundation/JsonDataSaveLoadManager.hpp"
#include "foundation/SharedTypes.hpp"
#include "truck/parts/GameItem.hpp"
#include "truck/driving/TruckManager.hpp"

namespace Vornik::QV::Weapon {

namespace {
constexpr float kBonusLevelPushShare = 0.25f;
constexpr float kNoDirection = 0.00001f;  // body and contact this close: no push direction
}  // namespace

PlayerType OpposingSide(PlayerType own) { return own == PlayerType::Player ? PlayerType::Enemy : PlayerType::Player; }

// Any layer other than PlayerLayer is read as the enemy's, so the answer is then Player.
PlayerType OpposingSideOfPartLayer(int partLayer) {
  return partLayer == Layers::PlayerLayer ? PlayerType::Enemy : PlayerType::Player;
}

PlayerType OpposingSideOfProjectileLayer(int projectileLayer) {
  return projectileLayer == Layers::PlayerMissileLayer ? PlayerType::Enemy : PlayerType::Player;
}

int ProjectileLayerOf(PlayerType side) {
  return side == PlayerType::Player ? Layers::PlayerMissileLayer : Layers::EnemyMissileLayer;
}

// Layer numbers become single bits for physics queries: layer 8 would give 256.
int PartMaskOf(PlayerType side) { return 1 << (side == PlayerType::Player ? Layers::PlayerLayer : Layers::EnemyLayer); }

int RayHitMask(PlayerType opposing) {
  return eng::LayerMask::GetMask({opposing == PlayerType::Enemy ? "Enemy" : "Player", "Ground", "Thorn"});
}

void Damage(GameItem& struck, const std::string& cause, float amount) {
  // Listeners hear of the hit before the health drops, so they still see the part as it was.
  DamageEntries().Invoke(struck, cause, amount);
  struck.DecreaseHealth(cause, amount, false);
}

eng::Event<const GameItem&, const std::string&, float>& DamageEntries() {
  static eng::Event<const GameItem&, const std::string&, float> entries;
  return entries;
}

// An amount of 0.5 in a frame of 0.016 seconds gives 8.
float WeaponForces::FrameScaled(float amount, float frameTime) { return amount * frameTime * 1000.0f; }

eng::Vector3 WeaponForces::BodyPushImpulse(float base, int partCount, ItemLevelType attackerTier,
                                           eng::Vector3 bodyPosition, eng::Vector3 contact, float limit,
                                           float frameTime, PushLean lean) {
  // One part is left out of the count: a base of 2 with six parts gives 10, and a truck with a
  // single part is not pushed.
  const float force = base * static_cast<float>(partCount - 1);
  const float bonus = GameItem::AdditionalPercentByLevel(force, attackerTier);
  const float k = FrameScaled(DeveloperOptions::GetMissile_HittedItemPercent() * (force + bonus), frameTime);
  const eng::Vector3 toContact = contact - bodyPosition;
  // Normalising a vector of almost no length would give no usable direction, so zero is used
  // instead.
  const eng::Vector3 direction = toContact.magnitude() <= kNoDirection ? eng::Vector3() : toContact.normalized();
  eng::Vector3 push = direction * k;
  // Only y is replaced, and the sign turns at the return: a direction of (0.6, 0.8) with k = 10
  // becomes (6, 10) and leaves as (-6, -10).
  if (lean == PushLean::AwayAndDown) push.y = k;  // pointing away below, whichever side was struck
  // The cap comes after the lean, which can lengthen the push; it shortens the vector but keeps
  // its direction.
  if (push.magnitude() > limit) push = push.normalized() * limit;
  return -push;
}

float WeaponForces::PushLimit() {
  const auto& game = JsonDataSaveLoadManager::GameData;
  // Without loaded game or level data the level counts as an ordinary one. On a bonus level a
  // limit of 40 becomes 10.
  const bool bonusLevel = game && game->CurrentLevelData && game->CurrentLevelData->IsBonusLevel();
  const float limit = DeveloperOptions::Value().MaxForceLimit;
  return bonusLevel ? limit * kBonusLevelPushShare : limit;
}

void WeaponForces::PushBody(PlayerType pushedSide, float base, ItemLevelType attackerTier, eng::Vector3 contact,
                            PushLean lean, float limit) {
  const Truck::TruckManager* record = Truck::TruckManager::OfSide(pushedSide);
  eng::Rigidbody* rb = record ? record->GetBodyRb() : nullptr;
  // A side with no truck record or no rigidbody is simply not pushed.
  if (!rb) return;
  const GameItem* body = record->GetBody();
  const int parts = static_cast<int>(record->Items().size());
  rb->AddForce(BodyPushImpulse(base, parts, attackerTier, body->transform()->position(), contact, limit,
                               eng::Time::deltaTime(), lean),
               eng::ForceMode::Impulse);
}

}  // namespace Vornik::QV::Weapon
