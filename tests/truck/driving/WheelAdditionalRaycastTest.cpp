// The wheel that swells over what it rolls into: its fan of rays, and its radius easing towards
// the start radius plus the deepest reach, held between the start radius and its maximum.
#include "tests/truck/TruckFixture.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/WheelCollider.hpp"
#include "truck/driving/WheelAdditionalRaycast.hpp"

namespace {

using eng::Vector3;

constexpr int kWall = 10;

class WheelAdditionalRaycastTest : public trucktest::TruckFixture {
 protected:
  WheelAdditionalRaycast* MakeWheel() {
    eng::Object* o = world->CreateObject("Wheel");
    o->AddComponent<eng::Rigidbody>()->SetIsKinematic(true);
    wheel = o->AddComponent<eng::WheelCollider>();
    wheel->SetRadius(0.5f);
    wheel->SetSuspensionDistance(0);  // the wheel's centre is its object's origin
    auto* fan = o->AddComponent<WheelAdditionalRaycast>();
    fan->wheelCollider.Reset(wheel);
    fan->hitMask = 1 << kWall;
    return fan;
  }
  // A wall whose face stands `gap` in front of the wheel's centre.
  eng::Object* WallAhead(float gap) {
    eng::Object* wall = world->CreateObject("Wall");
    wall->SetLayer(kWall);
    wall->transform().SetPosition(Vector3(0, 0, gap + 0.1f));
    wall->AddComponent<eng::BoxCollider>()->SetSize(Vector3(4, 4, 0.2f));
    return wall;
  }
  eng::WheelCollider* wheel = nullptr;
};

TEST_F(WheelAdditionalRaycastTest, TheRaysFanFromAheadRoundUnderTheWheel) {
  WheelAdditionalRaycast* fan = MakeWheel();
  for (const float span : {180.0f, 90.0f}) {
    fan->raysMaxAngle = span;
    for (int i = 0; i < fan->rayCount; ++i) {
      const float degrees = span * static_cast<float>(i) / 5 + (180 - span) / 2;
      SCOPED_TRACE(std::to_string(span) + " degrees, ray " + std::to_string(i));
      trucktest::ExpectVectorNear(fan->RayDirection(i),
                                  eng::Quaternion::AngleAxis(degrees, Vector3::right()) * Vector3::forward(), 1e-5f);
    }
  }
  EXPECT_LT(fan->RayDirection(2).y, -0.9f) << "the middle ray points down";
}

TEST_F(WheelAdditionalRaycastTest, TheRadiusGrowsOverWhatTheRaysMeetAndEasesBack) {
  WheelAdditionalRaycast* fan = MakeWheel();
  Frames(30);
  EXPECT_FLOAT_EQ(fan->wheelStartRadius, 0.5f);
  EXPECT_FLOAT_EQ(wheel->radius(), 0.5f) << "nothing in reach";

  eng::Object* wall = WallAhead(0.3f);
  Frames(1);
  // The ray straight ahead reaches 0.2 into the wall: a sixtieth of a second at 10 a second.
  EXPECT_NEAR(wheel->radius(), 0.5f + 0.2f * 10 / 60, 1e-4f);
  Seconds(3);
  EXPECT_FLOAT_EQ(wheel->radius(), 1.0f) << "held at its maximum";

  eng::Destroy(wall);
  float smallest = wheel->radius();
  for (int i = 0; i < 300; ++i) {
    Frames(1);
    smallest = std::min(smallest, wheel->radius());
  }
  EXPECT_NEAR(wheel->radius(), 0.5f, 1e-3f);
  EXPECT_GE(smallest, 0.5f) << "never below where it started";
}

}  // namespace
