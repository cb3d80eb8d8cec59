// The spike pit in a live fight: a truck that stays on it a second is caught, its parts on the pit
// pinned by one hinge each and hurt for 3 s, then let go; the pit sinks, rests grey and arms red
// again 8.5 s after the catch. A shorter stay only makes the spikes peek.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Time.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Joint.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/ui/Animator.hpp"
#include "foundation/SharedTypes.hpp"
#include "tests/opponents/TrapUnderTruckFixture.hpp"

namespace {

using Vornik::QV::Truck::TruckManager;

const eng::Color kRed{1, 0, 0, 1};
const eng::Color kGrey{0.5f, 0.5f, 0.5f, 1};

class SpikeTest : public traptest::TrapUnderTruckFixture {
 protected:
  static float SpikesY(const Spike& spike) { return spike.spikeGraphic->transform().localPosition().y; }
  static size_t Joints(const Spike& spike) {
    return spike.spikeJointMover->GetComponents<eng::HingeJoint>().size();
  }
  static std::vector<eng::Color> Circles(const Spike& spike) {
    std::vector<eng::Color> out;
    for (const auto& circle : spike.circles) out.push_back(circle->material()->color());
    return out;
  }
  static std::vector<GameItem*> Pinned(const Spike& spike) {
    std::vector<GameItem*> out;
    for (const auto& entry : spike.jointsList) out.push_back(entry.gameItem.Get());
    return out;
  }
  static std::map<GameItem*, float> Healths(const TruckManager* record) {
    std::map<GameItem*, float> out;
    for (const auto& handle : record->Items())
      if (GameItem* part = handle.Get()) out[part] = part->Health;
    return out;
  }
  // A spike pit under the player's body, caught once the truck has stayed a second on it.
  Spike* CaughtUnderThePlayer() {
    LiveFight();
    Spike* spike = PlaceTrap<Spike>(TrapEnumType::Spike, BodyX(PlayerRecord()));
    EXPECT_TRUE(FramesUntil([&] { return !spike->jointsList.empty(); }, 1.5));
    return spike;
  }
};

// Before a second of stay is up the spikes only peek, whatever number of colliders the truck has
// on the pit, and they sink when it leaves.
TEST_F(SpikeTest, AShortStayOnlyPeeksAndSinks) {
  LiveFight();
  const auto before = Healths(PlayerRecord());
  trucktest::LogLines lines("Trap Spike");
  Spike* spike = PlaceTrap<Spike>(TrapEnumType::Spike, BodyX(PlayerRecord()));
  EXPECT_FLOAT_EQ(SpikesY(*spike), spike->minHeight);
  Seconds(0.9);
  EXPECT_FALSE(spike->isSpikeReadyToCatch);
  EXPECT_NEAR(SpikesY(*spike), spike->littleBitHeight, 1e-3f) << "peeking";
  spike->transform()->SetPosition(eng::Vector3(30, 0, 0));  // the truck is off the pit
  Seconds(0.5);
  EXPECT_NEAR(SpikesY(*spike), spike->minHeight, 1e-3f) << "sunk";
  EXPECT_FLOAT_EQ(spike->spikeMoveToTopTimer, 0);
  EXPECT_TRUE(spike->jointsList.empty());
  EXPECT_EQ(Joints(*spike), 0u);
  EXPECT_TRUE(lines.lines.empty());
  EXPECT_EQ(Healths(PlayerRecord()), before);
}

TEST_F(SpikeTest, ACatchPinsEachPartOnThePitOnceAndHurtsItFifteenIn3Seconds) {
  LiveFight();
  const auto before = Healths(PlayerRecord());
  trucktest::LogLines lines("Trap Spike");
  Spike* spike = PlaceTrap<Spike>(TrapEnumType::Spike, BodyX(PlayerRecord()));
  ASSERT_TRUE(FramesUntil([&] { return !spike->jointsList.empty(); }, 1.5));
  Seconds(0.3);
  EXPECT_NEAR(SpikesY(*spike), spike->maxHeight, 1e-3f);
  EXPECT_TRUE(spike->spikeGraphicAnim->GetBool(Spike::kWaveBool));
  // The bottom row: both wheels (each by its box and its tyre) and the block between them.
  ASSERT_EQ(spike->jointsList.size(), 3u);
  EXPECT_EQ(Joints(*spike), 3u);
  std::map<GameItemTypeEnum, int> types;
  for (GameItem* part : Pinned(*spike)) ++types[part->Type];
  EXPECT_EQ(types, (std::map<GameItemTypeEnum, int>{{GameItemTypeEnum::Wheel, 2}, {GameItemTypeEnum::Block, 1}}));
  const auto pinned = Pinned(*spike);

  ASSERT_TRUE(FramesUntil([&] { return !spike->isSpikeRun; }, 3.5));
  EXPECT_EQ(Joints(*spike), 0u);
  for (const auto& [part, health] : before) {
    const bool wasPinned = std::find(pinned.begin(), pinned.end(), part) != pinned.end();
    EXPECT_NEAR(health - part->Health, wasPinned ? 15.0f : 0.0f, 0.1f) << GameItemTypeName(part->Type);
  }
  ASSERT_EQ(lines.lines.size(), 5u);
  EXPECT_EQ(lines.lines.front(), "VORN| Trap Spike 0 rises");
  std::vector<std::string> pins(lines.lines.begin() + 1, lines.lines.end() - 1);
  std::sort(pins.begin(), pins.end());
  EXPECT_EQ(pins, (std::vector<std::string>{"VORN| Trap Spike 0 pins player part Block",
                                            "VORN| Trap Spike 0 pins player part Wheel",
                                            "VORN| Trap Spike 0 pins player part Wheel"}));
  EXPECT_EQ(lines.lines.back(), "VORN| Trap Spike 0 lets go of 3 parts");
}

// Every entry holds a joint and a part: each pinned body has its own joint on the mover.
void ExpectEveryEntryHeld(const Spike& spike) {
  for (const auto& entry : spike.jointsList) {
    EXPECT_NE(entry.joint.Get(), nullptr);
    EXPECT_NE(entry.gameItem.Get(), nullptr);
  }
  EXPECT_EQ(spike.spikeJointMover->GetComponents<eng::HingeJoint>().size(), spike.jointsList.size());
}

// Parts worn down to 0.2 in the same frame are all let go at once: none stays in the list without
// its joint. Still on the raised pit, they are caught again by the next step, each with a new joint,
// and worn down there; one the spikes kill dies by them.
TEST_F(SpikeTest, EveryPartLetGoInOneFrameLeavesTheList) {
  Spike* spike = CaughtUnderThePlayer();
  ASSERT_EQ(spike->jointsList.size(), 3u);
  trucktest::LogLines deaths(" died by ");
  const std::vector<eng::HingeJoint*> first = [&] {
    std::vector<eng::HingeJoint*> out;
    for (const auto& entry : spike->jointsList) out.push_back(entry.joint.Get());
    return out;
  }();
  for (GameItem* part : Pinned(*spike)) part->Health = part->Type == GameItemTypeEnum::Block ? 0.05f : 0.25f;
  Frames(1);
  EXPECT_TRUE(spike->jointsList.empty());
  EXPECT_EQ(Joints(*spike), 0u);
  ASSERT_EQ(deaths.With("Player part Block died by trap_ground_spike").size(), 1u);
  for (int i = 0; i < 30; ++i) {
    Frames(1);
    ExpectEveryEntryHeld(*spike);
    for (const auto& entry : spike->jointsList)
      EXPECT_EQ(std::find(first.begin(), first.end(), entry.joint.Get()), first.end()) << "a new joint";
  }
  EXPECT_EQ(deaths.With("Player part Wheel died by trap_ground_spike").size(), 2u);
}

// A pinned part taken away, or a joint, leaves its entry (and the part's joint goes with it); the
// others go on, and the release lets go of what is still held.
TEST_F(SpikeTest, APinnedPartOrJointThatIsGoneIsDropped) {
  Spike* spike = CaughtUnderThePlayer();
  ASSERT_EQ(spike->jointsList.size(), 3u);
  trucktest::LogLines release(" lets go of ");
  const void* gonePart = spike->jointsList[0].gameItem.Get();
  const void* goneJoint = spike->jointsList[1].joint.Get();
  GameItem* kept = spike->jointsList[2].gameItem.Get();
  world->Destroy(spike->jointsList[0].gameItem->gameObject());
  world->DestroyImmediate(spike->jointsList[1].joint.Get());
  Frames(1);  // the part's object goes at the end of this frame
  for (int i = 0; i < 10; ++i) {
    Frames(1);
    ExpectEveryEntryHeld(*spike);
    for (const auto& entry : spike->jointsList) {
      EXPECT_NE(entry.gameItem.Address(), gonePart);
      EXPECT_NE(entry.joint.Address(), goneJoint);
    }
  }
  const float health = kept->Health;
  Seconds(0.5);
  EXPECT_LT(kept->Health, health) << "still pinned and hurt";
  ASSERT_TRUE(FramesUntil([&] { return !spike->isSpikeRun; }, 3.5));
  EXPECT_EQ(release.lines, std::vector<std::string>{"VORN| Trap Spike 0 lets go of 2 parts"});
  EXPECT_EQ(Joints(*spike), 0u);
}

// Both trucks on one pit: one joint for each part however many of its colliders touch it, the
// hinges along z, so the pinned trucks stay in the stage's plane.
TEST_F(SpikeTest, BothTrucksArePinnedOneJointPerPartInThePlane) {
  LiveFight();
  // The player's front tyre and the enemy's rear one 2.1 apart, the enemy's saw clear of the player.
  auto wheelX = [](const TruckManager* record, bool leftmost) {
    float x = leftmost ? 1e9f : -1e9f;
    for (const auto& handle : record->Items())
      if (handle && handle->Type == GameItemTypeEnum::Wheel)
        x = leftmost ? std::min(x, handle->Rb->position().x) : std::max(x, handle->Rb->position().x);
    return x;
  };
  const float front = wheelX(PlayerRecord(), false);
  Shift(EnemyRecord(), front + 2.1f - wheelX(EnemyRecord(), true));
  trucktest::LogLines pins(" pins ");
  Spike* spike = PlaceTrap<Spike>(TrapEnumType::Spike, front + 1.05f);
  ASSERT_TRUE(FramesUntil([&] { return spike->jointsList.size() >= 2; }, 1.5));
  // Held: the enemy drives at full throttle and gets nowhere.
  const float enemyX = BodyX(EnemyRecord());
  HoldEnemyThrottle(1);
  Seconds(1.5);
  EXPECT_NEAR(BodyX(EnemyRecord()), enemyX, 0.3f);
  EXPECT_EQ(pins.lines, (std::vector<std::string>{"VORN| Trap Spike 0 pins player part Wheel",
                                                  "VORN| Trap Spike 0 pins enemy part Wheel"}));
  ASSERT_EQ(spike->jointsList.size(), 2u);
  EXPECT_EQ(Joints(*spike), 2u);
  EXPECT_EQ(spike->jointsList[0].gameItem->PlayerTYPE, PlayerType::Player);
  EXPECT_EQ(spike->jointsList[1].gameItem->PlayerTYPE, PlayerType::Enemy);
  for (const auto& entry : spike->jointsList) {
    const eng::Vector3 axis = spike->spikeJointMover->transform().TransformDirection(entry.joint->axis());
    EXPECT_NEAR(std::abs(axis.z), 1, 1e-4f) << "the hinge turns about z";
  }
  for (const TruckManager* record : {PlayerRecord(), EnemyRecord()}) {
    const eng::Rigidbody* body = Body(record);
    EXPECT_NEAR(body->position().z, 0, 0.01f);
    EXPECT_NEAR(std::abs((body->rotation() * eng::Vector3::forward()).z), 1, 1e-3f) << "turned in the plane only";
  }
}

TEST_F(SpikeTest, OutsideALiveFightNothingRisesOrHurts) {
  LoadStage(3);
  ASSERT_FALSE(Gm()->IsFightLive());
  Spike* spike = PlaceTrap<Spike>(TrapEnumType::Spike, 10);
  GameItem* block = FreePart(GameItemTypeEnum::Block, eng::Vector3(10, 0.4f, 0), 100);
  block->gameObject()->SetLayer(Vornik::Layers::PlayerLayer);
  Seconds(3);
  EXPECT_FLOAT_EQ(SpikesY(*spike), spike->minHeight);
  EXPECT_FALSE(spike->isSpikeReadyToCatch);
  EXPECT_TRUE(spike->jointsList.empty());
  EXPECT_FLOAT_EQ(block->Health, 100);
}

TEST_F(SpikeTest, FromTheCatchTheCircleRestsGreyAndArmsRedAgainIn8Point5Seconds) {
  LiveFight();
  Spike* spike = PlaceTrap<Spike>(TrapEnumType::Spike, BodyX(PlayerRecord()));
  Frames(1);
  EXPECT_EQ(Circles(*spike), (std::vector<eng::Color>{kRed, kRed}));
  ASSERT_TRUE(FramesUntil([&] { return spike->isSpikeReadyToCatch; }, 1.5));
  const double caught = eng::Time::timeAsDouble();
  ASSERT_TRUE(FramesUntil([&] { return !spike->isSpikeRun; }, 3.5));
  EXPECT_NEAR(eng::Time::timeAsDouble() - caught, spike->spikeActiveSeconds, 0.05);
  EXPECT_EQ(Circles(*spike), (std::vector<eng::Color>{kGrey, kGrey}));
  EXPECT_FALSE(spike->col->enabled());
  Seconds(0.6);
  EXPECT_NEAR(SpikesY(*spike), spike->minHeight, 1e-3f) << "sunk";
  ASSERT_TRUE(FramesUntil([&] { return spike->isSpikeRun; }, 6));
  EXPECT_NEAR(eng::Time::timeAsDouble() - caught, 8.5, 0.05);
  EXPECT_EQ(Circles(*spike), (std::vector<eng::Color>{kRed, kRed}));
  EXPECT_TRUE(spike->col->enabled());
  EXPECT_FALSE(spike->spikeGraphicAnim->GetBool(Spike::kWaveBool));
}

}  // namespace
