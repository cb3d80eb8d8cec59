#pragma once
// What the weapon and helper behaviours share: where they sit and what they may wait on. Every
// delayed start runs only while the behaviour's object is still active (the routine dies with the
// object's activation) and its part, if it has one, has not died meanwhile: a dead part's weapon
// never comes on.
#include <functional>

#include "engine/core/Object.hpp"

class GameItem;

class WeaponBehaviour : public eng::Component {
 public:
  // The part this behaviour belongs to (on its object or a parent), or none.
  GameItem* Part() const;
  bool IsPartAlive() const;
  static bool IsFightLive();
  // The enemy's truck is the player's mirrored, not turned: a behaviour that fires along its own
  // right axis turns round here to face the player, at the mirrored place about the part's middle.
  void FaceSide(bool enemy);

 protected:
  // Runs action after `seconds` of game time, unless this object is deactivated or destroyed, or
  // its part dies, first.
  void After(float seconds, std::function<void()> action);
};
