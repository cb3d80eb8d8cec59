/*
 * Runs a trap zone that holds the truck tyres touching it, as ice or as mud, with a separate tyre
 * list for the player and the enemy. The physics callbacks feed those lists: OnTriggerStay takes a
 * tyre in, while OnTriggerExit or the tyre's own death lets it go. A held tyre borrows one
 * particle effect from the zone's pool, and Update turns its spray to match the tyre's motion. Ice
 * marks the wheel's controller while the tyre is held; mud instead recomputes the drag of that
 * side's truck body from the number of tyres held, so a list change has to be followed by
 * ApplyMudRule.
 */
#include "opponents/Ice.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/ui/Particles.hpp"
#include "foundation/DebugExtensions.hpp"
#include "foundation/DeveloperOptions.hpp"
#include "foundation/SharedTypes.hpp"
#include "opponents/EnemyManager.hpp"
#include "opponents/TrapTemplates.hpp"
#include "truck/driving/PlayerManager.hpp"
#include "truck/driving/WheelController.hpp"
#include "truck/parts/GameItemClasses.hpp"
#include "truck/parts/GameItemTypes.hpp"

namespace {

using eng::Vector3;

const char* SideName(PlayerType side) { return side == PlayerType::Player ? "player" : "enemy"; }

// Null for a part that is not a Wheel, and also for a Wheel that has no controller, so callers
// test the result before touching OnIce.
Vornik::QV::Truck::WheelController* WheelOf(GameItem& tire) {
  auto* wheel = dynamic_cast<Vornik::QV::GameItems::Wheel*>(&tire);
  return wheel ? wheel->GetWheelController() : nullptr;
}

const GameItemList& LivePartsOf(PlayerType side) {
  return side == PlayerType::Player ? Vornik::QV::Manager::PlayerManager::PlayerItems()
                                    : Vornik::QV::Manager::EnemyManager::EnemyItems();
}

// Dead parts are skipped, so the result is null once the side has no living body, and the mud rule
// then does nothing.
GameItem* BodyOf(PlayerType side) {
  for (const auto& handle : LivePartsOf(side))
    if (GameItem* part = handle.Get(); part && part->Type == GameItemTypeEnum::Body && !part->IsDie) return part;
  return nullptr;
}

auto EntryOf(std::vector<TireWithFX>& tires, const GameItem* tire) {
  return std::find_if(tires.begin(), tires.end(), [tire](const TireWithFX& e) { return e.Tire.Get() == tire; });
}

}  // namespace

// Goes by the object's class, whereas the OnIce steps go by TrapType; a new kind of zone has to
// suit both tests.
bool Ice::IsMud() const { return dynamic_cast<const Mud*>(this) != nullptr; }

std::string Ice::Name() const { return TrapTemplates::TemplateName(TrapType, ID); }

void Ice::Start() { StartCoroutine(Activate()); }

// Until the delay has passed both trigger callbacks return at once, so no tyre is held before
// then.
eng::Routine Ice::Activate() {
  co_await eng::WaitForSeconds(kActivationDelay);
  isIceActive = true;
}

// The collider's layer picks the side, and the part is looked up through its parents because the
// collider may sit on a child object. The side is meaningful only when a tyre is returned.
GameItem* Ice::TireOn(const eng::Collider* other, PlayerType& side) const {
  if (!other) return nullptr;
  const int layer = other->gameObject()->layer();
  if (layer == Vornik::Layers::PlayerLayer)
    side = PlayerType::Player;
  else if (layer == Vornik::Layers::EnemyLayer)
    side = PlayerType::Enemy;
  else
    return nullptr;
  GameItem* part = other->GetComponentInParent<GameItem>(true);
  if (!part || part->IsDie) return nullptr;  // a dead tyre would carry the effect off with its remains
  return part->Type == GameItemTypeEnum::Wheel || part->Type == GameItemTypeEnum::Wheel_2 ? part : nullptr;
}

// Works on stay rather than on entry, so a tyre already resting in the zone when it becomes active
// is still taken, and one refused for lack of room is tried again on a later call.
void Ice::OnTriggerStay(eng::Collider* other) {
  if (!isIceActive) return;
  PlayerType side = PlayerType::Player;
  GameItem* tire = TireOn(other, side);
  if (!tire) return;
  std::vector<TireWithFX>& tires = TiresOf(side);
  // Each side is held to its own limit, so one truck's tyres never keep the other's out.
  if (EntryOf(tires, tire) != tires.end() || static_cast<int>(tires.size()) >= listMaxCount) return;
  Take(*tire, tires);
  ApplyMudRule(side);
}

