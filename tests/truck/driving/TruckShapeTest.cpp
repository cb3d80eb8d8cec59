// Part boxes, the truck's box over them, and the truck shape's ground contact.
#include "tests/truck/TruckFixture.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "foundation/SharedTypes.hpp"
#include "truck/driving/BoundShape.hpp"
#include "truck/parts/PartTemplates.hpp"
#include "truck/driving/TruckBounds.hpp"
#include "truck/driving/TruckManager.hpp"
#include "truck/driving/TruckShape.hpp"

namespace {

using eng::Quaternion;
using eng::Vector3;
using Vornik::QV::BoundSystem::BoundShape;

// The boxes are filled in as frames run, so a test sets up its parts, runs a frame and only then
// reads GetBounds.
class BoundShapeTest : public trucktest::TruckFixture {
 protected:
  // A part with a box origin of a base size and corner points, at a place.
  BoundShape* Shape(Vector3 at, Vector3 baseSize, std::vector<Vector3> corners = {}) {
    eng::Object* part = world->CreateObject("Part");
    part->transform().SetPosition(at);
    auto* shape = part->AddComponent<BoundShape>();
    // The origin and the corners are children of the part, so they move and turn with it. The
    // origin carries the base size as its local scale, while a corner counts only by its position.
    eng::Object* origin = world->CreateObject("Bounds Origin", &part->transform());
    origin->transform().SetLocalScale(baseSize);
    shape->boundsOrigin.Reset(origin);
    for (const Vector3& c : corners) {
      eng::Object* o = world->CreateObject("Bounds Corner", &part->transform());
      o->transform().SetLocalPosition(c);
      shape->corners.emplace_back(o);
    }
    return shape;
  }
};

// The origin alone spans x 3 to 5 around the part at 4. The corner lies at 4 + 1.5 = 5.5 and
// stretches the box to 3..5.5, which gives the centre 4.25 and the width 2.5.
TEST_F(BoundShapeTest, TheFirstFrameComputesTheBoxAndAStillPartKeepsIt) {
  BoundShape* shape = Shape(Vector3(4, 2, 0), Vector3(2, 1, 1), {{1.5f, 0, 0}});
  Frames(1);
  trucktest::ExpectVectorNear(shape->GetBounds().center, Vector3(4.25f, 2, 0), 1e-4f);
  trucktest::ExpectVectorNear(shape->GetBounds().size(), Vector3(2.5f, 1, 1), 1e-4f);

  // Neither moved nor turned beyond the tolerances: the box is not recomputed, even though the
  // origin's size changed.
  eng::Transform& t = shape->gameObject()->transform();
  // The new scale serves as a marker: while the size still reads 2.5, the old box was kept, and
  // once it reads 6, the box was computed anew.
  shape->boundsOrigin->transform().SetLocalScale(Vector3(6, 6, 6));
  t.SetPosition(Vector3(4, 2, 0) + Vector3(0.000005f, 0, 0));
  t.SetRotation(Quaternion::Euler(0, 0, 0.05f));
  Frames(1);
  trucktest::ExpectVectorNear(shape->GetBounds().size(), Vector3(2.5f, 1, 1), 1e-4f);

  // A move of 0.001 is past the position tolerance, where 0.000005 was not. The corner, now at
  // 5.501, falls inside the 6 wide origin box (1.001 to 7.001), so the size is exactly 6.
  t.SetPositionAndRotation(Vector3(4.001f, 2, 0), Quaternion::identity());
  Frames(1);
  trucktest::ExpectVectorNear(shape->GetBounds().size(), Vector3(6, 6, 6), 1e-4f);
}

TEST_F(BoundShapeTest, AQuarterTurnSwapsTheBaseSizeWithASignAndTheCornersMakeItGood) {
  BoundShape* bare = Shape(Vector3(0, 0, 0), Vector3(2, 1, 1));
  bare->transform()->SetRotation(Quaternion::Euler(0, 0, 90));
  BoundShape* cornered = Shape(Vector3(10, 0, 0), Vector3(2, 1, 1), {{-1, -0.5f, 0}, {1, 0.5f, 0}});
  cornered->transform()->SetRotation(Quaternion::Euler(0, 0, 90));
  Frames(1);
  // The base size is turned like a vector: 90 degrees about z takes (2, 1) to (-1, 2). The
  // negative width stays in the box when there are no corners to widen it.
  trucktest::ExpectVectorNear(bare->GetBounds().size(), Vector3(-1, 2, 1), 1e-4f);
  // The corners (0.5, -1) and (-0.5, 1) about the part hold the turned footprint.
  EXPECT_NEAR(cornered->GetBounds().max().x, 10.5f, 1e-4f);
  EXPECT_NEAR(cornered->GetBounds().min().y, -1, 1e-4f);
  EXPECT_NEAR(cornered->GetBounds().max().y, 1, 1e-4f);
}

TEST_F(BoundShapeTest, APartTemplateBoxHoldsItsFootprintHoweverItIsTurned) {
  // The templates must be registered before Instantiate can find the track by its name.
  PartTemplates::RegisterAll();
  eng::Object* track = world->Instantiate(PartTemplates::TemplateName(GameItemTypeEnum::Track), Vector3(3, 1, 0),
                                          Quaternion::Euler(0, 0, 45));
  ASSERT_NE(track, nullptr);
  const BoundShape* shape = track->GetComponent<GameItem>()->ShapeBounds();
  ASSERT_NE(shape, nullptr);
  Frames(1);
  // The two cells' corners turned by 45 degrees about the anchor cell's centre.
  const float r = 0.70710678f;
  // Unturned, the two cells span x -0.5 to 1.5 and y -0.5 to 0.5 about the anchor. At 45 degrees
  // the corner (-0.5, 0.5) becomes the leftmost at 3 - 0.707 = 2.293, (1.5, -0.5) the rightmost at
  // 3 + 1.414 = 4.414, and (1.5, 0.5) the highest at 1 + 1.414 = 2.414.
  EXPECT_NEAR(shape->GetBounds().min().x, 3 + r * (-0.5f) - r * 0.5f, 1e-3f);
  EXPECT_NEAR(shape->GetBounds().max().x, 3 + r * 1.5f + r * 0.5f, 1e-3f);
  EXPECT_NEAR(shape->GetBounds().max().y, 1 + r * 1.5f + r * 0.5f, 1e-3f);
}

TEST_F(BoundShapeTest, TheTrucksBoxHoldsTheUnitBoxAroundTheBodyAndThePartsBoxes) {
  auto* record = world->CreateObject("Record")->AddComponent<Vornik::QV::Truck::TruckManager>();
  auto* bounds = world->CreateObject("Truck")->AddComponent<Vornik::QV::Truck::TruckBounds>();
  bounds->SetReference(record);
  // Placed far to the left, so that if a part without a box counted by its position, min x would
  // drop to about -20 instead of staying at 0.5.
  GameItem* boxless = MakePart(GameItemTypeEnum::Block, Vector3(-20, 0, 0));
  record->items->emplace_back(boxless);
  eng::Bounds box = bounds->CalculateBounds(Vector3(1, 2, 0), Vector3::one());
  trucktest::ExpectVectorNear(box.min(), Vector3(0.5f, 1.5f, -0.5f), 1e-4f);
  trucktest::ExpectVectorNear(box.max(), Vector3(1.5f, 2.5f, 0.5f), 1e-4f);

  GameItem* part = MakePart(GameItemTypeEnum::Block, Vector3(5, 2, 0));
  BoundShape* shape = Shape(Vector3(5, 2, 0), Vector3(1, 1, 1));
  part->boundShape.Reset(shape);
  record->items->emplace_back(part);
  // The part's box has to be computed by a frame before CalculateBounds joins it in. It spans x
  // 4.5 to 5.5, so only the right side of the unit box (0.5 to 1.5) moves, out to 5.5.
  Frames(1);
  box = bounds->CalculateBounds(Vector3(1, 2, 0), Vector3::one());
  trucktest::ExpectVectorNear(box.min(), Vector3(0.5f, 1.5f, -0.5f), 1e-4f);
  trucktest::ExpectVectorNear(box.max(), Vector3(5.5f, 2.5f, 0.5f), 1e-4f);
  // The last calculated box is also kept and can be read back through Shape.
  trucktest::ExpectVectorNear(bounds->Shape().max(), box.max(), 1e-4f);
}

// The shape's trigger over ground boxes, one physics step a frame.
class TruckShapeGroundTest : public trucktest::TruckFixture {
 protected:
  TruckShapeGroundTest() {
    eng::Object* o = world->CreateObject("Shape");
    o->SetLayer(Vornik::Layers::CollideWithJustGroundLayer);
    auto* rb = o->AddComponent<eng::Rigidbody>();
    rb->SetIsKinematic(true);
    rb->SetUseGravity(false);
    auto* box = o->AddComponent<eng::BoxCollider>();
    box->SetIsTrigger(true);
    shape = o->AddComponent<TruckShape>();
    // The collider must be set before UpdateBounds, which fits its size to the given box.
    shape->boxColl.Reset(box);
    shape->UpdateBounds(eng::Bounds(Vector3(0, 1, 0), Vector3(4, 2, 1)));
  }
  // The name doubles as the tag. Every box is on the ground layer, so the tag alone decides
  // whether it counts as ground. The kinematic body lets a test move the box away without it
  // falling or being pushed.
  eng::Object* Box(const char* tag, Vector3 at) {
    eng::Object* o = world->CreateObject(tag);
    o->SetTag(tag);
    o->SetLayer(Vornik::Layers::GroundLayer);
    o->transform().SetPosition(at);
    o->AddComponent<eng::BoxCollider>()->SetSize(Vector3(2, 1, 2));
    auto* rb = o->AddComponent<eng::Rigidbody>();
    rb->SetIsKinematic(true);
    return o;
  }
  void Step() { Frames(1, 0.02); }
  TruckShape* shape;
};

TEST_F(TruckShapeGroundTest, OnTheGroundWhileAGroundBoxOverlapsItAndEachEndIsFeltForAStep) {
  // The fitted box: the truck's box and a quarter more each way.
  trucktest::ExpectVectorNear(shape->boxColl->size(), Vector3(5, 2.5f, 1.25f), 1e-4f);
  eng::Object* trap = Box("Untagged", Vector3(0, 0, 0));
  Step();
  Step();
  EXPECT_FALSE(shape->IsOnGround) << "only ground counts";

  eng::Object* left = Box(Vornik::Tags::GroundTag, Vector3(-1, 0, 0));
  eng::Object* right = Box(Vornik::Tags::GroundTag, Vector3(1, 0, 0));
  for (int i = 0; i < 5; ++i) Step();
  EXPECT_TRUE(shape->IsOnGround);

  // Moving the box far below ends its overlap. That end clears the flag even though the left box
  // still touches, and the next step's contact with the left box sets it again, so a single step
  // reads false.
  right->GetComponent<eng::Rigidbody>()->SetPosition(Vector3(1, -30, 0));
  Step();
  EXPECT_FALSE(shape->IsOnGround) << "the end of one overlap";
  Step();
  EXPECT_TRUE(shape->IsOnGround) << "the one that remains";

  // The trap leaves while the left box still overlaps. Its end must not clear the flag, unlike the
  // end of a ground box above.
  trap->GetComponent<eng::Rigidbody>()->SetPosition(Vector3(0, -30, 0));
  Step();
  EXPECT_TRUE(shape->IsOnGround) << "other tags change nothing";
  // With the last ground box gone, no contact is left to set the flag again, so it is still false
  // after the second step.
  left->GetComponent<eng::Rigidbody>()->SetPosition(Vector3(-1, -30, 0));
  Step();
  Step();
  EXPECT_FALSE(shape->IsOnGround);
}

}  // namespace
