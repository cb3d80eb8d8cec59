// A saw's blade in a live fight on the real stage, high above the parked trucks: what each tag of
// a touched collider makes it cut, the slices it cuts in, when it shakes the phone, what it does
// on the ground, how it sticks and lets go, a blazer's cutter, and what goes with a blade that goes.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/net/Device.hpp"
#include "engine/ui/Particles.hpp"
#include "foundation/SharedTypes.hpp"
#include "tests/opponents/StageFixture.hpp"
#include "truck/parts/GameItemClasses.hpp"
#include "truck/parts/PartDesign.hpp"
#include "weapons/saw/CircularSawItem.hpp"

namespace {

using eng::Vector3;
using T = GameItemTypeEnum;
using Vornik::QV::GameItems::CircularSaw;

constexpr Vector3 kAt{0, 30, 0};  // where the pieces stand, clear of the stage
constexpr const char* kSawClip = "saw_loop";  // the shipped table's clip of both the saw and the blazer
constexpr float kSawPitch = 1, kBlazerPitch = 1.3f;

class SawBladeTest : public stagetest::StageFixture {
 protected:
  SawBladeTest() {
    eng::AudioSystem::ResetForTests();
    audio = static_cast<eng::RecordingAudioBackend*>(
        &eng::AudioSystem::SetBackend(std::make_unique<eng::RecordingAudioBackend>()));
    haptics = static_cast<eng::RecordingHaptics*>(&eng::Haptics::SetBackend(nullptr));
  }
  ~SawBladeTest() override {
    eng::AudioSystem::ResetForTests();
    eng::Haptics::SetBackend(nullptr);
  }
  void SetUp() override {
    FightAt(3, 0, false, false);
    tuning = Vornik::DeveloperOptions::Instance()->optionsValueDatabase.get();
    tuning->IsWeaponsStuckEnable = true;
    tuning->GetStuckDragValue = 4;
    step = eng::Time::fixedDeltaTime();
  }

  // A part of a side from its template, standing free at a point (on its side's layer).
  GameItem* Piece(T type, PlayerType side, Vector3 at, float health = 1000) {
    GameItem* part = FreePart(type, at, health);
    part->PlayerTYPE = side;
    part->gameObject()->SetLayer(side == PlayerType::Enemy ? Vornik::Layers::EnemyLayer : Vornik::Layers::PlayerLayer);
    return part;
  }
  // A short saw set up for its side; its blade deals `damage` a second.
  CircularSaw& Saw(PlayerType side = PlayerType::Player, Vector3 at = kAt, float damage = 35) {
    auto& saw = static_cast<CircularSaw&>(*Piece(T::ShortCircularSaw, side, at));
    saw.Setup(side == PlayerType::Enemy ? Vornik::Layers::EnemyLayer : Vornik::Layers::PlayerLayer,
              GameItemValue(saw.Type, 1000), GameItemValue(saw.Type, damage));
    saw.Health = 1000;
    Blade(saw).DamageAmount = damage;
    return saw;
  }
  static CircularSawItem& Blade(const CircularSaw& saw) { return *saw.circulColliders.at(0)->GetComponent<CircularSawItem>(); }
  // An enemy block whose box the short saw's blade at kAt reaches into, but not its mount.
  GameItem* BlockInTheCut(float health = 1000) { return Piece(T::Block, PlayerType::Enemy, kAt + Vector3(0.9f, 0, 0), health); }
  // A ground slab standing right of the saw at kAt, into which only its blade reaches.
  eng::Object* GroundInTheCut() {
    eng::Object* ground = world->CreateObject("Test Ground");
    ground->SetTag(Vornik::Tags::GroundTag);
    ground->SetLayer(Vornik::Layers::GroundLayer);
    ground->transform().SetPosition(kAt + Vector3(1.0f, 0, 0));
    ground->AddComponent<eng::BoxCollider>()->SetSize(Vector3(1, 2, 2));
    return ground;
  }
  void Steps(int n) { Frames(n, step); }
  int SawSounds(float pitch) const {
    int n = 0;
    for (const auto& c : audio->calls())
      if (c.kind == eng::RecordingAudioBackend::Kind::Play && c.clip == kSawClip && std::abs(c.pitch - pitch) < 1e-3f) ++n;
    return n;
  }

