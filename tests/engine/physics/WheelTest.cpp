// The physics wheel: it settles where its suspension carries the load, drives, brakes to a
// stop, holds on a 10° slope, pushes back on a loose ground, skips its own truck in its cast,
// and stays sane with the torques and mass switches of the game's drive.
#include <cmath>

#include "tests/engine/physics/PhysicsScene.hpp"

namespace eng::test {
namespace {

constexpr float kG = 9.81f;

class WheelTest : public PhysicsScene {
 protected:
  // A 4 × 1 × 2 m chassis of `mass` on four wheels at its bottom corners, driving along +x.
  Object* Car(Vector3 pos, float mass, Quaternion rot = Quaternion::identity()) {
    Object* car = Box("Car", pos, {4, 1, 2}, mass, 6, rot);
    for (float x : {-1.5f, 1.5f})
      for (float z : {-1.0f, 1.0f}) {
        Object* w = world->CreateObject("Wheel", &car->transform());
        w->SetLayer(19);
        w->transform().SetLocalPosition({x, -0.5f, z});
        w->transform().SetLocalRotation(Quaternion::AngleAxis(90, Vector3::up()));  // forward = +x
        auto* wc = w->AddComponent<WheelCollider>();
        wc->SetRadius(0.4f);
        wc->SetSuspensionDistance(0.3f);
        wc->SetSuspensionSpring({35000, 4500, 0.5f});
        wheels.push_back(wc);
      }
    return car;
  }
  void ForWheels(const std::function<void(WheelCollider*)>& f) {
    for (WheelCollider* w : wheels) f(w);
  }
  float TotalForce() {
    float sum = 0;
    for (WheelCollider* w : wheels) {
      WheelHit h;
      if (w->GetGroundHit(h)) sum += h.force;
    }
    return sum;
  }
  // Compression from the drawn pose: the mount minus where the wheel's centre is drawn.
  float Compression(WheelCollider* w) {
    Vector3 p;
    Quaternion q;
    w->GetWorldPose(p, q);
    const Vector3 mount = w->transform()->TransformPoint(w->center());
    return w->suspensionDistance() - (mount - p).magnitude();
  }
  std::vector<WheelCollider*> wheels;
};

TEST_F(WheelTest, SettlesWhereTheSpringCarriesTheLoad) {
  Ground();
  Object* car = Car({0, 1.3f, 0}, 1000);
  Seconds(3);
  for (WheelCollider* w : wheels) {
    ASSERT_TRUE(w->isGrounded());
    EXPECT_NEAR(w->sprungMass(), 250, 1e-2f);
    // Carrying its sprung mass, the wheel sits at the spring's target position.
    EXPECT_NEAR(Compression(w), 0.5f * 0.3f, 2e-3f);
    WheelHit h;
    ASSERT_TRUE(w->GetGroundHit(h));
    EXPECT_EQ(h.collider()->gameObject()->name, "Ground");
    EXPECT_NEAR(h.normal.y, 1, 1e-4f);
  }
  EXPECT_NEAR(TotalForce(), 1000 * kG, 1000 * kG * 0.01f);
  EXPECT_NEAR(car->GetComponent<Rigidbody>()->velocity().magnitude(), 0, 1e-3f) << "no bounce, no creep";

  // Carrying more than its sprung mass, the spring makes up the rest: k·Δx = (load − m_s)·g.
  ForWheels([](WheelCollider* w) { w->SetSprungMass(150); });
  Seconds(3);
  for (WheelCollider* w : wheels) EXPECT_NEAR(Compression(w), 0.15f + (250 - 150) * kG / 35000, 2e-3f);
  EXPECT_NEAR(TotalForce(), 1000 * kG, 1000 * kG * 0.01f);
}

TEST_F(WheelTest, DrivesThenBrakesToAStop) {
  Ground();
  Object* car = Car({0, 1.1f, 0}, 1000);
  auto* rb = car->GetComponent<Rigidbody>();
  Seconds(1);
  ForWheels([](WheelCollider* w) { w->SetMotorTorque(300); });
  Seconds(3);
  // 4 × 300 N·m / 0.4 m = 3 kN on 1000 kg (less what spins the wheels up): about 3 m/s².
  const float v = rb->velocity().x;
  EXPECT_GT(v, 7);
  EXPECT_LT(v, 9.1f);
  EXPECT_LT(std::fabs(rb->velocity().z), 0.01f);
  WheelHit h;
  ASSERT_TRUE(wheels[0]->GetGroundHit(h));
  EXPECT_LT(std::fabs(h.forwardSlip), 0.05f) << "a modest torque rolls without slipping";
  EXPECT_NEAR(wheels[0]->rpm() / 60 * 2 * Mathf::PI * 0.4f, v, 0.1f);

  ForWheels([](WheelCollider* w) {
    w->SetMotorTorque(0);
    w->SetBrakeTorque(1500);
  });
  Seconds(4);
  EXPECT_LT(rb->velocity().magnitude(), 0.02f);
  EXPECT_EQ(wheels[0]->rpm(), 0) << "the brake never turns the wheel backwards";
  const float x = car->transform().position().x;
  Seconds(2);
  EXPECT_NEAR(car->transform().position().x, x, 0.005f) << "stopped for good";
}

TEST_F(WheelTest, HoldsWithTheBrakeOnATenDegreeSlope) {
  const Quaternion tilt = Quaternion::AngleAxis(10, Vector3::forward());  // uphill towards +x
  Object* slope = Box("Ground", tilt * Vector3(0, -0.5f, 0), {200, 1, 40}, 0, 10, tilt);
  (void)slope;
  Object* car = Car(tilt * Vector3(0, 1.1f, 0), 1000, tilt);
  ForWheels([](WheelCollider* w) { w->SetBrakeTorque(1500); });
  Seconds(1);
  const Vector3 start = car->transform().position();
  Seconds(5);
  EXPECT_LT((car->transform().position() - start).magnitude(), 0.03f);
  // Let go, it rolls down.
  ForWheels([](WheelCollider* w) { w->SetBrakeTorque(0); });
  Seconds(2);
  EXPECT_GT(start.x - car->transform().position().x, 1) << "downhill is towards -x";
}

TEST_F(WheelTest, PushesALooseGroundBackAndSkipsItsOwnTruck) {
  Object* ground = Ground();
  ground->GetComponent<Collider>()->SetFriction(0);
  Object* plank = Box("Plank", {0, 0.25f, 0}, {20, 0.5f, 6}, 500, 10);
  plank->GetComponent<Collider>()->SetFriction(0);
  Object* car = Car({0, 1.6f, 0}, 1000);
  // A part welded under the chassis, right in one wheel's cast.
  Object* skirt = Box("Skirt", {1.5f, 0.95f, 1}, {0.3f, 0.1f, 0.3f}, 20, 6);
  skirt->AddComponent<FixedJoint>()->SetConnectedBody(car->GetComponent<Rigidbody>());
  Seconds(2);
  for (WheelCollider* w : wheels) {
    WheelHit h;
    ASSERT_TRUE(w->GetGroundHit(h));
    EXPECT_EQ(h.collider()->gameObject(), plank) << "the skirt is the truck's own";
  }
  ForWheels([](WheelCollider* w) { w->SetMotorTorque(300); });
  Seconds(1);
  EXPECT_GT(car->GetComponent<Rigidbody>()->velocity().x, 1);
  EXPECT_LT(plank->GetComponent<Rigidbody>()->velocity().x, -0.5f) << "the plank is pushed the other way";
}

TEST_F(WheelTest, StaysSaneUnderTheGameDriveMagnitudes) {
  for (float dt : {0.02f, 0.001f}) {
    SCOPED_TRACE(dt);
    world->time().fixedDeltaTime = dt;
    Object* ground = Ground();
    Object* car = Car({0, 1.2f, 0}, 2000);
    ForWheels([](WheelCollider* w) {
      w->SetSuspensionSpring({55000, 6000, 0.5f});
      w->SetMass(2000);
    });
    auto* rb = car->GetComponent<Rigidbody>();
    const int steps = static_cast<int>(6 / dt);
    float fastest = 0;
    for (int i = 0; i < steps; ++i) {
      const float t = static_cast<float>(i) * dt;
      const bool driving = t < 2;
      ForWheels([&](WheelCollider* w) {
        // The drive scales its torques with the step; the brake with the speed; the wheel mass
        // flips between heavy and light from one step to the next.
        w->SetMotorTorque(driving ? 20000 * dt / 0.02f : 0);
        w->SetBrakeTorque(driving ? 0 : 60000 * dt / 0.02f * rb->velocity().magnitude());
        w->SetMass(i % 2 == 0 ? 2000 : 20);
      });
      Steps(1);
      const Vector3 p = car->transform().position();
      ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << "step " << i;
      fastest = std::fmax(fastest, rb->velocity().magnitude());
    }
    EXPECT_GT(fastest, 5) << "it did drive";
    EXPECT_LT(fastest, 60);
    EXPECT_GT(car->transform().position().y, 0.6f) << "still on its wheels";
    EXPECT_LT(rb->velocity().magnitude(), 0.2f) << "braked to a stop at the end";
    Destroy(car);
    Destroy(ground);
    wheels.clear();
    Steps(1);
  }
}

}  // namespace
}  // namespace eng::test
