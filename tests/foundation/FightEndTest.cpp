// The two ends of a fight in a whole game: the win's bookkeeping, the next level and the reload
// into it, the loss's relief and the retry, and the end that runs second changing nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/World.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Selectable.hpp"
#include "progression/MapManager.hpp"
#include "screens/RewardMultiplier.hpp"
#include "screens/UIManager.hpp"
#include "tests/foundation/FightFixture.hpp"

namespace {

using qvtest::FightFixture;
using Vornik::JsonData;

class FightEnd : public FightFixture {
 protected:
  // The fight runs at normal speed whatever dies, so the screens' delays keep pace with the frames.
  void Fight() {
    FightFixture::Fight();
    qvtest::WithoutSlowMotion();
  }
  // A button of a screen, by its path from the screen, found while it is shown.
  static eng::ui::Button* ScreenButton(const std::string& path) {
    eng::Object* button = eng::World::Current().Find(path);
    return button ? button->GetComponent<eng::ui::Button>() : nullptr;
  }
  static bool Shown(const std::string& screen) { return eng::World::Current().Find(screen) != nullptr; }
};

TEST_F(FightEnd, AWinResetsTheReliefUnlocksTheNextLevelSavesAndNextPlaysIt) {
  StartGame(12, 50);
  const int enemyId = Game().CurrentLevelData->EnemyDataIndex;
  Fight();
  Kill(EnemyBody());

  EXPECT_TRUE(gm->IsGameCompleted());
  EXPECT_FALSE(gm->IsFightLive());
  EXPECT_FLOAT_EQ(Game().EnemyDecreaseHPPercent, 0);
  EXPECT_EQ(Game().CurrentLevelData->LevelNO, 13);
  EXPECT_EQ(Game().CurrentLevelData->EnemyDataIndex, enemyId + 1);
  EXPECT_FALSE(Game().GridData.HasData) << "the next level starts from an empty grid";
  const auto ends = Sent("level_end");
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_EQ(Text(ends[0], "result"), "win");
  EXPECT_EQ(Text(ends[0], "level_id"), "12");

  // Written at once: a crash on the win screen keeps the win.
  const auto disk = OnDisk();
  ASSERT_TRUE(disk && disk->CurrentLevelData);
  EXPECT_EQ(disk->CurrentLevelData->LevelNO, 13);
  EXPECT_FLOAT_EQ(disk->EnemyDecreaseHPPercent, 0);

  // The player's body dying now changes nothing.
  Kill(PlayerBody());
  EXPECT_FALSE(gm->IsGameOver());
  EXPECT_FLOAT_EQ(Game().EnemyDecreaseHPPercent, 0);

  f.Seconds(1.2);
  EXPECT_FALSE(Shown("Win Screen")) << "the win screen comes 1.5 s after the win";
  f.Seconds(0.5);
  ASSERT_TRUE(Shown("Win Screen"));
  EXPECT_FALSE(Shown("Lose Screen"));
  // The reward bar's Claim leads to the map, whose Next plays the next level.
  eng::ui::Button* claim = ScreenButton("Win Screen/Safe Area/Banner Room/Reward Bar Panel/Body/Claim Button");
  ASSERT_NE(claim, nullptr);
  claim->Press();
  f.Seconds(2.5);
  eng::ui::Button* next = ScreenButton("Map Screen/Safe Area/Banner Room/Next Button");
  ASSERT_NE(next, nullptr);
  next->Press();
  f.Seconds(4);
  ASSERT_EQ(f.ActiveScene(), Vornik::kGameSceneName);
  Vornik::GameManager* reloaded = Vornik::GameManager::Instance();
  ASSERT_NE(reloaded, nullptr);
  EXPECT_EQ(reloaded->LevelLabelText(), "Level 13");
  EXPECT_FALSE(reloaded->IsGameCompleted());
}

// The level's road on its screens: the build screen's balance, level and bar at level 3; after the
// win one Claim pays the reward once however often it is pressed, the map opens once, and one Next
// loads the next level however often it is pressed. Every move reports itself.
TEST_F(FightEnd, TheRoadOfALevelOnItsScreensPaysOnceAndLoadsTheNextLevelOnce) {
  StartGame(3);
  UIManager* ui = UIManager::Instance();
  ASSERT_NE(ui, nullptr);
  Game().CoinData.Coin = 50;
  ui->SetCoinText();
  EXPECT_EQ(ui->coinTMP->text, "50");
  eng::Object* level = f.world->Find("Top Bar/Safe Area/Level Counter/Level Text");
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->GetComponent<eng::ui::Text>()->text, "Level 3");
  EXPECT_TRUE(ui->SettingsButton->gameObject()->activeSelf());
  EXPECT_FALSE(ui->ShopMenuButton->gameObject()->activeSelf());
  EXPECT_TRUE(qvtest::ScreenShown(&UIManager::mainBuildingMenu));