  eng::RecordingAudioBackend* audio = nullptr;
  eng::RecordingHaptics* haptics = nullptr;
  Vornik::OptionsValueScriptable* tuning = nullptr;
  float step = 0.02f;
};

// One stay with each kind of collider: whom it cuts (DamageAmount x the step) and whether it
// raises the stay event.
TEST_F(SawBladeTest, WhatATouchedColliderMakesTheBladeCutByItsTag) {
  CircularSawItem& blade = Blade(Saw());
  int stays = 0;
  blade.OnTriggerStayCallback.AddListener([&stays] { ++stays; });
  float x = 10;
  auto part = [&] { return Piece(T::Block, PlayerType::Enemy, kAt + Vector3(x += 3, 0, 0)); };
  auto child = [](eng::Object& parent, const std::string& name, const char* tag) {
    eng::Object* o = PartTemplates::AddChild(parent, name);
    if (tag) o->SetTag(tag);
    return o->AddComponent<eng::BoxCollider>();
  };
  struct Case {
    const char* name;
    std::function<std::pair<eng::Collider*, GameItem*>()> make;  // the collider, the part it should cut
    bool event;
  };
  const std::vector<Case> cases{
      {"a stick collider cuts the part on its parent",
       [&] { GameItem* p = part(); return std::pair{child(*p->gameObject(), "Stick", "Stick Collider"), p}; }, true},
      {"a flame pipe cuts the part on its parent",
       [&] { GameItem* p = part(); return std::pair{child(*p->gameObject(), "Pipe", "Firegun Pipe"), p}; }, true},
      {"a part's own collider cuts it",
       [&] { GameItem* p = part(); return std::pair{p->GetComponent<eng::Collider>(), p}; }, true},
      {"an item collider on a child holds no part",
       [&] { GameItem* p = part(); return std::pair{child(*p->gameObject(), "Plate", "Item"), (GameItem*)nullptr}; }, false},
      {"a wheel's tyre cuts the wheel",
       [&] {
         auto* wheel = static_cast<Vornik::QV::GameItems::Wheel*>(Piece(T::Wheel, PlayerType::Enemy, kAt + Vector3(x += 3, 0, 0)));
         wheel->wheel_hit_Collider->SetActive(true);  // as the wheel's set-up shows it
         return std::pair{wheel->wheel_hit_Collider->GetComponent<eng::Collider>(), static_cast<GameItem*>(wheel)};
       }, true},
      {"another saw's blade cuts that saw",
       [&] { CircularSaw& s = Saw(PlayerType::Enemy, kAt + Vector3(x += 3, 0, 0));
             return std::pair{s.circulColliders.at(0)->GetComponent<eng::Collider>(), static_cast<GameItem*>(&s)}; }, true},
      {"a blade named Circul cuts the part above it, whatever body carries it",
       [&] { GameItem* p = part();
             eng::Object* holder = PartTemplates::AddChild(*p->gameObject(), "Holder");
             holder->AddComponent<eng::Rigidbody>()->SetIsKinematic(true);
             return std::pair{child(*holder, "Circul", "Circul"), p}; }, true},
      {"a blade named otherwise is the part of its body's, here none, and still raises the event",
       [&] { GameItem* p = part();
             eng::Object* holder = PartTemplates::AddChild(*p->gameObject(), "Holder");
             holder->AddComponent<eng::Rigidbody>()->SetIsKinematic(true);
             return std::pair{child(*holder, "Blade", "Circul"), (GameItem*)nullptr}; }, true},
      {"an excavator's bucket cuts the part of its body",
       [&] { GameItem* p = part(); return std::pair{child(*p->gameObject(), "Bucket", "Excavator"), p}; }, true},
      {"the ground cuts nothing",
       [&] { return std::pair{GroundInTheCut()->GetComponent<eng::Collider>(), (GameItem*)nullptr}; }, false},
      {"an untagged collider cuts nothing",
       [&] { GameItem* p = part(); return std::pair{child(*p->gameObject(), "Antenna", nullptr), (GameItem*)nullptr}; }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto [collider, victim] = c.make();
    ASSERT_NE(collider, nullptr);
    std::vector<std::pair<GameItem*, float>> before;
    for (GameItem* p : world->FindObjectsOfType<GameItem>()) before.emplace_back(p, p->Health);
    stays = 0;
    blade.OnTriggerStay(collider);
    for (auto [p, health] : before) {
      const float expected = p == victim ? health - 35 * step : health;
      EXPECT_NEAR(p->Health, expected, 1e-4f) << GameItemTypeName(p->Type) << (p == victim ? " is the victim" : "");
    }
    EXPECT_EQ(stays, c.event ? 1 : 0);
  }
}

// Two seconds of a blade in an enemy block at 35 a second: 70 health, in slices of 35 x the step,
// one each step; the slice that kills names the saw.
TEST_F(SawBladeTest, TwoSecondsInABlockAtThirtyFiveASecondTakeSeventyInStepSlices) {
  CircularSaw& saw = Saw();
  GameItem* block = BlockInTheCut(100);
  std::vector<std::string> deaths;
  const int id = eng::Log::AddListener([&deaths](eng::LogLevel, const std::string& line) {
    if (line.find(" died by ShortCircularSaw ") != std::string::npos) deaths.push_back(line);
  });
  Steps(2);  // the contact begins
  const float start = block->Health;
  int slices = 0;
  for (int i = 0; i < 2 / step; ++i) {
    const float health = block->Health;
    Steps(1);
    if (block->Health < health) {
      ++slices;
      EXPECT_NEAR(health - block->Health, 35 * step, 1e-4f);
    }
  }
  EXPECT_EQ(slices, static_cast<int>(2 / step + 0.5f));
  EXPECT_NEAR(start - block->Health, 70, 1e-2f);
  block->Health = 0.1f;
  Steps(1);
  eng::Log::RemoveListener(id);
  EXPECT_TRUE(block->IsDie);
  ASSERT_EQ(deaths.size(), 1u);
  EXPECT_EQ(deaths[0].rfind("VORN| Enemy part Block died by ShortCircularSaw at ", 0), 0u) << deaths[0];
  EXPECT_EQ(saw.Health, 1000) << "the block does not cut back";
}

// The phone shakes when the blade bites an opposing part, never for a part on its own layer.
TEST_F(SawBladeTest, BitingAnOpposingPartShakesThePhoneAndAPartOfItsOwnLayerDoesNot) {
  CircularSawItem& blade = Blade(Saw());
  int enters = 0;
  blade.OnTriggerEnterCallback.AddListener([&enters] { ++enters; });
  GameItem* own = Piece(T::Block, PlayerType::Player, kAt + Vector3(10, 0, 0));
  GameItem* other = Piece(T::Block, PlayerType::Enemy, kAt + Vector3(13, 0, 0));
  Seconds(1.1);  // past any earlier shake's cool-down
  haptics->Clear();
  blade.OnTriggerEnter(own->GetComponent<eng::Collider>());
  EXPECT_TRUE(haptics->played().empty());
  EXPECT_EQ(enters, 0);
  EXPECT_FALSE(blade.FX->activeSelf());
  blade.OnTriggerEnter(other->GetComponent<eng::Collider>());
  EXPECT_EQ(haptics->played(), std::vector<eng::HapticType>{eng::HapticType::Light});
  EXPECT_EQ(enters, 1);
  EXPECT_TRUE(blade.FX->activeSelf()) << "sparks from the first bite";
}

// Resting on the ground the blade sparks and sounds once a second, cuts nothing, and sticks; dust
// rises where it meets the ground and where it leaves it.
TEST_F(SawBladeTest, OnTheGroundItSparksAndSoundsOnceASecondCutsNothingAndSticks) {
  CircularSaw& saw = Saw();
  CircularSawItem& blade = Blade(saw);
  eng::Object* ground = GroundInTheCut();
  audio->ClearCalls();
  Steps(2);
  ASSERT_EQ(blade.LiveDust().size(), 1u) << "dust where it meets the ground";
  Seconds(2.5);
  EXPECT_EQ(SawSounds(kSawPitch), 3) << "at the first touch, then once a second";
  EXPECT_TRUE(blade.FX->activeSelf());
  EXPECT_TRUE(blade.fxParticle->isPlaying());
  EXPECT_EQ(saw.Health, 1000);
  EXPECT_FLOAT_EQ(saw.Rb->drag(), 4);
  EXPECT_FLOAT_EQ(saw.Rb->angularDrag(), 4);

  ground->transform().SetPosition(kAt + Vector3(5, 0, 0));
  Steps(2);
  EXPECT_FALSE(blade.FX->activeSelf());
  EXPECT_FALSE(blade.fxParticle->isPlaying());
  EXPECT_FLOAT_EQ(saw.Rb->drag(), 0);
  EXPECT_FLOAT_EQ(saw.Rb->angularDrag(), 0);
  EXPECT_EQ(blade.LiveDust().size(), 1u) << "the first puff has gone, one rose where it left";
}

// Sticking holds both bodies while they touch and only then: it follows the tuning step by step,
// lets go at the contact's end, and also when the contact ends without one, as it does when either
// side's collider goes away. A blade whose damage is off still sticks.
TEST_F(SawBladeTest, SawAndVictimStickWhileTheyTouchAndLetGoWhenTheContactEndsAnyWay) {
  struct Case {
    const char* name;
    std::function<void(CircularSaw&, GameItem&)> end;  // how the contact ends
    bool victimGone;
  };
  const std::vector<Case> cases{
      {"the block moves away", [](CircularSaw&, GameItem& b) { b.Rb->SetPosition(kAt + Vector3(6, 0, 0)); }, false},
      {"the saw dies and hides its blade", [](CircularSaw& s, GameItem&) { s.DecreaseHealth("Gun", 1e6f, false); }, false},
      {"the block is destroyed", [](CircularSaw&, GameItem& b) { eng::Destroy(b.gameObject()); }, true},
  };
  float x = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Vector3 at = kAt + Vector3(x += 10, 0, 0);
    CircularSaw& saw = Saw(PlayerType::Player, at);
    GameItem* block = Piece(T::Block, PlayerType::Enemy, at + Vector3(0.9f, 0, 0));
    eng::Rigidbody* blockBody = block->Rb.Get();
    saw.DisableDamage();
    Steps(3);
    EXPECT_FLOAT_EQ(saw.Rb->drag(), 4);
    EXPECT_FLOAT_EQ(blockBody->drag(), 4);
    EXPECT_FLOAT_EQ(blockBody->angularDrag(), 4);
    EXPECT_EQ(block->Health, 1000) << "no damage while it is off";
    EXPECT_TRUE(Blade(saw).FX->activeSelf()) << "yet sparks";
    tuning->IsWeaponsStuckEnable = false;
    Steps(1);
    EXPECT_FLOAT_EQ(saw.Rb->drag(), 0);
    EXPECT_FLOAT_EQ(blockBody->drag(), 0);
    tuning->IsWeaponsStuckEnable = true;
    Steps(1);
    EXPECT_FLOAT_EQ(blockBody->drag(), 4);

    const eng::Handle<eng::Rigidbody> sawBody(saw.Rb.Get()), kept(blockBody);
    c.end(saw, *block);
    Steps(3);
    for (const auto* body : {&sawBody, &kept}) {
      if (!*body) continue;  // gone with its part
      EXPECT_FLOAT_EQ((*body)->drag(), 0);
      EXPECT_FLOAT_EQ((*body)->angularDrag(), 0);
    }
    EXPECT_EQ(static_cast<bool>(kept), !c.victimGone);
  }
}

// The same blade on a blazer's cutter sounds the blazer's hit and sparks through its own list of
// effects, leaving any FX object alone; a saw's blade toggles its FX object and the effect under it.
TEST_F(SawBladeTest, ABlazersCutterSoundsItsHitAndSparksThroughItsOwnEffects) {
  GameItem* blazer = Piece(T::Blazer, PlayerType::Player, kAt + Vector3(20, 0, 0));
  eng::Object* cutter = PartTemplates::AddChild(*blazer->gameObject(), "Cutter Blade");
  cutter->SetActive(false);
  auto* trigger = cutter->AddComponent<eng::SphereCollider>();
  trigger->SetIsTrigger(true);
  auto* blade = cutter->AddComponent<CircularSawItem>();
  eng::Object* fx = PartTemplates::AddChild(*cutter, "Unused FX");
  fx->AddComponent<eng::ParticleSystem>()->main.playOnAwake = false;
  blade->FX.Reset(fx);
  for (const char* name : {"Sparks Left", "Sparks Right"}) {
    auto* sparks = PartTemplates::AddChild(*cutter, name)->AddComponent<eng::ParticleSystem>();
    sparks->main.playOnAwake = false;
    blade->blazerFXList.emplace_back(sparks);
  }
  cutter->SetActive(true);
  EXPECT_EQ(blade->Item.Get(), blazer);
  EXPECT_FALSE(blade->fxParticle) << "a blazer's cutter looks for no effect under FX";
  GameItem* block = Piece(T::Block, PlayerType::Enemy, kAt + Vector3(23, 0, 0), 1000);

  audio->ClearCalls();
  blade->OnTriggerStay(block->GetComponent<eng::Collider>());
  EXPECT_EQ(SawSounds(kBlazerPitch), 1);
  EXPECT_EQ(SawSounds(kSawPitch), 0);
  for (const auto& sparks : blade->blazerFXList) EXPECT_TRUE(sparks->isPlaying());
  EXPECT_TRUE(fx->activeSelf()) << "left as it was";
  EXPECT_NEAR(block->Health, 1000 - 35 * step, 1e-4f);
  blade->OnTriggerStay(block->GetComponent<eng::Collider>());
  EXPECT_EQ(SawSounds(kBlazerPitch), 1) << "once a second at most";
  blade->OnTriggerExit(block->GetComponent<eng::Collider>());
  for (const auto& sparks : blade->blazerFXList) EXPECT_FALSE(sparks->isPlaying());

  CircularSawItem& saw = Blade(Saw());
  ASSERT_TRUE(saw.fxParticle);
  saw.OnTriggerStay(block->GetComponent<eng::Collider>());
  EXPECT_EQ(SawSounds(kSawPitch), 1);
  EXPECT_TRUE(saw.FX->activeSelf());
  EXPECT_TRUE(saw.fxParticle->isPlaying());
  saw.OnTriggerExit(block->GetComponent<eng::Collider>());
  EXPECT_FALSE(saw.FX->activeSelf());
}

// A saw removed while its sound gate runs and its dust hangs in the air: the gate, run on the
// game manager, finds the blade gone and touches nothing, and the dust goes with the saw.
TEST_F(SawBladeTest, ASawGoneTakesItsDustAndLeavesItsSoundGateNothingToDo) {
  CircularSaw& saw = Saw();
  GroundInTheCut();
  audio->ClearCalls();
  Steps(3);
  ASSERT_EQ(SawSounds(kSawPitch), 1);
  ASSERT_TRUE(Blade(saw).isSound);
  std::vector<eng::Handle<eng::Object>> dust;
  for (eng::Object* o : Blade(saw).LiveDust()) dust.emplace_back(o);
  ASSERT_EQ(dust.size(), 1u);
  eng::Destroy(saw.gameObject());
  Frames(1);
  EXPECT_FALSE(dust[0]) << "the dust is destroyed with the saw";
  Seconds(1.5);  // the gate comes due with the blade gone

  // A saw put where the first one stood sounds at once, as a fresh one should.
  Saw(PlayerType::Player, kAt);
  Steps(3);
  EXPECT_EQ(SawSounds(kSawPitch), 2);
}

}  // namespace
