// Rigid bodies: the force modes and the explosion against velocities worked out by hand, the drag
// rule, inertia from the colliders, axis freezes, kinematic bodies and poses in and out.
#include <cmath>

#include "tests/engine/physics/PhysicsScene.hpp"

namespace eng::test {
namespace {

constexpr float kDt = 0.02f;

class RigidbodyTest : public PhysicsScene {
 protected:
  // A 2 kg unit cube floating free: inertia m(1² + 1²)/12 = 1/3 about every axis.
  Rigidbody* FreeCube(Vector3 pos = {0, 5, 0}) {
    Object* o = Box("Cube", pos, {1, 1, 1}, 2);
    auto* rb = o->GetComponent<Rigidbody>();
    rb->SetUseGravity(false);
    rb->SetAngularDrag(0);
    rb->SetMaxAngularVelocity(1000);
    return rb;
  }
};

struct ModeCase {
  ForceMode mode;
  float linearDv;   // from a push of 10 along x on 2 kg
  float angularDw;  // from a twist of 1 about z on inertia 1/3
};

TEST_F(RigidbodyTest, FourForceModesGiveTheHandWorkedVelocities) {
  const ModeCase cases[] = {
      {ForceMode::Force, 10.0f / 2 * kDt, 1.0f * kDt * 3},
      {ForceMode::Acceleration, 10.0f * kDt, 1.0f * kDt},
      {ForceMode::Impulse, 10.0f / 2, 1.0f * 3},
      {ForceMode::VelocityChange, 10.0f, 1.0f},
  };
  for (const ModeCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    Rigidbody* rb = FreeCube();
    Steps(1);
    rb->AddForce({10, 0, 0}, c.mode);
    rb->AddTorque({0, 0, 1}, c.mode);
    EXPECT_EQ(rb->velocity(), Vector3::zero()) << "forces wait for the step";
    const float x0 = rb->position().x;
    Steps(1);
    EXPECT_NEAR(rb->velocity().x, c.linearDv, 1e-5f);
    EXPECT_NEAR(rb->angularVelocity().z, c.angularDw, 1e-4f);
    EXPECT_NEAR(rb->position().x - x0, c.linearDv * kDt, 1e-6f) << "the step moves with the new velocity";
    Steps(1);
    EXPECT_NEAR(rb->velocity().x, c.linearDv, 1e-5f) << "a force acts in one step only";
    Destroy(rb->gameObject());
    Steps(1);
  }
}

TEST_F(RigidbodyTest, RelativeAndPointForces) {
  Rigidbody* rb = FreeCube();
  rb->SetRotation(Quaternion::AngleAxis(90, Vector3::forward()));
  rb->AddRelativeForce({10, 0, 0}, ForceMode::VelocityChange);  // the body's x is the world's y
  Steps(1);
  EXPECT_NEAR(rb->velocity().x, 0, 1e-5f);
  EXPECT_NEAR(rb->velocity().y, 10, 1e-5f);

  Rigidbody* other = FreeCube({10, 5, 0});
  other->AddForceAtPosition({0, 10, 0}, other->worldCenterOfMass() + Vector3(1, 0, 0), ForceMode::Impulse);
  Steps(1);
  EXPECT_NEAR(other->velocity().y, 5, 1e-5f);
  EXPECT_NEAR(other->angularVelocity().z, 10 * 1 * 3, 1e-3f);  // (r × F) / I
}

TEST_F(RigidbodyTest, ExplosionPushesAwayWithLinearFallOff) {
  struct Case {
    float radius, upwards;
    Vector3 expected;  // Δv of the 2 kg cube 3 m along +x from the blast, force 100 as an impulse
  };
  const float s = std::sqrt(0.5f);
  const Case cases[] = {
      {6, 0, {25, 0, 0}},           // half way out: half the force, 50 N·s
      {6, 3, {25 * s, 25 * s, 0}},  // the blast seen from 3 m lower pushes up at 45°
      {0, 0, {50, 0, 0}},           // no radius: no fall-off
      {2, 0, {0, 0, 0}},            // out of reach
  };
  for (const Case& c : cases) {
    Rigidbody* rb = FreeCube({3, 5, 0});
    Steps(1);
    rb->AddExplosionForce(100, {0, 5, 0}, c.radius, c.upwards, ForceMode::Impulse);
    Steps(1);
    EXPECT_NEAR((rb->velocity() - c.expected).magnitude(), 0, 1e-4f) << c.radius << " " << c.upwards;
    Destroy(rb->gameObject());
    Steps(1);
  }
}

TEST_F(RigidbodyTest, DragTakesDragTimesStepEachStep) {
  Rigidbody* rb = FreeCube();
  rb->SetDrag(2);
  rb->SetAngularDrag(1);
  rb->SetVelocity({10, 0, 0});
  rb->SetAngularVelocity({0, 0, 4});
  Steps(1);
  EXPECT_NEAR(rb->velocity().x, 10 * (1 - 2 * kDt), 1e-5f);
  EXPECT_NEAR(rb->angularVelocity().z, 4 * (1 - 1 * kDt), 1e-5f);
  Steps(49);
  EXPECT_NEAR(rb->velocity().x, 10 * std::pow(1 - 2 * kDt, 50.0f), 1e-4f);
  rb->SetDrag(100);  // more than one step's worth stops the body, never reverses it
  Steps(1);
  EXPECT_EQ(rb->velocity().x, 0);
}

TEST_F(RigidbodyTest, GravityDefaultAndChangeable) {
  EXPECT_EQ(Physics::gravity(), Vector3(0, -9.81f, 0));
  Object* o = Box("Faller", {0, 100, 0}, {1, 1, 1}, 1);
  auto* rb = o->GetComponent<Rigidbody>();
  Steps(50);
  EXPECT_NEAR(rb->velocity().y, -9.81f, 1e-3f);
  Physics::SetGravity({0, 0, 0});
  const Vector3 v = rb->velocity();
  Steps(10);
  EXPECT_EQ(rb->velocity(), v);
  rb->SetUseGravity(false);
  Physics::SetGravity({0, -9.81f, 0});
  Steps(10);
  EXPECT_EQ(rb->velocity(), v);
}

TEST_F(RigidbodyTest, InertiaComesFromTheCollidersAroundTheCentreOfMass) {
  // Two unit cubes on children at x = ±1, 10 kg in all: the body's own colliders, spread by volume.
  Object* o = world->CreateObject("Pair");
  o->transform().SetPosition({0, 5, 0});
  for (float x : {-1.0f, 1.0f}) {
    Object* c = world->CreateObject("Half", &o->transform());
    c->transform().SetLocalPosition({x, 0, 0});
    c->AddComponent<BoxCollider>();
  }
  auto* rb = o->AddComponent<Rigidbody>();
  rb->SetMass(10);
  const float own = 5 * (1 + 1) / 12.0f;
  const Vector3 expected(2 * own, 2 * (own + 5 * 1), 2 * (own + 5 * 1));
  EXPECT_NEAR((rb->centerOfMass() - Vector3::zero()).magnitude(), 0, 1e-6f);
  EXPECT_NEAR((rb->inertiaTensor() - expected).magnitude(), 0, 1e-4f);

  // A unit cube and a 2 m cube: 1/9 and 8/9 of the mass, the centre 8/9 of the way across.
  Object* p = world->CreateObject("Uneven");
  Object* a = world->CreateObject("Small", &p->transform());
  a->AddComponent<BoxCollider>();
  Object* b = world->CreateObject("Big", &p->transform());
  b->transform().SetLocalPosition({3, 0, 0});
  b->AddComponent<BoxCollider>()->SetSize({2, 2, 2});
  auto* rb2 = p->AddComponent<Rigidbody>();
  rb2->SetMass(9);
  EXPECT_NEAR(rb2->centerOfMass().x, 3 * 8.0f / 9.0f, 1e-5f);
  const float izz = 1 * 2 / 12.0f + 1 * std::pow(8 / 3.0f, 2.0f) + 8 * 8 / 12.0f + 8 * std::pow(1 / 3.0f, 2.0f);
  EXPECT_NEAR(rb2->inertiaTensor().z, izz, 1e-3f);

  // The torque factors of the game then mean what they say: Δω = τ·dt / I.
  rb->SetUseGravity(false);
  rb->SetAngularDrag(0);
  rb->AddTorque({0, 0, 100});
  Steps(1);
  EXPECT_NEAR(rb->angularVelocity().z, 100 * kDt / expected.z, 1e-4f);

  // Turned by its transform between steps, the pair's long axis lies along y: a torque about x
  // now meets the large moment.
  rb->SetAngularVelocity(Vector3::zero());
  o->transform().SetRotation(Quaternion::AngleAxis(90, Vector3::forward()));
  rb->AddTorque({100, 0, 0});
  Steps(1);
  EXPECT_NEAR(rb->angularVelocity().x, 100 * kDt / expected.y, 1e-4f);
  rb->SetAngularVelocity(Vector3::zero());

  rb->SetCenterOfMass({0.5f, 0, 0});
  EXPECT_NEAR((rb->worldCenterOfMass() - o->transform().TransformPoint({0.5f, 0, 0})).magnitude(), 0, 1e-4f);
  rb->ResetCenterOfMass();
  EXPECT_NEAR(rb->centerOfMass().magnitude(), 0, 1e-5f);
}

TEST_F(RigidbodyTest, ConvexMeshWeighsAndAnswersLikeTheSolidItBounds) {
  // The eight corners of a 2 × 1 × 1 box, shifted: the hull's own centre and inertia come out.
  std::vector<Vector3> corners;
  for (float x : {0.0f, 2.0f})
    for (float y : {-0.5f, 0.5f})
      for (float z : {-0.5f, 0.5f}) corners.push_back({x, y, z});
  Object* o = world->CreateObject("Hull");
  o->transform().SetPosition({0, 5, 0});
  o->AddComponent<MeshCollider>()->SetVertices(corners);
  auto* rb = o->AddComponent<Rigidbody>();
  rb->SetMass(6);
  EXPECT_NEAR((rb->centerOfMass() - Vector3(1, 0, 0)).magnitude(), 0, 1e-4f);
  EXPECT_NEAR((rb->inertiaTensor() - Vector3(6 * 2 / 12.0f, 6 * 5 / 12.0f, 6 * 5 / 12.0f)).magnitude(), 0, 1e-3f);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({-3, 5.2f, 0.1f}, {1, 0, 0}, hit, 10));
  EXPECT_NEAR(hit.point.x, 0, 0.01f) << "the hull is where its points are";
}

TEST_F(RigidbodyTest, FrozenAxesStayExactlyStill) {
  Ground();
  Object* o = Box("Part", {0, 2, 0}, {1, 1, 1}, 10, 0, Quaternion::AngleAxis(20, Vector3::forward()));
  auto* rb = o->GetComponent<Rigidbody>();
  rb->SetConstraints(kPlanar);
  rb->SetVelocity({1, 2, 3});
  EXPECT_EQ(rb->velocity().z, 0);
  for (int i = 0; i < 150; ++i) {
    rb->AddForce({0, 0, 500});
    rb->AddTorque({300, 200, 50});
    Steps(1);
  }
  EXPECT_EQ(o->transform().position().z, 0);
  const Quaternion q = o->transform().rotation();
  EXPECT_EQ(q.x, 0);
  EXPECT_EQ(q.y, 0);
  rb->SetAngularVelocity({0, 0, 100});
  EXPECT_NEAR(rb->angularVelocity().z, 7, 1e-5f) << "the default largest angular speed";
}

TEST_F(RigidbodyTest, KinematicBodiesFollowTransformsAndPushWhenMoved) {
  Object* wall = Box("Wall", {0, 0.5f, 0}, {1, 1, 1}, 100);
  auto* k = wall->GetComponent<Rigidbody>();
  k->SetIsKinematic(true);
  Object* crate = Box("Crate", {1.05f, 0.5f, 0}, {1, 1, 1}, 1);
  crate->GetComponent<Rigidbody>()->SetUseGravity(false);
  Steps(5);
  EXPECT_NEAR(wall->transform().position().y, 0.5f, 1e-6f) << "no gravity on a kinematic body";
  for (int i = 0; i < 25; ++i) {
    k->MovePosition(k->position() + Vector3(0.04f, 0, 0));
    Steps(1);
  }
  EXPECT_NEAR(wall->transform().position().x, 1.0f, 1e-4f);
  EXPECT_GT(crate->transform().position().x, 2.0f) << "the kinematic body pushed it along";
  wall->transform().SetPosition({-5, 0.5f, 0});
  Steps(1);
  EXPECT_NEAR(k->position().x, -5, 1e-5f);
  EXPECT_EQ(k->velocity(), Vector3::zero()) << "a teleport gives no speed";
}

TEST_F(RigidbodyTest, PosesGoBothWaysThroughParentedTransforms) {
  Object* truck = world->CreateObject("Truck");
  truck->transform().SetPositionAndRotation({10, 0, 0}, Quaternion::AngleAxis(90, Vector3::forward()));
  Object* part = Box("Part", {0, 0, 0}, {1, 1, 1}, 1);
  part->transform().SetParent(&truck->transform(), false);
  part->transform().SetLocalPosition({1, 0, 0});
  auto* rb = part->GetComponent<Rigidbody>();
  rb->SetUseGravity(false);
  rb->SetVelocity({2, 0, 0});
  Steps(10);
  EXPECT_NEAR((part->transform().position() - Vector3(10.4f, 1, 0)).magnitude(), 0, 1e-4f);
  EXPECT_NEAR((rb->position() - part->transform().position()).magnitude(), 0, 1e-5f);
  // Moving the parent between steps moves the part for the next step (and keeps its speed).
  truck->transform().SetPosition({20, 0, 0});
  Steps(1);
  EXPECT_NEAR((part->transform().position() - Vector3(20.44f, 1, 0)).magnitude(), 0, 1e-4f);
  EXPECT_NEAR(rb->velocity().x, 2, 1e-5f);
}

TEST_F(RigidbodyTest, InterpolatedDrawingNeverMovesTheSimulation) {
  // A cab drawn interpolated, a free body on a child of it, and both falling. The drawn poses the
  // cab's interpolation gives the transforms are not moves of the game: the child falls as freely
  // as a body alone.
  Object* cab = Box("Cab", {0, 50, 0}, {1, 1, 1}, 1);
  cab->GetComponent<Rigidbody>()->SetInterpolation(RigidbodyInterpolation::Interpolate);
  Object* part = Box("Part", {0, 0, 0}, {1, 1, 1}, 1);
  part->transform().SetParent(&cab->transform(), false);
  part->transform().SetLocalPosition({3, 0, 0});
  auto* rb = part->GetComponent<Rigidbody>();
  Object* alone = Box("Alone", {6, 50, 0}, {1, 1, 1}, 1);
  Steps(30);
  EXPECT_NEAR(rb->position().y, alone->transform().position().y, 1e-4f);
  EXPECT_NEAR(rb->velocity().y, alone->GetComponent<Rigidbody>()->velocity().y, 1e-4f);
  // Teleported between steps, the interpolated cab is drawn where it was put, not between its
  // last two steps.
  cab->GetComponent<Rigidbody>()->SetPosition({0, 80, 0});
  world->Frame(0);
  EXPECT_NEAR(cab->transform().position().y, 80, 1e-5f);
}

TEST_F(RigidbodyTest, RestingBodiesSleepAndForcesWakeThem) {
  Ground();
  Object* o = Box("Crate", {0, 0.5f, 0}, {1, 1, 1}, 5);
  auto* rb = o->GetComponent<Rigidbody>();
  Seconds(4);
  EXPECT_TRUE(rb->IsSleeping());
  rb->AddForce({0, 1000, 0});
  EXPECT_FALSE(rb->IsSleeping());
  Steps(1);
  EXPECT_GT(rb->velocity().y, 1);
  rb->Sleep();
  EXPECT_TRUE(rb->IsSleeping());
  rb->WakeUp();
  EXPECT_FALSE(rb->IsSleeping());
}

// Pushes its body in every physics step.
class Thruster : public Component {
 public:
  void FixedUpdate() override { GetComponent<Rigidbody>()->AddForce({5, 0, 0}, ForceMode::VelocityChange); }
};

TEST_F(RigidbodyTest, ForcesOfThePhysicsStepActInThatStep) {
  Object* o = Box("Rocket", {0, 5, 0}, {1, 1, 1}, 1);
  o->GetComponent<Rigidbody>()->SetUseGravity(false);
  o->AddComponent<Thruster>();
  Steps(1);
  EXPECT_NEAR(o->GetComponent<Rigidbody>()->velocity().x, 5, 1e-5f);
  EXPECT_NEAR(o->transform().position().x, 5 * 0.02f, 1e-5f);
}

}  // namespace
}  // namespace eng::test
