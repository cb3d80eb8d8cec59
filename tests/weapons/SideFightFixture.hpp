#pragma once
// A whole game scene on the third level for a weapon on either truck: the player's small truck
// with a part beside its body, or the level's opponent with a part of the test's choice at its
// front against the player's first truck. Death lines and any other lines holding a text are kept.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/screens/effects/EffectsOff.hpp"
#include "tests/truck/FightFixture.hpp"
#include "tests/truck/LogLines.hpp"

namespace weapontest {

class SideFightFixture : public trucktest::FightFixture {
 protected:
  ~SideFightFixture() override {
    if (content_.empty()) return;
    std::error_code ignored;
    std::filesystem::remove_all(content_, ignored);
  }

  // The player's truck: the body with `beside` next to it, towards the opponent.
  static std::vector<trucktest::Cell> TruckWith(GameItemTypeEnum beside) {
    return {{GameItemTypeEnum::Body, 2, 1}, {beside, 3, 1}, {GameItemTypeEnum::Wheel, 2, 0}, {GameItemTypeEnum::Wheel, 3, 0}};
  }

  // The shipped content, with the third level's opponent carrying `front` at its front.
  void OpponentWith(GameItemTypeEnum front) {
    content_ = folder.string() + "-content";
    std::filesystem::copy(std::string(QV_SOURCE_DIR) + "/content", content_,
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    std::ofstream(content_ / "Enemy_Databases" / "3_enemy.json")
        << R"({"Enemies":[{"Name":"Enemy 3","ID":3,"EnemyName":"Crusty Mauler","EnemyPrefab":"",
    "PrefabData":{"EnemyGameItems":[
      {"ItemType":0,"LevelType":0,"GridPoint":{"x":2.5,"y":1.5,"z":0}},
      {"ItemType":3,"LevelType":0,"GridPoint":{"x":1.5,"y":1.5,"z":0}},
      {"ItemType":)" << static_cast<int>(front)
        << R"(,"LevelType":0,"GridPoint":{"x":0.5,"y":1.5,"z":0}},
      {"ItemType":1,"LevelType":0,"GridPoint":{"x":1.5,"y":0.5,"z":0}},
      {"ItemType":1,"LevelType":0,"GridPoint":{"x":2.5,"y":0.5,"z":0}}]}}]})";
    eng::Content::SetRoot(content_.string());
  }

  // The fight of a weapon on `side`: that side carries `weapon`, the other truck none.
  void FightWith(GameItemTypeEnum weapon, PlayerType side) {
    if (side == PlayerType::Enemy) OpponentWith(weapon);
    StartFight(side == PlayerType::Player ? TruckWith(weapon) : trucktest::kSixParts);
    qvtest::WithoutSlowMotion();
  }

  // The first of a side's parts of a class, or none.
  template <class C>
  static C* PartOf(PlayerType side) {
    for (const auto& part : Vornik::QV::Truck::TruckManager::OfSide(side)->Items())
      if (auto* c = dynamic_cast<C*>(part.Get())) return c;
    return nullptr;
  }

  // Frames until a line holding `text` was logged, at most `seconds`.
  bool UntilLogged(const std::string& text, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60) && log.With(text).empty(); ++i) Frames(1);
    return !log.With(text).empty();
  }

  trucktest::LogLines log{"VORN| "};

 private:
  std::filesystem::path content_;
};

}  // namespace weapontest
