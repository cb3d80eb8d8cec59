/*
 * Runs part templates through set-up, stun, damage switch-off, death and destruction, and reads
 * the outcome from the behaviours each part holds. A test makes parts for a side, binds its
 * listeners, calls SetUp with base health and damage, then lets simulated seconds pass, because
 * many weapons start with a delay. Two case tables let one loop treat different weapon classes
 * alike, with lambdas reaching into each class's own list. Listeners must be bound before SetUp,
 * since spear, wheel and shield report through events during it. The game manager is shared:
 * bodies register in it, and delayed actions can outlive their part there.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/ui/Animator.hpp"
#include "foundation/GameManager.hpp"
#include "opponents/StickmanController.hpp"
#include "truck/parts/GameItemClasses.hpp"
#include "truck/driving/TrackWheelController.hpp"
#include "weapons/GunItem.hpp"
#include "weapons/WeaponBehaviours.hpp"
#include "tests/weapons/WeaponFixture.hpp"

namespace {

using namespace Vornik::QV::GameItems;
using T = GameItemTypeEnum;
using eng::Vector3;

// The layer SetUp hands to a part according to its side. The tests compare these values with the
// layers that weapons and colliders took over.
constexpr int kPlayerLayer = 6;
constexpr int kEnemyLayer = 7;

// The shipped part templates on a fight stage of the third level, where neither side's level
// table changes a player's values; a game manager that never runs its start routine hosts the
// delayed actions and takes the bodies.
class PartClassesTest : public weapontest::WeaponFixture {
 protected:
  PartClassesTest() {
    manager = world->CreateObject("Game Manager")->AddComponent<Vornik::GameManager>();
    // Must come before the first frame runs, or the manager would begin its own start routine in
    // the middle of the test.
    manager->SetEnabled(false);
  }

  // Checks that the template of this type really carries the class C. On a mismatch the test is
  // marked failed with the type's name and the result is null, so C and type have to be changed
  // together.
  template <class C>
  C* Make(T type, PlayerType side, Vector3 at = {}) {
    auto* part = dynamic_cast<C*>(Part(type, side, at));
    EXPECT_NE(part, nullptr) << GameItemTypeName(type);
    return part;
  }

  // Set up for its side with base health 100 and base damage 10.
  static void SetUp(GameItem& part) {
    part.Setup(part.PlayerTYPE == PlayerType::Enemy ? kEnemyLayer : kPlayerLayer, GameItemValue(part.Type, 100),
               GameItemValue(part.Type, 10));
  }

  // Asks for one point more than the health left, so the blow is deadly whatever the side and
  // level made of the base value. A part at 100 takes 101.
  static void Kill(GameItem& part) { part.DecreaseHealth("Gun", part.Health + 1, false); }

  Vornik::GameManager* manager = nullptr;
};

// What a weapon part's first behaviour holds: its damage, whether it is armed (or working) now.
struct Probe {
  T type;
  // Takes the part on each call instead of keeping a pointer to the behaviour, because the table
  // is built before any part exists.
  std::function<float(GameItem&)> damage;
  std::function<bool(GameItem&)> armed;
  // The value armed must give right after SetActivate(false): false for a weapon that a stun
  // holds, true for the hammer and the tesla.
  bool keepsWorkingWhenStunned = false;
  // What shows the set-up's start where the switch drives another flag; armed when none.
  std::function<bool(GameItem&)> started = nullptr;
};

// The cast is unchecked, so the caller must pass a part of the saw class. An empty list makes
// at(0) throw instead of reading past the end.
CircularSawItem& SawOf(GameItem& p) {
  return *static_cast<CircularSaw&>(p).circulColliders.at(0)->GetComponent<CircularSawItem>();
}
FireGunItem& FlameOf(GameItem& p) { return *static_cast<Firegun&>(p).firegunColliders.at(0)->GetComponent<FireGunItem>(); }

// The spear's behaviours hang on its events: a recorder stands in for them.
struct SpearRecorder {
  // Starts at -1 because 0 is a real value here, the damage after DisableDamage. A set-up event
  // that never came thus stays visible.
  float damage = -1;
  bool active = false;
  int layer = -1;
  // Bind before SetUp: damage and layer are sent while the spear is being set up, and a listener
  // added later would keep the starting values.
  void Bind(Spear& spear) {
    spear.OnDamageAmountSetup.AddListener(this, [this](float d) { damage = d; });
    spear.OnActivate.AddListener(this, [this] { active = true; });
    spear.OnDeactivate.AddListener(this, [this] { active = false; });
    spear.OnLayerSetup.AddListener(this, [this](int l) { layer = l; });
  }
};

TEST_F(PartClassesTest, WeaponsHandTheirDamageToTheirBehavioursAndFollowTheSwitches) {
  SpearRecorder spear;
  // One row per weapon type, read by the loop below. The saws and the minigun carry a second
  // reader: a saw's set-up shows in its active blade object and the minigun's in
  // IsMissileFireActive, while SetActivate moves CanDamage and CanIShoot. A new weapon needs a row
  // here to be covered.
  const std::vector<Probe> probes{
      {T::ArtilleryGun, [](GameItem& p) { return static_cast<Artillerygun&>(p).artilleryGunsList.at(0)->damageAmount; },
       [](GameItem& p) { return static_cast<Artillerygun&>(p).artilleryGunsList.at(0)->CanIShoot; }},
      {T::Blazer, [](GameItem& p) { return static_cast<Blazer&>(p).blazerList.at(0)->circularCutters.at(0)->DamageAmount; },
       [](GameItem& p) { return static_cast<Blazer&>(p).blazerList.at(0)->IsEnable; }},
      {T::ShortCircularSaw, [](GameItem& p) { return SawOf(p).DamageAmount; }, [](GameItem& p) { return SawOf(p).CanDamage; },
       false, [](GameItem& p) { return SawOf(p).gameObject()->activeSelf(); }},
      {T::LongCircularSaw, [](GameItem& p) { return SawOf(p).DamageAmount; }, [](GameItem& p) { return SawOf(p).CanDamage; },
       false, [](GameItem& p) { return SawOf(p).gameObject()->activeSelf(); }},
      {T::FireGun, [](GameItem& p) { return FlameOf(p).DamageAmount; }, [](GameItem& p) { return FlameOf(p).IsFireActive; }},
      {T::Gun, [](GameItem& p) { return static_cast<Gun&>(p).guns.at(0)->DamageAmount; },
       [](GameItem& p) { return static_cast<Gun&>(p).guns.at(0)->IsMissileFireActive; }},
      {T::Hammer, [](GameItem& p) { return static_cast<Hammer&>(p).hammerList.at(0)->damage; },
       [](GameItem& p) { return static_cast<Hammer&>(p).hammerList.at(0)->IsSwinging(); }, true},
      {T::Harpoon, [](GameItem& p) { return static_cast<Harpoon&>(p).harpoonList.at(0)->damage; },
       [](GameItem& p) { return static_cast<Harpoon&>(p).harpoonList.at(0)->CanIShoot; }},
      {T::Laser, [](GameItem& p) { return static_cast<Laser&>(p).laserBeams.at(0)->DamageAmount; },
       [](GameItem& p) { return static_cast<Laser&>(p).laserBeams.at(0)->isLaserActive; }},
      {T::MiniGun, [](GameItem& p) { return static_cast<Minigun&>(p).miniGuns.at(0)->DamageAmount; },
       [](GameItem& p) { return static_cast<Minigun&>(p).miniGuns.at(0)->CanIShoot; }, false,
       [](GameItem& p) { return static_cast<Minigun&>(p).miniGuns.at(0)->IsMissileFireActive; }},
      {T::Rocket, [](GameItem& p) { return static_cast<Rocket&>(p).rockets.at(0)->DamageAmount; },
       [](GameItem& p) { return static_cast<Rocket&>(p).rockets.at(0)->CanIShoot; }},
      {T::Shotgun, [](GameItem& p) { return static_cast<Shotgun&>(p).shotgunList.at(0)->Damage; },
       [](GameItem& p) { return static_cast<Shotgun&>(p).shotgunList.at(0)->IsEnable; }},
      {T::Spear, [&spear](GameItem&) { return spear.damage; }, [&spear](GameItem&) { return spear.active; }},
      {T::TeslaGun, [](GameItem& p) { return static_cast<Teslagun&>(p).teslaGunList.at(0)->damage; },
       [](GameItem& p) { return static_cast<Teslagun&>(p).teslaGunList.at(0)->CanIShoot; }, true},
  };
  float x = 0;
  for (const Probe& probe : probes) {
    SCOPED_TRACE(std::string(GameItemTypeName(probe.type)));
    // Each part is placed 3 units beyond the one before, so parts left standing from earlier
    // rounds don't share its place.
    GameItem* part = Part(probe.type, PlayerType::Player, Vector3(x += 3, 0, 0));
    if (auto* s = dynamic_cast<Spear*>(part)) spear.Bind(*s);
    // A blazer, shotgun and rockets arm only once set up with their flag.
    if (auto* b = dynamic_cast<Blazer*>(part)) b->blazerList.at(0)->IsEnable = true;
    if (auto* s = dynamic_cast<Shotgun*>(part)) s->shotgunList.at(0)->IsEnable = true;
    // Outside a fight a hammer swings one cycle: a long first wait keeps it in that cycle.
    if (auto* h = dynamic_cast<Hammer*>(part)) h->hammerList.at(0)->hammer_RotateToDown_WaitDuration = 60;
    SetUp(*part);
    EXPECT_FLOAT_EQ(probe.damage(*part), 10) << "the player's base damage on the third level";
    Seconds(4.1);  // every delayed start has come
    // Uses the row's started reader if it has one and falls back to armed, since an unset
    // std::function tests as false.
    EXPECT_TRUE((probe.started ? probe.started : probe.armed)(*part));

    // Damage and the switch are handled apart. DisableDamage takes the amount to 0 while the
    // weapon is still on, and EnableDamage later brings back 10 while it is still stunned.
    part->DisableDamage();
    EXPECT_FLOAT_EQ(probe.damage(*part), 0);
    part->SetActivate(false);
    EXPECT_EQ(probe.armed(*part), probe.keepsWorkingWhenStunned)
        << "a stun holds every weapon but the hammer, and the tesla, which re-arms at once";
    part->EnableDamage();
    EXPECT_FLOAT_EQ(probe.damage(*part), 10) << "the set-up's damage, whatever came between";
    part->SetActivate(true);
    // Waits again because coming back may take time, as with the minigun, which goes through its
    // cool-down first. This time armed is read for each row, since it is the switch's own flag
    // that has to return.
    Seconds(4.1);
    EXPECT_TRUE(probe.armed(*part));
  }
}

TEST_F(PartClassesTest, EnemyWeaponsTakeTheirSideAndDyingWeaponsFallSilent) {
  auto* flame = Make<Firegun>(T::FireGun, PlayerType::Enemy, Vector3(3, 0, 0));
  auto* laser = Make<Laser>(T::Laser, PlayerType::Enemy, Vector3(6, 0, 0));
  auto* tesla = Make<Teslagun>(T::TeslaGun, PlayerType::Enemy, Vector3(9, 0, 0));
  // The one player weapon in this group, as a counterpart: each tesla must aim at the side it does
  // not belong to, so the two targets differ.
  auto* mine = Make<Teslagun>(T::TeslaGun, PlayerType::Player, Vector3(12, 0, 0));
  auto* saw = Make<CircularSaw>(T::ShortCircularSaw, PlayerType::Enemy, Vector3(15, 0, 0));
  for (GameItem* p : std::vector<GameItem*>{flame, laser, tesla, mine, saw}) SetUp(*p);
  EXPECT_TRUE(FlameOf(*flame).Anim->GetBool("Enemy")) << "the flame takes its mirrored pose";
  // The flame remembers its owner's layer in a field, while the object that carries its collider
  // stays on layer 0. The two must not be merged, or the flame would lose its reach.
  EXPECT_EQ(FlameOf(*flame).ItemLayer, kEnemyLayer);
  EXPECT_EQ(flame->firegunColliders.at(0)->layer(), 0) << "the flame reaches either side";
  EXPECT_EQ(laser->laserBeams.at(0)->Layer, kEnemyLayer);
  EXPECT_EQ(tesla->teslaGunList.at(0)->targetPlayerType, PlayerType::Player);
  EXPECT_EQ(mine->teslaGunList.at(0)->targetPlayerType, PlayerType::Enemy);
  EXPECT_EQ(saw->circulColliders.at(0)->layer(), kEnemyLayer);
  EXPECT_FALSE(saw->colliders.back()->enabled()) << "the blade's part gives up its grid collider";
  EXPECT_TRUE(saw->colliders.front()->enabled()) << "and keeps its mount's";
  EXPECT_TRUE(saw->circulColliders.at(0)->activeSelf());
  // Long enough for the flame's delayed start, which both lights it and enables its collider.
  Seconds(1.1);
  EXPECT_TRUE(FlameOf(*flame).IsFireActive);
  EXPECT_TRUE(flame->firegunColliders.at(0)->GetComponent<eng::Collider>()->enabled());

  // No frame runs between the blow and the check, so the blade must be hidden within the damage
  // call itself. The same holds for the flame below.
  Kill(*saw);
  EXPECT_FALSE(saw->circulColliders.at(0)->activeSelf()) << "the saw is hidden before the part flies off";
  Kill(*flame);
  EXPECT_FALSE(flame->firegunColliders.at(0)->activeSelf());

  // Switched back on, a minigun first drops into its cool-down.
  auto* minigun = Make<Minigun>(T::MiniGun, PlayerType::Enemy, Vector3(21, 0, 0));
  SetUp(*minigun);
  // Looked at right after the call, before any time passes, because the cool-down timer would
  // otherwise run down.
  minigun->SetActivate(true);
  EXPECT_TRUE(minigun->miniGuns.at(0)->isCooldown);
  EXPECT_GT(minigun->miniGuns.at(0)->cooldownTimer, 0);

  // A flame object destroyed under a live part is skipped and no longer listed.
  auto* other = Make<Firegun>(T::FireGun, PlayerType::Player, Vector3(18, 0, 0));
  SetUp(*other);
  // The part itself stays alive and only its flame object goes. After the frame the list holds a
  // dead handle, which the next SetActivate has to step over and remove.
  eng::Destroy(other->firegunColliders.at(0).Get());
  Frames(1);
  other->SetActivate(false);
  EXPECT_TRUE(other->firegunColliders.empty());
}

// A saw template that lists no collider of its own still sets up, and says so.
TEST_F(PartClassesTest, ASawListingNoColliderSetsUpAndLogs) {
  std::vector<std::string> lines;
  // The listener writes into the local list, so it has to be removed before that list goes out of
  // scope. It is taken off right after the set-up, the one call whose log lines matter here.
  const auto id = eng::Log::AddListener([&lines](eng::LogLevel, const std::string& line) { lines.push_back(line); });
  auto* saw = Make<CircularSaw>(T::ShortCircularSaw, PlayerType::Player);
  // Emptied between making and setting up, which is when the saw looks for the grid collider to
  // switch off. With nothing listed there is nothing to give up, so Cldr stays enabled, unlike on
  // a normal saw.
  saw->colliders.clear();
  SetUp(*saw);
  eng::Log::RemoveListener(id);
  EXPECT_FLOAT_EQ(SawOf(*saw).DamageAmount, 10);
  EXPECT_TRUE(saw->Cldr->enabled());
  // Searches for a part of the text in any line, so other messages and whatever surrounds the text
  // don't matter.
  const bool logged = std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
    return l.find("a saw part lists no collider") != std::string::npos;
  });
  EXPECT_TRUE(logged);
}

TEST_F(PartClassesTest, DelayedStartsDieWithTheirPart) {
  auto* gun = Make<Gun>(T::Gun, PlayerType::Player, Vector3(3, 0, 0));
  auto* flame = Make<Firegun>(T::FireGun, PlayerType::Player, Vector3(6, 0, 0));
  auto* spear = Make<Spear>(T::Spear, PlayerType::Player, Vector3(9, 0, 0));
  SpearRecorder recorder;
  recorder.Bind(*spear);
  // A handle reads as null once its object is destroyed, so it can be asked safely afterwards,
  // when gun itself must no longer be used.
  eng::Handle<GunItem> cannon(gun->guns.at(0).Get());
  for (GameItem* p : std::vector<GameItem*>{gun, flame, spear}) SetUp(*p);
  EXPECT_EQ(recorder.layer, kPlayerLayer);
  // Destroyed in the same frame as the set-up, while the delayed starts are still waiting.
  for (GameItem* p : std::vector<GameItem*>{gun, flame, spear}) eng::Destroy(p->gameObject());
  Seconds(1.5);  // the flame's start, hosted on the game manager, finds its part gone
  EXPECT_FALSE(cannon);
  // Had the start still fired, OnActivate would have set this flag. The layer checked above
  // arrived during SetUp, which shows that the recorder was listening.
  EXPECT_FALSE(recorder.active) << "the spear's start went with it";
}

// A tesla strike stuns a truck whose part dies during the stun, before its weapons' delayed starts
// have come: neither those starts nor the switch back on wake a dead part's weapons.
TEST_F(PartClassesTest, ADeadPartNeverSwitchesItsWeaponsOn) {
  SpearRecorder spear;
  struct Case {
    T type;
    std::function<bool(GameItem&)> on;  // any of its weapons' switches or delayed starts shows it working
  };
  // Each reader joins the signs that its weapon is at work, such as a flag, a running coroutine,
  // shells in flight or a shown blade. One sign left on is enough to fail the case.
  const std::vector<Case> cases{
      {T::ArtilleryGun,
       [](GameItem& p) {
         const auto& a = *static_cast<Artillerygun&>(p).artilleryGunsList.at(0);
         return a.isFindTarget || a.isProjectileUpdate || !a.Shells().empty();
       }},
      {T::Blazer,
       [](GameItem& p) {
         const auto& b = *static_cast<Blazer&>(p).blazerList.at(0);
         return b.isBlazerStarted || b.OpenWeight() > 0 || b.AreCuttersShown();
       }},
      {T::ShortCircularSaw, [](GameItem& p) { return SawOf(p).CanDamage || SawOf(p).gameObject()->activeSelf(); }},
      {T::LongCircularSaw, [](GameItem& p) { return SawOf(p).CanDamage || SawOf(p).gameObject()->activeSelf(); }},
      {T::FireGun,
       [](GameItem& p) {
         return FlameOf(p).IsFireActive || FlameOf(p).IsBurning() || FlameOf(p).GetComponent<eng::Collider>()->enabled();
       }},
      {T::Gun, [](GameItem& p) { return static_cast<Gun&>(p).guns.at(0)->IsMissileFireActive; }},
      {T::Hammer, [](GameItem& p) { return static_cast<Hammer&>(p).hammerList.at(0)->IsSwinging(); }},
      {T::Harpoon, [](GameItem& p) { return static_cast<Harpoon&>(p).harpoonList.at(0)->CanIShoot; }},
      {T::Laser,
       [](GameItem& p) {
         const auto& l = *static_cast<Laser&>(p).laserBeams.at(0);
         return l.isLaserActive || l.CanIShoot;
       }},
      {T::MiniGun,
       [](GameItem& p) {
         const auto& m = *static_cast<Minigun&>(p).miniGuns.at(0);
         return m.CanIShoot || m.IsMissileFireActive || m.isFiring;
       }},
      {T::Rocket, [](GameItem& p) { return static_cast<Rocket&>(p).rockets.at(0)->CanIShoot; }},
      {T::Shotgun,
       [](GameItem& p) {
         const auto& s = *static_cast<Shotgun&>(p).shotgunList.at(0);
         return s.IsEnable || s.isShotgunFire;
       }},
      {T::Spear, [&spear](GameItem&) { return spear.active; }},
      {T::TeslaGun,
       [](GameItem& p) {
         // CanIShoot would say nothing here, because a tesla re-arms at once even when stunned.
         // The running work routine and a ball in flight show whether it really works.
         const auto& t = *static_cast<Teslagun&>(p).teslaGunList.at(0);
         return t.workCoroutine.IsRunning() || t.IsBallOut();
       }},
      {T::Nos, [](GameItem& p) { return static_cast<Nos&>(p).nosList.at(0)->IsNosEnable; }},
  };
  float x = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(GameItemTypeName(c.type)));
    GameItem* part = Part(c.type, PlayerType::Player, Vector3(x += 3, 0, 0));
    if (auto* s = dynamic_cast<Spear*>(part)) spear.Bind(*s);
    if (auto* b = dynamic_cast<Blazer*>(part)) b->blazerList.at(0)->IsEnable = true;
    if (auto* s = dynamic_cast<Shotgun*>(part)) s->shotgunList.at(0)->IsEnable = true;
    SetUp(*part);
    // The order is the point of the test: set-up and stun at 0 seconds, death at 0.3, the switch
    // back on at 1.5 and the look at 5.6. Both the delayed starts and the late SetActivate(true)
    // therefore meet a part that is already dead.
    part->SetActivate(false);
    Seconds(0.3);  // before the earliest delayed start
    Kill(*part);
    Seconds(1.2);
    part->SetActivate(true);  // the stun's end
    Seconds(4.1);             // every delayed start has come
    EXPECT_FALSE(c.on(*part));
  }
}

TEST_F(PartClassesTest, BodiesWheelsAndHelpersSetThemselvesUpForTheirSide) {
  auto* body = Make<Seat>(T::Body, PlayerType::Player);
  auto* enemyBody = Make<Seat>(T::Body, PlayerType::Enemy, Vector3(10, 0, 0));
  auto* wheel = Make<Wheel>(T::Wheel, PlayerType::Player, Vector3(3, 0, 0));
  auto* enemyWheel = Make<Wheel>(T::Wheel_2, PlayerType::Enemy, Vector3(13, 0, 0));
  auto* track = Make<Track>(T::Track, PlayerType::Enemy, Vector3(16, 0, 0));
  auto* digger = Make<Excavator>(T::Excavator, PlayerType::Enemy, Vector3(20, 0, 0));
  auto* nos = Make<Nos>(T::Nos, PlayerType::Player, Vector3(23, 0, 0));
  auto* shield = Make<Shield>(T::Shield, PlayerType::Enemy, Vector3(26, 0, 0));
  std::vector<int> layers;
  wheel->OnLayerChangedCallback.AddListener(this, [&layers](int l) { layers.push_back(l); });
  // Starts on the wrong side, so the later check passes only if the shield's callback really ran
  // and brought Enemy.
  PlayerType shieldSide = PlayerType::Player;
  shield->OnSetupCallbackWithPlayerType.AddListener(this, [&shieldSide](PlayerType s) { shieldSide = s; });
  for (GameItem* p : std::vector<GameItem*>{body, enemyBody, wheel, enemyWheel, track, digger, nos, shield}) SetUp(*p);

  EXPECT_EQ(manager->PlayerBody.Get(), body->gameObject());
  EXPECT_EQ(manager->EnemyBody.Get(), enemyBody->gameObject());
  // The base of 100 becomes 95 for the enemy, so health does go through the level table on that
  // side.
  EXPECT_FLOAT_EQ(enemyBody->Health, 95) << "the enemy's third-level row";
  // Set-up trades the collider used on the grid for the one used in the fight. Both have to
  // change, or the wheel would collide twice or not at all. The excavator makes the same trade
  // below.
  EXPECT_FALSE(wheel->gridItemCollider->enabled());
  EXPECT_TRUE(wheel->gameItemCollider->enabled());
  // The hit colliders don't take the layer passed to Setup (6 or 7) but have one of their own per
  // side: 19 for the player, 20 for the enemy.
  EXPECT_EQ(wheel->wheel_hit_Collider->layer(), 19);
  EXPECT_EQ(enemyWheel->wheel_hit_Collider->layer(), 20);
  EXPECT_TRUE(enemyWheel->wheel_hit_Collider->activeSelf());
  // Comparing the whole list also checks the count: the wheel announces its layer exactly once per
  // set-up.
  EXPECT_EQ(layers, std::vector<int>{kPlayerLayer});
  EXPECT_EQ(track->trackWheelControllerList.at(0)->playerType, PlayerType::Enemy);
  EXPECT_TRUE(track->trackTireObjs->activeSelf());
  EXPECT_FALSE(digger->Cldr->enabled());
  EXPECT_TRUE(digger->excavatorColliders.at(0)->enabled());
  EXPECT_EQ(digger->excavatorColliders.at(0)->gameObject()->layer(), kEnemyLayer);
  EXPECT_EQ(shieldSide, PlayerType::Enemy);
  EXPECT_TRUE(shield->shieldColliders.at(0)->enabled());

  // The nozzles start with a delay, so the stun is tried only once they run. Unlike that first
  // start, switching them back on works at once.
  Seconds(1.1);
  EXPECT_TRUE(nos->nosList.at(0)->IsNosEnable);
  nos->SetActivate(false);
  EXPECT_FALSE(nos->nosList.at(0)->IsNosEnable) << "a stun stops the nozzles";
  nos->SetActivate(true);
  EXPECT_TRUE(nos->nosList.at(0)->IsNosEnable);
  Kill(*digger);
  EXPECT_FALSE(digger->excavatorColliders.at(0)->enabled()) << "the bucket touches nothing once thrown off";

  // Only a shown pilot is thrown out of a dying body.
  auto addPilot = [&](bool shown) {
    eng::Object* figure = world->CreateObject("Pilot", body->transform());
    StickmanController* pilot = figure->AddComponent<StickmanController>();
    figure->SetActive(shown);
    body->StickmanRagdollControllers.emplace_back(pilot);
    return figure;
  };
  eng::Object* shown = addPilot(true);
  eng::Object* hidden = addPilot(false);
  body->ForceToStickmanRagdoll();
  // Being thrown out shows as losing the parent. The hidden pilot must remain a child of the body.
  EXPECT_EQ(shown->transform().parent(), nullptr);
  EXPECT_EQ(hidden->transform().parent(), body->transform());
}

TEST_F(PartClassesTest, TutorialAndBonusLevelsFixTheBodyAndBlockHealth) {
  struct Case {
    const char* name;
    int enemyIndex, levelNo;
    T type;
    PlayerType side;
    float health;
  };
  // SetUp gives each part a base health of 100, so the last number in a row shows what the level
  // makes of it: 50 for a tutorial body, 10 on the bonus level, and 100 where nothing is fixed.
  const std::vector<Case> cases{
      {"tutorial: the player's body", 0, 0, T::Body, PlayerType::Player, 50},
      {"tutorial: the enemy's body", 0, 0, T::Body, PlayerType::Enemy, 50},
      {"tutorial: a block scales as usual", 0, 0, T::Block, PlayerType::Player, 100},
      {"bonus level: a player block", 5, 5, T::Block, PlayerType::Player, 10},
      {"bonus level: an enemy block", 5, 5, T::Block, PlayerType::Enemy, 10},
      {"bonus level: the bonus box", 5, 5, T::BonusBox, PlayerType::Enemy, 10},
  };
  float x = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Must be set before SetUp, because the health is worked out there from the current level.
    Game().CurrentLevelData = Vornik::LevelData(c.enemyIndex, c.levelNo, 0);
    GameItem* part = Part(c.type, c.side, Vector3(x += 3, 0, 0));
    SetUp(*part);
    EXPECT_FLOAT_EQ(part->Health, c.health);
  }
  // The order of the cases matters. The tutorial's enemy body registered first, and the bonus box,
  // set up last, has to take its place in the manager.
  EXPECT_EQ(manager->EnemyBody->GetComponent<GameItem>()->Type, T::BonusBox) << "the box is the enemy's body";
}

}  // namespace
