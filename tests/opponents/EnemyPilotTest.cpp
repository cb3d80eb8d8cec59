// The enemy's pilot: rolled per map level, kept under "Enemy_Character_Key" across the level's
// reloads, forgotten at a win, and shown as an icon on the screens' enemy panels.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/Random.hpp"
#include "engine/core/Storage.hpp"
#include "opponents/CharacterSelectSystem.hpp"
#include "opponents/EnemyCharacterChanger.hpp"
#include "opponents/StickmanController.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Renderer.hpp"
#include "screens/EnemyIcons.hpp"
#include "screens/SkinMaterials.hpp"
#include "tests/foundation/FightFixture.hpp"
#include "tests/opponents/EnemyFixture.hpp"
#include "truck/parts/GameItemClasses.hpp"

namespace {

using enemytest::EnemyFixture;
using enemytest::SmallTruck;
using Vornik::QV::Manager::EnemyManager;
using Vornik::QV::GameItems::Seat;
constexpr const char* kKey = EnemyCharacterChanger::enemyCharacterKey;

// The characters whose figures ride on a body now.
std::vector<int> ShownPilots(const GameItem* body) {
  // A body that is not a Seat gives an empty list, and so does a null one.
  std::vector<int> shown;
  const auto* seat = dynamic_cast<const Seat*>(body);
  if (!seat) return shown;
  for (const auto& h : seat->StickmanRagdollControllers)
    if (h && h->gameObject()->activeSelf()) shown.push_back(static_cast<int>(h->CharacterType));
  return shown;
}

// The icons shown by each holder of the changer, as child indices.
std::vector<std::vector<int>> ShownIcons(const EnemyCharacterChanger& changer) {
  // Each holder adds an entry even when it shows nothing, so one holder without an icon gives {{}}
  // and not {}. Comparing with {{4}} therefore checks the number of holders and that icon 4 is the
  // only one lit.
  std::vector<std::vector<int>> out;
  for (const auto& h : changer.characters) {
    std::vector<int> shown;
    const auto& icons = h->transform().children();
    for (size_t i = 0; i < icons.size(); ++i)
      if (icons[i]->gameObject()->activeSelf()) shown.push_back(static_cast<int>(i));
    out.push_back(shown);
  }
  return out;
}

class EnemyPilotTest : public EnemyFixture {
 protected:
  // One changer with one holder, so ShownIcons gives a single entry in these tests. Level 7 shows
  // the pilot's own icon, where level 15 would show the bonus box.
  EnemyPilotTest() {
    changer = world->CreateObject("Enemy Pilot")->AddComponent<EnemyCharacterChanger>();
    eng::Object* holder = world->CreateObject("Enemy Icons");
    Vornik::QV::Screens::EnemyIcons::Fill(&holder->transform());
    changer->characters.emplace_back(holder);
    SetLevel(7);
  }
  GameItem* Body() const { return Vornik::GameManager::FirstBody(EnemyManager::EnemyItems()); }

