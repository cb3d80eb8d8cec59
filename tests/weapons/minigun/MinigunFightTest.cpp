// The minigun in a whole game scene: a truck with a minigun beside its body fights the third
// level's opponent, or that opponent carries a minigun in front against the player's first truck.
// Its bursts tick damage by the frame, its barrels glow over each burst and cool after it, and on
// either truck it streams at the other one until a part of it dies by "MiniGun".
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/render/LineRenderer.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Renderer.hpp"
#include "tests/screens/effects/EffectsOff.hpp"
#include "tests/truck/FightFixture.hpp"
#include "tests/weapons/OpponentContent.hpp"
#include "truck/parts/PartTemplates.hpp"
#include "weapons/minigun/MiniGunItem.hpp"
#include "weapons/minigun/MinigunGetHot.hpp"

namespace {

using T = GameItemTypeEnum;
using trucktest::Cell;
using Vornik::QV::Manager::EnemyManager;

// The player's truck: the body with the minigun beside it, towards the opponent.
const std::vector<Cell> kMinigunTruck{{T::Body, 2, 1}, {T::MiniGun, 3, 1}, {T::Wheel, 2, 0}, {T::Wheel, 3, 0}};

class MinigunFightTest : public trucktest::FightFixture {
 protected:
  MinigunFightTest()
      : logId_(eng::Log::AddListener([this](eng::LogLevel, const std::string& line) { lines_.push_back(line); })) {}
  ~MinigunFightTest() override { eng::Log::RemoveListener(logId_); }

  // The shipped content, with the third level's opponent carrying `front` at its front.
  void OpponentWith(T front) {
    opponent_.reset();
    opponent_ = std::make_unique<weapontest::OpponentContent>(folder, front);
  }

  MiniGunItem* GunOf(PlayerType side) const {
    for (MiniGunItem* g : world->FindObjectsOfType<MiniGunItem>())
      if (g->Item && g->Item->PlayerTYPE == side) return g;
    return nullptr;
  }
  static float Health(PlayerType side) {
    float sum = 0;
    for (const auto& part : Vornik::QV::Truck::TruckManager::OfSide(side)->Items())
      if (part && !part->IsDie) sum += part->Health;
    return sum;
  }
  // A line of a part's death: "VORN| Enemy part Block died by MiniGun at 7.82 s".
  bool LoggedDeath(const std::string& whose, const std::string& byWhat) const {
    for (const std::string& line : lines_)
      if (line.rfind(whose, 0) == 0 && line.find(byWhat) != std::string::npos) return true;
    return false;
  }

