/*
 * Exercises small helpers: random picks, shuffling, medians, rounding, switch-gated logging,
 * events on scene objects and a rotation tween. Tests that need a world, stored settings or
 * captured log lines build their own GameFixture and search its log by text. The random tests seed
 * the generator before the first draw, so their sequence repeats from run to run. The tween test
 * moves time on through the fixture, since a rotation advances only as frames run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "engine/core/Random.hpp"
#include "foundation/DebugExtensions.hpp"
#include "foundation/SceneComponents.hpp"
#include "foundation/TweenExtensions.hpp"
#include "foundation/VornExtensions.hpp"
#include "tests/foundation/GameFixture.hpp"

namespace {

TEST(VornExtensions, PicksDrawFromTheRangeAndEmptyListsGiveTheDefault) {
  qvtest::GameFixture f;
  eng::Random::InitState(7);
  // The upper bound is exclusive, so a range of 0 to 1 can give only 0.
  for (int i = 0; i < 20; ++i) EXPECT_EQ(VornExtensions::RandomInt(0, 1), 0);

  const std::vector<int> list = {4, 8, 15};
  for (int i = 0; i < 50; ++i) {
    const int v = VornExtensions::GetRandomItem(list);
    EXPECT_TRUE(v == 4 || v == 8 || v == 15);
  }
  EXPECT_EQ(VornExtensions::GetRandomItem(std::vector<int>{}), 0);
  EXPECT_TRUE(f.Logged("GetRandomItem: the list is empty"));

  int tried = 0;
  // The comma expression counts the call and then rejects the element. As 0 is not in the list,
  // that result can only be the default.
  EXPECT_EQ(VornExtensions::GetRandomItem(list, [&](int) { return ++tried, false; }), 0);
  EXPECT_EQ(tried, 3);  // every element once, then the default
  EXPECT_EQ(VornExtensions::GetRandomItem(list, [](int v) { return v == 15; }), 15);
  EXPECT_EQ(list, (std::vector<int>{4, 8, 15}));
}

TEST(VornExtensions, ShuffleIsAPermutationAndSwapsTwoHalfTheTime) {
  eng::Random::InitState(11);
  std::vector<int> many = {1, 2, 3, 4, 5, 6, 7, 8};
  VornExtensions::Shuffle(many);
  // Sorting a copy shows that no element was lost or doubled, whatever order the shuffle chose.
  std::vector<int> sorted = many;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));

  // Two elements have two orders, each due half the time. Over 2000 shuffles the share strays by
  // about 0.011 (one standard deviation), so 0.05 leaves ample room, while a shuffle that swapped
  // every time would give 1.0.
  int swapped = 0;
  for (int i = 0; i < 2000; ++i) {
    std::vector<int> two = {1, 2};
    VornExtensions::Shuffle(two);
    swapped += two[0] == 2;
  }
  EXPECT_NEAR(swapped / 2000.0, 0.5, 0.05);
}

TEST(VornExtensions, MedianAndRounding) {
  qvtest::GameFixture f;
  std::vector<int> odd = {3, 1, 2};
  EXPECT_DOUBLE_EQ(VornExtensions::CalculateMedian(odd), 2);
  // The median is found by sorting the caller's own vector, so callers must not rely on its old
  // order afterwards.
  EXPECT_EQ(odd, (std::vector<int>{1, 2, 3}));
  std::vector<int> even = {4, 1, 3, 2};
  // An even count averages the two middle values: (2 + 3) / 2 = 2.5.
  EXPECT_DOUBLE_EQ(VornExtensions::CalculateMedian(even), 2.5);
  EXPECT_EQ(even, (std::vector<int>{1, 2, 3, 4}));
  std::vector<int> none;
  EXPECT_DOUBLE_EQ(VornExtensions::CalculateMedian(none), 0);
  EXPECT_TRUE(f.Logged("CalculateMedian: no values"));

  EXPECT_FLOAT_EQ(VornExtensions::CutLongValues(1.23456f, 2), 1.23f);
  // Values are rounded to the nearest digit, not truncated: cutting -2.5678 after one decimal
  // would give -2.5.
  EXPECT_FLOAT_EQ(VornExtensions::CutLongValues(-2.5678f, 1), -2.6f);
  EXPECT_FLOAT_EQ(VornExtensions::CutLongValues(7.6f, 0), 8.0f);
  const eng::Vector3 v = VornExtensions::CutLongValues(eng::Vector3{1.016f, 2.994f, -0.001f}, 2);
  EXPECT_FLOAT_EQ(v.x, 1.02f);
  EXPECT_FLOAT_EQ(v.y, 2.99f);
  EXPECT_FLOAT_EQ(v.z, 0.0f);
}

TEST(DebugExtensions, LinesPrintOnlyWhileTheSwitchHoldsFive) {
  qvtest::GameFixture f;
  struct Case {
    std::optional<int> key;
    bool prints;
  };
  for (Case c : {Case{std::nullopt, false}, Case{0, false}, Case{4, false}, Case{5, true}}) {
    SCOPED_TRACE(c.key ? std::to_string(*c.key) : "absent");
    if (c.key)
      eng::Storage::SetInt(DebugExtensions::kSwitchKey, *c.key);
    else
      eng::Storage::DeleteKey(DebugExtensions::kSwitchKey);
    // Without this, a line printed by an earlier case could satisfy a later one.
    f.log.clear();
    DebugExtensions::Log("plain", true);
    DebugExtensions::LogError("error", true);
    EXPECT_EQ(f.Logged("plain"), c.prints);
    EXPECT_EQ(f.Logged("error"), c.prints);
  }
  // The last case left the switch at 5, which the colour checks below need in order to print.
  f.log.clear();
  DebugExtensions::Log("zero", eng::Color(0, 0, 0, 0));
  DebugExtensions::LogError("zero error", eng::Color(0, 0, 0, 0));
  DebugExtensions::Log("amber", eng::Color(1, 0.5f, 0, 1));
  // An all-zero colour becomes white in Log but stays black in LogError.
  EXPECT_TRUE(f.Logged("<color=#FFFFFF>zero</color>"));
  EXPECT_TRUE(f.Logged("<color=#000000>zero error</color>"));
  EXPECT_TRUE(f.Logged("<color=#FF8000>amber</color>"));
}

TEST(SceneComponents, AnEventOnAnInactiveObjectRaisesNothingAndBadIndicesAreIgnored) {
  qvtest::GameFixture f;
  eng::Object* parent = f.world->CreateObject("parent");
  eng::Object* obj = f.world->CreateObject("event", &parent->transform());
  auto* e = obj->AddComponent<Vornik::VornEvent>();
  int raised = 0;
  e->OnEvent.AddPersistentListener([&] { ++raised; });
  e->MultiEvents.resize(2);
  e->MultiEvents[1].AddPersistentListener([&] { raised += 10; });
  parent->SetActive(false);  // the parent does not matter, only the object's own flag
  e->CallEvent();
  EXPECT_EQ(raised, 1);
  obj->SetActive(false);
  e->CallEvent();
  EXPECT_EQ(raised, 1);
  e->CallMultiEvent(5);
  e->CallMultiEvent(-1);
  // The object is still inactive here, yet the stored index 1 raises its event: 1 + 10 = 11. The
  // own-flag check therefore holds back CallEvent but not this path.
  e->DefineEventIndex(1);
  e->CallDefinedEvent();
  EXPECT_EQ(raised, 11);
}

}  // namespace

namespace {

TEST(TweenExtensions, DoRotateStartsFromTheAnglesAsTheEngineKeepsThem) {
  qvtest::GameFixture f;
  eng::Object* saw = f.world->CreateObject("saw");
  bool done = false;
  // The second vector is added to the start rather than being the final angle: 270 + 45 = 315,
  // with 292.5 halfway.
  TweenExtensions::DoRotate(&saw->transform(), {0, 0, -90}, {0, 0, 45}, 1, eng::RotateMode::FastBeyond360,
                            eng::Ease::Linear, [&] { done = true; });
  EXPECT_NEAR(saw->transform().localEulerAngles().z, 270, 1e-3);  // -90 reads back as 270
  f.Seconds(0.5);
  EXPECT_NEAR(saw->transform().localEulerAngles().z, 292.5f, 1.0f);
  f.Seconds(0.6);
  EXPECT_NEAR(saw->transform().localEulerAngles().z, 315, 1e-2);
  EXPECT_TRUE(done);
}

}  // namespace
