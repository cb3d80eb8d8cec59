#pragma once
// One pellet pack of the shotgun: its pellets are kept missiles, children of the pack, fired in an
// even fan that shares the shot's damage. Each pellet tells the pack when its flight ends (a burst
// or a vanish at its travel limit); one notice short of all of them, the pack goes back to its
// shotgun a moment later, so one slow pellet does not hold the pack out of the pool.
//
// A pellet still out from the pack's last launch stays out of the next one: it comes home under
// the pack when its own flight ends, and its notice counts for the launch it flew in only.
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Routine.hpp"

class Missile;
class ShotgunItem;

class ShotgunBullets : public eng::Component {
 public:
  std::vector<eng::Handle<Missile>> missiles;  // the pellets, in fan order
  eng::Handle<ShotgunItem> shotgun;            // the shotgun that fired it last
  int explodedMissileCount = 0;                // notices of the current launch
  bool isAllMissilesExplodeCompleted = false;  // the return is under way

  const std::vector<eng::Handle<Missile>>& GetMissiles() const { return missiles; }

  // Sends every pellet that is home along its place in the fan of _shotgun, each with an equal
  // share of the shotgun's damage.
  void Fire(ShotgunItem& _shotgun);
  // A pellet's flight of the given launch ended.
  void OnMissileExplosion(int launch);

  // The fan's direction of pellet i of n, in world axes: from -R to +R across the shotgun's up
  // axis (R = up × fireRadius), leaving against its right axis. A lone pellet flies straight.
  static eng::Vector3 FanDirection(int i, int n, eng::Vector3 up, eng::Vector3 right, float fireRadius);
  // Pellets sent out by the current launch, and the notices that end it.
  int LaunchedCount() const { return launched_; }
  int NoticesToReturn() const { return noticesToReturn_; }

  void OnDestroy() override;

 private:
  bool IsHome(const Missile& pellet) const;
  void StartReturn();
  eng::Routine ReturnRoutine();

  int launch_ = 0;
  int launched_ = 0;
  int noticesToReturn_ = 0;
};
