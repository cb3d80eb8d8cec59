#pragma once
// Ice and mud zones on the stage. A tyre of either truck that rolls into a zone takes one of the
// zone's spray effects under it, which sprays with the tyre's speed and turns with its way. On ice
// the tyre's wheel keeps a tenth of its drive and no brake; in mud the truck's body drags the more,
// the more of that side's tyres are in the zone. One class serves both: the template's TrapType
// picks the spray pool and the grip rule, and the Mud class switches the drag rule on.
//
// The zones never make or destroy an effect in play: each moves its own pool between itself and
// the tyres it holds.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Event.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Routine.hpp"
#include "opponents/TrapBase.hpp"
#include "truck/parts/GameItem.hpp"

namespace eng {
class Collider;
class ParticleSystem;
}  // namespace eng

// A tyre a zone holds, the zone's effect under it, and the action the zone listens with on the
// tyre's death (kept with its id, so the zone can take it off the tyre's event again).
struct TireWithFX {
  eng::Handle<GameItem> Tire;
  eng::Handle<eng::ParticleSystem> Fx;
  std::function<void()> OnItemDead;
  eng::ListenerId onItemDeadId = 0;
};

class Ice : public TrapBase {
 public:
  static constexpr float kActivationDelay = 1;  // seconds before a new zone reacts to tyres

  Ice() { wantsUpdate_ = true; }

  int listMaxCount = 3;  // tyres of one side the zone holds at most
  std::vector<eng::Handle<eng::ParticleSystem>> iceFXs;  // an ice zone's free effects (hidden children)
  std::vector<eng::Handle<eng::ParticleSystem>> mudFXs;  // a mud zone's
  std::vector<TireWithFX> playerTires;
  std::vector<TireWithFX> enemyTires;
  eng::Vector3 leftLocal{-45, 90, -90};    // local euler angles of an effect spraying to the tyre's left
  eng::Vector3 rightLocal{-135, 90, -90};  // ... and to its right
  eng::Vector3 tire1{0, -0.442f, -0.656f}; // local position of the effect under a Wheel part
  eng::Vector3 tire2{0, -1.45f, -0.8f};    // ... under a Wheel_2 part
  float fxMaxEmissionRate = 48;            // particles per second at full speed
  float maxTireVelocityMagnitude = 3;      // tyre speed (units/s) of a full spray
  bool isIceActive = false;

  // The side's tyre list: the player's for layer 6, the enemy's for layer 7.
  std::vector<TireWithFX>& TiresOf(PlayerType side) { return side == PlayerType::Player ? playerTires : enemyTires; }
  // The free effects of this zone's kind.
  std::vector<eng::Handle<eng::ParticleSystem>>& Pool() { return TrapType == TrapEnumType::Ice ? iceFXs : mudFXs; }
  bool IsMud() const;

  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OnTriggerStay(eng::Collider* other) override;
  void OnTriggerExit(eng::Collider* other) override;

 private:
  eng::Routine Activate();
  // The tyre part on a collider of side layer 6 or 7, with its side; none for any other part.
  GameItem* TireOn(const eng::Collider* other, PlayerType& side) const;
  void Take(GameItem& tire, std::vector<TireWithFX>& tires);
  // Lets the entry's tyre go: its effect back, its grip back on ice, its listener off.
  void Release(TireWithFX& entry, const char* why);
  void TireDied(const eng::Handle<GameItem>& tire);
  // An effect back into the pool: under the zone and hidden. A gone effect, or one already there,
  // is left out.
  void ReturnToPool(const eng::Handle<eng::ParticleSystem>& fx);
  // The mud rule for a side whose list changed, when that side still has its body.
  void ApplyMudRule(PlayerType side);
  void SetVehicleSpeed(GameItem& body, int count) const;
  std::string Name() const;
};

class Mud final : public Ice {};
