// A flamethrower's flame in a live fight on the real stage, high above the parked trucks: how it
// lights a second after its set-up and faces the other truck, whom it burns and in what slices,
// how it goes out once the fight is over, and when starting it does nothing.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Time.hpp"
#include "engine/net/Device.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/ui/Animator.hpp"
#include "engine/ui/Particles.hpp"
#include "foundation/SharedTypes.hpp"
#include "tests/opponents/StageFixture.hpp"
#include "tests/screens/effects/EffectsOff.hpp"
#include "weapons/WeaponContract.hpp"
#include "weapons/flamethrower/FireGunItem.hpp"

namespace {

using eng::Vector3;
using T = GameItemTypeEnum;
using Vornik::QV::GameItems::Firegun;

constexpr Vector3 kAt{0, 30, 0};             // where the pieces stand, clear of the stage
constexpr Vector3 kInTheFlame{1.3f, 0.15f, 0};  // from a player's flamethrower: well inside its reach
constexpr const char* kStartClip = "whoosh";
constexpr float kStartPitch = 0.8f;
constexpr const char* kBurnClip = "hiss";

class FlameTest : public stagetest::StageFixture {
 protected:
  FlameTest() {
    eng::AudioSystem::ResetForTests();
    audio = static_cast<eng::RecordingAudioBackend*>(
        &eng::AudioSystem::SetBackend(std::make_unique<eng::RecordingAudioBackend>()));
    haptics = static_cast<eng::RecordingHaptics*>(&eng::Haptics::SetBackend(nullptr));
  }
  ~FlameTest() override {
    eng::AudioSystem::ResetForTests();
    eng::Haptics::SetBackend(nullptr);
  }
  void SetUp() override {
    FightAt(3, 0, false, false);
    step = eng::Time::fixedDeltaTime();
  }

  static int LayerOf(PlayerType side) {
    return side == PlayerType::Enemy ? Vornik::Layers::EnemyLayer : Vornik::Layers::PlayerLayer;
  }
  // A part of a side from its template, standing free at a point (on its side's layer).
  GameItem* Piece(T type, PlayerType side, Vector3 at, float health = 1000) {
    GameItem* part = FreePart(type, at, health);
    part->PlayerTYPE = side;
    part->gameObject()->SetLayer(LayerOf(side));
    return part;
  }
  // A flamethrower set up for its side, its flame dealing `damage` a second; lit unless told.
  Firegun& Flamethrower(PlayerType side, Vector3 at = kAt, float damage = 25, bool lit = true) {
    auto& gun = static_cast<Firegun&>(*Piece(T::FireGun, side, at));
    gun.Setup(LayerOf(side), GameItemValue(gun.Type, 1000), GameItemValue(gun.Type, damage));
    gun.Health = 1000;
    Flame(gun).DamageAmount = damage;
    if (lit) Seconds(1.1);  // the part's start delay, then the flame's animation lights it
    return gun;
  }
  static FireGunItem& Flame(const Firegun& gun) { return *gun.firegunColliders.at(0)->GetComponent<FireGunItem>(); }
  static eng::ParticleSystem* Breath(const FireGunItem& flame) {
    return flame.FX->GetComponentInChildren<eng::ParticleSystem>(true);
  }
  int Sounds(const char* clip, float pitch = -1) const {
    int n = 0;
    for (const auto& c : audio->calls())
      if (c.kind == eng::RecordingAudioBackend::Kind::Play && c.clip == clip && (pitch < 0 || std::abs(c.pitch - pitch) < 1e-3f))
        ++n;
    return n;
  }
  void Steps(int n) { Frames(n, step); }

