#pragma once
// The robot boss that drives like a truck. It fights in a rhythm: aggressive attack phases
// (weapons, driving and red lights on, the battery gauge draining) alternate with idle charging
// phases (all of it off, the head spinning, orange lights), each of a random length. When its
// body dies every part still joined to it dies too and its head bursts into pieces.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Routine.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Tween.hpp"
#include "opponents/IBoss.hpp"
#include "truck/driving/TruckController.hpp"
#include "truck/driving/WheelController.hpp"

// A range of seconds; both ends can be drawn.
struct MinMax {
  float Min = 0;
  float Max = 0;
};

class Boss1 : public eng::Component, public IBoss {
 public:
  enum class BossStateEnumType { None = 0, Idle = 1, AggressiveAttack = 2 };

  Boss1() { wantsUpdate_ = wantsLateUpdate_ = wantsFixedUpdate_ = false; }

  BossStateEnumType CurrentState = BossStateEnumType::None;
  eng::Handle<Vornik::QV::Truck::TruckController> truckController;
  eng::Handle<eng::Object> batteryLevels;  // its children are the bars, first child first
  MinMax waitingSecCurrentStateChangeToIDLE{5, 10};  // attack phase; Min also times the battery
  MinMax waitingSecCurrentStateChangeToAggressiveAttack{4, 8};  // idle phase
  eng::Handle<eng::Object> panelBody;  // child 1: charge icon; child 2: shown while it is hidden
  eng::Handle<eng::Object> destructHead;  // pieces with rigid bodies, hidden until death
  eng::Handle<eng::Object> headOfBoss;
  SharedGameItemList allConnectedItems = std::make_shared<GameItemList>();
  eng::Handle<eng::ui::Text> monitorTMP;
  eng::Handle<GameItem> bossBody;
  std::vector<eng::Handle<Vornik::QV::Truck::WheelController>> wheelControllers;
  float bossReplicsChangeDelay = 2;           // seconds
  float headRotateDuration = 2;               // seconds per full turn
  float headReturnStartRotationDuration = 0.5f;  // seconds
  eng::Color textNormalColor{1, 0, 0, 1};
  eng::Handle<eng::MeshRenderer> eyes, head, headLight_Out, headLight_In;
  std::vector<eng::Handle<eng::MeshRenderer>> lgiht_cones;
  std::shared_ptr<eng::Material> red, red_Cone_Light, red_Transparent, orange, orange_Cone_Light, orange_Transparent;
  eng::Vector3 headStartEuler;  // degrees
  eng::Tween headTweenAnimation;  // none until the first idle phase
  float startBossBodyHealth = 0;
  bool isRandomTextBlocked = false;
  bool isReplic20Health = false, isReplic50Health = false, isReplic80Health = false;
  std::array<std::string, 4> bossReplics{"Ha-ha", "Die!", "I am BOSS!", "Loser!"};
  bool isBatteryLevelRoutineRun = false;
  int batteryMaxLevel = 4;
  int batteryCurrentLevel = 4;
  eng::RoutineHandle batteryLevelCoroutine;
  eng::RoutineHandle bossRandomReplicsCoroutine;
  eng::Event<> OnRobotPlay;        // an attack phase takes over from charging
  eng::Event<> OnRobotChargeMode;  // charging starts

  GameItem* GetBody() const override { return bossBody.Get(); }
  Vornik::QV::Truck::TruckController* GetTruckController() const override { return truckController.Get(); }
  const SharedGameItemList& GetallConnectedItems() const override { return allConnectedItems; }
  const std::vector<eng::Handle<Vornik::QV::Truck::WheelController>>& GetWheelControllers() const override {
    return wheelControllers;
  }
  void Die() override;

  // The fight has started: the boss begins its phases.
  void Play();

 private:
  eng::Routine BossStateSwitchRoutine();
  eng::Routine BatteryLevelRoutine();
  // The delay has no effect; it is the phase's drawn length, for the log.
  void StateControll(float randomDelayInSec);
  void SetBatteryLevelOnUI();
  void SetChargeIcon(bool enable);
  void SwitchMeshColorsTo(bool isOrange);
  void PlayHeadRotation();
  // -1 keeps the stored return time; any other duration is stored first. Without a head that
  // spun, onCompleted runs at once.
  void StopHeadRotation(std::function<void()> onCompleted, float duration);
  bool BodyHasDied() const;
  void StopRandomTexts();

  // The monitor: nothing in the fight starts these yet.
  void ChangeMonitorText(const std::string& message, int invisibleCharactersLength, float randomTextBlockInSec);
  eng::Routine RandomTextBlockerRoutine(float seconds);
  eng::Routine ShowBossRandomReplicsRoutine();
  void CheckBodyHealth();

  // The head's way back to its first pose; a death ends it with everything else, so nothing of
  // an attack phase switches back on after the boss is gone.
  eng::Tween headReturnTween_;
  // From an idle phase until the attack has taken over again.
  bool charging_ = false;
};
