#pragma once
// A pit of spikes on the stage. While a truck stays on it in a fight the spikes peek out, and
// after minTimeToShowSpikesLittleBit of stay they shoot up: every body touching the pit then is
// pinned by a hinge joint on spikeJointMover, and each pinned part loses damageAmount health a
// second (cause "trap_ground_spike") until it is down to 0.2 or the spikes let go
// spikeActiveSeconds after the catch. They sink, rest restartDelayInSec and arm again. The circles
// around the pit are red while it is armed, grey while it rests.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Routine.hpp"
#include "engine/ui/Tween.hpp"
#include "opponents/TrapBase.hpp"

class GameItem;
namespace eng {
class Animator;
class Collider;
class HingeJoint;
class Renderer;
}  // namespace eng

class Spike final : public TrapBase {
 public:
  static constexpr const char* kDamageCause = "trap_ground_spike";
  static constexpr const char* kWaveBool = "Wave";
  static constexpr float kMoveSeconds = 0.25f;  // the peek, the raise and the sink after a truck left
  static constexpr float kLetGoHealth = 0.2f;   // a pinned part this low is let go at once

  // A pinned body: its part (none for a body that is no part) and the joint holding it.
  struct ConnectedTarget {
    eng::Handle<GameItem> gameItem;
    bool hasPart = false;  // tells a part that has gone from a body that never was one
    eng::Handle<eng::HingeJoint> joint;
  };

  Spike();

  eng::Handle<eng::Object> spikeGraphic;      // the spikes, moved along its local y
  eng::Handle<eng::Object> spikeJointMover;   // its rigid body carries the hinge joints
  eng::Handle<eng::Animator> spikeGraphicAnim;
  eng::Handle<eng::Collider> col;             // the pit's trigger
  std::vector<eng::Handle<eng::Renderer>> circles;
  eng::Color CirclesActiveColor{1, 0, 0, 1};
  eng::Color CirclesPassiveColor{0.5f, 0.5f, 0.5f, 1};
  float spikeActiveSeconds = 3;
  float graphicChangeDuration = 0.5f;
  float minHeight = -5;
  float littleBitHeight = -4.5f;
  float maxHeight = -2.7f;
  float damageAmount = 5;  // per second, to each pinned part
  float restartDelayInSec = 5;
  float minTimeToShowSpikesLittleBit = 1;
  std::vector<ConnectedTarget> jointsList;

  bool isSpikeRun = false;
  bool isSpikeReadyToCatch = false;
  bool isPlayerEnter = false, isEnemyEnter = false;
  bool isPlayerExit = false, isEnemyExit = false;
  float spikeMoveToTopTimer = 0;

  void Start() override;
  void Update() override;
  void OnTriggerStay(eng::Collider* other) override;
  void OnTriggerExit(eng::Collider* other) override;

 private:
  void Setup();
  void SetCirclesColor(eng::Color color);
  eng::Tween MoveSpikes(float height, float seconds);
  void AddJointToTargetBody(eng::Collider& other);
  // Entries whose part or joint has gone leave the list; a joint left holding a gone part goes too.
  void DropEmptyEntries();
  eng::Routine ReleaseRoutine();
  void Log(const std::string& what) const;

  eng::RoutineHandle release_;
  // The sink, peek and raise tweens in flight; none once forgotten.
  std::optional<eng::Tween> spikeMoveMinHeightTween, spikeMoveLittleBitHeightTween, spikeMoveMaxHeightTween;
  // The physics step whose stay last counted, so a truck touching with many colliders counts once.
  float timedStep_ = -1;
};
