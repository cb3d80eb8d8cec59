// An advertisement over play covers the game as a phone's would: while an interstitial or a
// rewarded advertisement is up, no game time passes, no physics step runs, no touch reaches the
// grid, the cards or the joystick, and the game hears the pause and resume notices; the viewer's
// tap on the advertisement's own close button gives the game back.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Time.hpp"
#include "engine/net/Publisher.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/AdPanel.hpp"
#include "engine/ui/EventSystem.hpp"
#include "foundation/GameManager.hpp"
#include "foundation/GameSetup.hpp"
#include "foundation/LevelManager.hpp"
#include "services/LumaroAdManager.hpp"
#include "services/LumaroIntegration.hpp"
#include "tests/truck/FightFixture.hpp"
#include "truck/build/GridSystem.hpp"
#include "truck/inventory/ItemsPanel.hpp"
#include "truck/inventory/UIGameItem.hpp"

namespace {

using eng::InputEvent;
using eng::Vector2;
using Vornik::GameManager;
using Vornik::VornInput::InputSystem;
using K = eng::InputEvent::Kind;

// Hears the pause and resume notices, across scene loads.
class PauseLog : public eng::Component {
 public:
  explicit PauseLog(std::vector<std::string>* log) : log_(log) {}
  void OnApplicationPause(bool paused) override { log_->push_back(paused ? "pause" : "resume"); }

 private:
  std::vector<std::string>* log_;
};

class AdCover : public trucktest::FightFixture {
 protected:
  AdCover() {
    LumaroIntegration::ResetForTests();
    eng::ui::EventSystem::Reset();
    InputSystem::ResetStatics();
    // The windowed stand-in: an advertisement stays up until its close button is tapped.
    eng::PublisherSettings settings;
    settings.startSeconds = 0;
    settings.loadSeconds = 0;
    settings.interactive = true;
    settings.interstitialSeconds = 1;
    settings.rewardedSeconds = 1;
    LumaroIntegration::Start(settings);
    eng::ui::AdPanel::Install(*world);
    eng::Object* pauses = world->CreateObject("Pauses");
    pauses->AddComponent<PauseLog>(&log);
    world->DontDestroyOnLoad(pauses);
    Frames(2);
    eng::PublisherServices::Instance().SetReady(eng::AdKind::Interstitial, true);
    eng::PublisherServices::Instance().SetReady(eng::AdKind::Rewarded, true);
  }
  ~AdCover() override {
    LumaroIntegration::ResetForTests();
    eng::ui::EventSystem::Reset();
    InputSystem::ResetStatics();
  }

  void StartLevel(const std::vector<trucktest::Cell>& build, int level) {
    SaveBuild(build, level);
    Vornik::RegisterGameScenes();
    world->LoadSceneNow(Vornik::kGameSceneName);
    Seconds(1.5);  // the start routine and its fade-in
  }

  void Finger(K kind, int finger, Vector2 at) {
    InputEvent e;
    e.kind = kind;
    e.id = finger;
    e.position = Vector2(std::round(at.x), std::round(at.y));  // touches come in whole pixels
    eng::Input::PushEvent(e);
    Frames(1);
  }

  // The viewer waits out the countdown and taps the advertisement's close button.
  void CloseAdvertisement() {
    Seconds(1.1);
    eng::Object* close = world->Find("Advertisement Panel/Cover/Card/Close");
    ASSERT_NE(close, nullptr) << "the close button shows once the countdown has run out";
    const Vector2 at = close->GetComponent<eng::ui::RectTransform>()->WorldRect().center();
    Finger(K::FingerDown, 9, at);
    Finger(K::FingerUp, 9, at);
    Frames(1);
    ASSERT_FALSE(world->covered());
  }

  static Vector2 Centre(const eng::Component& widget) {
    return widget.GetComponent<eng::ui::RectTransform>()->WorldRect().center();
  }