  eng::RecordingAudioBackend* audio = nullptr;
  eng::RecordingHaptics* haptics = nullptr;
  float step = 0.02f;
};

// A second after the set-up the flame's animation lights it: the trigger on, the breath playing,
// the start sound and, half a second on, the burning sound. The player's flame reaches right, the
// enemy's, in its mirrored pose, left.
TEST_F(FlameTest, ItLightsASecondAfterItsSetUpAndReachesTowardsTheOtherTruck) {
  for (PlayerType side : {PlayerType::Player, PlayerType::Enemy}) {
    SCOPED_TRACE(side == PlayerType::Player ? "the player's" : "the enemy's");
    audio->ClearCalls();
    Firegun& gun = Flamethrower(side, kAt + Vector3(side == PlayerType::Player ? 0 : 20, 0, 0), 25, false);
    FireGunItem& flame = Flame(gun);
    Seconds(0.9);
    EXPECT_FALSE(flame.IsBurning());
    EXPECT_FALSE(flame.FX->activeSelf());
    Seconds(0.2);
    EXPECT_TRUE(flame.IsFireActive);
    EXPECT_TRUE(flame.IsBurning());
    EXPECT_TRUE(flame.FX->activeSelf());
    ASSERT_NE(Breath(flame), nullptr);
    EXPECT_EQ(Breath(flame)->name(), FireGunItem::kBreathName);
    EXPECT_TRUE(Breath(flame)->isPlaying());
    EXPECT_EQ(Sounds(kStartClip, kStartPitch), 1);
    EXPECT_EQ(Sounds(kBurnClip), 0);
    Seconds(0.55);
    EXPECT_EQ(Sounds(kBurnClip), 1);
    EXPECT_EQ(Sounds(kStartClip, kStartPitch), 1) << "the swaying flame does not light again";
    const float ahead = flame.FireCollider->bounds().center.x - gun.transform()->position().x;
    EXPECT_GT(side == PlayerType::Player ? ahead : -ahead, 1) << "the flame reaches out in front";
  }
}

// Each side's flame against a part of each side: the other side's burns and shakes the phone as it
// enters, its own neither burns nor shakes it.
TEST_F(FlameTest, AnOwnSidePartNeitherBurnsNorShakesThePhone) {
  struct Case {
    PlayerType flame, part;
    bool burns;
  };
  float x = 0;
  for (const Case& c : {Case{PlayerType::Player, PlayerType::Player, false}, Case{PlayerType::Enemy, PlayerType::Enemy, false},
                        Case{PlayerType::Player, PlayerType::Enemy, true}, Case{PlayerType::Enemy, PlayerType::Player, true}}) {
    SCOPED_TRACE(std::string(c.flame == PlayerType::Player ? "player" : "enemy") + " flame, " +
                 (c.part == PlayerType::Player ? "player" : "enemy") + " part");
    const Vector3 at = kAt + Vector3(x += 10, 0, 0);
    Flamethrower(c.flame, at);
    Seconds(1.1);  // past the last shake's cool-down
    haptics->Clear();
    const Vector3 reach = c.flame == PlayerType::Player ? kInTheFlame : Vector3(-kInTheFlame.x, kInTheFlame.y, 0);
    GameItem* part = Piece(T::Block, c.part, at + reach);
    Steps(10);
    EXPECT_EQ(part->Health < 1000, c.burns);
    EXPECT_EQ(haptics->played().size(), c.burns ? 1u : 0u);
  }
}

// An enemy block held in a player's flame for a second at 25 a second loses 25 in slices of one
// physics step, each with the cause "FireGun"; the flame does not burn back.
TEST_F(FlameTest, ASecondInTheFlameAtTwentyFiveASecondTakesTwentyFiveInFireGunSlices) {
  Firegun& gun = Flamethrower(PlayerType::Player);
  GameItem* block = Piece(T::Block, PlayerType::Enemy, kAt + kInTheFlame);
  Steps(2);  // the contact begins
  std::vector<std::pair<std::string, float>> slices;
  const eng::ListenerId id = Vornik::QV::Weapon::DamageEntries().AddListener(
      [&slices, block](const GameItem& struck, const std::string& cause, float amount) {
        if (&struck == block) slices.emplace_back(cause, amount);
      });
  const float start = block->Health;
  const int steps = static_cast<int>(1 / step + 0.5f);
  Steps(steps);
  Vornik::QV::Weapon::DamageEntries().RemoveListener(id);
  EXPECT_EQ(static_cast<int>(slices.size()), steps);
  for (const auto& [cause, amount] : slices) {
    EXPECT_EQ(cause, "FireGun");
    EXPECT_NEAR(amount, 25 * step, 1e-4f);
  }
  EXPECT_NEAR(start - block->Health, 25, 1e-2f);
  EXPECT_EQ(gun.Health, 1000);
}

// After the win the next contact inside the flame puts it out and hides it for good: no damage,
// the trigger and the animation off, the breath stopped.
TEST_F(FlameTest, AContactAfterTheFightPutsTheFlameOutAndHidesIt) {
  qvtest::WithoutSlowMotion();  // the steps past the win run at normal speed
  Firegun& gun = Flamethrower(PlayerType::Player);
  FireGunItem& flame = Flame(gun);
  GameItem* block = Piece(T::Block, PlayerType::Enemy, kAt + kInTheFlame);
  Steps(3);
  ASSERT_LT(block->Health, 1000);
  GameItem* enemyBody = EnemyRecord()->GetBody();
  enemyBody->DecreaseHealth("Gun", enemyBody->Health + 1, false);
  ASSERT_FALSE(Gm()->IsFightLive());
  const float health = block->Health;
  Steps(3);
  EXPECT_FLOAT_EQ(block->Health, health);
  EXPECT_FALSE(flame.gameObject()->activeSelf());
  EXPECT_FALSE(flame.IsBurning());
  EXPECT_FALSE(flame.Anim->enabled());
  EXPECT_FALSE(Breath(flame)->isPlaying());
}

// Starting a flame whose object is hidden, or whose fire is not active, changes nothing and plays
// no sound; a lit flame stopped keeps its effect object shown while the breath dies away.
TEST_F(FlameTest, StartingAnUnreadyFlameDoesNothing) {
  struct Case {
    const char* name;
    bool hidden, fireActive;
  };
  float x = 0;
  for (const Case& c : {Case{"hidden", true, true}, Case{"fire not active", false, false}}) {
    SCOPED_TRACE(c.name);
    Firegun& gun = Flamethrower(PlayerType::Player, kAt + Vector3(x += 10, 0, 0), 25, false);
    FireGunItem& flame = Flame(gun);
    flame.gameObject()->SetActive(!c.hidden);
    flame.IsFireActive = c.fireActive;
    audio->ClearCalls();
    flame.StartFire();
    EXPECT_FALSE(flame.IsBurning());
    EXPECT_FALSE(flame.FX->activeSelf());
    EXPECT_FALSE(Breath(flame)->isPlaying());
    EXPECT_TRUE(audio->calls().empty());
  }
  Firegun& lit = Flamethrower(PlayerType::Player, kAt + Vector3(x += 10, 0, 0));
  FireGunItem& flame = Flame(lit);
  flame.StopFire();
  EXPECT_FALSE(flame.IsBurning());
  EXPECT_FALSE(Breath(flame)->isPlaying());
  EXPECT_TRUE(flame.FX->activeSelf());
}

}  // namespace
