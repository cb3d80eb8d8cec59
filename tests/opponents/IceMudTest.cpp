// Ice and mud zones in a live fight on the stage: when they start hearing tyres, which tyres they
// take and how many per side, the grip and drag rules, the sprays moved between zone and tyres,
// and what happens when a tyre or the zone goes.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/ui/Particles.hpp"
#include "foundation/DeveloperOptions.hpp"
#include "foundation/SharedTypes.hpp"
#include "opponents/Ice.hpp"
#include "opponents/TrapTemplates.hpp"
#include "tests/opponents/StageFixture.hpp"
#include "tests/screens/effects/EffectsOff.hpp"
#include "tests/truck/LogLines.hpp"
#include "truck/parts/GameItemClasses.hpp"

namespace {

using TE = TrapEnumType;
using T = GameItemTypeEnum;
using eng::Vector3;
using trucktest::Cell;
using Vornik::QV::Truck::TruckManager;

// A long truck on four tyres, the outer two the larger kind.
const std::vector<Cell> kFourTyres{{T::Body, 2, 2},  {T::Block, 0, 2}, {T::Block, 1, 2},  {T::Block, 3, 2},
                                   {T::Block, 4, 2}, {T::Wheel_2, 0, 1}, {T::Wheel, 1, 1}, {T::Wheel, 3, 1},
                                   {T::Wheel_2, 4, 1}};

// Far below the stage: nothing touches a zone there but what a test hands it.
const Vector3 kAside{0, -60, 0};

class IceMudTest : public stagetest::StageFixture {
 protected:
  // The fight at level 3 without thorn walls, slow motion or (unless asked) debris; the enemy holds
  // still.
  void Fight(const std::vector<Cell>& build = trucktest::kSixParts, bool debris = false) {
    SaveBuild(build, 3);
    Vornik::RegisterGameScenes();
    world->LoadSceneNow(Vornik::kGameSceneName);
    Seconds(1.5);
    Options().IsThornsEnable = false;
    Gm()->FightButtonClicked();
    Seconds(2.2);
    ASSERT_TRUE(Gm()->IsFightLive());
    HoldEnemyThrottle(0);
    if (!debris) qvtest::WithoutDebris();
    qvtest::WithoutSlowMotion();
  }
  static Vornik::OptionsValueScriptable& Options() {
    return *Vornik::DeveloperOptions::Instance()->optionsValueDatabase;
  }

  // A zone from its shipped template.
  Ice* Zone(TE type, int id, Vector3 at) {
    eng::Object* o = world->Instantiate(TrapTemplates::TemplateName(type, id), at, eng::Quaternion::identity());
    return o ? o->GetComponent<Ice>() : nullptr;
  }
  // A zone out of every truck's reach, already past its first second.
  Ice* ZoneAside(TE type, int id = 0) {
    Ice* zone = Zone(type, id, kAside);
    zone->isIceActive = true;
    return zone;
  }