  Fight();
  EXPECT_TRUE(qvtest::ScreenShown(&UIManager::gameMenu));
  Kill(EnemyBody());
  const int afterFight = Game().CoinData.Coin;
  f.Seconds(1.7);
  ASSERT_TRUE(qvtest::ScreenShown(&UIManager::gameCompletedMenu));
  eng::ui::Button* claim = ScreenButton("Win Screen/Safe Area/Banner Room/Reward Bar Panel/Body/Claim Button");
  ASSERT_NE(claim, nullptr);
  claim->Press();
  claim->Press();
  gm->GameCompletedBonusNoThanksButtonClicked();
  ui->LifetimeUpgradeNoThanksButtonClicked();
  EXPECT_EQ(Game().CoinData.Coin, afterFight + gm->rewardCoin);
  EXPECT_EQ(Sent("transaction").size(), 2u) << "the fight's coins and one claim";
  f.Seconds(2.5);
  EXPECT_EQ(ui->coinTMP->text, std::to_string(afterFight + gm->rewardCoin)) << "the balance catches up";
  ASSERT_TRUE(qvtest::ScreenShown(&UIManager::mapMenu));
  EXPECT_FALSE(qvtest::ScreenShown(&UIManager::gameCompletedMenu));

  eng::ui::Button* next = ScreenButton("Map Screen/Safe Area/Banner Room/Next Button");
  ASSERT_NE(next, nullptr);
  next->Press();
  next->Press();
  f.Seconds(3);
  ASSERT_EQ(f.ActiveScene(), Vornik::kGameSceneName);
  EXPECT_EQ(std::count_if(f.log.begin(), f.log.end(),
                          [](const std::string& line) { return line.find("Level 4 (chapter 0) is loading") != std::string::npos; }),
            1);
  EXPECT_EQ(OnDisk()->CurrentLevelData->LevelNO, 4);
  EXPECT_TRUE(std::filesystem::exists(f.folder / "Map_data.json"));

  std::vector<std::string> moves;
  for (const auto& params : Sent("ui"))
    moves.push_back(Text(params, "level_id") + " " + Text(params, "current_screen") + " > " +
                    Text(params, "target_screen") + " (" + Text(params, "button_name") + ")");
  EXPECT_EQ(moves, (std::vector<std::string>{"3 Build Panel > Game Panel (Fight Button)",
                                             "3 Game Panel > Game Completed Panel ()",
                                             "4 Game Completed Menu > Map Menu (No Thanks Button)",
                                             "3 Map Menu > Build Menu (Next Button)"}));
}

// "level_end" carries the health left, each a percent of its value at the fight's start, in this
// order: the player's truck, the player's body, the enemy's truck, the enemy's body. A restart in
// the middle of a fight, with every part alive, gives four figures that tell their places apart
// (at a win or a loss the losing body's truck has died with it).
TEST_F(FightEnd, TheLevelEndsHealthSummaryReadsPlayerTruckPlayerBodyEnemyTruckEnemyBody) {
  using Vornik::QV::Manager::EnemyManager;
  using Vornik::QV::Manager::PlayerManager;
  StartGame(12);
  Fight();
  const auto hit = [](GameItem* part, float share) {
    ASSERT_NE(part, nullptr);
    part->DecreaseHealth("Gun", part->Health * share, false);
  };
  hit(PlayerBody(), 0.75f);
  hit(EnemyBody(), 0.4f);
  hit(FirstOf(EnemyManager::EnemyItems(), GameItemTypeEnum::Body, false), 0.9f);
  const auto sum = [](const GameItemList& parts) {
    float total = 0;
    for (const auto& part : parts) total += part->Health;
    return total;
  };
  const auto percent = [](float now, int start) { return static_cast<int>(now) * 100 / start; };
  const std::vector<int> expected{percent(sum(PlayerManager::PlayerItems()), gm->startPlayerHP),
                                  percent(PlayerBody()->Health, gm->start_player_body_HP),
                                  percent(sum(EnemyManager::EnemyItems()), gm->startEnemyHP),
                                  percent(EnemyBody()->Health, gm->start_enemy_body_HP)};
  ASSERT_EQ(std::set<int>(expected.begin(), expected.end()).size(), 4u) << "four figures that tell their places apart";
  gm->ReloadBTNOnGameButtonClicked();
  const auto ends = Sent("level_end");
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_EQ(Text(ends[0], "result"), "manual_restart");
  EXPECT_EQ(Text(ends[0], "health"), std::to_string(expected[0]) + ";" + std::to_string(expected[1]) + ";" +
                                         std::to_string(expected[2]) + ";" + std::to_string(expected[3]));
}

