// The battle quest's opponent: built once per scene when its panel first opens, shown again on
// later openings, swapped back for the level's opponent when the panel closes, and always fought
// as a truck, even on a level whose own opponent is a robot boss.
#include "tests/opponents/EnemyFixture.hpp"
#include "tests/opponents/TestBosses.hpp"
#include "truck/parts/GameItemClasses.hpp"

namespace {

using enemytest::EnemyFixture;
using enemytest::EnemyManager;
using enemytest::Part;
using enemytest::Record;
using enemytest::SmallTruck;
using T = GameItemTypeEnum;
using L = ItemLevelType;
using Kind = EnemyManager::OpponentKind;

class EnemyQuestTest : public EnemyFixture {
 protected:
  // Registered up front, because the boss test builds records that name these bosses.
  EnemyQuestTest() { enemytest::RegisterTestBosses(); }

  // Objects already marked for destruction are passed over, since they stay in the world's list
  // for a while and would inflate the count.
  int ObjectsNamed(const std::string& name) const {
    int n = 0;
    for (const eng::Object* o : world->objects())
      if (o && !o->IsDestroying() && o->name == name) ++n;
    return n;
  }
  // The menu flag is set before the manager is called, here and in CloseQuest, so the manager
  // already meets the menu's new state during the swap.
  void OpenQuest(const EnemyData& data) {
    quest->IsBattleQuestMenuOpened = true;
    EnemyManager::CreateOrEnableBattleQuestEnemy(data);
  }
  void CloseQuest() {
    quest->IsBattleQuestMenuOpened = false;
    EnemyManager::EnableCurrentEnemy();
  }
};

TEST_F(EnemyQuestTest, TheQuestTruckIsBuiltOnceAndTheLevelsOpponentComesBack) {
  Build(SmallTruck(4));
  eng::Object* level = TruckObject();
  // List and body are saved before the quest opens, because record then switches to the quest
  // truck's own. Finding the same ones after closing shows that the level's truck was only hidden,
  // not built again.
  const SharedGameItemList levelParts = record->ItemsList();
  GameItem* levelBody = record->GetBody();

  OpenQuest(Record(7, {Part(T::Body, 1.5f, 1.5f), Part(T::Wheel, 0.5f, 0.5f), Part(T::Wheel, 1.5f, 0.5f),
                       Part(T::Block, 0.5f, 1.5f)}));
  eng::Object* questTruck = TruckObject();
  ASSERT_NE(questTruck, nullptr);
  EXPECT_EQ(questTruck->name, "Battle Enemy 7");
  EXPECT_EQ(questTruck->transform().position(), enemy->enemyCreationPoint);
  EXPECT_FALSE(level->activeSelf());
  EXPECT_EQ(Parts().size(), 4u);
  GameItem* questBody = record->GetBody();
  EXPECT_NE(questBody, levelBody);
  EXPECT_EQ(enemy->battleEnemyTruck.Truck.Get(), questTruck);
  EXPECT_EQ(enemy->battleEnemyTruck.Items, record->ItemsList());

  CloseQuest();
  EXPECT_TRUE(level->activeSelf());
  EXPECT_FALSE(questTruck->activeSelf());
  EXPECT_EQ(record->ItemsList(), levelParts) << "the level's own list again";
  EXPECT_EQ(record->GetBody(), levelBody);
  EXPECT_EQ(TruckObject(), level);

  // Another record on the second opening: the truck of this scene is shown, none is built.
  OpenQuest(Record(8, {Part(T::Body, 0.5f, 1.5f), Part(T::Track, 0.5f, 0.5f)}));
  // Record 8 has two parts and record 7 had four, so the count of four below confirms that the
  // first truck is shown and the new record is not used.
  EXPECT_EQ(ObjectsNamed("Battle Enemy 8"), 0);
  EXPECT_EQ(ObjectsNamed("Battle Enemy 7"), 1);
  EXPECT_TRUE(questTruck->activeSelf());
  EXPECT_FALSE(level->activeSelf());
  EXPECT_EQ(record->GetBody(), questBody);
  EXPECT_EQ(TruckObject(), questTruck);
  EXPECT_EQ(Parts().size(), 4u);

  CloseQuest();
  EXPECT_EQ(record->GetBody(), levelBody);
}

TEST_F(EnemyQuestTest, OnABonusLevelTheQuestTruckHasItsOwnBodyAndTiers) {
  SetLevel(25);
  // The Gold tier for blocks is set before either truck is built, so it is in force for both. The
  // quest truck's parts must still all come out Plastic, untouched by the level's upgrades and its
  // bonus body.
  Game().CurrentAutoBalance.EnemySimpleItemsUpgradeData = {{T::Block, L::Gold}};
  Build(SmallTruck(25));
  EXPECT_TRUE(record->GetBody()->IsBonusItem);

  OpenQuest(SmallTruck(3));
  GameItem* body = record->GetBody();
  ASSERT_NE(body, nullptr);
  EXPECT_FALSE(body->IsBonusItem);
  EXPECT_EQ(dynamic_cast<Vornik::QV::GameItems::BonusBox*>(body), nullptr);
  for (const GameItem* p : Parts()) EXPECT_EQ(p->ItemLevelTYPE, L::Plastic) << GameItemTypeName(p->Type);
}

TEST_F(EnemyQuestTest, OnARobotBossLevelTheQuestOpponentIsFoughtAsATruck) {
  for (const char* boss : {enemytest::kTestBoss1, enemytest::kTestBoss2}) {
    SCOPED_TRACE(boss);
    SetLevel(30);
    // The quest truck is built once and then reused, so its record is emptied here; the second
    // boss's pass then builds its own truck.
    enemy->battleEnemyTruck = TruckData();
    Build(Record(30, {}, boss));
    const Kind levelKind = enemy->ActiveOpponent();
    ASSERT_NE(levelKind, Kind::Truck);
    ASSERT_TRUE(enemy->IsActiveRobotBoss());

    OpenQuest(SmallTruck(9));
    EXPECT_EQ(enemy->ActiveOpponent(), Kind::Truck);
    EXPECT_FALSE(enemy->IsActiveRobotBoss()) << "the truck builder joins and places it as a truck";
    EXPECT_TRUE(enemy->IsRobotBoss()) << "the level's opponent is still the boss";

    // Fight: the whole placement routine, then every part dynamic (none held as on a boss).
    for (GameItem* p : Parts()) p->GetComponent<eng::Rigidbody>()->SetIsKinematic(false);
    // The parts were made dynamic just before, so finding them all kinematic now can only be the
    // work of the placement. MakeItemsPhysicsDynamic must then release every one of them.
    EnemyManager::PlaceEnemyAtPoint();
    EXPECT_EQ(KinematicFlags(), std::vector<bool>(Parts().size(), true));
    EnemyManager::MakeItemsPhysicsDynamic();
    EXPECT_EQ(KinematicFlags(), std::vector<bool>(Parts().size(), false));
    // A tenth of a second passes before the last checks, so a delayed step that froze the parts
    // again or moved the truck's root away from (4, 0, 0) would show.
    Seconds(0.1);
    EXPECT_EQ(TruckObject()->name, "Battle Enemy 9");
    EXPECT_EQ(TruckObject()->transform().position(), eng::Vector3(4, 0, 0));
    EXPECT_EQ(KinematicFlags(), std::vector<bool>(Parts().size(), false));

    CloseQuest();
    EXPECT_EQ(enemy->ActiveOpponent(), levelKind);
    EXPECT_TRUE(enemy->IsActiveRobotBoss());
    EXPECT_EQ(record->GetBody()->IsRobotBossBody, true);

    eng::Destroy(enemy->battleEnemyTruck.Truck.Get());
    // The level's kind picks the getter for the boss this pass built. Destruction is deferred, so
    // one frame is run to have both opponents gone before the next boss is built.
    eng::Destroy(levelKind == Kind::Boss1 ? enemy->GetBoss1()->gameObject() : enemy->GetBoss2()->gameObject());
    Frames(1);
  }
}

}  // namespace
