// Welds: a 6 × 5 truck of welded 1 m, 10 kg boxes keeps its shape through a drop and a crash,
// stays in its plane exactly, breaks where the load passes the limit and not before, and a run
// repeated gives the same positions to the bit.
#include <cmath>

#include "engine/core/Time.hpp"
#include "tests/engine/physics/PhysicsScene.hpp"

namespace eng::test {
namespace {

struct Truck {
  std::vector<Object*> parts;  // row by row from the bottom left
  int cols = 0;
  Object* at(int col, int row) const { return parts[static_cast<size_t>(row * cols + col)]; }
};

class WeldTest : public PhysicsScene {
 protected:
  // Boxes of 1 m and 10 kg on a grid, each welded to its right and upper neighbour.
  Truck BuildTruck(Vector3 origin, int cols, int rows, int layer, float breakForce = kInfinity) {
    Truck t;
    t.cols = cols;
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < cols; ++c) {
        Object* o = Box("Part", origin + Vector3(static_cast<float>(c), static_cast<float>(r), 0), {1, 1, 1}, 10, layer);
        o->GetComponent<Rigidbody>()->SetConstraints(kPlanar);
        t.parts.push_back(o);
      }
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < cols; ++c) {
        auto weld = [&](Object* other) {
          auto* j = t.at(c, r)->AddComponent<FixedJoint>();
          j->SetConnectedBody(other->GetComponent<Rigidbody>());
          j->SetBreakForce(breakForce);
        };
        if (c + 1 < cols) weld(t.at(c + 1, r));
        if (r + 1 < rows) weld(t.at(c, r + 1));
      }
    return t;
  }

  // How far any part is from where the grid puts it, seen from the first part.
  static float ShapeError(const Truck& t) {
    const Transform& base = t.parts[0]->transform();
    float worst = 0;
    for (size_t i = 0; i < t.parts.size(); ++i) {
      const Vector3 want(static_cast<float>(static_cast<int>(i) % t.cols), static_cast<float>(static_cast<int>(i) / t.cols), 0);
      const Vector3 got = Quaternion::Inverse(base.rotation()) * (t.parts[i]->transform().position() - base.position());
      worst = std::fmax(worst, (got - want).magnitude());
    }
    return worst;
  }

  static void ExpectInPlane(const Truck& t) {
    for (Object* o : t.parts) {
      const Quaternion q = o->transform().rotation();
      ASSERT_EQ(o->transform().position().z, 0);
      ASSERT_EQ(q.x, 0);
      ASSERT_EQ(q.y, 0);
    }
  }

  static int CountJoints(const Truck& t) {
    int n = 0;
    for (Object* o : t.parts) n += static_cast<int>(o->GetComponents<FixedJoint>().size());
    return n;
  }
};

TEST_F(WeldTest, DroppedTruckKeepsItsShape) {
  Ground();
  Physics::IgnoreLayerCollision(6, 6);  // parts of one truck do not touch each other
  Truck t = BuildTruck({0, 1.5f, 0}, 6, 5, 6);
  ASSERT_EQ(CountJoints(t), 49);
  float worst = 0;
  for (int i = 0; i < 200; ++i) {
    Steps(1);
    worst = std::fmax(worst, ShapeError(t));
  }
  EXPECT_LT(ShapeError(t), 0.01f) << "at rest";
  EXPECT_LT(worst, 0.05f) << "while landing";
  ExpectInPlane(t);
  EXPECT_NEAR(t.at(0, 0)->transform().position().y, 0.5f, 0.02f);
}

TEST_F(WeldTest, CrashedTrucksRegainTheirShape) {
  Ground();
  Physics::IgnoreLayerCollision(6, 6);
  Physics::IgnoreLayerCollision(7, 7);
  Truck a = BuildTruck({0, 0.5f, 0}, 6, 5, 6);
  Truck b = BuildTruck({9, 0.5f, 0}, 6, 5, 7);
  Steps(1);
  for (Object* o : b.parts) o->GetComponent<Rigidbody>()->SetVelocity({-20, 0, 0});
  float worst = 0;
  for (int i = 0; i < 250; ++i) {
    Steps(1);
    worst = std::fmax(worst, std::fmax(ShapeError(a), ShapeError(b)));
  }
  EXPECT_LT(a.at(0, 0)->transform().position().x, -1) << "the crash pushed truck A along";
  EXPECT_GT(worst, 0.01f) << "the crash bent them for a while";
  EXPECT_LT(ShapeError(a), 0.01f);
  EXPECT_LT(ShapeError(b), 0.01f);
  ExpectInPlane(a);
  ExpectInPlane(b);
}

