// Scene queries against boxes whose answers are known: rays, swept spheres, overlaps and closest
// points, with masks, triggers, child colliders, casts that start inside and poses set this frame
// (also the triggers a body carries when it is placed outside a step).
#include "tests/engine/physics/PhysicsScene.hpp"

namespace eng::test {
namespace {

// The shared layout: boxes in a row along +x, a ball at z = 8 and a capsule at z = -8, so a ray
// along one axis meets only the shapes meant for it. The constructor runs no step, so tests that
// query right away also rely on new colliders being found before the first step.
class QueriesTest : public PhysicsScene {
 protected:
  QueriesTest() {
    Ground(0, 10);                                         // top at y = 0, 400 m wide
    Box("Near", {5, 1, 0}, {2, 2, 2}, 0, 6);               // faces at x = 4 and 6
    Box("Far", {10, 1, 0}, {2, 2, 2}, 0, 7);               // faces at x = 9 and 11
    Object* ball = world->CreateObject("Ball");
    ball->transform().SetPosition({0, 1, 8});
    ball->AddComponent<SphereCollider>()->SetRadius(1);
    Object* pill = world->CreateObject("Pill");
    pill->transform().SetPosition({0, 1, -8});
    auto* cap = pill->AddComponent<CapsuleCollider>();
    cap->SetRadius(0.5f);
    cap->SetHeight(3);
    cap->SetDirection(0);  // along x: from -1.5 to 1.5
  }
};

// One row of the ray table. Where hit is null, point and normal are left empty and not compared.
struct RayCase {
  const char* name;
  Vector3 origin, direction;
  float maxDistance;
  int mask;
  const char* hit;  // nullptr: no hit
  Vector3 point, normal;
};

TEST_F(QueriesTest, RaysAgainstKnownShapes) {
  const int all = Physics::AllLayers;
  // The near box's face is 4 m from the origin, so a reach of 3.9 misses it. A ray that starts
  // inside a shape does not report that shape: from the middle of the near box it goes on to the
  // far one at x = 9, and from inside the ball or the capsule it finds nothing.
  const RayCase cases[] = {
      {"flat ground far from its centre", {137.3f, 5, 3}, {0, -1, 0}, 100, all, "Ground", {137.3f, 0, 3}, {0, 1, 0}},
      {"box face", {0, 1, 0}, {1, 0, 0}, 100, all, "Near", {4, 1, 0}, {-1, 0, 0}},
      {"too short", {0, 1, 0}, {1, 0, 0}, 3.9f, all, nullptr, {}, {}},
      {"masked to the far box", {0, 1, 0}, {1, 0, 0}, 100, 1 << 7, "Far", {9, 1, 0}, {-1, 0, 0}},
      {"from inside the near box", {5, 1, 0}, {1, 0, 0}, 100, all, "Far", {9, 1, 0}, {-1, 0, 0}},
      {"sphere", {0, 1, 4}, {0, 0, 1}, 100, all, "Ball", {0, 1, 7}, {0, 0, -1}},
      {"from inside the sphere", {0, 1, 8}, {0, 0, 1}, 100, all, nullptr, {}, {}},
      {"capsule end", {-5, 1, -8}, {1, 0, 0}, 100, all, "Pill", {-1.5f, 1, -8}, {-1, 0, 0}},
      {"from inside the capsule", {0, 1, -8}, {-1, 0, 0}, 100, all, nullptr, {}, {}},
      {"zero direction", {0, 1, 0}, {0, 0, 0}, 100, all, nullptr, {}, {}},
  };
  for (const RayCase& c : cases) {
    SCOPED_TRACE(c.name);
    RaycastHit hit;
    const bool got = Physics::Raycast(c.origin, c.direction, hit, c.maxDistance, c.mask);
    ASSERT_EQ(got, c.hit != nullptr);
    if (!got) continue;
    EXPECT_EQ(hit.collider()->gameObject()->name, c.hit);
    EXPECT_NEAR((hit.point - c.point).magnitude(), 0, 1e-3f);
    EXPECT_NEAR((hit.normal - c.normal).magnitude(), 0, 1e-3f);
    // The expected distance is the plain length from origin to point, for example 4 for the near
    // box's face.
    EXPECT_NEAR(hit.distance, (c.point - c.origin).magnitude(), 1e-3f);
  }
}

// The ray runs level at y = 1, above the ground's top, so the two boxes are the full answer. The
// order is part of what is checked: Near at 4, then Far at 9.
TEST_F(QueriesTest, RaycastAllReportsEveryColliderNearestFirst) {
  auto hits = Physics::RaycastAll({0, 1, 0}, {1, 0, 0}, 100);
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].collider()->gameObject()->name, "Near");
  EXPECT_EQ(hits[1].collider()->gameObject()->name, "Far");
  EXPECT_NEAR(hits[1].distance, 9, 1e-3f);
  EXPECT_TRUE(Physics::RaycastAll({0, 1, 0}, {0, 0, 0}, 100).empty());
}

