// The blazer's cycle in a live fight, high above the parked trucks: its timeline with the
// template's values, one spin and one cool-down a cycle from its two lids, damage only while the
// cutters turn, damage switched off without stopping the cycle, and a blazer that goes while its
// tweens run.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Time.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/Renderer.hpp"
#include "foundation/SharedTypes.hpp"
#include "tests/opponents/StageFixture.hpp"
#include "tests/screens/effects/EffectsOff.hpp"
#include "truck/parts/GameItemClasses.hpp"
#include "weapons/WeaponContract.hpp"
#include "weapons/blazer/BlazerItem.hpp"
#include "weapons/saw/CircularSawItem.hpp"
#include "weapons/saw/LongSawEasing.hpp"

namespace {

using eng::Vector3;
using T = GameItemTypeEnum;
using Vornik::QV::GameItems::Blazer;

constexpr Vector3 kAt{0, 30, 0};
constexpr float kFrame = 1.0f / 60;
constexpr const char* kSpinClip = "saw_loop";
constexpr float kSpinPitch = 1.1f;  // the shipped table's "Blazer spins"

// What the drum shows in one frame.
struct Look {
  float at;  // seconds since the set-up
  float open;
  bool cutters, trails, light;
  float lightIntensity;
};

class BlazerTest : public stagetest::StageFixture {
 protected:
  BlazerTest() {
    eng::AudioSystem::ResetForTests();
    audio = static_cast<eng::RecordingAudioBackend*>(
        &eng::AudioSystem::SetBackend(std::make_unique<eng::RecordingAudioBackend>()));
  }
  ~BlazerTest() override { eng::AudioSystem::ResetForTests(); }
  void SetUp() override {
    FightAt(3, 0, false, false);
    qvtest::WithoutSlowMotion();
    entries = Vornik::QV::Weapon::DamageEntries().AddListener(
        [this](const GameItem&, const std::string& cause, float amount) {
          if (cause == "Blazer") hits.push_back({Now(), amount});
        });
  }
  void TearDown() override { Vornik::QV::Weapon::DamageEntries().RemoveListener(entries); }

  // A player's blazer set up at kAt, cutting `damage` a second.
  Blazer& MakeBlazer(float damage = 30) {
    GameItem* part = FreePart(T::Blazer, kAt, 1000);
    part->PlayerTYPE = PlayerType::Player;
    part->gameObject()->SetLayer(Vornik::Layers::PlayerLayer);
    Frames(1);  // its first frame
    part->Setup(Vornik::Layers::PlayerLayer, GameItemValue(T::Blazer, 1000), GameItemValue(T::Blazer, damage));
    setupAt = eng::Time::time();
    return static_cast<Blazer&>(*part);
  }
  static BlazerItem& Drum(const Blazer& b) { return *b.blazerList.at(0); }
  // An enemy block at the drum's front, which the front cutter reaches only near the horizontal.
  GameItem* BlockInFront() {
    GameItem* block = FreePart(T::Block, kAt + Vector3(1.0f, 0.12f, 0), 1e6f);
    block->PlayerTYPE = PlayerType::Enemy;
    block->gameObject()->SetLayer(Vornik::Layers::EnemyLayer);
    return block;
  }
  float Now() const { return static_cast<float>(eng::Time::time()) - setupAt; }
  Look See(const BlazerItem& d) const {
    const eng::Light* light = d.pointLight.Get();
    return {Now(), d.OpenWeight(), d.AreCuttersShown(), d.trails.at(0)->activeSelf(),
            light->gameObject()->activeSelf(), light->intensity};
  }
  std::vector<Look> Watch(const BlazerItem& d, float seconds) {
    std::vector<Look> looks;
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      Frames(1);
      looks.push_back(See(d));
    }
    return looks;
  }
  // When a test on the looks first holds at or after a time, or -1.
  template <class F>
  static float First(const std::vector<Look>& looks, float after, F test) {
    for (const Look& l : looks)
      if (l.at >= after && test(l)) return l.at;
    return -1;
  }
  int SpinSounds() const {
    int n = 0;
    for (const auto& c : audio->calls())
      if (c.kind == eng::RecordingAudioBackend::Kind::Play && c.clip == kSpinClip && std::abs(c.pitch - kSpinPitch) < 1e-3f) ++n;
    return n;
  }