struct BreakCase {
  const char* name;
  float breakForce;
  float breakTorque;
  Vector3 anchor;  // on the hanging box, local
  bool breaks;
};

TEST_F(WeldTest, AHangingWeldHoldsOrBreaksByItsLimits) {
  // A 10 kg box welded to the world: the weld carries 98.1 N, and 49 N·m when held by its side.
  const BreakCase cases[] = {
      {"force well above the load", 150, kInfinity, {0, 0, 0}, false},
      {"force below the load", 80, kInfinity, {0, 0, 0}, true},
      {"torque above the lever's", kInfinity, 60, {-0.5f, 0, 0}, false},
      {"torque below the lever's", kInfinity, 40, {-0.5f, 0, 0}, true},
      {"no limits", kInfinity, kInfinity, {-0.5f, 0, 0}, false},
  };
  for (const BreakCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<ContactLog::Entry> log;
    Object* box = Box("Hanging", {0, 10, 0}, {1, 1, 1}, 10);
    box->GetComponent<Rigidbody>()->SetConstraints(kPlanar);
    auto* listener = box->AddComponent<ContactLog>(&log);
    auto* weld = box->AddComponent<FixedJoint>();
    weld->SetAnchor(c.anchor);
    weld->SetBreakForce(c.breakForce);
    weld->SetBreakTorque(c.breakTorque);
    Handle<FixedJoint> handle(weld);
    Steps(100);
    EXPECT_EQ(listener->breakForce >= 0, c.breaks);
    EXPECT_EQ(handle.Get() == nullptr, c.breaks) << "a broken weld is destroyed";
    if (c.breaks) {
      EXPECT_LT(box->transform().position().y, 5) << "and lets go";
      if (c.breakTorque == kInfinity) {
        EXPECT_NEAR(listener->breakForce, 98.1f, 10);
      }
    } else {
      EXPECT_NEAR(box->transform().position().y, 10, 0.01f);
      EXPECT_NEAR(handle->currentForce().magnitude(), 98.1f, 1);
    }
    Destroy(box);
    Steps(1);
  }
}

// Moves a kinematic body at a steady velocity.
class Carry : public Component {
 public:
  explicit Carry(Vector3 v) : v_(v) {}
  void FixedUpdate() override {
    auto* rb = GetComponent<Rigidbody>();
    rb->MovePosition(rb->position() + v_ * Time::fixedDeltaTime());
  }

 private:
  Vector3 v_;
};

TEST_F(WeldTest, AMovingWeldCarriesTheTorqueOfItsLoadNotOfItsSpeed) {
  // A 10 kg box hung by a weld at its own centre, from a carrier moving sideways: the weld holds
  // the box's weight and, the load being on the anchor, no torque at any speed.
  for (const float speed : {0.0f, 5.0f, 20.0f}) {
    SCOPED_TRACE(speed);
    Object* carrier = Box("Carrier", {0, 10, 0}, {1, 1, 1}, 10);
    carrier->GetComponent<Rigidbody>()->SetIsKinematic(true);
    carrier->AddComponent<Carry>(Vector3(speed, 0, 0));
    Object* load = Box("Load", {0, 8.5f, 0}, {1, 1, 1}, 10);
    load->GetComponent<Rigidbody>()->SetConstraints(kPlanar);
    auto* weld = load->AddComponent<FixedJoint>();
    weld->SetConnectedBody(carrier->GetComponent<Rigidbody>());
    Steps(50);
    EXPECT_NEAR(load->GetComponent<Rigidbody>()->velocity().x, speed, 0.01f);
    EXPECT_NEAR(weld->currentForce().magnitude(), 98.1f, 2);
    EXPECT_LT(weld->currentTorque().magnitude(), 1.0f);
    for (Object* o : {carrier, load}) Destroy(o);
    Steps(1);
  }
}