TEST_F(QueriesTest, TriggersAreHitUnlessTold) {
  // The zone spans x from 1.5 to 2.5, in front of the near box's face at 4, so the name of the hit
  // tells whether triggers counted.
  Object* zone = Box("Zone", {2, 1, 0}, {1, 4, 4});
  zone->GetComponent<Collider>()->SetIsTrigger(true);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {1, 0, 0}, hit, 100));
  EXPECT_EQ(hit.collider()->gameObject()->name, "Zone");
  ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {1, 0, 0}, hit, 100, Physics::AllLayers, QueryTriggerInteraction::Ignore));
  EXPECT_EQ(hit.collider()->gameObject()->name, "Near");
  // Changes the default for calls that name no trigger mode. The last cast below passes Collide
  // and must still find the zone, so the argument of a call wins over this setting.
  Physics::SetQueriesHitTriggers(false);
  ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {1, 0, 0}, hit, 100));
  EXPECT_EQ(hit.collider()->gameObject()->name, "Near");
  ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {1, 0, 0}, hit, 100, Physics::AllLayers, QueryTriggerInteraction::Collide));
  EXPECT_EQ(hit.collider()->gameObject()->name, "Zone");
}

TEST_F(QueriesTest, ChildCollidersAnswerWithTheirOwnLayerAndTheirBody) {
  Object* part = Box("Part", {0, 5, 20}, {1, 1, 1}, 10, 6);
  part->GetComponent<Rigidbody>()->SetIsKinematic(true);
  Object* hitBox = world->CreateObject("Hit Collider", &part->transform());
  hitBox->SetLayer(19);
  hitBox->transform().SetLocalPosition({0, -1, 0});
  hitBox->AddComponent<SphereCollider>()->SetRadius(0.3f);
  RaycastHit hit;
  // The ray comes down through the part's own box, which the mask leaves out, and ends on the
  // child sphere. Its top is at 5 - 1 + 0.3 = 4.3.
  ASSERT_TRUE(Physics::Raycast({0, 10, 20}, {0, -1, 0}, hit, 20, 1 << 19));
  EXPECT_EQ(hit.collider()->gameObject(), hitBox);
  EXPECT_EQ(hit.rigidbody(), part->GetComponent<Rigidbody>());
  // The collider is the child's, but the transform is that of the body it belongs to.
  EXPECT_EQ(hit.transform(), &part->transform());
  EXPECT_NEAR(hit.point.y, 4.3f, 1e-3f);
  ASSERT_TRUE(Physics::Raycast({0, 10, 20}, {0, -1, 0}, hit, 20, 1 << 6));
  EXPECT_EQ(hit.collider()->gameObject(), part);
  // Moved this frame, before any step: the query sees the new pose.
  part->transform().SetPosition({3, 5, 20});
  // The mask holds both layers, so this also fails if the child sphere stays behind when its
  // parent moves.
  EXPECT_FALSE(Physics::Raycast({0, 10, 20}, {0, -1, 0}, hit, 20, (1 << 6) | (1 << 19)));
  ASSERT_TRUE(Physics::Raycast({3, 10, 20}, {0, -1, 0}, hit, 20, 1 << 6));
  // A disabled collider is gone for queries at once.
  part->GetComponent<Collider>()->SetEnabled(false);
  // The child sphere is still enabled under this ray; only the mask of layer 6 keeps it out of the
  // answer.
  EXPECT_FALSE(Physics::Raycast({3, 10, 20}, {0, -1, 0}, hit, 20, 1 << 6));
}

