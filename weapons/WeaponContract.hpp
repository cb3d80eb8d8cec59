#pragma once
// What every weapon shares: which truck it fights (by its part's side, its part's layer, the
// layer its part was set up on, or its projectile's layer), the masks its rays and blasts look
// with, the one way it damages a part, and the impulses of its hits and shots. Every impulse is
// an amount per millisecond of the frame the hit is handled in; FrameScaled is the only place the
// frame length enters, so a push and a recoil of the same frame scale alike.
#include <string>

#include "engine/core/Event.hpp"
#include "engine/core/Math.hpp"
#include "truck/parts/GameItemTypes.hpp"

class GameItem;

namespace Vornik::QV::Weapon {

// ---- sides and masks

PlayerType OpposingSide(PlayerType own);
// The layer a part object lies on, or the layer handed to its Setup: 6 fights the enemy.
PlayerType OpposingSideOfPartLayer(int partLayer);
// A projectile on 13 fights the enemy; any other fights the player.
PlayerType OpposingSideOfProjectileLayer(int projectileLayer);
// 13 for the player's projectiles, 14 for the enemy's.
int ProjectileLayerOf(PlayerType side);
// The layer mask of a side's parts.
int PartMaskOf(PlayerType side);
// A ray weapon's hit mask: the opposing parts' layer by name ("Enemy" or "Player"), "Ground" and
// "Thorn"; names the project does not know add nothing.
int RayHitMask(PlayerType opposing);

// ---- damage

// The single way a weapon damages: the struck part's damage entry, never on truck creation.
void Damage(GameItem& struck, const std::string& cause, float amount);
// Every entry Damage makes (struck part, cause, amount), before the part takes it: for what
// watches a fight from outside, such as a benchmark counting a weapon's hits. The fight itself
// never listens.
eng::Event<const GameItem&, const std::string&, float>& DamageEntries();

// ---- impulses

// How a push leans: straight away from the contact, or away and always downward, with the full
// push strength as its downward part (a rocket's, which drives the truck into the ground).
enum class PushLean { AwayFromContact, AwayAndDown };

struct WeaponForces {
  // amount × frame time (s) × 1000.
  static float FrameScaled(float amount, float frameTime);

  // The push of a hit on a truck of partCount parts, body at bodyPosition, struck at contact:
  // base × (partCount - 1) with the attacker's tier bonus, the hit share and the frame factor,
  // along the body-to-contact line and pointing away from the contact; its length is at most
  // limit. Zero with the body alone, or a contact on the body's own position.
  static eng::Vector3 BodyPushImpulse(float base, int partCount, ItemLevelType attackerTier, eng::Vector3 bodyPosition,
                                      eng::Vector3 contact, float limit, float frameTime,
                                      PushLean lean = PushLean::AwayFromContact);
  // The largest push: MaxForceLimit, a quarter of it while the saved level is a bonus level.
  static float PushLimit();
  // Gives the pushed side's body the push of a hit handled now, at most limit long; nothing
  // without a body.
  static void PushBody(PlayerType pushedSide, float base, ItemLevelType attackerTier, eng::Vector3 contact,
                       PushLean lean = PushLean::AwayFromContact, float limit = PushLimit());
};

}  // namespace Vornik::QV::Weapon
