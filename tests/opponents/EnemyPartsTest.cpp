// How a truck opponent is made from its part list: each part's type and tier (the auto-balance
// tiers, the bonus box, new game+), its place in the truck, and the truck it hangs under.
#include "opponents/Boss1.hpp"
#include "tests/opponents/EnemyFixture.hpp"
#include "truck/parts/GameItemClasses.hpp"

namespace {

using enemytest::EnemyFixture;
using enemytest::EnemyManager;
using enemytest::Part;
using enemytest::Record;
using L = ItemLevelType;
using T = GameItemTypeEnum;
using eng::Vector3;

// What a built part is: its type, tier and bonus flag.
struct Seen {
  T type;
  // The tier the part was built with, after the balance lists and new game+ have been applied,
  // which may differ from the record's.
  L tier;
  bool bonus;
};

// One record is built under different settings, and what came out is read back as Seen values in
// list order, so a whole truck is compared with one row of the table.
class EnemyPartsTest : public EnemyFixture {
 protected:
  // Body Gold in the simple list; Block Iron; Gun Iron in the simple list and Gold in the weapon one.
  void BalanceLists() {
    auto& balance = Game().CurrentAutoBalance;
    // The gun is in both lists with different tiers, so its result tells which list won.
    balance.EnemySimpleItemsUpgradeData = {{T::Body, L::Gold}, {T::Block, L::Iron}, {T::Gun, L::Iron}};
    balance.EnemyWeaponItemsUpgradeData = {{T::Gun, L::Gold}};
  }
  // One of each kind the lists name, and a wheel they do not.
  EnemyData Balanced() {
    // The wheel starts as Iron while the others start as Plastic. No list names it, so outside new
    // game+ it must stay Iron.
    return Record(3, {Part(T::Body, 2.5f, 1.5f), Part(T::Block, 1.5f, 1.5f), Part(T::Gun, 1.5f, 2.5f),
                      Part(T::Wheel, 2.5f, 0.5f, L::Iron)});
  }
  std::vector<Seen> Built() const {
    std::vector<Seen> out;
    for (const GameItem* p : Parts()) out.push_back({p->Type, p->ItemLevelTYPE, p->IsBonusItem});
    return out;
  }
};

// GoogleTest needs this to compare the vectors and the PrintTo below to show them readably on a
// failure. Both must stay in the namespace of Seen to be found.
bool operator==(const Seen& a, const Seen& b) {
  return a.type == b.type && a.tier == b.tier && a.bonus == b.bonus;
}
void PrintTo(const Seen& s, std::ostream* os) {
  *os << GameItemTypeName(s.type) << "/" << ItemLevelTypeName(s.tier) << (s.bonus ? "/bonus" : "");
}

TEST_F(EnemyPartsTest, TypesAndTiersFollowTheLevelTheQuestMenuAndNewGamePlus) {
  struct Case {
    const char* name;
    int level;
    bool questMenu;
    bool newGamePlus;
    std::vector<Seen> parts;  // in list order
  };
  // In the first case the gun is Iron in the simple list and Gold in the weapon list and ends up
  // Gold. Level 15 is a bonus level, but an open quest menu suppresses the bonus box there. New
  // game+ overrides the tiers of the lists and the record, even the wheel's Iron, yet keeps the
  // bonus box.
  const Case cases[] = {
      {"a level: the weapon list wins for a type in both", 3, false, false,
       {{T::Body, L::Gold, false}, {T::Block, L::Iron, false}, {T::Gun, L::Gold, false}, {T::Wheel, L::Iron, false}}},
      {"a bonus level: the body is a plastic bonus box, no list is read", 15, false, false,
       {{T::Body, L::Plastic, true}, {T::Block, L::Plastic, false}, {T::Gun, L::Plastic, false},
        {T::Wheel, L::Iron, false}}},
      {"the quest menu open: no list, no bonus box", 15, true, false,
       {{T::Body, L::Plastic, false}, {T::Block, L::Plastic, false}, {T::Gun, L::Plastic, false},
        {T::Wheel, L::Iron, false}}},
      {"new game+: every part diamond", 3, false, true,
       {{T::Body, L::Diamond, false}, {T::Block, L::Diamond, false}, {T::Gun, L::Diamond, false},
        {T::Wheel, L::Diamond, false}}},
      {"new game+ on a bonus level: a diamond bonus box", 15, false, true,
       {{T::Body, L::Diamond, true}, {T::Block, L::Diamond, false}, {T::Gun, L::Diamond, false},
        {T::Wheel, L::Diamond, false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetLevel(c.level);
    // The lists are filled in for each case, also where they must be ignored: a block that stays
    // Plastic on level 15 proves that they were not read.
    BalanceLists();
    // The menu flag and new game+ are read while the truck is built, so both are set before Build.
    quest->IsBattleQuestMenuOpened = c.questMenu;
    SetNewGamePlus(c.newGamePlus);
    Build(Balanced());
    EXPECT_EQ(Built(), c.parts);
    GameItem* body = record->GetBody();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->Type, T::Body);
    const bool boxClass = dynamic_cast<Vornik::QV::GameItems::BonusBox*>(body) != nullptr;
    // Entry 0 of each row is the body, as it comes first in the record.
    EXPECT_EQ(boxClass, c.parts[0].bonus) << "the bonus box is made from its own template";
    // The old truck is destroyed and a frame run before the next case builds its own.
    eng::Destroy(TruckObject());
    Frames(1);
  }
}

TEST_F(EnemyPartsTest, PartsStandAtTheirPointsMirroredUnderTheParkedTruck) {
  // Two bodies, at entries 1 and 4, show which one the truck takes as its own.
  EnemyData data = Record(12, {Part(T::Wheel, 0.5f, 0.5f), Part(T::Body, 1.5f, 1.5f), Part(T::Wheel, 1.5f, 0.5f),
                               Part(T::Track, 2.5f, 0.5f), Part(T::Body, 0.5f, 1.5f)});
  // The scale is set to be ignored, the rotation on the track to be kept.
  data.PrefabData.EnemyGameItems[0].LocalScale = Vector3(2, 2, 2);
  data.PrefabData.EnemyGameItems[3].LocalEulerRotation = Vector3(0, 0, 180);
  Build(data);

  eng::Object* truck = TruckObject();
  ASSERT_NE(truck, nullptr);
  EXPECT_EQ(truck->name, "Enemy 12");
  EXPECT_EQ(truck->transform().position(), enemy->enemyCreationPoint);
  EXPECT_FALSE(enemy->IsRobotBoss());
  EXPECT_EQ(enemy->ActiveOpponent(), EnemyManager::OpponentKind::Truck);

  const auto parts = Parts();
  ASSERT_EQ(parts.size(), 5u);
  EXPECT_EQ(record->GetBody(), parts[4]) << "of two bodies the later one is the truck's body";
  const char* names[] = {"Wheel", "Body", "Wheel", "Track", "Body"};
  for (size_t i = 0; i < parts.size(); ++i) {
    SCOPED_TRACE(i);
    const GameItem* p = parts[i];
    const EnemyGameItemData& entry = data.PrefabData.EnemyGameItems[i];
    EXPECT_EQ(p->gameObject()->name, names[i]);
    EXPECT_EQ(p->transform()->parent(), &truck->transform());
    EXPECT_EQ(p->transform()->localPosition(), entry.GridPoint);
    EXPECT_EQ(p->transform()->localScale(), Vector3::one()) << "whatever the entry's scale";
    EXPECT_EQ(p->GridPoint, entry.GridPoint);
    EXPECT_EQ(p->BeforeGridPoint, entry.GridPoint);
    EXPECT_EQ(p->PlayerTYPE, PlayerType::Enemy);
    EXPECT_TRUE(Kinematic(p));
    ASSERT_FALSE(p->graphics.empty());
    // The mirroring is done on the models alone, with an x scale of -1. The part keeps a scale of
    // one, so its local position still equals its grid point.
    for (const auto& model : p->graphics) EXPECT_EQ(model->transform().localScale(), Vector3(-1, 1, 1));
  }
  EXPECT_EQ(parts[3]->transform()->localRotation(), eng::Quaternion::Euler(Vector3(0, 0, 180)));
  EXPECT_EQ(enemy->enemyTruck.Truck.Get(), truck);
  EXPECT_EQ(enemy->enemyTruck.Body.Get(), parts[4]);
  // The truck data and the record must hold the same list and not two equal ones, or a part
  // removed from one would stay in the other.
  EXPECT_EQ(enemy->enemyTruck.Items, record->ItemsList()) << "one list for every reader";
  EXPECT_EQ(enemy->enemyTruck.Controller.Get(), record->GetTruckController());
  EXPECT_NE(truck->GetComponent<Vornik::QV::Truck::TruckInputAI>(), nullptr) << "the enemy drives itself";
}

TEST_F(EnemyPartsTest, ABossWhoseTemplateIsMissingIsBuiltFromItsPartList) {
  // The part list is a complete truck with a body, so the missing template alone decides what
  // happens and the fallback for records without a body is not involved.
  Build(Record(30, {Part(T::Body, 1.5f, 1.5f), Part(T::Wheel, 0.5f, 0.5f), Part(T::Wheel, 1.5f, 0.5f),
                    Part(T::Block, 0.5f, 1.5f)},
               "No Such Boss"));
  EXPECT_TRUE(Logged("VORN| Enemy 30: boss template No Such Boss is missing; its part list is built as a truck"));
  EXPECT_FALSE(enemy->IsRobotBoss());
  EXPECT_EQ(enemy->GetBoss1(), nullptr);
  EXPECT_EQ(enemy->ActiveOpponent(), EnemyManager::OpponentKind::Truck);
  EXPECT_EQ(Parts().size(), 4u);
  ASSERT_NE(record->GetBody(), nullptr);
  EXPECT_EQ(TruckObject()->name, "Enemy 30");

  // A template that makes no boss is not kept either.
  eng::World::RegisterTemplate("Test Statue", [](eng::Object&) {});
  eng::Destroy(TruckObject());
  Frames(1);
  // Emptied so that the next message must come from the second build.
  log.clear();
  Build(Record(40, {Part(T::Body, 0.5f, 1.5f), Part(T::Track, 0.5f, 0.5f)}, "Test Statue"));
  EXPECT_TRUE(Logged("VORN| Enemy 40: template Test Statue makes no robot boss; its part list is built as a truck"));
  EXPECT_FALSE(enemy->IsRobotBoss());
  // The template does make an object before it turns out to be no boss, and that object must be
  // gone again right after Build.
  EXPECT_EQ(world->Find("Test Statue"), nullptr);
  EXPECT_EQ(TruckObject()->name, "Enemy 40");
  EXPECT_EQ(Parts().size(), 2u);
}

// A record can name far more parts than any grid holds: only one part per cell of the largest
// grid is built, so the truck, its welds and its walks stay the size of a grid.
TEST_F(EnemyPartsTest, ARecordOfTenThousandPartsBuildsOnlyWhatAGridHolds) {
  std::vector<EnemyGameItemData> parts{Part(T::Body, 2.5f, 1.5f)};
  // The loop fills a square of 100 by 100 cells row by row, far past the grid. The part with i =
  // 102 lands on (2.5, 1.5), the cell the body already has.
  for (int i = 0; parts.size() < 10000; ++i)
    parts.push_back(Part(i % 3 ? T::Block : T::Wheel, 0.5f + static_cast<float>(i % 100), 0.5f + static_cast<float>(i / 100)));
  // Both ways of building an opponent must keep the limit.
  for (const bool quest : {false, true}) {
    SCOPED_TRACE(quest ? "the battle quest's opponent" : "the level's opponent");
    // The two builds log the same text, so the first one's line must not count for the second.
    log.clear();
    if (quest)
      EnemyManager::CreateOrEnableBattleQuestEnemy(Record(9, parts));
    else
      Build(Record(9, parts));
    const std::vector<GameItem*> built = Parts();
    // The body and 79 parts of the loop fill the cells. Of the 9999 loop parts 9919 stand off the
    // grid and one on the body's cell, which makes the 9920 in the log line.
    EXPECT_EQ(built.size(), 80u) << "one part on each of the 10 x 8 cells";
    ASSERT_NE(record->GetBody(), nullptr);
    // The body comes first in the record and so keeps its cell against the later part; if the
    // later one won, the truck would have no body.
    EXPECT_EQ(record->GetBody()->transform()->localPosition(), Vector3(2.5f, 1.5f, 0));
    for (const GameItem* p : built) {
      EXPECT_LT(p->GridPoint.x, 10);
      EXPECT_LT(p->GridPoint.y, 8);
    }
    EXPECT_TRUE(Logged("VORN| Enemy 9: 9920 of its 10000 parts stand off the 10 x 8 cells of a grid or on a cell "
                       "already taken; they are left out"));
  }
}

}  // namespace
