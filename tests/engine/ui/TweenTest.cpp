/*
 * Checks the tween library from its easing curves up to whole tweens that move transforms,
 * colours, materials and plain values. Most tests create tweens, step the world in 0.1 s frames
 * and compare the result with the value the ease gives at that time. Linear easing is set wherever
 * a test needs simple numbers, since the default curve is OutQuad. The later tests cover lifetime:
 * tweens end with their target, their material or their world, and callbacks may create or kill
 * tweens while others are running.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Random.hpp"
#include "engine/core/Time.hpp"
#include "engine/render/Material.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Tween.hpp"
#include "tests/engine/core/WorldFixture.hpp"

namespace eng::test {
namespace {

constexpr double kDt = 0.1;

class TweenTest : public ::testing::Test, public WorldFixture {
 protected:
  Transform* Make(const char* name = "t") { return &world->CreateObject(name)->transform(); }
  // The quotient is rounded because 0.3 / 0.1 is slightly below 3 in floating point and would be
  // cut to 2 frames.
  void Seconds(double s) { Frames(static_cast<int>(std::lround(s / kDt)), kDt); }
};

// The expected numbers follow from the usual formulas. InOutQuad at 0.25 is 2 * 0.25 * 0.25 =
// 0.125, and InBounce at 0.5 is 1 - OutBounce at 0.5 = 1 - 0.765625. OutElastic is taken at 0.15,
// where its sine is 1 and only 1 + 2^(-10 * 0.15) is left.
TEST(Ease, ValuesAtKnownTimes) {
  struct Case {
    Ease ease;
    float t, expected;
  } cases[] = {
      {Ease::Linear, 0.5f, 0.5f},        {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},      {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InOutQuad, 0.75f, 0.875f},  {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},    {Ease::InOutCubic, 0.25f, 0.0625f},
      {Ease::InSine, 0.5f, 1 - std::cos(Mathf::PI / 4)}, {Ease::OutSine, 0.5f, std::sin(Mathf::PI / 4)},
      {Ease::InOutSine, 0.5f, 0.5f},     {Ease::InBack, 0.5f, -0.0876975f},
      {Ease::OutBack, 0.5f, 1.0876975f}, {Ease::OutBounce, 0.5f, 0.765625f},
      {Ease::InBounce, 0.5f, 0.234375f}, {Ease::OutElastic, 0.15f, 1.0f + std::pow(2.0f, -1.5f)},
      {Ease::Unset, 0.5f, 0.75f},  // the default ease is OutQuad
  };
  for (const Case& c : cases) EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-4f) << EaseName(c.ease) << " at " << c.t;
  // The loop needs the enum to run without gaps up to InOutBounce as its last curve; one added
  // after it would not be covered here. Every curve must start at 0 and end at 1, overshooting
  // ones included, or a tween would jump at its ends.
  for (int e = 0; e <= static_cast<int>(Ease::InOutBounce); ++e) {
    EXPECT_NEAR(EaseValue(static_cast<Ease>(e), 0), 0, 1e-6f) << e;
    EXPECT_NEAR(EaseValue(static_cast<Ease>(e), 1), 1, 1e-6f) << e;
    Ease back;
    ASSERT_TRUE(EaseFromName(EaseName(static_cast<Ease>(e)), back));
    EXPECT_EQ(static_cast<int>(back), e);
  }
  Ease unknown = Ease::Linear;
  // A name that is not known must leave the output argument as it was.
  EXPECT_FALSE(EaseFromName("OutQuint", unknown));
  EXPECT_EQ(unknown, Ease::Linear);
}

TEST_F(TweenTest, TimelineStartsNextFrameAndFollowsTheEase) {
  Transform* linear = Make();
  Transform* eased = Make();
  Transform* byDefault = Make();
  Tweens::LocalMoveX(linear, 10, 1).SetEase(Ease::Linear);
  Tweens::LocalMoveX(eased, 10, 1).SetEase(Ease::InQuad);
  int completed = 0;
  Tween t = Tweens::LocalMoveX(byDefault, 10, 1).OnComplete([&] { ++completed; });
  Seconds(0.5);
  // Half-way, the share is 0.5 for Linear, 0.25 for InQuad and 0.75 for the default OutQuad, each
  // times the distance of 10.
  EXPECT_NEAR(linear->localPosition().x, 5, 1e-4);
  EXPECT_NEAR(eased->localPosition().x, 2.5, 1e-4);
  EXPECT_NEAR(byDefault->localPosition().x, 7.5, 1e-4);
  EXPECT_NEAR(t.ElapsedPercentage(), 0.5, 1e-4);
  Seconds(0.5);
  EXPECT_FLOAT_EQ(byDefault->localPosition().x, 10);
  EXPECT_EQ(completed, 1);
  EXPECT_TRUE(t.IsComplete());
  EXPECT_FALSE(t.IsActive());
  // Running on past the end shows that the completion callback is not repeated and that finished
  // tweens leave the active count.
  Seconds(1);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, DelayAndLoops) {
  Transform* yoyo = Make();
  Transform* restart = Make();
  std::vector<float> shares;
  int completed = 0;
  Tween y = Tweens::LocalMoveX(yoyo, 10, 1)
                .SetEase(Ease::Linear)
                .SetDelay(0.5f)
                .SetLoops(2, LoopType::Yoyo)
                .OnUpdate([&](float s) { shares.push_back(s); })
                .OnComplete([&] { ++completed; });
  Tweens::LocalMoveX(restart, 10, 1).SetEase(Ease::Linear).SetLoops(3);
  // The times are absolute. The yoyo waits until 0.5 s, goes out until 1.5 s and is back at 2.5 s.
  // The restarting one is at 0, not 10, on each whole second between loops, because the new pass
  // has already begun.
  const struct {
    double at;
    float yoyoX, restartX;
  } steps[] = {{0.5, 0, 5}, {1.0, 5, 0}, {1.5, 10, 5}, {2.0, 5, 0}, {2.5, 0, 5}};
  double now = 0;
  for (auto& s : steps) {
    // Only the time since the previous row is run, as the rows hold times from the start.
    Seconds(s.at - now);
    now = s.at;
    EXPECT_NEAR(yoyo->localPosition().x, s.yoyoX, 1e-3) << "at " << s.at;
    EXPECT_NEAR(restart->localPosition().x, s.restartX, 1e-3) << "at " << s.at;
  }
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(y.CompletedLoops(), 2);
  ASSERT_FALSE(shares.empty());
  // The share given to OnUpdate spans all loops, so it keeps rising while the yoyo travels back.
  // One frame of 0.1 s out of 2 s gives 0.05 as the first value.
  EXPECT_TRUE(std::is_sorted(shares.begin(), shares.end()));
  EXPECT_FLOAT_EQ(shares.back(), 1);
  EXPECT_LT(shares.front(), 0.051f);  // the first update comes right after the delay
  Seconds(0.5);
  EXPECT_NEAR(restart->localPosition().x, 10, 1e-3);  // its third loop ended at 3 s
}

TEST_F(TweenTest, KillCompleteAndPause) {
  Transform* a = Make();
  Transform* b = Make();
  Transform* c = Make();
  Transform* d = Make();
  // Each callback adds a different power of ten, so the total tells which ones ran: exactly 10
  // means only the one killed with completion.
  int done = 0;
  Tween ka = Tweens::LocalMoveX(a, 10, 1).SetEase(Ease::Linear).OnComplete([&] { ++done; });
  Tween kb = Tweens::LocalMoveX(b, 10, 1).SetEase(Ease::Linear).OnComplete([&] { done += 10; });
  Tween kc = Tweens::LocalMoveX(c, 10, 1).SetEase(Ease::Linear).OnComplete([&] { done += 100; });
  Tween endless = Tweens::LocalMoveX(d, 10, 1).SetEase(Ease::Linear).SetLoops(-1);
  Seconds(0.3);
  ka.Kill();                // where it stands, no completion
  kb.Kill(true);            // completed first
  kc.Complete(false);       // to the end without its callback
  endless.Complete();       // an endless tween cannot be completed
  EXPECT_NEAR(a->localPosition().x, 3, 1e-4);
  EXPECT_FLOAT_EQ(b->localPosition().x, 10);
  EXPECT_FLOAT_EQ(c->localPosition().x, 10);
  EXPECT_EQ(done, 10);
  EXPECT_TRUE(endless.IsActive());
  endless.Pause();
  Seconds(0.5);
  EXPECT_NEAR(d->localPosition().x, 3, 1e-4);
  EXPECT_NEAR(a->localPosition().x, 3, 1e-4);
  endless.Play();
  // The 0.5 s pause does not count, so the tween stands at 0.3 + 1.2 = 1.5 s.
  Seconds(1.2);  // 1.5 s in: half-way through its second loop
  EXPECT_NEAR(d->localPosition().x, 5, 1e-3);
  ka.Play();  // a killed tween stays over
  Seconds(0.2);
  EXPECT_NEAR(a->localPosition().x, 3, 1e-4);
  // A killed tween is neither active nor complete, which tells it apart from one that reached its
  // end.
  EXPECT_FALSE(ka.IsActive());
  EXPECT_FALSE(ka.IsComplete());
}

TEST_F(TweenTest, DiesWithItsTargetAndKillsByTarget) {
  Object* doomed = world->CreateObject("doomed");
  Transform* kept = Make("kept");
  int callbacks = 0;
  Tween onDoomed = Tweens::Move(&doomed->transform(), {5, 0, 0}, 1)
                       .OnUpdate([&](float) { ++callbacks; })
                       .OnComplete([&] { ++callbacks; });
  Tween a = Tweens::LocalMoveY(kept, 4, 5).SetEase(Ease::Linear);
  Tween b = Tweens::Scale(kept, 2.0f, 5).SetEase(Ease::Linear);
  bool valueDone = false;
  // This tween only has a getter and a setter, so SetTarget is what ties its life to the object.
  Tweens::To([] { return 0.0f; }, [](float) {}, 1.0f, 1).SetTarget(doomed).OnComplete([&] { valueDone = true; });
  Seconds(0.2);
  world->Destroy(doomed);
  Frames(1, kDt);  // the object goes at the end of this frame
  // The count is taken after the frame in which the object goes, since the tween may still update
  // during that frame.
  const int before = callbacks;
  Seconds(1.5);
  EXPECT_EQ(callbacks, before);
  EXPECT_FALSE(onDoomed.IsActive());
  EXPECT_FALSE(valueDone);

  // The result is the number of tweens ended for this target: the move and the scale. Both jump to
  // their end values, although only a part of their 5 s has passed.
  EXPECT_EQ(Tweens::Complete(kept, false), 2);
  EXPECT_FLOAT_EQ(kept->localPosition().y, 4);
  EXPECT_FLOAT_EQ(kept->localScale().x, 2);
  EXPECT_FALSE(a.IsActive());
  EXPECT_FALSE(b.IsActive());
  Tweens::LocalMoveY(kept, 0, 1);
  // Only the new tween is counted; the two completed above no longer belong to the target's
  // running ones.
  EXPECT_EQ(Tweens::Kill(kept), 1);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, UnscaledRunsUnderTimeScaleZeroAndOwnScaleMultiplies) {
  Transform* scaled = Make();
  Transform* unscaled = Make();
  Transform* half = Make();
  Tweens::LocalMoveX(scaled, 10, 1).SetEase(Ease::Linear);
  int done = 0;
  Tweens::LocalMoveX(unscaled, 10, 1).SetEase(Ease::Linear).SetUpdate(true).OnComplete([&] { ++done; });
  // The tween's own scale still applies to real time: 1 s * 0.5 is half of its duration, so it
  // reaches 5.
  Tweens::LocalMoveX(half, 10, 1).SetEase(Ease::Linear).SetUpdate(true).SetTimeScale(0.5f);
  Time::SetTimeScale(0);
  Seconds(1);
  EXPECT_FLOAT_EQ(scaled->localPosition().x, 0);
  EXPECT_FLOAT_EQ(unscaled->localPosition().x, 10);
  EXPECT_EQ(done, 1);
  EXPECT_NEAR(half->localPosition().x, 5, 1e-3);
  // The scaled tween was held at 0 rather than dropped, so 0.5 s from here brings it to 5.
  Time::SetTimeScale(1);
  Seconds(0.5);
  EXPECT_NEAR(scaled->localPosition().x, 5, 1e-3);
}

TEST_F(TweenTest, RotateModes) {
  Transform* beyond = Make();
  Transform* fast = Make();
  Transform* localAdd = Make();
  Transform* worldAdd = Make();
  // The starting turn of 90 degrees about y is what separates the two modes. From an identity
  // rotation, adding about the local and the outer x axis would give the same result.
  localAdd->SetLocalEulerAngles({0, 90, 0});
  worldAdd->SetLocalEulerAngles({0, 90, 0});
  Tweens::LocalRotate(beyond, {0, 0, 360}, 1, RotateMode::FastBeyond360).SetEase(Ease::Linear);
  Tweens::LocalRotate(fast, {0, 0, 360}, 1, RotateMode::Fast).SetEase(Ease::Linear);
  Tweens::LocalRotate(localAdd, {90, 0, 0}, 1, RotateMode::LocalAxisAdd).SetEase(Ease::Linear);
  Tweens::LocalRotate(worldAdd, {90, 0, 0}, 1, RotateMode::WorldAxisAdd).SetEase(Ease::Linear);
  Seconds(0.5);
  // FastBeyond360 runs through the angles themselves, so half of 360 is 180, whereas Fast compares
  // orientations and finds nothing to turn.
  EXPECT_NEAR(beyond->localEulerAngles().z, 180, 1e-2);
  EXPECT_TRUE(fast->localRotation() == Quaternion::identity());  // a full turn is no turn
  Seconds(0.5);
  // About the object's own x (now pointing along world -z) versus about the parent's x.
  EXPECT_TRUE(localAdd->localRotation() == Quaternion::Euler(0, 90, 0) * Quaternion::Euler(90, 0, 0));
  // Rotations do not commute: the added turn stands on the left for the parent's axis and on the
  // right for the object's own.
  EXPECT_TRUE(worldAdd->localRotation() == Quaternion::Euler(90, 0, 0) * Quaternion::Euler(0, 90, 0));
  EXPECT_FALSE(localAdd->localRotation() == worldAdd->localRotation());
}

TEST_F(TweenTest, PathShakeAndValues) {
  Transform* walker = Make();
  // The path is 10 + 10 units long and takes 2 s at an even pace, so the walker is at the corner
  // after 1 s and 5 units up the second leg after 1.5 s.
  Tweens::Path(walker, {{10, 0, 0}, {10, 10, 0}}, 2).SetEase(Ease::Linear);
  Transform* shaken = Make();
  shaken->SetLocalPosition({1, 2, 3});
  Random::InitState(7);
  float farthest = 0;
  Tweens::ShakePosition(shaken, 1, {0.5f, 0.5f, 0}, 10, 90, true).OnUpdate([&](float) {
    const Vector3 off = shaken->localPosition() - Vector3(1, 2, 3);
    // Strength limits each axis separately, and an axis with strength 0 must not move at all.
    EXPECT_LE(std::abs(off.x), 0.5f + 1e-4f);
    EXPECT_FLOAT_EQ(off.z, 0);
    farthest = std::max(farthest, off.magnitude());
  });
  Transform* tilted = Make();
  Tweens::ShakeRotation(tilted, 0.5f, {0, 0, 15}, 10, 90, true);
  int counter = 0;
  std::vector<int> seen;
  // An integer tween steps through whole numbers: after the first frame the value is 0.3, which is
  // still seen as 0.
  Tweens::To([&] { return counter; }, [&](int v) { counter = v; seen.push_back(v); }, 3, 1).SetEase(Ease::Linear);
  Seconds(1);
  EXPECT_TRUE(walker->position() == Vector3(10, 0, 0));
  Seconds(0.5);
  EXPECT_TRUE(walker->position() == Vector3(10, 5, 0));
  EXPECT_GT(farthest, 0.1f);
  // A finished shake must leave the transform exactly where it began, or repeated shakes would
  // make it drift.
  EXPECT_TRUE(shaken->localPosition() == Vector3(1, 2, 3));
  EXPECT_TRUE(tilted->localRotation() == Quaternion::identity());
  EXPECT_EQ(counter, 3);
  EXPECT_EQ(seen.front(), 0);
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
}

TEST_F(TweenTest, AFloatTweenToAWholeNumberGlides) {
  float share = 0;
  // The end value is an int literal while the getter returns a float. The value type has to come
  // from the getter; taken from the literal, the tween would only pass through whole numbers.
  Tweens::To([] { return 0.0f; }, [&](float v) { share = v; }, 1, 1).SetEase(Ease::Linear);
  Seconds(0.3);
  EXPECT_NEAR(share, 0.3f, 0.05f);
}

TEST_F(TweenTest, CallbacksMayMakeAndKillTweensAndAFailingOneEndsOnlyItself) {
  Transform* a = Make();
  Transform* b = Make();
  Tween second;
  // The new tween is created while the running ones are being updated. It begins at about 0.2 s
  // and lasts 0.2 s, so it is over by the check at 0.5 s.
  Tweens::LocalMoveX(a, 1, 0.2f).OnComplete([&] { second = Tweens::LocalMoveX(b, 1, 0.2f).SetEase(Ease::Linear); });
  // The handle is declared before the tween is made, so the callback can capture it by reference.
  // By the first update, in a later frame, it has been assigned.
  Tween self;
  self = Tweens::LocalMoveY(a, 1, 1).OnUpdate([&](float s) {
    if (s > 0.25f) self.Kill();
  });
  // An exception from a callback ends this tween alone: the frame goes on, and the tween that
  // moves the same transform along x still finishes.
  Tween throws = Tweens::LocalMoveZ(b, 1, 1).OnUpdate([](float) { throw std::runtime_error("boom"); });
  Seconds(0.2);
  EXPECT_TRUE(second.IsActive());
  EXPECT_FALSE(throws.IsActive());
  Seconds(0.3);
  EXPECT_FLOAT_EQ(b->localPosition().x, 1);
  EXPECT_LT(a->localPosition().y, 1);
  EXPECT_FALSE(self.IsActive());
}

TEST_F(TweenTest, FadesColoursAndMaterialsThatDieWithTheirOwner) {
  Object* o = world->CreateObject("screen");
  auto* image = o->AddComponent<ui::Image>();
  auto* label = o->AddComponent<ui::Text>("hi");
  auto* group = o->AddComponent<ui::CanvasGroup>();
  Tweens::Fade(image, 0, 1).SetEase(Ease::Linear);
  Tweens::Color(label, Color::red(), 1).SetEase(Ease::Linear);
  Tweens::Fade(group, 0.5f, 1).SetEase(Ease::Linear);
  auto material = std::make_shared<Material>();
  Tween tint = Tweens::Color(material, Color::blue(), 1).SetEase(Ease::Linear);
  Seconds(0.5);
  EXPECT_NEAR(image->color.a, 0.5f, 1e-4f);
  EXPECT_NEAR(image->color.r, 1, 1e-6f);  // a fade leaves the colour alone
  // White to red half-way leaves red at 1 and takes green and blue to 0.5. The group's alpha is
  // likewise half-way from 1 to 0.5, at 0.75.
  EXPECT_TRUE(label->color == Color(1, 0.5f, 0.5f, 1));
  EXPECT_NEAR(group->alpha, 0.75f, 1e-4f);
  EXPECT_TRUE(material->color() == Color(0.5f, 0.5f, 1, 1));
  // The tween must not keep the material alive itself; if it did, dropping this pointer would not
  // end it.
  material.reset();  // its last owner lets it go
  Seconds(0.1);
  EXPECT_FALSE(tint.IsActive());
}

// A plain TEST without the fixture, because it has to destroy one world and build the next within
// its own body.
TEST(TweenWorlds, TweensOfADestroyedWorldNeverRunInTheNext) {
  int ran = 0;
  {
    WorldFixture first;
    // At 10 s this tween is far from done when its world goes, so anything left of it would still
    // be counting in the second world.
    Tweens::To([] { return 0.0f; }, [&](float) { ++ran; }, 1, 10);
    first.Frames(2);
  }
  const int before = ran;
  WorldFixture second;
  EXPECT_EQ(Tweens::ActiveCount(), 0);
  second.Frames(3);
  EXPECT_EQ(ran, before);
}

}  // namespace
}  // namespace eng::test