  struct Hit {
    float at, amount;
  };
  std::vector<Hit> hits;
  eng::ListenerId entries = 0;
  float setupAt = 0;
  eng::RecordingAudioBackend* audio = nullptr;
};

// With the template's values: the first open 1 to 2.5 s after the set-up, 0.5 s to open, two
// turns of 1 s with the cutters out, 0.5 s to close, 3 s of rest, and again.
TEST_F(BlazerTest, TheDrumOpensTurnsTwiceClosesAndRestsOverAndOver) {
  BlazerItem& drum = Drum(MakeBlazer());
  EXPECT_TRUE(drum.IsEnable) << "set on its first frame";
  EXPECT_EQ(drum.blazerSkins.size(), 2u);
  EXPECT_GE(drum.circularCutters.size(), 2u);
  const std::vector<Look> looks = Watch(drum, 2.5f + 0.5f + 2 + 0.5f + 3 + 1.2f);

  const float opens = First(looks, 0, [](const Look& l) { return l.open > 0; });
  const float opened = First(looks, 0, [](const Look& l) { return l.open >= 100; });
  const float turns = First(looks, 0, [](const Look& l) { return l.cutters; });
  const float closes = First(looks, turns, [](const Look& l) { return !l.cutters; });
  const float closed = First(looks, closes, [](const Look& l) { return l.open <= 0; });
  const float reopens = First(looks, closed, [](const Look& l) { return l.open > 0; });
  ASSERT_GT(opens, 0);
  EXPECT_GE(opens, 1 - 2 * kFrame);
  EXPECT_LE(opens, 2.5f + 2 * kFrame);
  EXPECT_NEAR(opened - opens, 0.5f, 2.5f * kFrame);
  EXPECT_NEAR(turns, opened, 1.5f * kFrame) << "the turns start as the drum is open";
  EXPECT_NEAR(closes - turns, 2, 2.5f * kFrame) << "two turns of a second";
  EXPECT_NEAR(closed - closes, 0.5f, 2.5f * kFrame);
  EXPECT_NEAR(reopens - closed, 3, 2.5f * kFrame) << "the rest";
  for (const Look& l : looks) {
    if (l.at < opens - 1.5f * kFrame) {  // the light comes on a frame before the lids move
      EXPECT_FALSE(l.light || l.trails || l.cutters) << "closed at " << l.at;
    }
    if (l.at > turns + kFrame && l.at < closes - kFrame) {
      EXPECT_TRUE(l.trails && l.light) << "at " << l.at;
      EXPECT_NEAR(l.lightIntensity, BlazerItem::kLightOpenIntensity, 1e-3f);
    }
    if (l.at > closed + kFrame && l.at < reopens - 1.5f * kFrame) {
      EXPECT_FALSE(l.light || l.trails || l.cutters) << "resting at " << l.at;
    }
  }
  EXPECT_TRUE(drum.isCooldownStarted || drum.isBlazerStarted);
}

// Each lid's tween ends the open and the close by itself: the turns start once an opening and
// one cool-down starts a closing, so each cycle turns the cutters twice with one spin sound.
TEST_F(BlazerTest, TwoLidsGiveOneSpinStartAndOneCoolDownACycle) {
  BlazerItem& drum = Drum(MakeBlazer());
  LongSawEasing& arm = *drum.easing;
  float turned = 0, last = arm.transform()->localEulerAngles().z;
  std::vector<float> turnsPerCycle;
  std::vector<int> soundsPerCycle;
  bool wasOut = false;
  int soundsBefore = SpinSounds();
  for (int i = 0; i < 2 * 7 * 60 + 150; ++i) {
    Frames(1);
    const float z = arm.transform()->localEulerAngles().z;
    turned += std::remainder(z - last, 360.0f);
    last = z;
    const bool out = drum.AreCuttersShown();
    if (wasOut && !out) {
      turnsPerCycle.push_back(std::round(turned / 360));
      turned = 0;
    }
    if (!wasOut && out) turned = 0;
    if (wasOut && !out) {
      soundsPerCycle.push_back(SpinSounds() - soundsBefore);
      soundsBefore = SpinSounds();
    }
    if (drum.OpenWeight() <= 0 && !out && wasOut) {
      EXPECT_TRUE(drum.isCooldownStarted);
    }
    wasOut = out;
  }
  ASSERT_GE(turnsPerCycle.size(), 2u);
  for (float t : turnsPerCycle) EXPECT_EQ(t, -2) << "two turns, clockwise";
  for (int n : soundsPerCycle) EXPECT_EQ(n, drum.maxRotationCount) << "one spin sound a turn, from one spin start";
}

