// Hinge and configurable joints: limits, spring and motor of a hinge; the soft linear limit of a
// configurable joint, rewritten while running; a destroyed joint lets go; a weld comes back
// with a body switched off and on.
#include <cmath>

#include "tests/engine/physics/PhysicsScene.hpp"

namespace eng::test {
namespace {

class JointTest : public PhysicsScene {
 protected:
  // A 1 kg unit cube hinged to the world through its centre about z, without gravity.
  HingeJoint* Wheel() {
    Object* o = Box("Hinged", {0, 5, 0}, {1, 1, 1}, 1);
    body = o->GetComponent<Rigidbody>();
    body->SetUseGravity(false);
    body->SetAngularDrag(0);
    body->SetMaxAngularVelocity(100);
    auto* h = o->AddComponent<HingeJoint>();
    h->SetAxis({0, 0, 1});
    return h;
  }
  Rigidbody* body = nullptr;
};

TEST_F(JointTest, HingeStopsAtItsLimits) {
  HingeJoint* h = Wheel();
  h->SetUseLimits(true);
  h->SetLimits({-10, 30, 0});
  for (int i = 0; i < 100; ++i) {
    body->AddTorque({0, 0, 2});
    Steps(1);
  }
  EXPECT_NEAR(h->angle(), 30, 1.5f) << "turning about +axis counts up";
  EXPECT_NEAR(body->transform()->eulerAngles().z, 30, 1.5f);
  for (int i = 0; i < 100; ++i) {
    body->AddTorque({0, 0, -2});
    Steps(1);
  }
  EXPECT_NEAR(h->angle(), -10, 1.5f);
  EXPECT_NEAR((body->position() - Vector3(0, 5, 0)).magnitude(), 0, 1e-3f) << "the anchor holds";
}

TEST_F(JointTest, HingeSpringAndMotor) {
  HingeJoint* h = Wheel();
  h->SetUseSpring(true);
  h->SetSpring({40, 4, 20});
  Seconds(4);
  EXPECT_NEAR(h->angle(), 20, 1) << "the spring turns it to its target";
  h->SetUseSpring(false);
  h->SetUseMotor(true);
  h->SetMotor({90, 50, false});
  Seconds(2);
  EXPECT_NEAR(h->velocity(), 90, 2);
  EXPECT_NEAR(body->angularVelocity().z * Mathf::Rad2Deg, 90, 2);
}

TEST_F(JointTest, ConfigurableSoftLinearLimitCanBeRewritten) {
  Object* o = Box("Caught", {0, -1, 0}, {0.5f, 0.5f, 0.5f}, 2);
  auto* rb = o->GetComponent<Rigidbody>();
  rb->SetConstraints(kPlanar);
  auto* j = o->AddComponent<ConfigurableJoint>();
  j->SetAutoConfigureConnectedAnchor(false);
  j->SetConnectedAnchor({0, 0, 0});  // the world's origin
  j->SetXMotion(ConfigurableJointMotion::Limited);
  j->SetYMotion(ConfigurableJointMotion::Limited);
  j->SetZMotion(ConfigurableJointMotion::Limited);
  j->SetLinearLimit({1, 0, 0});
  j->SetLinearLimitSpring({500, 60});
  Seconds(4);
  // Past the limit the spring carries the weight: 1 m + m·g / k.
  EXPECT_NEAR(o->transform().position().y, -(1 + 2 * 9.81f / 500), 0.01f);
  j->SetLinearLimit({2, 0, 0});
  Seconds(4);
  EXPECT_NEAR(o->transform().position().y, -(2 + 2 * 9.81f / 500), 0.01f);
  j->SetLinearLimitSpring({0, 0});  // a hard limit
  Seconds(3);
  EXPECT_NEAR(o->transform().position().y, -2, 0.01f);
}

TEST_F(JointTest, DestroyedJointLetsGo) {
  Object* o = Box("Held", {0, 5, 0}, {1, 1, 1}, 1);
  auto* weld = o->AddComponent<FixedJoint>();
  Steps(20);
  EXPECT_NEAR(o->transform().position().y, 5, 1e-3f);
  Destroy(weld);
  Steps(30);
  EXPECT_LT(o->transform().position().y, 4);
}

TEST_F(JointTest, WeldHoldsAgainAfterABodyIsSwitchedOffAndOn) {
  // Either side's object taken out of play (pooled, hidden) and back: the weld returns with it.
  for (bool ownSide : {false, true}) {
    SCOPED_TRACE(ownSide);
    Object* anchor = Box("Anchor", {0, 5, 0}, {1, 1, 1}, 1);
    anchor->GetComponent<Rigidbody>()->SetIsKinematic(true);
    Object* held = Box("Held", {1, 5, 0}, {1, 1, 1}, 1);
    held->AddComponent<FixedJoint>()->SetConnectedBody(anchor->GetComponent<Rigidbody>());
    Steps(10);
    EXPECT_NEAR(held->transform().position().y, 5, 1e-3f);
    Object* off = ownSide ? held : anchor;
    off->SetActive(false);
    Steps(1);
    off->SetActive(true);
    held->transform().SetPosition({1, 5, 0});
    held->GetComponent<Rigidbody>()->SetVelocity(Vector3::zero());
    Steps(30);
    EXPECT_NEAR(held->transform().position().y, 5, 1e-2f) << "welded again";
    Destroy(anchor);
    Destroy(held);
    Steps(1);
  }
}

}  // namespace
}  // namespace eng::test
