#pragma once
// The shipped content in a folder of its own, with the third level's opponent ("Crusty Mauler")
// carrying another part where its saw stands, at its front: for fights in which one weapon of
// the enemy's meets the player's truck. The content root points there while this lives; one
// lives at a time.
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Content.hpp"
#include "truck/parts/GameItemTypes.hpp"

namespace weapontest {

class OpponentContent {
 public:
  OpponentContent(const std::filesystem::path& folder, GameItemTypeEnum front) : content_(folder.string() + "-content") {
    std::filesystem::copy(std::string(QV_SOURCE_DIR) + "/content", content_,
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    std::ofstream(content_ / "Enemy_Databases" / "3_enemy.json") << Opponent(front);
    eng::Content::SetRoot(content_.string());
  }
  ~OpponentContent() {
    eng::Content::SetRoot(std::string(QV_SOURCE_DIR) + "/content");
    std::error_code ignored;
    std::filesystem::remove_all(content_, ignored);
  }
  OpponentContent(const OpponentContent&) = delete;
  OpponentContent& operator=(const OpponentContent&) = delete;

  static std::string Opponent(GameItemTypeEnum front) {
    return R"({"Enemies":[{"Name":"Enemy 3","ID":3,"EnemyName":"Crusty Mauler","EnemyPrefab":"",
    "PrefabData":{"EnemyGameItems":[
      {"ItemType":0,"LevelType":0,"GridPoint":{"x":2.5,"y":1.5,"z":0}},
      {"ItemType":3,"LevelType":0,"GridPoint":{"x":1.5,"y":1.5,"z":0}},
      {"ItemType":)" +
           std::to_string(static_cast<int>(front)) + R"(,"LevelType":0,"GridPoint":{"x":0.5,"y":1.5,"z":0}},
      {"ItemType":1,"LevelType":0,"GridPoint":{"x":1.5,"y":0.5,"z":0}},
      {"ItemType":1,"LevelType":0,"GridPoint":{"x":2.5,"y":0.5,"z":0}}]}}]})";
  }

 private:
  std::filesystem::path content_;
};

}  // namespace weapontest
