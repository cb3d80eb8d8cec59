// Contact notices: the enter/stay/exit timeline of a body falling through a trigger onto the
// ground (also when it passes deep through and stops just below), the payload of a collision,
// layer changes taking effect at once, and colliders that go away mid-contact.
#include <algorithm>

#include "tests/engine/physics/PhysicsScene.hpp"

namespace eng::test {
namespace {

using Log = std::vector<ContactLog::Entry>;

std::vector<long long> StepsOf(const Log& log, const std::string& what, const std::string& other) {
  std::vector<long long> out;
  for (const auto& e : log)
    if (e.what == what && e.other == other) out.push_back(e.step);
  return out;
}

class ContactEventsTest : public PhysicsScene {
 protected:
  // The step in which the box's bottom first lies below `y`, from its recorded heights.
  long long FirstStepBelow(float y) const {
    for (size_t i = 0; i < bottoms.size(); ++i)
      if (bottoms[i].second < y) return bottoms[i].first;
    return -1;
  }
  void StepsRecording(int n, Object* box, float halfHeight) {
    for (int i = 0; i < n; ++i) {
      Steps(1);
      bottoms.push_back({world->time().fixedStepCount, box->transform().position().y - halfHeight});
    }
  }
  std::vector<std::pair<long long, float>> bottoms;
};

TEST_F(ContactEventsTest, FallingThroughATriggerOntoTheGround) {
  Log boxLog, triggerLog, groundLog;
  Object* ground = Ground();
  ground->AddComponent<ContactLog>(&groundLog);
  Object* zone = Box("Zone", {0, 4, 0}, {4, 2, 4});  // a static trigger from y 3 to 5
  zone->GetComponent<Collider>()->SetIsTrigger(true);
  zone->AddComponent<ContactLog>(&triggerLog);
  Object* box = Box("Box", {0, 7, 0}, {1, 1, 1}, 1);
  box->AddComponent<ContactLog>(&boxLog);
  StepsRecording(150, box, 0.5f);

  const auto enter = StepsOf(boxLog, "TriggerEnter", "Zone");
  const auto stay = StepsOf(boxLog, "TriggerStay", "Zone");
  const auto exit = StepsOf(boxLog, "TriggerExit", "Zone");
  ASSERT_EQ(enter.size(), 1u);
  ASSERT_EQ(exit.size(), 1u);
  // A step finds the contacts of the poses the last step left, so each notice comes one step
  // after the pose that causes it.
  EXPECT_EQ(enter[0], FirstStepBelow(5) + 1);  // its bottom went below the zone's top
  EXPECT_EQ(exit[0], FirstStepBelow(3 - 1) + 1);  // its top went below the zone's bottom
  ASSERT_FALSE(stay.empty());
  EXPECT_EQ(stay.front(), enter[0] + 1);
  EXPECT_EQ(stay.back(), exit[0] - 1);
  EXPECT_EQ(static_cast<long long>(stay.size()), exit[0] - enter[0] - 1) << "a stay every step in between";
  // The trigger hears the same, about the box.
  EXPECT_EQ(StepsOf(triggerLog, "TriggerEnter", "Box"), enter);
  EXPECT_EQ(StepsOf(triggerLog, "TriggerExit", "Box"), exit);

  const auto hit = StepsOf(boxLog, "CollisionEnter", "Ground");
  ASSERT_EQ(hit.size(), 1u);
  EXPECT_GT(hit[0], exit[0]);
  EXPECT_EQ(StepsOf(groundLog, "CollisionEnter", "Box"), hit);
  const auto rest = StepsOf(boxLog, "CollisionStay", "Ground");
  EXPECT_EQ(static_cast<long long>(rest.size()), world->time().fixedStepCount - hit[0]) << "resting stays, no flicker";
  EXPECT_TRUE(StepsOf(boxLog, "CollisionExit", "Ground").empty());

  // Lifted off: the collision ends, and it enters the zone again from below.
  box->GetComponent<Rigidbody>()->SetVelocity({0, 12, 0});
  StepsRecording(15, box, 0.5f);
  EXPECT_EQ(StepsOf(boxLog, "CollisionExit", "Ground").size(), 1u);
  EXPECT_EQ(StepsOf(boxLog, "TriggerEnter", "Zone").size(), 2u);
}

TEST_F(ContactEventsTest, DeepPassThroughExitsOnTime) {
  // A tall, narrow trigger just above the ground. Deep inside it the shortest way out is
  // sideways, so Bullet's point has a sideways normal; falling out below neither separates it
  // along that normal nor drifts it sideways, and Bullet would keep it while the boxes' bounds
  // still touch, long after the box came to rest just below.
  Log boxLog;
  Ground();
  Object* zone = Box("Zone", {0, 4.62f, 0}, {1.6f, 6, 1.6f});  // from y 1.62 to 7.62
  zone->GetComponent<Collider>()->SetIsTrigger(true);
  // A capsule meets the box through Bullet's general convex path (one deepest point).
  Object* box = world->CreateObject("Box");
  box->transform().SetPosition({0, 12, 0});
  auto* shape = box->AddComponent<CapsuleCollider>();
  shape->SetRadius(0.5f);
  shape->SetHeight(1.6f);
  box->AddComponent<Rigidbody>();
  box->AddComponent<ContactLog>(&boxLog);
  for (int i = 0; i < 200; ++i) {
    Steps(1);
    const float top = box->transform().position().y + 0.8f;
    bottoms.push_back({world->time().fixedStepCount, top});
  }
  long long cleared = -1;  // first step whose top is below the trigger's bottom
  for (auto& [step, top] : bottoms)
    if (top < 1.62f) {
      cleared = step;
      break;
    }
  ASSERT_GT(cleared, 0);
  const auto exit = StepsOf(boxLog, "TriggerExit", "Zone");
  ASSERT_EQ(exit.size(), 1u);
  EXPECT_EQ(exit[0], cleared + 1);
  const auto stays = StepsOf(boxLog, "TriggerStay", "Zone");
  EXPECT_LE(stays.back(), cleared);
  EXPECT_NEAR(box->transform().position().y, 0.8f, 0.02f) << "it rests on the ground below the zone";
}

TEST_F(ContactEventsTest, CollisionCarriesTheOtherSideAndContacts) {
  Log a, b;
  Ground();
  Object* body = Box("Body", {0, 2, 0}, {1, 1, 1}, 4);
  body->SetLayer(6);
  body->AddComponent<ContactLog>(&a);
  // A child collider on another layer and with a tag of its own, part of the same body.
  Object* blade = world->CreateObject("Blade", &body->transform());
  blade->transform().SetLocalPosition({0, -0.75f, 0});
  blade->SetLayer(19);
  blade->SetTag("Tire Hit");
  blade->AddComponent<SphereCollider>()->SetRadius(0.25f);
  blade->AddComponent<ContactLog>(&b);
  Steps(60);
  // The child touches first; it and the body's object hear it, with the child as this collider.
  const auto bladeHits = StepsOf(b, "CollisionEnter", "Ground");
  ASSERT_EQ(bladeHits.size(), 1u);
  ASSERT_FALSE(StepsOf(a, "CollisionEnter", "Ground").empty());
  EXPECT_EQ(StepsOf(a, "CollisionEnter", "Ground").front(), bladeHits[0]);
  const Collision& hit = blade->GetComponent<ContactLog>()->lastEnter;
  EXPECT_EQ(hit.gameObject()->name, "Ground");
  EXPECT_EQ(hit.rigidbody(), nullptr);
  ASSERT_GT(hit.contactCount(), 0);
  EXPECT_EQ(hit.GetContact(0).thisCollider()->gameObject()->name, "Blade");
  EXPECT_EQ(hit.GetContact(0).thisCollider()->CompareTag("Tire Hit"), true);
  EXPECT_GT(hit.GetContact(0).normal.y, 0.99f) << "the normal points from the ground to the blade";
  EXPECT_LT(hit.relativeVelocity.y, -1) << "falling onto the ground, before the solve";
  EXPECT_GT(hit.impulse.y, 0) << "the ground pushed the blade up";
  // The ground hears about the body: its object is the body's.
  Log g;
  Object* ground2 = Box("Plate", {5, 0, 0}, {2, 0.2f, 2});
  ground2->AddComponent<ContactLog>(&g);
  Object* drop = Box("Drop", {5, 1, 0}, {0.5f, 0.5f, 0.5f}, 1);
  Steps(40);
  ASSERT_FALSE(StepsOf(g, "CollisionEnter", "Drop").empty());
  const Collision& onPlate = ground2->GetComponent<ContactLog>()->lastEnter;
  EXPECT_EQ(onPlate.rigidbody(), drop->GetComponent<Rigidbody>());
  EXPECT_LT(onPlate.GetContact(0).normal.y, -0.99f) << "from the box down onto the plate";
}

TEST_F(ContactEventsTest, LayerMatrixAndLayerChangesActAtOnce) {
  Log log;
  Ground(0, 10);
  Object* box = Box("Box", {0, 0.5f, 0}, {1, 1, 1}, 1, 6);
  box->AddComponent<ContactLog>(&log);
  Steps(20);
  ASSERT_FALSE(StepsOf(log, "CollisionEnter", "Ground").empty());
  const float y0 = box->transform().position().y;

  Physics::IgnoreLayerCollision(6, 10);
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(10, 6));
  const long long changed = world->time().fixedStepCount;
  Steps(1);
  EXPECT_EQ(StepsOf(log, "CollisionExit", "Ground"), std::vector<long long>{changed + 1});
  Steps(5);
  EXPECT_LT(box->transform().position().y, y0 - 0.05f) << "it falls through the ground";

