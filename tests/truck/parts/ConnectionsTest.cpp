// What hangs on the body: the search over one side's joint records, in the build (marks only) and
// in the fight (the parts cut off die as "wrong_placement").
#include <algorithm>
#include <map>
#include <string>

#include "tests/truck/TruckFixture.hpp"
#include "truck/parts/ConnectionsManager.hpp"

namespace {

using T = GameItemTypeEnum;
using trucktest::TruckFixture;

class ConnectionsTest : public TruckFixture {
 protected:
  ConnectionsTest() { manager = world->CreateObject("Connections")->AddComponent<ConnectionsManager>(); }

  // Parts named by one letter, numbered in the order given; "B" is the body.
  void Parts(const std::string& names) {
    for (char name : names) {
      GameItem* part = MakePart(name == 'B' ? T::Body : T::Block);
      part->gameObject()->name = std::string(1, name);
      part->ConnectionID = static_cast<int>(name);
      byName[name] = part;
    }
  }
  // A record in from's list: from's connector met to.
  void Meets(char from, char to) {
    ConnectedJointsData record;
    record.idItemA = byName[from]->ConnectionID;
    record.idItemB = byName[to]->ConnectionID;
    byName[from]->ConnectedJointsList.push_back(record);
  }
  std::string Loose(const std::string& order) {
    std::vector<GameItem*> list;
    for (char name : order) list.push_back(byName[name]);
    manager->SetupTempPlayerConnections(list);
    std::string loose;
    manager->CheckPlayerConnectionsAndReturnCallback([&loose](ConnectionController&, const GameItemList& parts) {
      for (const auto& part : parts) loose += part->gameObject()->name;
    });
    return loose;
  }
  ConnectionsManager* manager = nullptr;
  std::map<char, GameItem*> byName;
};

TEST_F(ConnectionsTest, WhatIsCutOffDoesNotDependOnTheOrderOfTheParts) {
  // One-way records: x meets the body, y meets x, z meets y; w and v only meet each other.
  Parts("Bxyzwvq");
  Meets('x', 'B');
  Meets('y', 'x');
  Meets('z', 'y');
  Meets('w', 'v');
  Meets('v', 'w');
  for (const std::string order : {"Bxyzwvq", "Bzyxqvw", "qwvzyxB", "yBzwxqv"}) {
    std::string loose = Loose(order);
    std::sort(loose.begin(), loose.end());
    EXPECT_EQ(loose, "qvw") << order;  // the pair and the part without records, never the chain or the body
  }
}

TEST_F(ConnectionsTest, ADeadPartCarriesNothing) {
  Parts("Bxyz");
  Meets('x', 'B');
  Meets('y', 'x');
  Meets('z', 'y');
  byName['x']->IsDie = true;  // its own records gone with it; y still names it
  byName['x']->ConnectedJointsList.clear();
  std::string loose = Loose("Bxyz");
  std::sort(loose.begin(), loose.end());
  EXPECT_EQ(loose, "xyz");
}

TEST_F(ConnectionsTest, RobotBossPartsNeitherCarryNorAreCutOff) {
  Parts("Bxy");
  Meets('x', 'B');
  Meets('y', 'x');
  byName['x']->IsConnectedRobotBossBody = true;
  EXPECT_EQ(Loose("Bxy"), "y");
}

TEST_F(ConnectionsTest, TheFightCheckKillsWhatIsCutOffAndKeepsTheRest) {
  Parts("Bxyz");
  Meets('x', 'B');
  byName['y']->Health = 40;
  std::vector<GameItem*> parts{byName['B'], byName['x'], byName['y'], byName['z']};
  manager->SetupTempPlayerConnections(parts);
  manager->CheckForPlayerConnections();
  EXPECT_FALSE(byName['x']->IsDie);
  EXPECT_TRUE(byName['y']->IsDie);
  EXPECT_TRUE(byName['z']->IsDie);
  EXPECT_LE(byName['y']->Health, 0);
  const auto& kept = manager->PlayerConnections.SpecialItems;
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(kept[0].Get(), byName['B']);
  EXPECT_EQ(kept[1].Get(), byName['x']);
  EXPECT_TRUE(manager->PlayerConnections.DestroyedItems.empty());
}

TEST_F(ConnectionsTest, TheBuildCheckNeedsPartsAndTheResetKeepsOnlyTheBody) {
  bool called = false;
  manager->SetupTempPlayerConnections({});
  manager->CheckPlayerConnectionsAndReturnCallback([&called](ConnectionController&, const GameItemList&) { called = true; });
  EXPECT_FALSE(called);

  Parts("Bx");
  manager->SetupTempPlayerConnections({byName['B'], byName['x']});
  manager->ResetPlayerConnections();
  ASSERT_EQ(manager->PlayerConnections.SpecialItems.size(), 1u);
  EXPECT_EQ(manager->PlayerConnections.SpecialItems[0].Get(), byName['B']);
}

}  // namespace
