#pragma once
// What the part classes share in driving what they carry: walking a list of behaviours that may
// have been destroyed, the animators of the part, the start delay run on the part, and the rule
// that a dead part switches nothing on again.
#include <functional>
#include <vector>

#include "engine/core/Handle.hpp"

class GameItem;
namespace eng {
class Collider;
class Transform;
}  // namespace eng

namespace Vornik::QV::GameItems {

// Every delayed start of a part runs on the part, so a part gone by then takes it with it.
inline constexpr float kPartStartDelay = 1;  // seconds of game time after Setup

// Calls f on every listed component that still exists.
template <class C, class F>
void ForEach(const std::vector<eng::Handle<C>>& list, F f) {
  for (const auto& handle : list)
    if (C* c = handle.Get()) f(*c);
}

void SetAnimatorsEnabled(const GameItem& part, bool enabled);

// A dead part's weapons stay off: neither its switch nor its delayed starts wake them.
bool StaysOff(const GameItem& part, bool switchingOn);

// Runs action on the part after the start delay, unless the part has died by then; the routine
// dies with the part.
void AfterStartDelay(GameItem& part, std::function<void()> action);

// The enemy's truck is the player's mirrored: a working piece of an enemy part (a saw's blade, a
// hammer's swing) turns to face the player, its local x mirrored as the part's models are and
// half a turn about the vertical added.
void TurnToFaceThePlayer(const GameItem& part, eng::Transform& piece);

// A collider of the part's own that comes on for the fight on the side's layer.
void ShowOnLayer(eng::Collider& collider, int layer);

}  // namespace Vornik::QV::GameItems