  Physics::IgnoreLayerCollision(6, 10, false);
  box->transform().SetPosition({0, 2, 0});
  box->GetComponent<Rigidbody>()->SetVelocity(Vector3::zero());
  Steps(60);
  EXPECT_NEAR(box->transform().position().y, 0.5f, 0.02f);

  // Moving the box to a layer the ground ignores has the same effect, and queries see it too.
  Physics::IgnoreLayerCollision(7, 10);
  RaycastHit hit;
  EXPECT_TRUE(Physics::Raycast({0, 5, 0}, Vector3::down(), hit, 10, 1 << 6));
  box->SetLayer(7);
  EXPECT_FALSE(Physics::Raycast({0, 5, 0}, Vector3::down(), hit, 10, 1 << 6));
  EXPECT_TRUE(Physics::Raycast({0, 5, 0}, Vector3::down(), hit, 10, 1 << 7));
  const float y1 = box->transform().position().y;
  Steps(6);
  EXPECT_LT(box->transform().position().y, y1 - 0.05f);
}

TEST_F(ContactEventsTest, EachChildColliderMeetsTheGroundByItsOwnLayer) {
  // One body with two child colliders: a low one on a layer the ground ignores and a high one
  // that collides. The body comes to rest on the high one; the low one hangs through the ground.
  Log low;
  Ground(0, 10);
  Physics::IgnoreLayerCollision(7, 10);
  Object* body = world->CreateObject("Body");
  body->SetLayer(6);
  body->transform().SetPosition({0, 3, 0});
  Object* ghost = world->CreateObject("Ghost", &body->transform());
  ghost->SetLayer(7);
  ghost->transform().SetLocalPosition({0, -1, 0});
  ghost->AddComponent<SphereCollider>()->SetRadius(0.25f);
  ghost->AddComponent<ContactLog>(&low);
  Object* foot = world->CreateObject("Foot", &body->transform());
  foot->SetLayer(6);
  foot->AddComponent<BoxCollider>()->SetSize({1, 1, 1});
  body->AddComponent<Rigidbody>()->SetMass(2);
  Steps(120);
  EXPECT_NEAR(body->transform().position().y, 0.5f, 0.03f) << "resting on the foot";
  EXPECT_TRUE(StepsOf(low, "CollisionEnter", "Ground").empty()) << "the ghost never touched it";
  Physics::IgnoreLayerCollision(7, 10, false);
}

TEST_F(ContactEventsTest, ContactsAreReportedWithinTheContactOffsetOnly) {
  // A ball held still just above the ground: a gap within the offset is a contact, a wider one is not.
  struct Case {
    float gap;
    bool touching;
  };
  for (const Case c : {Case{0.005f, true}, Case{0.015f, false}}) {
    SCOPED_TRACE(c.gap);
    Log log;
    Object* ground = Ground();
    Object* ball = world->CreateObject("Ball");
    ball->transform().SetPosition({0, 0.5f + c.gap, 0});
    ball->AddComponent<SphereCollider>()->SetRadius(0.5f);
    ball->AddComponent<Rigidbody>()->SetUseGravity(false);
    ball->AddComponent<ContactLog>(&log);
    Steps(5);
    EXPECT_EQ(!StepsOf(log, "CollisionEnter", "Ground").empty(), c.touching);
    EXPECT_NEAR(ball->transform().position().y, 0.5f + c.gap, 1e-4f) << "nothing pushed it";
    for (Object* o : {ground, ball}) Destroy(o);
    Steps(1);
  }
}

// Disables, or destroys, its own collider when it first touches something.
class Vanisher : public Component {
 public:
  bool destroy = false;
  void OnCollisionEnter(const Collision&) override {
    if (destroy)
      Destroy(gameObject());
    else
      gameObject()->GetComponent<Collider>()->SetEnabled(false);
  }
};

// A trigger that follows a truck's size changes its box every frame: the contact it holds goes
// on without an exit, and the new box counts at once, for contacts and for queries alike.
TEST_F(ContactEventsTest, ATriggerResizedEveryFrameKeepsItsContacts) {
  Log log;
  Ground();
  Object* holder = Box("Holder", {0, 3, 0}, {1, 1, 1}, 1, 6);
  holder->GetComponent<Rigidbody>()->SetIsKinematic(true);
  Object* shape = world->CreateObject("Shape", &holder->transform());
  shape->SetLayer(18);
  auto* box = shape->AddComponent<BoxCollider>();
  box->SetIsTrigger(true);
  box->SetSize({1, 6.2f, 1});  // reaches 0.1 below the ground's top
  shape->AddComponent<ContactLog>(&log);
  Steps(2);
  ASSERT_EQ(StepsOf(log, "TriggerEnter", "Ground").size(), 1u);
  for (int i = 1; i <= 10; ++i) {
    box->SetSize({1 + 0.1f * i, 6.2f + 0.01f * i, 1});
    Steps(1);
  }
  EXPECT_EQ(StepsOf(log, "TriggerEnter", "Ground").size(), 1u);
  EXPECT_TRUE(StepsOf(log, "TriggerExit", "Ground").empty());
  EXPECT_EQ(StepsOf(log, "TriggerStay", "Ground").size(), 11u);
  // Grown this frame, before any step: a query already meets the new box.
  box->SetSize({3, 6.3f, 1});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({1.4f, 10, 0}, {0, -1, 0}, hit, 20, 1 << 18, QueryTriggerInteraction::Collide));
  EXPECT_NEAR(hit.point.y, 3 + 0.5f * 6.3f, 1e-3f);
  box->SetSize({2, 5, 1});  // now ends 0.5 above the ground
  Steps(1);
  EXPECT_EQ(StepsOf(log, "TriggerExit", "Ground").size(), 1u);
}

TEST_F(ContactEventsTest, ColliderGoneMidContactSendsNoExit) {
  for (bool destroy : {false, true}) {
    SCOPED_TRACE(destroy);
    Log groundLog;
    Object* ground = Ground();
    auto* gl = ground->AddComponent<ContactLog>(&groundLog);
    Object* box = Box("Box", {0, 0.6f, 0}, {1, 1, 1}, 1);
    box->AddComponent<Vanisher>()->destroy = destroy;
    Steps(30);
    EXPECT_EQ(StepsOf(groundLog, "CollisionEnter", "Box").size(), 1u);
    EXPECT_TRUE(StepsOf(groundLog, "CollisionExit", "Box").empty());
    EXPECT_TRUE(StepsOf(groundLog, "CollisionStay", "Box").empty());
    Destroy(gl->gameObject());
    if (!destroy) Destroy(box);
    Steps(1);
  }
}

}  // namespace
}  // namespace eng::test
