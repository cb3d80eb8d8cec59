/*
 * Runs a camera rig through whole frames of a test world and checks where the real camera ends up.
 * The fixture puts two targets into a group and makes one virtual camera both follow and look at
 * that group. Each test then changes the group, a virtual camera or the time scale, runs frames so
 * the rig can apply the change, and reads the camera back.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Screen.hpp"
#include "engine/ui/CameraRig.hpp"
#include "tests/engine/core/WorldFixture.hpp"

namespace eng::test {
namespace {

class CameraRigTest : public ::testing::Test, public WorldFixture {
 protected:
  CameraRigTest() {
    Screen::Reset();  // a 1080 x 2340 portrait phone
    Object* camObj = world->CreateObject("Main Camera");
    camera = camObj->AddComponent<Camera>();
    rig = camObj->AddComponent<CameraRig>();
    a = world->CreateObject("Target A");
    b = world->CreateObject("Target B");
    a->transform().SetPosition({-10, 0, 0});
    b->transform().SetPosition({10, 0, 0});
    Object* g = world->CreateObject("Group");
    group = g->AddComponent<CameraTargetGroup>();
    group->AddMember(a, 1, 1);
    group->AddMember(b, 1, 1);
    vcam = world->CreateObject("Fight Camera")->AddComponent<VirtualCamera>();
    vcam->follow = g;
    vcam->lookAt = g;
  }
  // Viewport x of the left and right edges of both targets' spheres.
  void Edges(float& left, float& right) const {
    // One unit outwards from a centre is the edge of a sphere of radius 1. Viewport x runs from 0
    // to 1 across the screen, so left >= 0 and right <= 1 mean that both targets show whole.
    left = camera->WorldToViewportPoint(a->transform().position() - Vector3(1, 0, 0)).x;
    right = camera->WorldToViewportPoint(b->transform().position() + Vector3(1, 0, 0)).x;
  }

  Camera* camera;
  CameraRig* rig;
  Object* a;
  Object* b;
  CameraTargetGroup* group;
  VirtualCamera* vcam;
};

TEST_F(CameraRigTest, FramesTwoTargetsPerspectiveAndOrthographic) {
  Frames(1);
  EXPECT_EQ(rig->liveCamera(), vcam);
  EXPECT_NEAR(camera->transform()->position().x, 0, 1e-4);
  EXPECT_LT(camera->transform()->position().z, -10);
  EXPECT_TRUE(camera->transform()->forward() == Vector3::forward());
  float left, right;
  Edges(left, right);
  EXPECT_GE(left, 0);
  EXPECT_LE(right, 1);
  EXPECT_LT(left, 0.2f);  // framed, not lost in the distance
  EXPECT_GT(right, 0.8f);

  // The player's side weighs more: the centre moves towards it and both still show.
  group->targets[0].weight = 4;
  Frames(1);
  // The weighted centre is (4 * -10 + 1 * 10) / 5 = -6.
  EXPECT_NEAR(group->transform()->position().x, -6, 1e-4);
  EXPECT_NEAR(camera->transform()->position().x, -6, 1e-4);
  Edges(left, right);
  EXPECT_GE(left, 0);
  EXPECT_LE(right, 1);

  camera->orthographic = true;
  // Equal weights bring the centre back to 0, which the symmetry check on the two edges relies on.
  group->targets[0].weight = 1;
  Frames(1);
  Edges(left, right);
  EXPECT_NEAR(left, 1 - right, 1e-3);
  EXPECT_GE(left, 0);
  EXPECT_LT(left, 0.2f);
  // Orthographic size is half the view's height, so times the aspect it is half the width. The
  // outer edges lie 11 from the centre (10 + radius 1), and framing is the share of the width they
  // may fill.
  EXPECT_NEAR(camera->orthographicSize * camera->aspect(), 11 / vcam->framing, 1e-2);
}

TEST_F(CameraRigTest, DampingEasesTowardsTheShotAndPriorityPicksTheCamera) {
  vcam->damping = 0.5f;
  Frames(1);  // going live starts on the shot
  const Vector3 start = camera->transform()->position();
  // The group's centre moves from 0 to (-10 + 30) / 2 = 10. One damped frame may cover less than a
  // fifth of that.
  b->transform().SetPosition({30, 0, 0});
  Frames(1);
  const float goalX = 10;  // the new centre
  const float x1 = camera->transform()->position().x;
  EXPECT_GT(x1, start.x);
  EXPECT_LT(x1, goalX * 0.2f);
  Frames(300);
  EXPECT_NEAR(camera->transform()->position().x, goalX, 1e-2);

  Object* buildObj = world->CreateObject("Build Camera");
  buildObj->transform().SetPosition({1, 2, -30});
  auto* build = buildObj->AddComponent<VirtualCamera>();
  build->priority = 20;
  build->fieldOfView = 40;
  // This camera has neither follow nor lookAt, so its own transform is the shot. It is reached in
  // a single frame, although the camera it replaces has damping.
  Frames(1);
  EXPECT_EQ(rig->liveCamera(), build);
  EXPECT_TRUE(camera->transform()->position() == Vector3(1, 2, -30));
  EXPECT_FLOAT_EQ(camera->fieldOfView, 40);
  buildObj->SetActive(false);
  Frames(1);
  EXPECT_EQ(rig->liveCamera(), vcam);
}

TEST_F(CameraRigTest, ShakeRunsOnRealTimeAndReportsItsEnd) {
  Frames(1);
  const Vector3 shot = camera->transform()->position();
  int ended = 0;
  vcam->onShakeCompleted.AddListener([&] { ++ended; });
  // With game time stopped, a shake driven by scaled time would neither move the camera nor end.
  Time::SetTimeScale(0);
  vcam->Shake(1, 2, 2);
  float moved = 0;
  for (int i = 0; i < 30; ++i) {
    Frames(1);
    // The largest offset over many frames is kept, because a single frame may catch the shake
    // close to its centre.
    moved = std::max(moved, Vector3::Distance(camera->transform()->position(), shot));
  }
  EXPECT_GT(moved, 0.05f);
  EXPECT_TRUE(vcam->isShaking());
  Frames(31);
  EXPECT_EQ(ended, 1);
  EXPECT_FALSE(vcam->isShaking());
  EXPECT_EQ(vcam->amplitudeGain, 0);
  EXPECT_TRUE(camera->transform()->position() == shot);
  // The scale is static state, so it must not stay at 0 for whatever runs next.
  Time::SetTimeScale(1);
}

}  // namespace
}  // namespace eng::test