  std::vector<std::string> log;
};

// Fight pressed as the build screen's interstitial opens: the way to the fight waits under it.
// Once the fight is live, another advertisement holds every truck where it stands, cancels the
// finger on the joystick and lets none under it steer.
TEST_F(AdCover, AnInterstitialHoldsTheFightAndNoTouchUnderItReachesTheJoystick) {
  StartLevel(trucktest::kSixParts, 6);
  GameManager* game = GameManager::Instance();
  ASSERT_NE(game, nullptr);
  game->FightButtonClicked();
  LumaroIntegration::ShowInterstitial(InterstitialTypes::BuilderMenu);
  Frames(1);
  ASSERT_TRUE(world->covered());
  EXPECT_EQ(log, (std::vector<std::string>{"pause"}));
  const float pressedAt = eng::Time::timeSinceLevelLoad();
  Seconds(20);
  EXPECT_FALSE(game->IsFightLive()) << "the fade to the fight waits for the viewer";
  EXPECT_EQ(eng::Time::timeSinceLevelLoad(), pressedAt);
  CloseAdvertisement();
  EXPECT_EQ(log, (std::vector<std::string>{"pause", "resume"}));
  Seconds(2.2);
  ASSERT_TRUE(game->IsFightLive());

  HoldJoystick(1);
  eng::ui::Joystick* stick = InputSystem::GetJoystick();
  LumaroIntegration::ShowInterstitial(InterstitialTypes::BuilderMenu);
  Frames(2);
  ASSERT_TRUE(world->covered());
  EXPECT_FALSE(stick->isHeld()) << "the finger on the joystick is cancelled";
  EXPECT_EQ(stick->horizontal(), 0);
  const eng::Vector3 player = Body(PlayerRecord())->position();
  const eng::Vector3 enemy = Body(EnemyRecord())->position();
  const size_t enemyParts = EnemyRecord()->Items().size();
  const int coins = Game().CoinData.Coin;
  const float coveredAt = eng::Time::timeSinceLevelLoad();
  const Vector2 pad = Centre(*stick);
  Finger(K::FingerDown, 1, pad);
  for (int i = 1; i <= 60; ++i) {
    Finger(K::FingerMove, 1, pad + Vector2(static_cast<float>(i % 2 ? 400 : -400), 0));
    EXPECT_FALSE(stick->isHeld());
    EXPECT_FALSE(InputSystem::IsTouch || InputSystem::IsFirstTouch || InputSystem::IsTouchEnd);
  }
  Finger(K::FingerUp, 1, pad);
  Seconds(20);
  EXPECT_EQ(eng::Time::timeSinceLevelLoad(), coveredAt);
  EXPECT_EQ(Body(PlayerRecord())->position(), player);
  EXPECT_EQ(Body(EnemyRecord())->position(), enemy);
  EXPECT_EQ(EnemyRecord()->Items().size(), enemyParts);
  EXPECT_EQ(Game().CoinData.Coin, coins);
  EXPECT_TRUE(game->IsFightLive());

  CloseAdvertisement();
  EXPECT_EQ(log, (std::vector<std::string>{"pause", "resume", "pause", "resume"}));
  Seconds(0.5);
  EXPECT_NEAR(eng::Time::timeSinceLevelLoad() - coveredAt, 0.5f, 1e-3f) << "game time runs again";
  HoldJoystick(-1);
}

// The build screen's timer comes due while the screen fades out to the fight: Fight was pressed,
// so no interstitial opens, and the fight starts with the player at it.
TEST_F(AdCover, TheBuildScreensInterstitialNeverComesOnceFightIsPressed) {
  world->CreateObject("Ad Manager")->AddComponent<LumaroAdManager>();
  int interstitials = 0;
  LumaroCallbacks::Interstitial::OnAdDisplayedEvent.AddListener([&interstitials](const eng::AdInfo&) { ++interstitials; });
  Frames(1);
  StartLevel(trucktest::kSixParts, 3);
  Seconds(39);  // 40.5 s into the scene: the timer is due at 41 s
  ASSERT_EQ(interstitials, 0);
  GameManager::Instance()->FightButtonClicked();
  Seconds(5);
  EXPECT_EQ(interstitials, 0);
  EXPECT_TRUE(log.empty()) << "nothing covered the game";
  EXPECT_TRUE(GameManager::Instance()->IsFightLive());
}

// A part carried from its card when a rewarded advertisement opens is let go where the finger was
// then; the rest of that drag, and a drag under the advertisement, reach neither grid nor cards.
TEST_F(AdCover, ADragCutByARewardedAdvertisementNeverReachesTheGrid) {
  StartLevel({{GameItemTypeEnum::Body, 2, 2}}, 12);
  GridSystem* grid = GridSystem::Instance();
  auto* levels = Vornik::QV::Manager::LevelManager::Instance();
  ASSERT_TRUE(grid && levels && levels->CurrentItemsPanel);
  UIGameItem& wheel = *levels->CurrentItemsPanel->UISelectionItems[0];
  UIGameItem& gun = *levels->CurrentItemsPanel->UISelectionItems[1];
  const int wheels = wheel.CurrentItemsCount();
  const int guns = gun.CurrentItemsCount();
  const float cell = grid->grid->GetCellSize();
  const eng::Vector3 free = grid->grid->GetWorldPositionByXYCoordinate(2, 1) + eng::Vector3(cell, cell, 0) * 0.5f;
  const eng::Vector3 onScreen = eng::Camera::main()->WorldToScreenPoint(free);
  const Vector2 cellAt(onScreen.x, onScreen.y);

  // Up out of the card far enough to make a part that follows the finger.
  const Vector2 card = Centre(wheel);
  const float threshold = eng::ui::EventSystem::dragThreshold() + 2;
  Finger(K::FingerDown, 0, card);
  Finger(K::FingerMove, 0, card + Vector2(0, threshold));
  Finger(K::FingerMove, 0, card + Vector2(0, threshold + 25));
  ASSERT_NE(grid->Target.Get(), nullptr);

  ASSERT_TRUE(LumaroIntegration::ShowRewarded(AdRewardType::Other));
  Frames(1);
  ASSERT_TRUE(world->covered());
  EXPECT_EQ(log, (std::vector<std::string>{"pause"}));
  for (int i = 1; i <= 8; ++i) Finger(K::FingerMove, 0, card + (cellAt - card) * (static_cast<float>(i) / 8));
  Finger(K::FingerUp, 0, cellAt);
  // A second drag, from the gun's card onto the same cell, under the advertisement.
  const Vector2 other = Centre(gun);
  Finger(K::FingerDown, 1, other);
  for (int i = 1; i <= 8; ++i) Finger(K::FingerMove, 1, other + (cellAt - other) * (static_cast<float>(i) / 8));
  Finger(K::FingerUp, 1, cellAt);
  CloseAdvertisement();
  EXPECT_EQ(log, (std::vector<std::string>{"pause", "resume"}));
  Seconds(1);

  EXPECT_EQ(grid->GetItemsCount(), 1) << "only the body stands on the grid";
  EXPECT_EQ(grid->Target.Get(), nullptr);
  EXPECT_EQ(wheel.CurrentItemsCount(), wheels) << "the wheel flew back to its card";
  EXPECT_EQ(gun.CurrentItemsCount(), guns);
}

}  // namespace