  EnemyCharacterChanger* changer = nullptr;
};

// The key holds the pilot's index plus one, which leaves 0 free to mean no pilot: key 4 gives
// index 3 and key 9 gives index 8. A missing key and a stored 0 roll silently, while 10 and -3
// roll as well but leave a log line.
TEST_F(EnemyPilotTest, AStoredPilotIsShownAndAKeyNamingNoPilotRollsAnew) {
  struct Case {
    const char* name;
    bool stored;
    int key;
    int expected;  // -1: rolled
    bool logged;
  };
  const std::vector<Case> cases{
      {"a stored 4 is santa, not rolled", true, 4, 3, false},
      {"a stored 9 is the snowman", true, 9, 8, false},
      {"a stored 1 is the soldier", true, 1, 0, false},
      {"no key rolls", false, 0, -1, false},
      {"a stored 0 rolls", true, 0, -1, false},
      {"a stored 10 names no pilot: rolled anew", true, 10, -1, true},
      {"a stored -3 names no pilot: rolled anew", true, -3, -1, true},
  };
  float x = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.clear();
    if (c.stored)
      eng::Storage::SetInt(kKey, c.key);
    else
      eng::Storage::DeleteKey(kKey);
    // Every case builds another truck, ten units further along x (10, 20 and so on up to 70), so
    // it does not start on the spot of the one before.
    enemy->enemyCreationPoint = eng::Vector3(x += 10, 25, 0);
    Build(SmallTruck(1));
    changer->ChangeToRandomCharacter();
    const int pilot = changer->currentCharacterIndex;
    if (c.expected >= 0) {
      EXPECT_EQ(pilot, c.expected);
    } else {
      EXPECT_GE(pilot, 0);
      EXPECT_LT(pilot, 6);
    }
    // The default of -100 can never equal a pilot plus one, so a missing key fails here. The check
    // also shows that a rejected 10 or -3 is overwritten by the new roll.
    EXPECT_EQ(eng::Storage::GetInt(kKey, -100), pilot + 1) << "stored as the pilot plus one";
    EXPECT_EQ(ShownPilots(Body()), std::vector<int>{pilot});
    EXPECT_EQ(Logged("names no pilot"), c.logged);
    changer->SetCurrentEnemyICon();
    EXPECT_EQ(ShownIcons(*changer), std::vector<std::vector<int>>{{pilot}});
  }
}

// The key is deleted before each of the 200 seeds, as the pilot stored by the previous pass would
// otherwise be taken again. Comparing whole sets asks for two things: each of 0 to 5 turns up at
// least once, and nothing else does.
TEST_F(EnemyPilotTest, TheRollNeverGivesTheLastThreePilotsButTheQuestMay) {
  Build(SmallTruck(1));
  std::set<int> rolled;
  for (int seed = 0; seed < 200; ++seed) {
    eng::Random::InitState(static_cast<uint64_t>(seed));
    eng::Storage::DeleteKey(kKey);
    changer->ChangeToRandomCharacter();
    rolled.insert(changer->currentCharacterIndex);
  }
  EXPECT_EQ(rolled, (std::set<int>{0, 1, 2, 3, 4, 5}));
  changer->SelectCharacter(CharacterTypeEnum::elf);
  EXPECT_EQ(changer->currentCharacterIndex, static_cast<int>(CharacterTypeEnum::elf));
  EXPECT_EQ(ShownPilots(Body()), std::vector<int>{static_cast<int>(CharacterTypeEnum::elf)});
}

// No Build is called, so there is no body to carry a pilot. Both ways of choosing must then leave
// the index at 0, and the roll must not write a key that a later truck would take up.
TEST_F(EnemyPilotTest, WithoutAnEnemyBodyNothingIsRolledOrStored) {
  changer->ChangeToRandomCharacter();
  EXPECT_FALSE(eng::Storage::HasKey(kKey));
  changer->SelectCharacter(CharacterTypeEnum::deer);
  EXPECT_EQ(changer->currentCharacterIndex, 0) << "no body: the quest's pilot is not taken either";
}