TEST_F(WeldTest, AWeldBreaksUnderAnImpactNotAtRest) {
  for (float limit : {1500.0f, kInfinity}) {
    SCOPED_TRACE(limit);
    std::vector<ContactLog::Entry> log;
    Object* ground = Ground();
    Object* lower = Box("Lower", {0, 0.5f, 0}, {1, 1, 1}, 10);
    Object* upper = Box("Upper", {0, 1.5f, 0}, {1, 1, 1}, 10);
    for (Object* o : {lower, upper}) o->GetComponent<Rigidbody>()->SetConstraints(kPlanar);
    auto* weld = lower->AddComponent<FixedJoint>();
    weld->SetConnectedBody(upper->GetComponent<Rigidbody>());
    weld->SetBreakForce(limit);
    lower->AddComponent<ContactLog>(&log);
    Steps(60);
    ASSERT_TRUE(lower->GetComponent<FixedJoint>()) << "the rest load is far below the limit";
    Object* hammer = Box("Hammer", {0, 6, 0}, {1, 1, 1}, 100);
    hammer->GetComponent<Rigidbody>()->SetConstraints(kPlanar);
    Steps(80);
    const bool broke = lower->GetComponent<FixedJoint>() == nullptr;
    EXPECT_EQ(broke, limit < kInfinity);
    for (Object* o : {ground, lower, upper, hammer}) Destroy(o);
    Steps(1);
  }
}

TEST_F(WeldTest, RestingTruckBreaksOnlyUnderLowLimits) {
  // The bottom welds of a resting truck carry the columns above them, a few hundred newtons.
  struct Row {
    float limit;
    bool anyBreak;
  };
  for (Row row : {Row{5000, false}, Row{100, true}}) {
    SCOPED_TRACE(row.limit);
    Object* ground = Ground();
    Physics::IgnoreLayerCollision(6, 6);
    Truck t = BuildTruck({0, 0.5f, 0}, 6, 5, 6, row.limit);
    Steps(100);
    EXPECT_EQ(CountJoints(t) < 49, row.anyBreak);
    Destroy(ground);
    for (Object* o : t.parts) Destroy(o);
    Steps(1);
  }
}

// The crash again, in a world of its own: every position, exactly.
std::vector<Vector3> CrashRun() {
  SceneWorld scene;
  scene.Ground();
  Physics::IgnoreLayerCollision(6, 6);
  Physics::IgnoreLayerCollision(7, 7);
  std::vector<Object*> parts;
  for (int truck = 0; truck < 2; ++truck)
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 4; ++c) {
        Object* o = scene.Box("P", {truck * 7.0f + c, 0.5f + r, 0}, {1, 1, 1}, 10, 6 + truck);
        o->GetComponent<Rigidbody>()->SetConstraints(SceneWorld::kPlanar);
        if (c > 0) o->AddComponent<FixedJoint>()->SetConnectedBody(parts.back()->GetComponent<Rigidbody>());
        if (r > 0) o->AddComponent<FixedJoint>()->SetConnectedBody(parts[parts.size() - 4]->GetComponent<Rigidbody>());
        parts.push_back(o);
      }
  scene.Steps(1);
  for (size_t i = 12; i < parts.size(); ++i) parts[i]->GetComponent<Rigidbody>()->SetVelocity({-15, 0, 0});
  scene.Steps(150);
  std::vector<Vector3> out;
  for (Object* o : parts) out.push_back(o->transform().position());
  return out;
}

TEST(WeldRepeat, ARunRepeatedGivesIdenticalPositions) {
  const auto first = CrashRun();
  const auto second = CrashRun();
  ASSERT_EQ(first.size(), second.size());
  for (size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(first[i].x, second[i].x);
    EXPECT_EQ(first[i].y, second[i].y);
    EXPECT_EQ(first[i].z, second[i].z);
  }
}

}  // namespace
}  // namespace eng::test