 private:
  std::unique_ptr<weapontest::OpponentContent> opponent_;
  std::vector<std::string> lines_;
  int logId_;
};

// A tick deals the damage rate times the frame's length: 20 a second at 60 frames a second is a
// third a tick. With ticks a second apart a burst has four (its start, the stream shot out, a
// second later, its end); with no interval every frame of it is one, so it deals 20 a second.
// The opponent carries nothing that hurts, and drives up until the stream strikes it.
TEST_F(MinigunFightTest, ABurstTicksItsDamageByTheFrame) {
  struct Case {
    float interval;
    int ticks;  // in one whole burst; 0: every frame
  };
  OpponentWith(T::Block);
  for (const Case& c : {Case{1, 4}, Case{0, 0}}) {
    SCOPED_TRACE("interval " + std::to_string(c.interval));
    StartFight(kMinigunTruck);
    MiniGunItem* gun = GunOf(PlayerType::Player);
    ASSERT_NE(gun, nullptr);
    EXPECT_FLOAT_EQ(gun->missileInstance_Interval, 0) << "the shipped gun ticks every frame";
    gun->DamageAmount = 20;
    gun->missileInstance_Interval = c.interval;
    const float untouched = Health(PlayerType::Enemy);
    for (int i = 0; i < 20 * 60 && Health(PlayerType::Enemy) == untouched; ++i) Frames(1);
    ASSERT_LT(Health(PlayerType::Enemy), untouched) << "the stream reaches the opponent";
    for (int i = 0; i < 3 * 60 && !gun->isCooldown; ++i) Frames(1);
    std::vector<float> losses;
    for (int i = 0; i < 2 * 60 && gun->isCooldown; ++i) {
      const float before = Health(PlayerType::Enemy);
      Frames(1);
      const float lost = before - Health(PlayerType::Enemy);
      if (gun->isCooldown)
        EXPECT_FLOAT_EQ(lost, 0) << "cooling";
      else
        losses.push_back(lost);  // the burst's start
    }
    ASSERT_TRUE(gun->isFiring) << "a burst follows the cooling";
    int streamingFrames = 0;
    while (gun->isFiring) {
      const float before = Health(PlayerType::Enemy);
      Frames(1);
      if (gun->isFiring && gun->isMissileInTheEnd) ++streamingFrames;
      if (const float lost = before - Health(PlayerType::Enemy); lost > 1e-4f) losses.push_back(lost);
    }
    for (float lost : losses) EXPECT_NEAR(lost, 20.0f / 60.0f, 1e-3f);
    if (c.ticks > 0)
      EXPECT_EQ(static_cast<int>(losses.size()), c.ticks);
    else
      EXPECT_NEAR(static_cast<float>(losses.size()), streamingFrames + 2, 1) << "every frame, the start and the end";
    EXPECT_GT(streamingFrames, 100) << "about 1.9 s of stream";
  }
}

// A gun whose part dies mid-burst runs its stream into the impact in a tenth of a second and falls
// silent for good, whatever switches its part later.
TEST_F(MinigunFightTest, AGunThatDiesMidBurstCollapsesItsStreamAndFallsSilent) {
  OpponentWith(T::Block);
  StartFight(kMinigunTruck);
  qvtest::WithoutDebris();  // the dead part stays whole on the stage
  MiniGunItem* gun = GunOf(PlayerType::Player);
  ASSERT_NE(gun, nullptr);
  const float untouched = Health(PlayerType::Enemy);
  for (int i = 0; i < 20 * 60 && Health(PlayerType::Enemy) == untouched; ++i) Frames(1);
  for (int i = 0; i < 4 * 60 && !(gun->isFiring && gun->isMissileInTheEnd); ++i) Frames(1);
  ASSERT_TRUE(gun->isFiring && gun->isMissileInTheEnd) << "streaming at the opponent";
  const eng::Handle<MiniGunItem> kept(gun);
  GameItem* part = gun->Item.Get();
  part->DecreaseHealth("Gun", part->Health, false);
  Seconds(0.15);
  ASSERT_TRUE(kept) << "the dead part lies on the stage a while";
  eng::LineRenderer& line = *gun->missileRenderer.Get();
  EXPECT_NEAR(line.GetPosition(0).x, line.GetPosition(1).x, 1e-3f) << "the stream ran into its impact";
  EXPECT_FALSE(gun->IsMissileFireActive);
  const float after = Health(PlayerType::Enemy);
  part->SetActivate(false);
  part->SetActivate(true);
  Seconds(2.5);
  ASSERT_TRUE(kept);
  EXPECT_FALSE(kept->IsMissileFireActive);
  EXPECT_FLOAT_EQ(Health(PlayerType::Enemy), after) << "not one tick more";
  EXPECT_NEAR(line.GetPosition(0).x, line.GetPosition(1).x, 1e-3f) << "nor a stream";
}

// The barrels' own materials run from steel to red over a burst and back over the cooling, in
// step with the time; the shared look of every other gun stays cold.
TEST_F(MinigunFightTest, TheBarrelsGlowOverABurstAndCoolAfterIt) {
  StartFight(kMinigunTruck);
  MiniGunItem* gun = GunOf(PlayerType::Player);
  ASSERT_NE(gun, nullptr);
  MinigunGetHot* glow = gun->minigunGetHotGraphic.Get();
  ASSERT_NE(glow, nullptr);
  eng::MeshRenderer* barrels = glow->rotatableMesh.Get();
  ASSERT_EQ(barrels->sharedMaterials().size(), glow->materialColorControllers.size());
  // How hot material i is, read on its colour's channel that changes most.
  auto heat = [&](size_t i) {
    const MaterialColorController& c = glow->materialColorControllers[i];
    const eng::Color now = barrels->sharedMaterials()[i]->color();
    float best = 0, at = 0;
    for (auto [from, to, value] : {std::tuple{c.startColor.r, c.endColor.r, now.r},
                                   std::tuple{c.startColor.g, c.endColor.g, now.g},
                                   std::tuple{c.startColor.b, c.endColor.b, now.b}})
      if (std::abs(to - from) > best) {
        best = std::abs(to - from);
        at = (value - from) / (to - from);
      }
    return at;
  };
  for (int i = 0; i < 6 * 60 && !gun->isFiring; ++i) Frames(1);
  ASSERT_TRUE(gun->isFiring) << "the first burst";
  const float burstStart = eng::Time::timeSinceLevelLoad();
  int burstFrames = 0, coolingFrames = 0;
  float coolingStart = -1;
  while (burstFrames + coolingFrames < 4 * 60) {
    const bool streamed = gun->isFiring && gun->isMissileInTheEnd;  // the glow follows from the next frame
    Frames(1);
    const float now = eng::Time::timeSinceLevelLoad();
    if (streamed && gun->isFiring) {
      SCOPED_TRACE("burst at " + std::to_string(now - burstStart));
      for (size_t i = 0; i < barrels->sharedMaterials().size(); ++i)
        EXPECT_NEAR(heat(i), (now - burstStart) / gun->firingTime, 0.01f);
      ++burstFrames;
    } else if (gun->isCooldown) {
      if (coolingStart < 0) coolingStart = now;
      SCOPED_TRACE("cooling at " + std::to_string(now - coolingStart));
      for (size_t i = 0; i < barrels->sharedMaterials().size(); ++i)
        EXPECT_NEAR(heat(i), 1 - (now - coolingStart) / gun->cooldownTime, 0.02f);
      ++coolingFrames;
    } else if (coolingStart >= 0) {
      break;  // the next burst
    }
  }
  EXPECT_GT(burstFrames, 100);
  EXPECT_GT(coolingFrames, 50);
  eng::Object* fresh = world->Instantiate(PartTemplates::TemplateName(T::MiniGun));
  const auto* cold = fresh->GetComponentInChildren<MinigunGetHot>(true);
  EXPECT_EQ(cold->rotatableMesh->sharedMaterials()[0]->color(), cold->materialColorControllers[0].startColor);
}

// On either truck the minigun streams at the other one, until a part of it dies by the minigun.
TEST_F(MinigunFightTest, OnEitherTruckTheMinigunKillsAPartOfTheOther) {
  struct Case {
    PlayerType side;
    const char* deathLine;
  };
  for (const Case& c : {Case{PlayerType::Player, "VORN| Enemy part "}, Case{PlayerType::Enemy, "VORN| Player part "}}) {
    SCOPED_TRACE(c.deathLine);
    if (c.side == PlayerType::Enemy) OpponentWith(T::MiniGun);
    StartFight(c.side == PlayerType::Player ? kMinigunTruck : trucktest::kSixParts);
    MiniGunItem* gun = GunOf(c.side);
    ASSERT_NE(gun, nullptr);
    const PlayerType other = c.side == PlayerType::Player ? PlayerType::Enemy : PlayerType::Player;
    EXPECT_GT(gun->missileInstancePoint->transform().right().x * (c.side == PlayerType::Player ? 1.0f : -1.0f), 0.99f)
        << "it faces the other truck";
    gun->DamageAmount = 300;  // a part dies within a burst
    const float start = Health(other);
    bool died = false;
    for (int i = 0; i < 12 * 60 && !died; ++i) {
      Frames(1);
      died = LoggedDeath(c.deathLine, " died by MiniGun at ");
    }
    EXPECT_TRUE(died) << "no part of the other truck died by the minigun in 12 s";
    EXPECT_LT(Health(other), start);
  }
}

}  // namespace