// The wheels' cast solves boxes in closed form and hands other shapes to Bullet: wherever it
// looks it must answer as the general ray does (collider, point, normal, distance).
TEST_F(QueriesTest, WheelCastsAnswerAsRaysDo) {
  Box("Turned", {20, 1, 0}, {2, 1, 2}, 0, 0, Quaternion::Euler(0, 0, 30));
  // A body with a box of its own and a second one on a child, shifted and turned by 45°, so that
  // the cast has to combine the child's local pose with the body's.
  Object* truck = Box("Truck", {30, 2, 0}, {1, 1, 1}, 10, 6);
  truck->GetComponent<Rigidbody>()->SetIsKinematic(true);
  Object* side = world->CreateObject("Side Box", &truck->transform());
  side->SetLayer(6);
  side->transform().SetLocalPosition({1.5f, -0.5f, 0});
  side->transform().SetLocalRotation(Quaternion::Euler(0, 0, 45));
  side->AddComponent<BoxCollider>()->SetSize({1, 1, 1});
  Steps(1);
  struct Case {
    const char* name;
    Vector3 origin, direction;
    float length;
  };
  const Case cases[] = {
      {"down onto the ground", {137.3f, 5, 3}, {0, -1, 0}, 10},
      {"down onto a turned box", {20.3f, 4, 0}, {0, -1, 0}, 10},
      {"slanting onto a turned box", {18, 4, 0.5f}, {0.6f, -0.8f, 0}, 10},
      {"onto a body's own box", {30.2f, 5, 0.1f}, {0, -1, 0}, 10},
      {"onto a body's turned child box", {31.6f, 5, 0}, {0, -1, 0}, 10},
      {"along a box face", {0, 1, 0}, {1, 0, 0}, 100},
      {"onto a sphere", {0.2f, 5, 8}, {0, -1, 0}, 10},
      {"short of the ground", {137.3f, 5, 3}, {0, -1, 0}, 4.9f},
      {"from inside a box", {5, 1, 0}, {0, -1, 0}, 10},
  };
  // The table holds no expected answers: the general ray supplies them, and its own results are
  // checked against known values in RaysAgainstKnownShapes. A new case therefore needs only an
  // origin, a unit direction and a length.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RaycastHit ray, wheel;
    const bool byRay = Physics::Raycast(c.origin, c.direction, ray, c.length, Physics::AllLayers);
    const bool byWheel = physics->CastForWheel(c.origin, c.direction, c.length, Physics::AllLayers, -1, &wheel);
    // Both must agree on a miss too, as with the reach of 4.9 from 5 m above the ground. A
    // mismatch ends the test, since there would be no pair of hits to compare.
    ASSERT_EQ(byWheel, byRay);
    if (!byRay) continue;
    EXPECT_EQ(wheel.collider(), ray.collider());
    EXPECT_NEAR((wheel.point - ray.point).magnitude(), 0, 1e-3f);
    EXPECT_NEAR((wheel.normal - ray.normal).magnitude(), 0, 1e-3f);
    EXPECT_NEAR(wheel.distance, ray.distance, 1e-3f);
  }
}

TEST_F(QueriesTest, SphereCasts) {
  RaycastHit hit;
  ASSERT_TRUE(Physics::SphereCast({0, 1, 0}, 0.5f, {1, 0, 0}, hit, 100));
  EXPECT_EQ(hit.collider()->gameObject()->name, "Near");
  // The distance is how far the sphere's centre travels, 4 - 0.5 = 3.5, while the point lies on
  // the box's face at x = 4.
  EXPECT_NEAR(hit.distance, 3.5f, 2e-3f);
  EXPECT_NEAR(hit.point.x, 4, 2e-3f);
  EXPECT_NEAR((hit.normal - Vector3(-1, 0, 0)).magnitude(), 0, 1e-2f);
  // Starting already in touch with the near box: that box is not reported.
  ASSERT_TRUE(Physics::SphereCast({3.8f, 1, 0}, 0.5f, {1, 0, 0}, hit, 100));
  EXPECT_EQ(hit.collider()->gameObject()->name, "Far");
  // At x = 3.8 the sphere already reaches 4.3, past the near face, so the next stop is the far
  // face at 9: the centre travels 9 - 0.5 - 3.8 = 4.7.
  EXPECT_NEAR(hit.distance, 9 - 0.5f - 3.8f, 2e-3f);
  auto all = Physics::SphereCastAll({0, 1, 0}, 0.5f, {1, 0, 0}, 100);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[1].collider()->gameObject()->name, "Far");
  EXPECT_FALSE(Physics::SphereCast({0, 1, 0}, 0.5f, {0, 0, 0}, hit, 100));
}

