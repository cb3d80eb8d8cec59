#pragma once
// The animated robot boss: it does not drive; its parts stay kinematic where its attack animation
// holds them while its weapons and rocket exhausts fire. Events in the animation open charging
// pauses: the animation freezes, the weapons stop, the head turns through its movement list and
// the face shows its charging look, then all of it comes back on. A trigger under it throws the
// player's truck sideways when the boss runs into it.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Routine.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/ui/Animator.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Particles.hpp"
#include "engine/ui/Tween.hpp"
#include "opponents/IBoss.hpp"
#include "opponents/UnderTruckForceCollider.hpp"
#include "truck/driving/TruckController.hpp"
#include "truck/driving/WheelController.hpp"

class Boss2 : public eng::Component, public IBoss {
 public:
  enum class BossStateEnumType {
    None = 0,
    Idle = 1,
    AggressiveAttack = 2,
    MoveToMaxLeft = 3,
    MoveToMaxRight = 4,
    MoveToCenter = 5,
    MoveUP = 6,
    MoveDown = 7,
    MoveDownLittleBit = 8
  };

  // One head movement of the charging cycle, relative to where the head stands.
  struct TweenRotationData {
    eng::Vector3 RotateBy;  // degrees
    float RotateDuration = 1;  // seconds
    eng::RotateMode RotateMode = eng::RotateMode::FastBeyond360;
    eng::Ease RotateEaseType = eng::Ease::OutQuad;
  };
  struct TweenPositionData {
    eng::Vector3 EndPosition;
    float Duration = 0;  // seconds
    eng::Ease EaseType = eng::Ease::OutQuad;
  };
  struct TweenData {
    TweenData(const std::vector<TweenPositionData>& positions, const std::vector<TweenRotationData>& rotations)
        : PositionTweenDataList(positions.begin(), positions.end()),
          RotationTweenDataList(rotations.begin(), rotations.end()) {}
    std::string TweenName;
    std::vector<TweenPositionData> PositionTweenDataList;
    std::vector<TweenRotationData> RotationTweenDataList;
    float WaitingForNextTweenDelay = 0;
  };

  Boss2() { wantsUpdate_ = wantsLateUpdate_ = wantsFixedUpdate_ = false; }

  // The animated boss of the scene, from its first frame; reads as none once it is gone.
  static eng::Handle<Boss2> boss2Instance;

  eng::Handle<Vornik::QV::Truck::TruckController> truckController;
  bool IsLoopAnimation = false;
  BossStateEnumType CurrentState = BossStateEnumType::None;
  eng::Handle<eng::Object> batteryLevels;  // its children are the bars
  eng::Handle<eng::Object> panelEyes;      // child 0: normal eyes, child 1: charging eyes
  eng::Handle<eng::Object> panelMouth;     // child 1: charging mouth, child 2: normal mouth
  eng::Handle<eng::MeshRenderer> dotOnChest;
  std::shared_ptr<eng::Material> redMat, yellowMat;  // chest light normal / charging
  std::vector<eng::Handle<eng::ParticleSystem>> rocketFires;
  std::vector<TweenRotationData> headRotationDataList;
  eng::Handle<UnderTruckForceCollider> forceToTruck;
  eng::Handle<eng::Animator> anim;  // bool "Attack" runs the attack animation
  eng::Handle<GameItem> bossBody;
  SharedGameItemList allConnectedItems = std::make_shared<GameItemList>();
  eng::Handle<eng::Object> destructHead;
  eng::Handle<eng::Object> headOfBoss;
  eng::Handle<eng::ui::Text> monitorTMP;
  eng::Color textChargingColor{1, 0.92156863f, 0.015686275f, 1};
  eng::Color textNormalColor{1, 0, 0, 1};
  float chargingDelayInSec = 3;  // seconds of a charging pause
  float attackDelayInSec = 10;   // battery seconds; 30 or 18 once the boss plays
  float startBossBodyHealth = 0;
  bool isReplic20Health = false, isReplic50Health = false, isReplic80Health = false;
  bool isBatteryLevelRoutineRun = false;
  int batteryMaxLevel = 4;
  int batteryCurrentLevel = 4;
  eng::RoutineHandle batteryLevelCoroutine;
  eng::RoutineHandle bossRandomReplicsCoroutine;
  eng::Tween headTweenAnimation;
  eng::Vector3 headStartRotationValue;  // degrees

  // Battery seconds after the boss starts or a pause at the end of the animation, and after a
  // pause in its middle.
  static constexpr float kAttackDelayAfterPlay = 30;
  static constexpr float kAttackDelayAfterMidPause = 18;
  static constexpr float kHeadReturnDuration = 0.5f;

  GameItem* GetBody() const override { return bossBody.Get(); }
  Vornik::QV::Truck::TruckController* GetTruckController() const override { return truckController.Get(); }
  const SharedGameItemList& GetallConnectedItems() const override { return allConnectedItems; }
  // It has no wheels: always an empty list.
  const std::vector<eng::Handle<Vornik::QV::Truck::WheelController>>& GetWheelControllers() const override {
    static const std::vector<eng::Handle<Vornik::QV::Truck::WheelController>> noWheels;
    return noWheels;
  }
  void Die() override;

  void Start() override;

  // The fight has started: the attack animation begins.
  void Play();
  // Animation events: a charging pause in the middle of the attack and one at its end.
  void On_Animation_ChargingState();
  void On_Animation_Completed();
  void SetForceDirection(int dir);
  // The reset-parts button: the boss of the scene restarts its attack from a full battery.
  static void ResetAnimation();

 private:
  eng::Routine BatteryLevelRoutine();
  eng::Routine ChargingRoutine(bool inAnimationEnd);
  void EnterChargingPause(bool inAnimationEnd);
  void SetBatteryLevelOnUI();
  void SetChargeFaceIcons(bool enable);
  void RotateHead(int rotationIndex);
  // With no head tween to return from, onCompleted runs at once, so whatever waits on the return
  // (the end of a pause, the reset) is never left hanging.
  void StopHeadRotation(std::function<void()> onCompleted, float duration);
  // The end of a pause or of a reset: face, exhausts, weapons, monitor and animation back on, the
  // next battery run timed at `batterySeconds`.
  void ResumeAttack(float batterySeconds);
  void ResetAnimationNow();
  void SetRocketFires(bool play);
  // The battery drains again, each bar lasting attackDelayInSec / bars.
  void StartBattery();
  void HookAnimationEvents();

  eng::Tween headReturnTween_;
  bool eventsHooked_ = false;
};
