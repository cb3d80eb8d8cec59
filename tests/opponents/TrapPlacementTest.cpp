// The trap manager: which point each trap of a level's set takes, what it stores for a retry, the
// special levels' banners and walls, and the sets it cannot place in full.
#include <algorithm>
#include <set>

#include "tests/opponents/TrapFixture.hpp"

namespace {

using namespace traptest;
using TE = TrapEnumType;

// The level number fills the set's first field and the type its second; the trap lists start
// empty, and each test fills those it needs.
SpecialLevelData Set(int levelNo, SpecialLevelEnumType type = SpecialLevelEnumType::None) { return {levelNo, type}; }

// The points still free after taking these indexes in turn, as the stored keys name them.
std::vector<eng::Vector3> Take(std::vector<int> indexes, std::vector<eng::Vector3>* taken = nullptr) {
  std::vector<eng::Vector3> left = kPoints;
  // Each index counts in the list as already shortened, not in kPoints. Taking 1 and 1 yields the
  // points at x -9 and then 0, because erasing -9 moves 0 into its place. Every index must lie
  // inside the list left at its turn.
  for (int i : indexes) {
    if (taken) taken->push_back(left[static_cast<size_t>(i)]);
    left.erase(left.begin() + i);
  }
  return left;
}

TEST_F(TrapFixture, RandomRecordsStoreTheirPointUnderTheirRunningNumber) {
  SpecialLevelData set = Set(3);
  set.SpikeDataList = {Random<SpikeData>()};
  set.IceDataList = {Random<IceData>(1)};
  // No expected point is written down for this seed: the checks read the stored indexes and
  // rebuild the placement from them, so they hold for whatever is drawn.
  Load(set, 7);

  const int spike = Stored("Trap_Spike_Position_Key0");
  const int ice = Stored("Trap_Ice_Position_Key1");
  // Stored gives -1 for a missing key, so this must stop the test before Take indexes with it. The
  // upper bounds fall from 5 to 4 because the spike has already used up a point.
  ASSERT_GE(spike, 0);
  ASSERT_LT(spike, 5);
  ASSERT_GE(ice, 0);
  ASSERT_LT(ice, 4);
  std::vector<eng::Vector3> at;
  // Besides giving the free points, this call fills the list of taken ones that the next check
  // reads, so it has to come first.
  EXPECT_EQ(traps->trapInstancePoints, Take({spike, ice}, &at));
  EXPECT_EQ(PlacedTraps(), (std::vector<Placed>{{TE::Spike, 0, at[0]}, {TE::Ice, 1, at[1]}}));
  EXPECT_EQ(traps->generatedTrapIndex, 2);
  EXPECT_EQ(Stored("Trap_Level_Key"), 3);
  EXPECT_FALSE(traps->hasDataInThisLevel);
  EXPECT_TRUE(icon->activeSelf());
  EXPECT_FALSE(lowGravity->activeSelf());
  EXPECT_FALSE(noWalls->activeSelf());
}

TEST_F(TrapFixture, AFixedRecordTakesARunningNumberButNoPoint) {
  SpecialLevelData set = Set(3);
  set.SpikeDataList = {Random<SpikeData>()};
  set.RocketDataList = {Fixed<RocketData>({5, 0, 0})};
  set.IceDataList = {Random<IceData>()};
  Load(set);

  EXPECT_FALSE(eng::Storage::HasKey("Trap_Rocket_Position_Key1"));
  const int spike = Stored("Trap_Spike_Position_Key0");
  // The ice is the third record and so has number 2, yet it is the second to take a point, so Take
  // gets two indexes.
  const int ice = Stored("Trap_Ice_Position_Key2");
  ASSERT_GE(spike, 0);
  ASSERT_GE(ice, 0);
  std::vector<eng::Vector3> at;
  EXPECT_EQ(traps->trapInstancePoints, Take({spike, ice}, &at));
  EXPECT_EQ(PlacedTraps(), (std::vector<Placed>{{TE::Spike, 0, at[0]}, {TE::Rocket, 0, {5, 0, 0}}, {TE::Ice, 0, at[1]}}));
  EXPECT_EQ(traps->generatedTrapIndex, 3);
}

// Spikes, rockets, springs, ice, mud, ramps: whatever order the lists stand in the record.
TEST_F(TrapFixture, TheTypesAreHandledInTheirFixedOrder) {
  // The lists are filled in reverse, so the numbers in the keys show the handling order. The empty
  // rocket and ice lists use up no number: the spring follows the spike with 1.
  SpecialLevelData set = Set(3);
  set.RampDataList = {Random<RampData>(3)};
  set.MudDataList = {Random<MudData>(2)};
  set.SpringDataList = {Random<SpringData>()};
  set.SpikeDataList = {Random<SpikeData>()};
  Load(set);
  for (const char* key : {"Trap_Spike_Position_Key0", "Trap_Spring_Position_Key1", "Trap_Mud_Position_Key2",
                          "Trap_Ramp_Position_Key3"})
    EXPECT_TRUE(eng::Storage::HasKey(key)) << key;
  std::vector<TE> order;
  for (const Placed& p : PlacedTraps()) order.push_back(p.type);
  EXPECT_EQ(order, (std::vector<TE>{TE::Spike, TE::Spring, TE::Mud, TE::Ramp}));
}

TEST_F(TrapFixture, ARetryPutsEveryTrapAtItsPointAgainAndTheNextLevelDrawsAfresh) {
  SpecialLevelData set = Set(3);
  set.SpikeDataList = {Random<SpikeData>()};
  set.SpringDataList = {Random<SpringData>()};
  set.IceDataList = {Random<IceData>(), Random<IceData>(1)};
  Load(set, 1);
  const std::vector<Placed> first = PlacedTraps();
  // Without this count, loads that place nothing would compare equal to each other and pass.
  ASSERT_EQ(first.size(), 4u);

  // Each seed would draw differently, so equal placements have to come from the stored indexes.
  for (uint64_t seed : {2u, 3u, 99u}) {
    Load(set, seed);
    EXPECT_TRUE(traps->hasDataInThisLevel);
    EXPECT_EQ(PlacedTraps(), first) << "seed " << seed;
  }

  // Level 4 after level 3: drawn, whatever level 3 stored under the same keys.
  SetLevel(4);
  set.SpecialLevelNo = 4;
  std::set<float> spikeXs;
  for (uint64_t seed = 1; seed <= 12; ++seed) {
    // Each load leaves 4 under this key, which would turn the next pass into a retry; putting 3
    // back makes every pass a change of level.
    eng::Storage::SetInt("Trap_Level_Key", 3);
    Load(set, seed);
    EXPECT_FALSE(traps->hasDataInThisLevel);
    const int spike = Stored("Trap_Spike_Position_Key0");
    ASSERT_GE(spike, 0);
    // The spike is the first to take a point, so its index counts in the full list and needs no
    // Take.
    EXPECT_EQ(PlacedTraps()[0].at, kPoints[static_cast<size_t>(spike)]);
    spikeXs.insert(PlacedTraps()[0].at.x);
    EXPECT_EQ(Stored("Trap_Level_Key"), 4);
  }
  // Had the stored index been read back, all twelve seeds would give the same x and the set would
  // hold one value.
  EXPECT_GT(spikeXs.size(), 1u) << "the spike's point is drawn, not read back";
}

TEST_F(TrapFixture, TrapsBeyondThePointsAreNotPlacedButKeepTheirNumbers) {
  SpecialLevelData set = Set(3);
  set.SpikeDataList.assign(6, Random<SpikeData>());
  set.RampDataList = {Fixed<RampData>({3, 0, 0}, 1)};
  Load(set);

  const std::vector<Placed> placed = PlacedTraps();
  ASSERT_EQ(placed.size(), 6u);  // five spikes, one on each point, and the fixed ramp
  std::vector<float> xs;
  for (size_t i = 0; i < 5; ++i) xs.push_back(placed[i].at.x);
  // The spikes stand in the order they were drawn, which depends on the seed; sorting leaves just
  // the question whether each point was used once.
  std::sort(xs.begin(), xs.end());
  EXPECT_EQ(xs, (std::vector<float>{-12, -9, 0, 9, 12}));
  EXPECT_EQ(placed[5], (Placed{TE::Ramp, 1, {3, 0, 0}}));
  EXPECT_FALSE(eng::Storage::HasKey("Trap_Spike_Position_Key5"));
  // Six spikes and the ramp make seven, the spike left without a point included.
  EXPECT_EQ(traps->generatedTrapIndex, 7);
  EXPECT_TRUE(traps->trapInstancePoints.empty());
}

// One special level type and what its load should leave showing. Zero gravity shares the banner of
// low gravity.
struct SpecialCase {
  SpecialLevelEnumType type;
  bool lowGravityBanner;
  bool noWallsBanner;
  bool wallsStay;
};

// Each case gets a fixture of its own, so walls switched off by one case are standing again in the
// next.
class TrapSpecialLevels : public TrapFixture, public ::testing::WithParamInterface<SpecialCase> {};

TEST_P(TrapSpecialLevels, ShowTheirBannerAndOnlyNoWallsTakesTheWalls) {
  const SpecialCase c = GetParam();
  Load(Set(3, c.type));
  EXPECT_EQ(lowGravity->activeSelf(), c.lowGravityBanner);
  EXPECT_EQ(noWalls->activeSelf(), c.noWallsBanner);
  for (const auto& wall : game->ThornControllers)
    EXPECT_EQ(wall->gameObject()->activeSelf(), c.wallsStay) << wall->name();
  EXPECT_FALSE(icon->activeSelf()) << "a set without traps shows no trap icon";
}

INSTANTIATE_TEST_SUITE_P(Types, TrapSpecialLevels,
                         ::testing::Values(SpecialCase{SpecialLevelEnumType::None, false, false, true},
                                           SpecialCase{SpecialLevelEnumType::LowGravity, true, false, true},
                                           SpecialCase{SpecialLevelEnumType::NoWalls, false, true, false},
                                           SpecialCase{SpecialLevelEnumType::ZeroGravity, true, false, true}));

TEST_F(TrapFixture, AnEmptySetPlacesNothingButRemembersTheLevel) {
  SetLevel(15);
  // The previous level's number is stored first, so finding 15 afterwards proves that the load
  // wrote it.
  eng::Storage::SetInt("Trap_Level_Key", 14);
  Load(Set(15));
  EXPECT_TRUE(PlacedTraps().empty());
  EXPECT_FALSE(icon->activeSelf());
  EXPECT_EQ(Stored("Trap_Level_Key"), 15);
}

TEST_F(TrapFixture, NoSetPlacesNothingAndKeepsTheStoredLevel) {
  // 7 differs from the fixture's level 3, so a load that stored its level would show here.
  eng::Storage::SetInt("Trap_Level_Key", 7);
  Load(nullptr);
  EXPECT_TRUE(PlacedTraps().empty());
  EXPECT_FALSE(icon->activeSelf());
  EXPECT_FALSE(lowGravity->activeSelf());
  EXPECT_FALSE(noWalls->activeSelf());
  EXPECT_EQ(Stored("Trap_Level_Key"), 7);
  for (const auto& wall : game->ThornControllers) EXPECT_TRUE(wall->gameObject()->activeSelf());
}

// A retry whose stored index points past the points still free (the level's set changed since):
// the trap gets a fresh point, stored for the next retry, instead of a read past the list.
TEST_F(TrapFixture, AStoredPointBeyondThePointsLeftIsDrawnAfresh) {
  // The first spike leaves four points, indexes 0 to 3. 5 and 40 lie past the end, and -1 lies
  // before the start.
  for (const int stale : {5, 40, -1}) {
    // The stored level equals the fixture's level 3, which makes this load a retry that reads the
    // two indexes below.
    eng::Storage::SetInt("Trap_Level_Key", 3);
    eng::Storage::SetInt("Trap_Spike_Position_Key0", 1);
    eng::Storage::SetInt("Trap_Spike_Position_Key1", stale);
    SpecialLevelData set = Set(3);
    set.SpikeDataList = {Random<SpikeData>(), Random<SpikeData>()};
    log.clear();
    Load(set, 4);

    EXPECT_TRUE(traps->hasDataInThisLevel);
    const int fresh = Stored("Trap_Spike_Position_Key1");
    ASSERT_GE(fresh, 0) << stale;
    ASSERT_LT(fresh, 4) << stale;
    std::vector<eng::Vector3> at;
    // Index 1 is the point at x -9, leaving -12, 0, 9 and 12; a fresh index of 1 would then mean x
    // 0.
    Take({1, fresh}, &at);
    EXPECT_EQ(PlacedTraps(), (std::vector<Placed>{{TE::Spike, 0, at[0]}, {TE::Spike, 0, at[1]}})) << stale;
    EXPECT_TRUE(Logged("stored trap point " + std::to_string(stale) + " of Trap_Spike_Position_Key1")) << stale;
  }
}

// A record naming a variant the stage has no template for: skipped and logged; the others stand,
// and it keeps its running number, so the records after it keep their stored points.
TEST_F(TrapFixture, ARecordOfAnUnknownVariantIsSkippedButCounted) {
  // Both ways of placing meet an unknown variant here: the spike would draw a point, the rocket
  // brings its own.
  SpecialLevelData set = Set(3);
  set.SpikeDataList = {Random<SpikeData>(7)};
  set.RocketDataList = {Fixed<RocketData>({2, 0, 0}, 3)};
  set.IceDataList = {Random<IceData>(1)};
  Load(set);

  EXPECT_TRUE(Logged("no Spike template of variant 7"));
  EXPECT_TRUE(Logged("no Rocket template of variant 3"));
  EXPECT_FALSE(eng::Storage::HasKey("Trap_Spike_Position_Key0"));
  const int ice = Stored("Trap_Ice_Position_Key2");
  ASSERT_GE(ice, 0);
  // The skipped spike took no point, so the ice drew from the full list and its index fits kPoints
  // directly.
  EXPECT_EQ(PlacedTraps(), (std::vector<Placed>{{TE::Ice, 1, kPoints[static_cast<size_t>(ice)]}}));
  EXPECT_EQ(traps->trapInstancePoints.size(), 4u);
  EXPECT_EQ(traps->generatedTrapIndex, 3);
}

}  // namespace