// Each way of taking the win's reward pays once: neither it nor any other claim pays again once the
// win screen is left. What it paid is on disk at once: a kill right after the claim, before any
// pause or quit, keeps the coins.
TEST_F(FightEnd, EachClaimPaysOnceAndIsSavedAtOnce) {
  using Claim = std::function<void(Vornik::GameManager&)>;
  const Claim claims[] = {[](Vornik::GameManager& g) { g.ClaimRewardButtonClicked(); },
                          [](Vornik::GameManager& g) { g.ClaimCoinNowRewardAdReceiver(); },
                          [](Vornik::GameManager& g) { g.ClaimCoinNowTutorialReceiver(); },
                          [](Vornik::GameManager& g) { g.MoneyBagRewardAdReceiver(); }};
  struct Case {
    const char* what;
    const Claim& claim;
    int times;  // the reward
  };
  const Case cases[] = {
      {"claim", claims[0], 1},
      {"the multiplied claim", claims[1], 2},
      {"the tutorial's claim", claims[2], 2},
      {"the money bag", claims[3], 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartGame(12);
    Fight();
    Kill(EnemyBody());
    f.Seconds(1.7);
    ASSERT_TRUE(qvtest::ScreenShown(&UIManager::gameCompletedMenu));
    RewardMultiplier* bar = RewardMultiplier::Instance();
    ASSERT_NE(bar, nullptr);
    bar->StopAnimation();
    bar->MultiplierValue = 2;
    const int afterFight = Game().CoinData.Coin;
    c.claim(*gm);
    const int paid = afterFight + c.times * gm->rewardCoin;
    EXPECT_EQ(Game().CoinData.Coin, paid);
    const auto disk = OnDisk();  // what a kill now would leave
    ASSERT_TRUE(disk);
    EXPECT_EQ(disk->CoinData.Coin, paid);
    for (const Claim& again : claims) again(*gm);
    EXPECT_EQ(Game().CoinData.Coin, paid);
    f.NewRun();
  }
}

TEST_F(FightEnd, ALossRaisesTheReliefByAStepUpToItsCapAndWritesIt) {
  struct Case {
    float saved;
    float after;
  };
  for (const Case c : {Case{0, 25}, Case{25, 50}, Case{50, 75}, Case{60, 75}, Case{75, 75}}) {
    SCOPED_TRACE(c.saved);
    StartGame(12, c.saved);
    Fight();
    Kill(PlayerBody(), "Rocket");
    EXPECT_TRUE(gm->IsGameOver());
    EXPECT_FALSE(gm->IsFightLive());
    EXPECT_FLOAT_EQ(Game().EnemyDecreaseHPPercent, c.after);
    EXPECT_EQ(gm->ReasonOfPlayerDieAnalytics, "Rocket");
    const auto disk = OnDisk();
    ASSERT_TRUE(disk);
    EXPECT_FLOAT_EQ(disk->EnemyDecreaseHPPercent, c.after);
    EXPECT_EQ(Game().CurrentLevelData->LevelNO, 12);
    f.NewRun();
  }
}

TEST_F(FightEnd, AfterALossTheEnemyBodysDeathChangesNothingAndRetryReplaysTheLevel) {
  StartGame(12);
  qvtest::WithoutDebris();
  Fight();
  const int coins = Game().CoinData.Coin;
  const eng::Handle<eng::Object> deadWheel(
      FirstOf(Vornik::QV::Manager::PlayerManager::PlayerItems(), GameItemTypeEnum::Wheel)->gameObject());
  Kill(PlayerBody());
  Kill(EnemyBody());
  EXPECT_FALSE(gm->IsGameCompleted());
  EXPECT_FLOAT_EQ(Game().EnemyDecreaseHPPercent, 25);
  EXPECT_EQ(Game().CurrentLevelData->LevelNO, 12);
  EXPECT_TRUE(Game().GridData.HasData) << "a loss keeps the build";
  EXPECT_EQ(Game().CoinData.Coin, coins) << "no coins once the fight is over";
  const auto ends = Sent("level_end");
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_EQ(Text(ends[0], "result"), "lose");
  EXPECT_EQ(Text(ends[0], "reason"), "Gun");
  EXPECT_TRUE(Sent("transaction").empty()) << "a loss reports no fight coins";

  f.Seconds(0.8);
  EXPECT_FALSE(Shown("Lose Screen"));
  f.Seconds(0.4);
  ASSERT_TRUE(Shown("Lose Screen"));
  f.Seconds(2);
  EXPECT_TRUE(deadWheel) << "once the fight is over, dead parts stay where they lie";
  EXPECT_FALSE(Shown("Win Screen"));
  eng::ui::Button* retry = ScreenButton("Lose Screen/Safe Area/Banner Room/Body/Try Again Button");
  ASSERT_NE(retry, nullptr);
  retry->Press();
  f.Seconds(4);
  Vornik::GameManager* reloaded = Vornik::GameManager::Instance();
  ASSERT_NE(reloaded, nullptr);
  EXPECT_EQ(reloaded->LevelLabelText(), "Level 12");
  EXPECT_FALSE(reloaded->IsGameOver());
  EXPECT_FLOAT_EQ(Game().EnemyDecreaseHPPercent, 25);
}

// The developer fast win: the next level at once, saved, and loaded 2 s later without any screen.
TEST_F(FightEnd, AFastWinSavesTheNextLevelAndLoadsItWithoutScreens) {
  StartGame(12, 50);
  eng::Storage::SetInt(Vornik::GameManager::FastWinPrefsKey, 1);
  Fight();
  Kill(EnemyBody());
  EXPECT_TRUE(gm->IsGameCompleted());
  EXPECT_FLOAT_EQ(Game().EnemyDecreaseHPPercent, 0);
  const auto disk = OnDisk();
  ASSERT_TRUE(disk && disk->CurrentLevelData);
  EXPECT_EQ(disk->CurrentLevelData->LevelNO, 13);
  EXPECT_FALSE(disk->GridData.HasData);
  EXPECT_TRUE(Sent("level_end").empty());
  EXPECT_TRUE(Sent("transaction").empty());
  f.Seconds(1.9);
  EXPECT_FALSE(Shown("Win Screen"));
  f.Seconds(3);
  ASSERT_NE(Vornik::GameManager::Instance(), nullptr);
  EXPECT_EQ(Vornik::GameManager::Instance()->LevelLabelText(), "Level 13");
}

// A hand-edited or damaged file cannot leave the enemy without health (or with more of it).
TEST(SavedRelief, ReadsWithinZeroToSeventyFive) {
  qvtest::GameFixture f;
  for (const auto& [saved, read] : std::vector<std::pair<float, float>>{{500, 75}, {-3, 0}, {30, 30}, {75, 75}}) {
    SCOPED_TRACE(saved);
    JsonData game;
    game.EnemyDecreaseHPPercent = saved;
    ASSERT_TRUE(DataSaveLoad::SaveIntoJsonFile(game, "Game_data"));
    Vornik::JsonDataSaveLoadManager::GameData.reset();
    Vornik::JsonDataSaveLoadManager::LoadGameDataFromJsonFile();
    ASSERT_TRUE(Vornik::JsonDataSaveLoadManager::GameData);
    EXPECT_FLOAT_EQ(Vornik::JsonDataSaveLoadManager::GameData->EnemyDecreaseHPPercent, read);
    EXPECT_EQ(f.Logged("EnemyDecreaseHPPercent"), saved != read);
    f.log.clear();
  }
}

TEST(NextLevel, OneLevelAndOneEnemyOnAndTheNextChapterEveryTenLevels) {
  qvtest::GameFixture f;
  auto* map = f.world->CreateObject("Map")->AddComponent<MapManager>();
  struct Case {
    Vornik::LevelData won, next;
  };
  const std::vector<Case> cases{
      {{0, 0, 0}, {1, 1, 0}},   {{9, 9, 0}, {10, 10, 0}},  {{10, 10, 0}, {11, 11, 1}},
      {{14, 14, 1}, {15, 15, 1}}, {{33, 70, 7}, {34, 71, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.won.LevelNO);
    Vornik::JsonDataSaveLoadManager::GameData.emplace();
    Vornik::JsonDataSaveLoadManager::GameData->CurrentLevelData = c.won;
    map->UnlockTheNextLevel();
    const Vornik::LevelData& now = *Vornik::JsonDataSaveLoadManager::GameData->CurrentLevelData;
    EXPECT_EQ(now.LevelNO, c.next.LevelNO);
    EXPECT_EQ(now.EnemyDataIndex, c.next.EnemyDataIndex);
    EXPECT_EQ(now.ChapterId, c.next.ChapterId);
  }
}

}  // namespace