// Pilot indices map straight to child indices, and child 9 is the bonus box. The order of the
// cases matters: the box is lit when index 12 is tried, so an empty result shows that the old icon
// is put out too.
TEST_F(EnemyPilotTest, TheIconFollowsThePilotTheBonusLevelAndShowsNoneForAMissingChild) {
  struct Case {
    const char* name;
    int level;
    int pilot;
    std::vector<int> shown;
    bool logged;
  };
  const std::vector<Case> cases{
      {"the pilot's own icon", 7, 4, {4}, false},
      {"a bonus level shows the bonus box whatever the pilot", 15, 2, {9}, false},
      {"an index without an icon shows none", 7, 12, {}, true},
      {"nor does a negative index", 7, -1, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.clear();
    SetLevel(c.level);
    changer->currentCharacterIndex = c.pilot;
    changer->SetCurrentEnemyICon();
    EXPECT_EQ(ShownIcons(*changer), std::vector<std::vector<int>>{c.shown});
    EXPECT_EQ(Logged("has no enemy icon"), c.logged);
  }
}

// ---- the whole level: start, reload, win

class EnemyPilotRoadTest : public qvtest::FightFixture {};

TEST_F(EnemyPilotRoadTest, LevelSevenRollsItsPilotKeepsItOverAReloadAndForgetsItAtTheWin) {
  StartGame(7);
  // With 0 as the default, a missing key fails the next assertion. Keys 1 to 6 stand for the
  // rolled indices 0 to 5.
  const int key = eng::Storage::GetInt(kKey, 0);
  ASSERT_GE(key, 1);
  ASSERT_LE(key, 6);
  EnemyCharacterChanger* changer = EnemyCharacterChanger::Instance();
  ASSERT_NE(changer, nullptr);
  EXPECT_EQ(changer->currentCharacterIndex, key - 1);
  EXPECT_EQ(ShownPilots(EnemyBody()), std::vector<int>{key - 1});
  ASSERT_EQ(changer->characters.size(), 2u) << "the build and the fight screens' panels";
  EXPECT_EQ(ShownIcons(*changer), (std::vector<std::vector<int>>{{key - 1}, {key - 1}}));
  for (const auto& holder : changer->characters)
    EXPECT_EQ(holder->transform().parent()->gameObject()->name, "Enemy Top Panel");

  // A retry reloads the level: the same pilot, from the key.
  eng::Random::InitState(12345);
  // The generator has just been reseeded, so a roll made during the reload would not continue the
  // earlier sequence; the stored key is what has to bring the pilot back.
  gm->ReloadBTNClicked();
  f.Seconds(3);
  // The reload sets the level up anew, so gm and the changer are fetched again and the earlier
  // pointers are left alone.
  gm = Vornik::GameManager::Instance();
  ASSERT_NE(gm, nullptr);
  EXPECT_EQ(eng::Storage::GetInt(kKey, 0), key);
  EXPECT_EQ(ShownPilots(EnemyBody()), std::vector<int>{key - 1});
  EXPECT_EQ(EnemyCharacterChanger::Instance()->currentCharacterIndex, key - 1);

  Fight();
  EXPECT_EQ(ShownIcons(*EnemyCharacterChanger::Instance()), (std::vector<std::vector<int>>{{key - 1}, {key - 1}}));
  Kill(EnemyBody());
  f.Frames(2);
  EXPECT_TRUE(gm->IsGameCompleted());
  EXPECT_FALSE(eng::Storage::HasKey(kKey)) << "the next level rolls its own pilot";
}

}  // namespace

namespace {

TEST_F(EnemyPilotTest, EveryBuiltTruckOpponentIsPaintedRed) {
  const SkinContent::EnemyPaint& red = SkinContent::ShippedEnemyPaint();
  Build(SmallTruck(1));
  int painted = 0;
  for (GameItem* part : Parts()) {
    SCOPED_TRACE(GameItemTypeName(part->Type));
    // Passing true takes in inactive children, so hidden figures are checked for leftover template
    // paint too.
    for (eng::MeshRenderer* r : part->gameObject()->GetComponentsInChildren<eng::MeshRenderer>(true))
      for (const auto& m : r->sharedMaterials()) {
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->name.find("MAT_Skin_"), std::string::npos) << m->name << " is still the template's paint";
        // Materials are compared by identity, not by name. Others are allowed beside the two reds,
        // so the count only proves that red was used at all.
        painted += m == red.LightRed || m == red.DarkRed;
      }
  }
  EXPECT_GT(painted, 0);
  auto* seat = dynamic_cast<Seat*>(Body());
  for (const auto& h : seat->StickmanRagdollControllers)
    if (h->CharacterType == CharacterTypeEnum::soldier) {
      // The soldier may be hidden while another pilot rides, hence the search through inactive
      // children. The red belongs in the second material slot of the first skinned renderer.
      auto* suit = h->gameObject()->GetComponentsInChildren<eng::SkinnedMeshRenderer>(true).at(0);
      EXPECT_EQ(suit->sharedMaterials()[1], red.CharacterRed) << "the enemy's soldier is in red";
    }
}

}  // namespace