void Ice::OnTriggerExit(eng::Collider* other) {
  if (!isIceActive) return;
  PlayerType side = PlayerType::Player;
  GameItem* tire = TireOn(other, side);
  if (!tire) return;
  std::vector<TireWithFX>& tires = TiresOf(side);
  const auto it = EntryOf(tires, tire);
  if (it == tires.end()) return;
  // Release needs the entry's effect and listener id, so the erase comes after it.
  Release(*it, "go");
  tires.erase(it);
  ApplyMudRule(side);
}

void Ice::Take(GameItem& tire, std::vector<TireWithFX>& tires) {
  std::vector<eng::Handle<eng::ParticleSystem>>& pool = Pool();
  eng::ParticleSystem* fx = nullptr;
  // Handles whose effect no longer exists are dropped on the way, so the pool shrinks to the
  // effects that are left.
  while (!fx && !pool.empty()) {
    fx = pool.front().Get();
    pool.erase(pool.begin());
  }
  if (!fx) return;  // every effect is under a tyre: this one sprays nothing and is not held

  eng::Transform* t = fx->transform();
  t->SetParent(tire.transform(), false);
  t->SetLocalPosition(tire.Type == GameItemTypeEnum::Wheel ? tire1 : tire2);
  t->SetLocalEulerAngles(rightLocal);
  fx->emission.rateOverTime = 0;  // the frame's spray turn sets it from the tyre's speed
  fx->gameObject()->SetActive(true);

  TireWithFX entry;
  entry.Tire.Reset(&tire);
  entry.Fx.Reset(fx);
  // Both the zone and the tyre are captured as handles, so a call after the zone is gone finds
  // nothing and does nothing.
  entry.OnItemDead = [zone = eng::Handle<Ice>(this), handle = eng::Handle<GameItem>(&tire)] {
    if (Ice* self = zone.Get()) self->TireDied(handle);
  };
  entry.onItemDeadId = tire.OnItemDead.AddListener(entry.OnItemDead);
  tires.push_back(std::move(entry));
  if (TrapType == TrapEnumType::Ice)
    if (Vornik::QV::Truck::WheelController* wheel = WheelOf(tire)) wheel->OnIce = true;
  eng::Log::Info("VORN| " + Name() + " takes " + SideName(tire.PlayerTYPE) + " tyre " +
                 std::string(GameItemTypeName(tire.Type)));
}

// Undoes what Take did but leaves the entry in its list; the caller erases it. The effect goes
// back first, so it is recovered even when the tyre no longer exists.
void Ice::Release(TireWithFX& entry, const char* why) {
  ReturnToPool(entry.Fx);
  GameItem* tire = entry.Tire.Get();
  if (!tire) return;
  if (TrapType == TrapEnumType::Ice)
    if (Vornik::QV::Truck::WheelController* wheel = WheelOf(*tire)) wheel->OnIce = false;
  tire->OnItemDead.RemoveListener(entry.onItemDeadId);
  eng::Log::Info("VORN| " + Name() + " lets " + SideName(tire->PlayerTYPE) + " tyre " +
                 std::string(GameItemTypeName(tire->Type)) + " " + why);
}

void Ice::TireDied(const eng::Handle<GameItem>& tire) {
  for (const PlayerType side : {PlayerType::Player, PlayerType::Enemy}) {
    std::vector<TireWithFX>& tires = TiresOf(side);
    const auto it = EntryOf(tires, tire.Get());
    if (it == tires.end()) continue;
    Release(*it, "go as it dies");
    tires.erase(it);
    // The truck drags for the tyres it still has in the mud, not for the one that died there.
    ApplyMudRule(side);
    // A tyre is held under one side only, so the search ends at the first match.
    return;
  }
}