TEST_F(QueriesTest, OverlapSphereAndClosestPoint) {
  // Keeps the order of the result, so the comparisons below check order as well as content.
  auto names = [](const std::vector<Collider*>& cs) {
    std::vector<std::string> out;
    for (Collider* c : cs) out.push_back(c->gameObject()->name);
    return out;
  };
  const int boxes = (1 << 6) | (1 << 7);
  // The sphere reaches x = 4.05, 5 cm into the near box. Its lowest point is y = 0.5, which keeps
  // the ground out of the list.
  EXPECT_EQ(names(Physics::OverlapSphere({3.05f, 1.5f, 0}, 1)), std::vector<std::string>{"Near"});
  EXPECT_TRUE(Physics::OverlapSphere({3.05f, 1.5f, 0}, 1, 1 << 7).empty());
  EXPECT_TRUE(Physics::OverlapSphere({2.95f, 1.5f, 0}, 1).empty()) << "a 5 cm gap is no overlap";
  // Spans x from 5.5 to 9.5 and so cuts into both boxes. It also dips to y = -0.5, into the
  // ground, which is why this call needs the mask.
  EXPECT_EQ(names(Physics::OverlapSphere({7.5f, 1.5f, 0}, 2, boxes)), (std::vector<std::string>{"Near", "Far"}));
  Collider* near = world->Find("Near")->GetComponent<Collider>();
  EXPECT_NEAR((near->ClosestPoint({0, 1.5f, 0.5f}) - Vector3(4, 1.5f, 0.5f)).magnitude(), 0, 1e-5f);
  EXPECT_EQ(near->ClosestPoint({5.2f, 1, 0}), Vector3(5.2f, 1, 0)) << "inside: the point itself";
  Collider* ball = world->Find("Ball")->GetComponent<Collider>();
  EXPECT_NEAR((ball->ClosestPoint({0, 5, 8}) - Vector3(0, 2, 8)).magnitude(), 0, 1e-5f);
  // The near box placed at the origin instead, turned 90° about z.
  const Vector3 p = Physics::ClosestPoint({3, 0, 0}, near, {0, 0, 0}, Quaternion::AngleAxis(90, Vector3::forward()));
  EXPECT_NEAR((p - Vector3(1, 0, 0)).magnitude(), 0, 1e-4f);
}

TEST_F(QueriesTest, ABodyPlacedOutsideAStepTakesItsTriggersAlong) {
  // A flame trigger on a child of the body, on a layer of its own; the body is placed by
  // Rigidbody (teleports) and by MovePosition, and queries and contacts see the trigger there.
  Object* truck = Box("Truck", {-20, 5, 0}, {1, 1, 1}, 10, 6);
  auto* rb = truck->GetComponent<Rigidbody>();
  // The body is not kinematic; without this it would fall during the steps and the exact places
  // below would no longer hold.
  rb->SetUseGravity(false);
  Object* flame = world->CreateObject("Flame", &truck->transform());
  flame->transform().SetLocalPosition({0, 2, 0});
  flame->SetLayer(13);
  flame->AddComponent<SphereCollider>()->SetRadius(0.5f);
  flame->GetComponent<Collider>()->SetIsTrigger(true);
  Steps(1);
  // The probe is much smaller than the flame's radius of 0.5, so it finds the flame only close to
  // the expected place. The mask leaves out the truck's own box on layer 6.
  auto flameAt = [](Vector3 p) {
    const auto found = Physics::OverlapSphere(p, 0.1f, 1 << 13);
    return found.size() == 1 && found[0]->gameObject()->name == "Flame";
  };
  ASSERT_TRUE(flameAt({-20, 7, 0}));
  rb->SetPosition({30, 5, 0});
  EXPECT_TRUE(flameAt({30, 7, 0}));
  EXPECT_FALSE(flameAt({-20, 7, 0}));
  // A quarter turn about z carries the flame's offset from (0, 2, 0) to (-2, 0, 0), so it ends at
  // x = 28 beside the body at 30.
  rb->SetRotation(Quaternion::AngleAxis(90, Vector3::forward()));
  EXPECT_TRUE(flameAt({28, 5, 0})) << "turned with the body";
  // A box floating where the flame is moved to is inside it in the very next step.
  std::vector<ContactLog::Entry> log;
  Object* crate = Box("Crate", {40, 10, 0}, {1, 1, 1}, 1);
  crate->GetComponent<Rigidbody>()->SetUseGravity(false);
  crate->AddComponent<ContactLog>(&log);
  Steps(5);
  // Guards the check at the end: the flame is still far away at x = 28, so a first entry after the
  // move can only come from the move.
  ASSERT_TRUE(log.empty());
  rb->SetRotation(Quaternion::identity());
  // Upright again, the flame sits 2 above the body, at (40, 10, 0), right on the crate's centre.
  // The truck's box ends at y = 8.5 and the crate begins at 9.5, so the two solid boxes do not
  // touch and the first notice has to be the trigger's.
  rb->MovePosition({40, 8, 0});
  Steps(1);
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log[0].what, "TriggerEnter");
}

}  // namespace
}  // namespace eng::test