  // A side's tyres from left to right.
  static std::vector<GameItem*> Tyres(const TruckManager* record) {
    std::vector<GameItem*> out;
    for (const auto& handle : record->Items())
      if (GameItem* part = handle.Get(); part && (part->Type == T::Wheel || part->Type == T::Wheel_2))
        out.push_back(part);
    std::sort(out.begin(), out.end(), [](GameItem* a, GameItem* b) {
      return a->transform()->position().x < b->transform()->position().x;
    });
    return out;
  }
  static GameItem* PartOf(const TruckManager* record, T type) {
    for (const auto& handle : record->Items())
      if (GameItem* part = handle.Get(); part && part->Type == type) return part;
    return nullptr;
  }
  // The part's own collider on its side's layer, as a zone's trigger meets it.
  static eng::Collider* ColliderOf(GameItem* part) {
    if (auto* wheel = dynamic_cast<Vornik::QV::GameItems::Wheel*>(part)) return wheel->gameItemCollider.Get();
    return part->Cldr.Get();
  }
  static Vornik::QV::Truck::WheelController* WheelOf(GameItem* tyre) {
    return static_cast<Vornik::QV::GameItems::Wheel*>(tyre)->GetWheelController();
  }
  static float BodyDrag(const TruckManager* record) { return Body(record)->drag(); }
  static void Stay(Ice* zone, std::initializer_list<GameItem*> parts) {
    for (GameItem* part : parts) zone->OnTriggerStay(ColliderOf(part));
  }
  // Every effect of the pool is there, hidden under the zone.
  static void ExpectPoolWhole(Ice* zone, size_t count) {
    ASSERT_EQ(zone->Pool().size(), count);
    for (const auto& fx : zone->Pool()) {
      ASSERT_TRUE(fx) << "a gone effect is back in the pool";
      EXPECT_EQ(fx->transform()->parent(), zone->transform());
      EXPECT_FALSE(fx->gameObject()->activeSelf());
    }
  }
};

// Zones stood under a truck: deaf for their first second, then they take its tyres, on ice
// without grip and in mud with drag for both tyres.
TEST_F(IceMudTest, AZoneUnderATruckTakesItsTyresOnlyAfterItsFirstSecond) {
  struct Case {
    TE type;
    int id;
    PlayerType side;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {TE::Ice, 0, PlayerType::Player,
       {"VORN| Trap Ice 0 takes player tyre Wheel", "VORN| Trap Ice 0 takes player tyre Wheel"}},
      {TE::Mud, 1, PlayerType::Enemy,
       {"VORN| Trap Mud 1 takes enemy tyre Wheel", "VORN| Trap Mud 1 sets the enemy body's drag to 2",
        "VORN| Trap Mud 1 takes enemy tyre Wheel", "VORN| Trap Mud 1 sets the enemy body's drag to 4"}},
  };
  Fight();
  ASSERT_EQ(Options().MudValue, 2) << "the shipped drag per tyre";
  for (const Case& c : cases) {
    SCOPED_TRACE(TrapEnumTypeName(c.type));
    const TruckManager* record = TruckManager::OfSide(c.side);
    const std::vector<GameItem*> tyres = Tyres(record);
    ASSERT_EQ(tyres.size(), 2u);
    const float middle = (tyres[0]->transform()->position().x + tyres[1]->transform()->position().x) / 2;
    trucktest::LogLines log("Trap ");
    Ice* zone = Zone(c.type, c.id, Vector3(middle, 0, 0));
    Seconds(0.9);
    EXPECT_TRUE(zone->TiresOf(c.side).empty());
    EXPECT_FALSE(WheelOf(tyres[0])->OnIce);
    EXPECT_EQ(BodyDrag(record), 0);
    Seconds(0.3);
    EXPECT_EQ(zone->TiresOf(c.side).size(), 2u);
    EXPECT_EQ(WheelOf(tyres[0])->OnIce, c.type == TE::Ice);
    EXPECT_EQ(WheelOf(tyres[1])->OnIce, c.type == TE::Ice);
    EXPECT_EQ(BodyDrag(record), c.type == TE::Mud ? 4 : 0);
    EXPECT_EQ(log.lines, c.lines);
  }
}

// The zone moves off from under the truck: the tyres are let go, the sprays come home, ice gives
// the grip back, and mud leaves grip alone but drops the drag.
TEST_F(IceMudTest, LeavingIceRestoresGripLeavingMudDoesNot) {
  struct Case {
    TE type;
    bool onIceAfter;  // before the mud zone, each wheel was set on ice by something else
  };
  Fight();
  const std::vector<GameItem*> tyres = Tyres(PlayerRecord());
  const float middle = (tyres[0]->transform()->position().x + tyres[1]->transform()->position().x) / 2;
  for (const Case c : {Case{TE::Ice, false}, Case{TE::Mud, true}}) {
    SCOPED_TRACE(TrapEnumTypeName(c.type));
    if (c.type == TE::Mud)
      for (GameItem* tyre : tyres) WheelOf(tyre)->OnIce = true;
    Ice* zone = Zone(c.type, 0, Vector3(middle, 0, 0));
    Seconds(1.2);
    ASSERT_EQ(zone->playerTires.size(), 2u);
    EXPECT_EQ(zone->Pool().size(), 2u);
    trucktest::LogLines log("Trap ");
    zone->transform()->SetPosition(kAside);
    Frames(3);
    EXPECT_TRUE(zone->playerTires.empty());
    ExpectPoolWhole(zone, 4);
    for (GameItem* tyre : tyres) EXPECT_EQ(WheelOf(tyre)->OnIce, c.onIceAfter);
    EXPECT_EQ(BodyDrag(PlayerRecord()), 0);
    const std::string name = TrapTemplates::TemplateName(c.type, 0);
    EXPECT_EQ(log.With("VORN| " + name + " lets player tyre Wheel go").size(), 2u);
    world->DestroyImmediate(zone->gameObject());
  }
}

// Only the side layers' tyres count: bodies, blocks, weapons and a tyre's hit sphere do nothing.
TEST_F(IceMudTest, OtherPartsChangeNothing) {
  Fight();
  GameItem* gun = FreePart(T::Gun, kAside);
  gun->gameObject()->SetLayer(Vornik::Layers::PlayerLayer);
  const std::vector<eng::Collider*> others = {
      ColliderOf(PartOf(PlayerRecord(), T::Body)), ColliderOf(PartOf(PlayerRecord(), T::Block)),
      ColliderOf(PartOf(EnemyRecord(), T::Body)),  ColliderOf(PartOf(EnemyRecord(), T::ShortCircularSaw)),
      ColliderOf(gun),
      static_cast<Vornik::QV::GameItems::Wheel*>(Tyres(PlayerRecord())[0])
          ->wheel_hit_Collider->GetComponent<eng::Collider>(),
  };
  for (const TE type : {TE::Ice, TE::Mud}) {
    SCOPED_TRACE(TrapEnumTypeName(type));
    Ice* zone = ZoneAside(type);
    trucktest::LogLines log("Trap ");
    for (eng::Collider* other : others) {
      ASSERT_NE(other, nullptr);
      zone->OnTriggerStay(other);
      zone->OnTriggerExit(other);
    }
    EXPECT_TRUE(zone->playerTires.empty());
    EXPECT_TRUE(zone->enemyTires.empty());
    ExpectPoolWhole(zone, 4);
    EXPECT_EQ(BodyDrag(PlayerRecord()), 0);
    EXPECT_EQ(BodyDrag(EnemyRecord()), 0);
    EXPECT_TRUE(log.lines.empty());
  }
}

// Each side is held to the limit on its own: three player tyres never keep an enemy tyre out.
TEST_F(IceMudTest, EachSideCountsItsOwnTyresAgainstTheLimit) {
  Fight(kFourTyres);
  const std::vector<GameItem*> player = Tyres(PlayerRecord());
  const std::vector<GameItem*> enemy = Tyres(EnemyRecord());
  ASSERT_EQ(player.size(), 4u);
  struct Case {
    int limit;
    size_t players, enemies;
  };
  for (const Case c : {Case{3, 3, 1}, Case{1, 1, 1}}) {
    SCOPED_TRACE(c.limit);
    Ice* zone = ZoneAside(TE::Ice);
    zone->listMaxCount = c.limit;
    Stay(zone, {player[0], player[1], player[2], player[3], enemy[0]});
    EXPECT_EQ(zone->playerTires.size(), c.players);
    EXPECT_EQ(zone->enemyTires.size(), c.enemies);
    EXPECT_TRUE(WheelOf(enemy[0])->OnIce);
    EXPECT_FALSE(WheelOf(player[3])->OnIce) << "the fourth player tyre is over the limit";
    world->DestroyImmediate(zone->gameObject());
  }
}

// A tyre takes the effect of its kind at its own spot; with the pool empty it is not held, and the
// mud counts only the tyres it holds.
TEST_F(IceMudTest, FourTyresAndTwoEffectsGiveDragForTwo) {
  Fight(kFourTyres);
  const std::vector<GameItem*> tyres = Tyres(PlayerRecord());
  struct Case {
    TE type;
    float drag;
  };
  for (const Case c : {Case{TE::Mud, 4}, Case{TE::Ice, 0}}) {
    SCOPED_TRACE(TrapEnumTypeName(c.type));
    Ice* zone = ZoneAside(c.type);
    zone->listMaxCount = 4;
    zone->Pool().resize(2);
    Stay(zone, {tyres[0], tyres[1], tyres[2], tyres[3]});
    ASSERT_EQ(zone->playerTires.size(), 2u);
    EXPECT_TRUE(zone->Pool().empty());
    EXPECT_EQ(BodyDrag(PlayerRecord()), c.drag);
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(WheelOf(tyres[i])->OnIce, c.type == TE::Ice && i < 2) << i;
    for (const TireWithFX& entry : zone->playerTires) {
      EXPECT_EQ(entry.Fx->transform()->parent(), entry.Tire->transform());
      EXPECT_TRUE(entry.Fx->gameObject()->activeSelf());
      trucktest::ExpectVectorNear(entry.Fx->transform()->localPosition(),
                                  entry.Tire->Type == T::Wheel ? zone->tire1 : zone->tire2);
    }
    EXPECT_EQ(zone->playerTires[0].Tire->Type, T::Wheel_2);
    world->DestroyImmediate(zone->gameObject());
    for (GameItem* tyre : tyres) WheelOf(tyre)->OnIce = false;
    Body(PlayerRecord())->SetDrag(0);
  }
}

// A tyre that dies in a zone hands its effect back and its listener goes; in mud the truck drags
// for the tyres it still has there.
TEST_F(IceMudTest, ATyreDyingInTheZone) {
  Fight();
  const std::vector<GameItem*> tyres = Tyres(PlayerRecord());
  const int listeners = tyres[0]->OnItemDead.ListenerCount();
  for (const TE type : {TE::Ice, TE::Mud}) {
    SCOPED_TRACE(TrapEnumTypeName(type));
    Ice* zone = ZoneAside(type);
    Stay(zone, {tyres[0], tyres[1]});
    ASSERT_EQ(zone->playerTires.size(), 2u);
    EXPECT_EQ(tyres[0]->OnItemDead.ListenerCount(), listeners + 1);
    if (type == TE::Mud) {
      EXPECT_EQ(BodyDrag(PlayerRecord()), 4);
      trucktest::LogLines log("Trap ");
      tyres[0]->DecreaseHealth("test", 1e6f, false);
      EXPECT_EQ(BodyDrag(PlayerRecord()), 2) << "the dead tyre no longer drags the truck";
      EXPECT_EQ(log.With("VORN| Trap Mud 0 sets the player body's drag to 2").size(), 1u);
      EXPECT_EQ(tyres[0]->OnItemDead.ListenerCount(), listeners);
    } else {
      zone->OnTriggerExit(ColliderOf(tyres[0]));
      EXPECT_EQ(tyres[0]->OnItemDead.ListenerCount(), listeners) << "a let-go tyre keeps no listener";
      world->DestroyImmediate(zone->gameObject());
      continue;
    }
    ASSERT_EQ(zone->playerTires.size(), 1u);
    EXPECT_EQ(zone->playerTires[0].Tire.Get(), tyres[1]);
    ExpectPoolWhole(zone, 3);
  }
}

// A tyre that has just died still stands on its side's layer until its debris takes its place at
// the end of the frame: the zone never hands it an effect that would go with it.
TEST_F(IceMudTest, ADeadTyreIsNeverTaken) {
  Fight(trucktest::kSixParts, true);
  GameItem* tyre = Tyres(PlayerRecord())[0];
  Ice* zone = ZoneAside(TE::Mud);
  tyre->DecreaseHealth("test", 1e6f, false);
  ASSERT_EQ(tyre->gameObject()->layer(), Vornik::Layers::PlayerLayer) << "debris stands in for this tyre";
  Stay(zone, {tyre});
  EXPECT_TRUE(zone->playerTires.empty());
  Frames(1);
  ExpectPoolWhole(zone, 4);
}

// A tyre whose object goes without dying takes its effect along: its entry goes, and no gone
// effect ever comes back to the pool, so the next tyre still gets a live one.
TEST_F(IceMudTest, AGoneTyreLeavesNoGoneEffectInThePool) {
  Fight(kFourTyres);
  const std::vector<GameItem*> tyres = Tyres(PlayerRecord());
  Ice* zone = ZoneAside(TE::Mud);
  zone->listMaxCount = 4;
  Stay(zone, {tyres[0], tyres[1], tyres[2]});
  ASSERT_EQ(zone->playerTires.size(), 3u);
  world->DestroyImmediate(tyres[0]->gameObject());
  world->DestroyImmediate(tyres[1]->gameObject());
  Frames(1);
  ASSERT_EQ(zone->playerTires.size(), 1u) << "every gone tyre's entry goes in one pass";
  ExpectPoolWhole(zone, 1);
  EXPECT_EQ(BodyDrag(PlayerRecord()), 2);
  Stay(zone, {tyres[3]});
  ASSERT_EQ(zone->playerTires.size(), 2u);
  EXPECT_TRUE(zone->playerTires[1].Fx);
  EXPECT_TRUE(zone->Pool().empty());
}

// A zone that goes before its tyres takes its listeners off them and gives their grip back; a
// tyre dying afterwards reaches no zone.
TEST_F(IceMudTest, AZoneThatGoesFirstLeavesNoListener) {
  Fight();
  const std::vector<GameItem*> tyres = Tyres(PlayerRecord());
  const int listeners = tyres[0]->OnItemDead.ListenerCount();
  Ice* zone = ZoneAside(TE::Ice);
  Stay(zone, {tyres[0]});
  ASSERT_EQ(tyres[0]->OnItemDead.ListenerCount(), listeners + 1);
  world->DestroyImmediate(zone->gameObject());
  EXPECT_EQ(tyres[0]->OnItemDead.ListenerCount(), listeners);
  EXPECT_FALSE(WheelOf(tyres[0])->OnIce);
  tyres[0]->DecreaseHealth("test", 1e6f, false);
  Frames(2);
  EXPECT_TRUE(tyres[0]->IsDie);
}

// The drag grows by MudValue per tyre held and stops at MaxMudDragValue.
TEST_F(IceMudTest, TheMudDragStopsAtItsCeiling) {
  struct Case {
    float perTyre, ceiling;
    int tyres;
    float drag;
  };
  const Case cases[] = {{2, 6, 1, 2}, {2, 6, 3, 6}, {2, 6, 4, 6}, {1.5f, 10, 4, 6}, {2, 5, 3, 5}, {0, 6, 2, 0},
                        {2, 0, 2, 0}, {-1, 6, 2, 0}};
  Fight(kFourTyres);
  const std::vector<GameItem*> tyres = Tyres(PlayerRecord());
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.perTyre << " per tyre, " << c.ceiling << " at most, " << c.tyres << " tyres");
    Options().MudValue = c.perTyre;
    Options().MaxMudDragValue = c.ceiling;
    Body(PlayerRecord())->SetDrag(0.5f);
    Ice* zone = ZoneAside(TE::Mud);
    zone->listMaxCount = 4;
    for (int i = 0; i < c.tyres; ++i) Stay(zone, {tyres[static_cast<size_t>(i)]});
    EXPECT_FLOAT_EQ(BodyDrag(PlayerRecord()), c.drag);
    world->DestroyImmediate(zone->gameObject());
  }
}

