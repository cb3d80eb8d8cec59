#pragma once
// A body's upright stabiliser: each physics step of a live fight it turns the body back toward
// level with a torque proportional to its tilt while the truck touches the ground, and keeps the
// body's stick object active exactly while it acts.
#include "engine/core/Handle.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"
#include "truck/driving/TruckShape.hpp"

namespace eng {
class Rigidbody;
}

namespace Vornik::QV::Truck {

class TruckStabilizator : public eng::Component {
 public:
  enum class RotateDirectionType { None = 0, Right = 1, Left = 2 };

  TruckStabilizator() { wantsUpdate_ = wantsLateUpdate_ = false; }

  bool isEnemy = false;            // the enemy's fixed torque factor in the newer driving
  float stabilizatorForce = 3000;  // that factor
  eng::Handle<eng::Rigidbody> rb;
  RotateDirectionType rotateDirection = RotateDirectionType::None;
  eng::Handle<TruckShape> truckShape;
  eng::Handle<eng::Object> bodyPhysicsStick;

  TruckStabilizator& SetReference(eng::Rigidbody* _rb);
  TruckStabilizator& SetDirection(RotateDirectionType _direction);
  TruckStabilizator& SetTruckShapeReference(TruckShape* _truckShape);

  // The tilt read from a z Euler angle in degrees: -180..180, held to -90..90.
  static float Tilt(float eulerZ);
  // Whether the stabiliser acts this step, and the torque it adds when it does (zero otherwise).
  bool IsActing() const;
  eng::Vector3 Torque() const;

  void FixedUpdate() override;

 private:
  bool OnGround() const;
  float Force() const;
  float Sign() const;
};

}  // namespace Vornik::QV::Truck