// The cutters cut only while they turn; between cycles they are hidden and cut nothing. Damage
// switched off leaves the cycle running and the entries at 0; switched on, the damage is back.
TEST_F(BlazerTest, TheCuttersCutOnlyWhileTheyTurnAndDamageOffDoesNotStopThem) {
  Blazer& part = MakeBlazer(30);
  BlazerItem& drum = Drum(part);
  GameItem* block = BlockInFront();
  std::vector<std::pair<float, float>> turning;  // from, to
  bool wasOut = false;
  for (int i = 0; i < 7 * 60 + 150; ++i) {
    Frames(1);
    const bool out = drum.AreCuttersShown();
    if (out && !wasOut) turning.push_back({Now(), 1e9f});
    if (!out && wasOut) turning.back().second = Now();
    wasOut = out;
  }
  ASSERT_FALSE(hits.empty()) << "the front cutter reaches the block";
  for (const Hit& h : hits) {
    bool inside = false;
    for (const auto& [from, to] : turning) inside = inside || (h.at >= from - kFrame && h.at <= to + kFrame);
    EXPECT_TRUE(inside) << "a cut at " << h.at << " while the cutters were hidden";
    EXPECT_NEAR(h.amount, 30 * eng::Time::fixedDeltaTime(), 1e-4f) << "damage a second in a step's slice";
  }
  EXPECT_LT(block->Health, 1e6f);

  part.DisableDamage();
  for (const auto& c : drum.circularCutters) EXPECT_FLOAT_EQ(c->DamageAmount, 0);
  hits.clear();
  const float health = block->Health;
  bool turnedAgain = false;
  for (int i = 0; i < 7 * 60 && !turnedAgain; ++i) {
    Frames(1);
    turnedAgain = drum.AreCuttersShown();
  }
  EXPECT_TRUE(turnedAgain) << "the cycle runs on";
  Seconds(2);
  ASSERT_FALSE(hits.empty()) << "the cutters still reach the block";
  for (const Hit& h : hits) EXPECT_FLOAT_EQ(h.amount, 0);
  EXPECT_FLOAT_EQ(block->Health, health);
  part.EnableDamage();
  for (const auto& c : drum.circularCutters) EXPECT_FLOAT_EQ(c->DamageAmount, 30);
}

// The drum's tweens outlive a blazer that goes while they run: their ends find it gone and do
// nothing, whether it went opening or closing.
TEST_F(BlazerTest, TweensEndingAfterTheBlazerWentDoNothing) {
  for (const bool whileClosing : {false, true}) {
    SCOPED_TRACE(whileClosing ? "closing" : "opening");
    BlazerItem* drum = &Drum(MakeBlazer());
    const eng::Handle<CircularSawItem> cutter(drum->circularCutters.at(0).Get());
    const eng::Handle<eng::SkinnedMeshRenderer> lid(drum->blazerSkins.at(0).Get());
    for (int i = 0; i < 4 * 60 && drum->OpenWeight() <= 0; ++i) Frames(1);
    ASSERT_GT(drum->OpenWeight(), 0);
    if (whileClosing) {
      drum->OnBlazerRotateAnimationStoped();
      Frames(2);
    }
    eng::Destroy(drum);
    Seconds(1);
    ASSERT_TRUE(lid) << "the lids stayed, and so did their tweens";
    EXPECT_FALSE(cutter->gameObject()->activeSelf()) << "no turn started";
  }
}

}  // namespace