void Ice::ReturnToPool(const eng::Handle<eng::ParticleSystem>& fx) {
  eng::ParticleSystem* effect = fx.Get();
  if (!effect) return;
  std::vector<eng::Handle<eng::ParticleSystem>>& pool = Pool();
  // An effect listed twice could be lent to two tyres at once, so one already in the pool is not
  // added again.
  if (std::find(pool.begin(), pool.end(), fx) != pool.end()) return;
  if (effect->transform()->parent() != transform()) {
    effect->transform()->SetParent(transform(), false);
    effect->gameObject()->SetActive(false);
  }
  pool.push_back(fx);
}

void Ice::ApplyMudRule(PlayerType side) {
  if (!IsMud()) return;
  if (GameItem* body = BodyOf(side)) SetVehicleSpeed(*body, static_cast<int>(TiresOf(side).size()));
}

// Drag grows with each held tyre up to a cap and never falls below zero. With MudValue 0.5 and
// MaxMudDragValue 1.2, two tyres give 1.0, three give 1.2 instead of 1.5, and none gives 0.
void Ice::SetVehicleSpeed(GameItem& body, int count) const {
  eng::Rigidbody* rb = body.Rb.Get();
  if (!rb) return;
  const Vornik::OptionsValueScriptable& options = Vornik::DeveloperOptions::Value();
  const float drag = std::fmax(0.0f, std::fmin(options.MudValue * static_cast<float>(count), options.MaxMudDragValue));
  // The rule also runs when Take found no free effect and the count stayed the same; stopping here
  // avoids a repeated write and log line on every such call.
  if (drag == rb->drag()) return;
  rb->SetDrag(drag);
  eng::Log::Info("VORN| " + Name() + " sets the " + SideName(body.PlayerTYPE) + " body's drag to " +
                 DebugExtensions::Number(drag));
}

void Ice::Update() {
  for (const PlayerType side : {PlayerType::Player, PlayerType::Enemy}) {
    std::vector<TireWithFX>& tires = TiresOf(side);
    // A tyre whose object went without dying: its effect went with it unless it is back here.
    const size_t before = tires.size();
    std::erase_if(tires, [this](const TireWithFX& e) {
      if (e.Tire) return false;
      ReturnToPool(e.Fx);
      return true;
    });
    if (tires.size() != before) ApplyMudRule(side);

    for (const TireWithFX& e : tires) {
      eng::ParticleSystem* fx = e.Fx.Get();
      const GameItem* tire = e.Tire.Get();
      if (!fx) continue;
      // The sweep above has just removed entries whose tyre is gone, so the tyre is used here
      // without a null test.
      const eng::Rigidbody* rb = tire->Rb.Get();
      const Vector3 v = rb ? rb->velocity() : Vector3::zero();
      // Sprays against the tyre's way in its own frame, however the truck is turned.
      const Vector3 along = tire->transform()->InverseTransformDirection(v);
      fx->transform()->SetLocalEulerAngles(along.x >= 0 ? rightLocal : leftLocal);
      const float speed = v.magnitude();
      // The emission rate follows the full speed, not just the part along the tyre's x axis. With
      // a maximum of 10 and a speed of 4 the share is 0.4, and a speed of 25 is held at 1. A
      // maximum of zero or less gives full spray to any moving tyre.
      const float share = maxTireVelocityMagnitude > 0 ? std::clamp(speed / maxTireVelocityMagnitude, 0.0f, 1.0f)
                                                       : (speed > 0 ? 1.0f : 0.0f);
      fx->emission.rateOverTime = share * fxMaxEmissionRate;
    }
  }
}

void Ice::OnDestroy() {
  // A zone that goes first takes its listeners off the tyres it holds and gives their grip back.
  for (std::vector<TireWithFX>* tires : {&playerTires, &enemyTires}) {
    for (TireWithFX& e : *tires) {
      GameItem* tire = e.Tire.Get();
      if (!tire) continue;
      tire->OnItemDead.RemoveListener(e.onItemDeadId);
      if (TrapType == TrapEnumType::Ice)
        if (Vornik::QV::Truck::WheelController* wheel = WheelOf(*tire)) wheel->OnIce = false;
      // The effect hangs under the tyre, which may outlive the zone, so it is switched off where
      // it is rather than returned to the pool.
      if (eng::ParticleSystem* fx = e.Fx.Get(); fx && !fx->IsDestroying()) fx->gameObject()->SetActive(false);
    }
    tires->clear();
  }
}
