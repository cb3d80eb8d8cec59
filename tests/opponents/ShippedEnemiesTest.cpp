// Every shipped level opponent, 0 to 110, built on its own level: one body, a drive in the row
// under it, and every part joined to the body through cells that share a side.
#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <utility>

#include "tests/opponents/EnemyFixture.hpp"

namespace {

using enemytest::EnemyFixture;
using enemytest::EnemyManager;
using T = GameItemTypeEnum;
using Cell = std::pair<int, int>;

Cell CellAt(eng::Vector3 p) { return {static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y))}; }

// The cells a part covers in its truck: its anchor and its extra cells, turned as it stands.
std::vector<Cell> Footprint(const GameItem& part) {
  const eng::Vector3 at = part.transform()->localPosition();
  std::vector<Cell> cells{CellAt(at)};
  for (const LockedDirection& block : part.Blocks) {
    const eng::Vector3 v = part.transform()->localRotation() * block.Value;
    cells.push_back(CellAt(at + eng::Vector3(std::round(v.x), std::round(v.y), 0)));
  }
  return cells;
}

std::string Problem(const std::vector<GameItem*>& parts, const GameItem* body) {
  std::map<Cell, size_t> owner;
  for (size_t i = 0; i < parts.size(); ++i)
    for (const Cell& c : Footprint(*parts[i]))
      if (!owner.emplace(c, i).second) return "two parts on one cell";
  const auto bodyIndex = static_cast<size_t>(std::find(parts.begin(), parts.end(), body) - parts.begin());
  std::set<size_t> joined{bodyIndex};
  std::vector<size_t> todo{bodyIndex};
  while (!todo.empty()) {
    const size_t i = todo.back();
    todo.pop_back();
    for (const auto& [x, y] : Footprint(*parts[i]))
      for (const Cell& n : {Cell{x + 1, y}, Cell{x - 1, y}, Cell{x, y + 1}, Cell{x, y - 1}})
        if (auto it = owner.find(n); it != owner.end() && joined.insert(it->second).second) todo.push_back(it->second);
  }
  if (joined.size() != parts.size()) return "a part not joined to the body by a side";
  const int under = CellAt(body->transform()->localPosition()).second - 1;
  int wheels = 0, tracks = 0;
  for (const GameItem* p : parts) {
    if (CellAt(p->transform()->localPosition()).second != under) continue;
    wheels += p->Type == T::Wheel || p->Type == T::Wheel_2;
    tracks += p->Type == T::Track;
  }
  if (wheels < 2 && tracks < 1) return "no two wheels or a track under the body";
  return "";
}

class ShippedEnemiesTest : public EnemyFixture {};

TEST_F(ShippedEnemiesTest, EveryLevelOpponentIsADrivableTruckJoinedToItsBody) {
  std::set<std::string> names;
  for (int id = 0; id <= 110; ++id) {
    SCOPED_TRACE("enemy " + std::to_string(id));
    std::optional<EnemyData> data = EnemyManager::LoadEnemyData(id);
    ASSERT_TRUE(data.has_value());
    EXPECT_EQ(data->ID, id);
    const bool bonus = id % 10 == 5, boss = id >= 10 && id % 10 == 0;
    EXPECT_EQ(data->IsBonusLevel, bonus);
    EXPECT_EQ(data->IsBossLevel, boss);
    EXPECT_EQ(data->Name, "Enemy " + std::to_string(id) +
                              (bonus ? " | Bonus" : boss ? " | Boss" : id == 0 ? " | Tutorial" : ""));
    EXPECT_EQ(data->EnemyPrefab, id == 10 || id == 30 ? "Boss1" : id == 20 || id == 40 ? "Boss2" : "");
    EXPECT_TRUE(names.insert(data->EnemyName).second) << data->EnemyName << " is taken";
    EXPECT_NE(data->EnemyName, "Master");

    SetLevel(id);
    log.clear();
    // The part list itself, also where a boss template stands first (the list is its fallback),
    // whether or not another test registered the boss templates in this run.
    EnemyData asTruck = *data;
    asTruck.EnemyPrefab.clear();
    Build(asTruck);
    const std::vector<GameItem*> parts = Parts();
    EXPECT_EQ(parts.size(), data->PrefabData.EnemyGameItems.size()) << "every part was made";
    const GameItem* body = record->GetBody();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(std::count_if(parts.begin(), parts.end(), [](const GameItem* p) { return p->Type == T::Body; }), 1);
    EXPECT_EQ(body->IsBonusItem, bonus);
    EXPECT_EQ(Problem(parts, body), "");
    EXPECT_FALSE(Logged("no template")) << "every type has its part";
    eng::World::Current().DestroyImmediate(TruckObject());
  }
}

}  // namespace
