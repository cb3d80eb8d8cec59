// The cameras: the build and fight shots, the two edge targets and their weights in a live
// fight, the corners of a truck's parts, and the shake on real time.
#include "tests/truck/FightFixture.hpp"
#include "engine/core/Time.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/CameraRig.hpp"
#include "truck/camera/CameraManager.hpp"

namespace {

using eng::Vector3;
using Vornik::QV::Manager::CameraManager;

TEST(CameraCorners, AreHalfAUnitBeyondTheBoxOfThePointsAtItsMiddleHeight) {
  // A truck of one part: the corner lies a unit beyond it (half the start box and 0.5).
  EXPECT_EQ(CameraManager::GetRightCorner({{3, 2, 5}}), Vector3(4, 2, 0));
  EXPECT_EQ(CameraManager::GetLeftCorner({{3, 2, 5}}), Vector3(2, 2, 0));
  const std::vector<Vector3> truck{{0, 0, 0}, {4, 3, 0}, {-2, 1, 0}};
  EXPECT_EQ(CameraManager::GetRightCorner(truck), Vector3(4.5f, 1.25f, 0));  // the start box reaches down to -0.5
  EXPECT_EQ(CameraManager::GetLeftCorner(truck), Vector3(-2.5f, 1.25f, 0));
  EXPECT_EQ(CameraManager::GetLeftCorner({}), Vector3::zero());
}

class CameraManagerTest : public trucktest::TruckFixture {
 protected:
  CameraManagerTest() {
    manager = world->CreateObject("Camera Manager")->AddComponent<CameraManager>();
    manager->PerspectiveVirtualCamera.Reset(world->CreateObject("Fight Camera")->AddComponent<eng::VirtualCamera>());
  }
  void TearDown() override { eng::Time::SetTimeScale(1); }
  eng::VirtualCamera& Fight() { return *manager->PerspectiveVirtualCamera; }
  CameraManager* manager;
};

TEST_F(CameraManagerTest, TargetAWeighsMoreAsTheTrucksDrawApart) {
  struct Case {
    float distance, weight;
  };
  for (const Case c : {Case{5, 1}, Case{20, 1}, Case{21, 1.6f}, Case{22.5f, 2.5f}, Case{25, 4}, Case{40, 4}})
    EXPECT_NEAR(manager->WeightForDistance(c.distance), c.weight, 1e-5f) << c.distance;
  // A band of no width: a step at its distance, not a division by zero.
  manager->ZoomFocusMinDistance = manager->ZoomFocusMaxDistance = 22;
  EXPECT_EQ(manager->WeightForDistance(21.9f), 1);
  EXPECT_EQ(manager->WeightForDistance(22), 4);
  EXPECT_EQ(manager->WeightForDistance(30), 4);
}

TEST_F(CameraManagerTest, AShakeRunsOnRealTimeAndASecondRequestIsDropped) {
  int ended = 0;
  manager->OnCameraShakeCompleted.AddListener([&] { ++ended; });
  eng::Time::SetTimeScale(0.1f);  // a destroyed part's slow motion
  manager->CameraShake(0.3f, 3, 3);
  EXPECT_TRUE(manager->isCameraShake);
  EXPECT_EQ(Fight().amplitudeGain, 3);
  EXPECT_EQ(Fight().frequencyGain, 3);

  Frames(9);  // 0.15 s of real time
  manager->CameraShake(1, 2, 2);  // the loss, during the running shake
  EXPECT_EQ(Fight().amplitudeGain, 3);
  Frames(6);  // 0.25 s
  EXPECT_TRUE(manager->isCameraShake);
  Frames(4);  // past 0.3 s of real time, a thirtieth of it in game time
  EXPECT_FALSE(manager->isCameraShake);
  EXPECT_EQ(Fight().amplitudeGain, 0);
  EXPECT_EQ(Fight().frequencyGain, 0);
  EXPECT_EQ(ended, 1);
  Frames(60);
  EXPECT_EQ(ended, 1) << "the dropped request never ends";

  manager->CameraShake(0.1f, 2, 2);  // a new request once the shake is over
  EXPECT_EQ(Fight().amplitudeGain, 2);
}

class FightCameraTest : public trucktest::FightFixture {
 protected:
  static CameraManager& Cameras() { return *CameraManager::Instance(); }
  static std::vector<Vector3> LivePositions(const Vornik::QV::Truck::TruckManager* record) {
    std::vector<Vector3> points;
    for (const auto& part : record->Items())
      if (part && !part->IsDie) points.push_back(part->transform()->position());
    return points;
  }
  // Every part of a truck moved along x by dx, at rest.
  static void Shift(const Vornik::QV::Truck::TruckManager* record, float dx) {
    for (const auto& part : record->Items())
      if (part && part->Rb) {
        part->Rb->SetPosition(part->Rb->position() + Vector3(dx, 0, 0));
        part->Rb->SetVelocity(Vector3::zero());
      }
  }
};

TEST_F(FightCameraTest, ThePerspectiveShotFramesBothTrucksByTheirOuterEdges) {
  StartFight();
  HoldEnemyThrottle(0);
  Seconds(1);
  CameraManager& cameras = Cameras();
  ASSERT_TRUE(cameras.targetA);
  ASSERT_TRUE(cameras.targetB);
  EXPECT_EQ(cameras.targetA->name, "Target A");
  EXPECT_TRUE(cameras.targetA->transform().parent() == PlayerRecord()->GetTruckController()->transform());
  EXPECT_TRUE(cameras.targetB->transform().parent() == EnemyRecord()->GetTruckController()->transform());
  EXPECT_TRUE(cameras.TargetGroupCamera->targets[0].object == cameras.targetA.Get());
  EXPECT_TRUE(cameras.TargetGroupCamera->targets[1].object == cameras.targetB.Get());

  // The player stands left of the enemy: A on its left edge, B on the enemy's right edge.
  trucktest::ExpectVectorNear(cameras.targetA->transform().position(), CameraManager::GetLeftCorner(LivePositions(PlayerRecord())));
  trucktest::ExpectVectorNear(cameras.targetB->transform().position(), CameraManager::GetRightCorner(LivePositions(EnemyRecord())));
  const float d = Vector3::Distance(cameras.targetA->transform().position(), cameras.targetB->transform().position());
  EXPECT_NEAR(cameras.TargetGroupCamera->targets[0].weight, cameras.WeightForDistance(d), 1e-4f);

  eng::Camera* camera = eng::Camera::main();
  EXPECT_FALSE(camera->orthographic);
  EXPECT_FALSE(cameras.OrtographicVirtualCamera->gameObject()->activeSelf());
  EXPECT_TRUE(cameras.PerspectiveVirtualCamera->follow == cameras.TargetGroupCamera->gameObject());
  EXPECT_LT(camera->transform()->position().z, 0);
  for (const auto* record : {PlayerRecord(), EnemyRecord()})
    for (const Vector3& p : LivePositions(record)) {
      const Vector3 v = camera->WorldToViewportPoint(p);
      EXPECT_TRUE(v.x > 0 && v.x < 1 && v.y > 0 && v.y < 1 && v.z > 0) << p.x << ", " << p.y;
    }
}

TEST_F(FightCameraTest, TargetsSwapEdgesInTheFrameThePlayerPassesTheEnemy) {
  StartFight();
  HoldEnemyThrottle(0);
  Seconds(0.5);
  CameraManager& cameras = Cameras();
  Shift(PlayerRecord(), 50);  // far right of the enemy
  Frames(1);
  trucktest::ExpectVectorNear(cameras.targetA->transform().position(), CameraManager::GetRightCorner(LivePositions(PlayerRecord())));
  trucktest::ExpectVectorNear(cameras.targetB->transform().position(), CameraManager::GetLeftCorner(LivePositions(EnemyRecord())));
  EXPECT_NEAR(cameras.TargetGroupCamera->targets[0].weight, cameras.MaxWeight, 1e-4f) << "far apart";
}

TEST_F(FightCameraTest, TargetsSkipDestroyedPartsAndStayWhenNoneIsLeft) {
  StartFight();
  HoldEnemyThrottle(0);
  Seconds(0.5);
  CameraManager& cameras = Cameras();
  const auto& parts = EnemyRecord()->Items();
  // The enemy's right-most part dies where it stands: the edge comes in to the next one.
  GameItem* outer = nullptr;
  for (const auto& part : parts)
    if (part && (!outer || part->transform()->position().x > outer->transform()->position().x)) outer = part.Get();
  ASSERT_NE(outer, nullptr);
  outer->IsDie = true;
  Frames(1);
  trucktest::ExpectVectorNear(cameras.targetB->transform().position(), CameraManager::GetRightCorner(LivePositions(EnemyRecord())));
  EXPECT_LT(cameras.targetB->transform().position().x, outer->transform()->position().x + 0.99f);

  for (const auto& part : parts)
    if (part) part->IsDie = true;
  const Vector3 kept = cameras.targetB->transform().position();
  const Vector3 truck = EnemyRecord()->GetTruckController()->transform()->position();
  Frames(1);
  // It keeps its place under the truck object, which stands still.
  trucktest::ExpectVectorNear(cameras.targetB->transform().position(), kept + (EnemyRecord()->GetTruckController()->transform()->position() - truck));
}

}  // namespace