// Every frame the spray turns against the tyre's way and grows with its speed, full at 3 units a
// second; the enemy's tyres face the world's way as the player's do.
TEST_F(IceMudTest, TheSprayTurnsAgainstTheTyresWayAndGrowsWithItsSpeed) {
  struct Case {
    Vector3 velocity;
    float yaw;  // the tyre turned about the vertical
    bool right;
    float rate;
  };
  const Case cases[] = {{{1.5f, 0, 0}, 0, true, 24},  {{-1.5f, 0, 0}, 0, false, 24},   {{6, 0, 0}, 0, true, 48},
                        {{0, 0, 0}, 0, true, 0},      {{-0.3f, 0.4f, 0}, 0, false, 8}, {{1.5f, 0, 0}, 180, false, 24}};
  Fight();
  Ice* zone = ZoneAside(TE::Ice);
  GameItem* player = Tyres(PlayerRecord())[0];
  GameItem* enemy = Tyres(EnemyRecord())[0];
  Stay(zone, {player, enemy});
  ASSERT_EQ(zone->playerTires.size(), 1u);
  ASSERT_EQ(zone->enemyTires.size(), 1u);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.velocity.x << ", " << c.velocity.y << " turned " << c.yaw);
    for (GameItem* tyre : {player, enemy}) {
      tyre->Rb->SetVelocity(c.velocity);
      tyre->transform()->SetRotation(eng::Quaternion::Euler(0, c.yaw, 0));
    }
    zone->Update();
    const Vector3 spray = eng::Quaternion::Euler(c.right ? zone->rightLocal : zone->leftLocal) * Vector3::forward();
    for (const TireWithFX* entry : {&zone->playerTires[0], &zone->enemyTires[0]}) {
      trucktest::ExpectVectorNear(entry->Fx->transform()->localRotation() * Vector3::forward(), spray);
      EXPECT_NEAR(entry->Fx->emission.rateOverTime, c.rate, 1e-3f);
    }
  }
}

}  // namespace
