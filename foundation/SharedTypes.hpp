#pragma once
// Small shared vocabulary: the fixed physics layers and object tags, and the minimal state
// machine the on-screen joystick steps.
#include <memory>
#include <typeinfo>

namespace Vornik {

// Physics layers. Thrown-off parts (9) and a body part's body-physics object (12) use plain numbers.
struct Layers {
  static constexpr int CollideWithJustGroundLayer = 18;
  static constexpr int PlayerLayer = 6;
  static constexpr int EnemyLayer = 7;
  static constexpr int PlayerMissileLayer = 13;
  static constexpr int EnemyMissileLayer = 14;
  static constexpr int PlayerWheelLayer = 19;
  static constexpr int EnemyWheelLayer = 20;
  static constexpr int GroundLayer = 10;
};

struct Tags {
  static constexpr const char* ItemTag = "Item";
  static constexpr const char* CirculTag = "Circul";
  static constexpr const char* TireHitColliderTag = "Tire Hit";
  static constexpr const char* ExcavatorTag = "Excavator";
  static constexpr const char* GroundTag = "Ground";
  static constexpr const char* StickCollider = "Stick Collider";
  static constexpr const char* FiregunPipeTag = "Firegun Pipe";
  static constexpr const char* SpearPhysicsTag = "Spear Arrow Physics";
  static constexpr const char* ThornTag = "Thorn";
  static constexpr const char* EnemyTag = "Enemy";
  static constexpr const char* PlayerTag = "Player";
};

class IState {
 public:
  virtual ~IState() = default;
  // The state to be in after this step (this state to stay).
  virtual std::shared_ptr<IState> Run() = 0;
};

class IdleState : public IState, public std::enable_shared_from_this<IdleState> {
 public:
  std::shared_ptr<IState> Run() override { return shared_from_this(); }
};

class StateMachine {
 public:
  explicit StateMachine(std::shared_ptr<IState> state) : currentState_(std::move(state)) {}
  void SetState(std::shared_ptr<IState> state) { currentState_ = std::move(state); }
  void Step() {
    if (currentState_) currentState_ = currentState_->Run();
  }
  // The current state is exactly of type S.
  template <class S>
  bool IsState() const {
    return currentState_ && typeid(*currentState_) == typeid(S);
  }

 private:
  std::shared_ptr<IState> currentState_;
};

}  // namespace Vornik
