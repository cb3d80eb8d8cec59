/*
 * Drives two complete UI scenes, the widget gallery and the advertisement panel, by advancing
 * frames and tapping at points looked up by object path. The fixture gathers log lines above Info
 * level in a list, which the gallery test requires to be empty. The ad test follows one
 * interstitial from showing to closing, then a banner, checking the panel's objects after each
 * step. The publisher service is a shared instance, so its state is reset when each test ends.
 */
#include "UiFixture.hpp"
#include "engine/core/Log.hpp"
#include "engine/net/Publisher.hpp"
#include "engine/ui/AdPanel.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/UiKit.hpp"
#include "engine/ui/WidgetGallery.hpp"
#include "tests/engine/render/DrawingBackend.hpp"

namespace eng::test {
namespace {

class UiScenes : public UiFixture {
 protected:
  UiScenes() {
    // The listener captures this, so the destructor has to remove it before problems is destroyed.
    logId = Log::AddListener([this](LogLevel level, const std::string& line) {
      if (level != LogLevel::Info) problems.push_back(line);
    });
  }
  ~UiScenes() override {
    Log::RemoveListener(logId);
    PublisherServices::Instance().ResetForTests();
  }
  // A missing path fails the test but returns (0, 0) rather than stopping it, so a tap that
  // follows lands on that point.
  Vector2 CentreOf(const std::string& path) {
    Object* o = world().Find(path);
    EXPECT_NE(o, nullptr) << path;
    return o ? o->GetComponent<ui::RectTransform>()->WorldRect().center() : Vector2();
  }
  int logId = 0;
  std::vector<std::string> problems;
};

TEST_F(UiScenes, TheGalleryBuildsDrawsAndAnswersTouches) {
  RenderSystem::SetBackend(std::make_unique<DrawingNullBackend>());
  world().BeginBuild();
  ui::BuildWidgetGallery(world());
  world().EndBuild();
  Frames(3);
  const FrameStats& drawn = RenderSystem::lastFrame();
  EXPECT_GT(drawn.overlayCommands, 40);
  EXPECT_GT(drawn.glyphs, 200);
  EXPECT_GE(drawn.drawCalls, 1);  // the particle fountain
  Tap(CentreOf("Gallery Canvas/Controls/Fight"));
  EXPECT_EQ(world().Find("Gallery Canvas/Controls/Presses")->GetComponent<ui::Text>()->text, "pressed 1 times");
  // The message is evaluated only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(problems.empty()) << problems.front();
}

TEST_F(UiScenes, TheAdvertisementPanelCoversTheScreenCountsDownAndCloses) {
  PublisherServices& ads = PublisherServices::Instance();
  ads.ResetForTests();
  PublisherSettings settings;
  settings.startSeconds = 0;
  settings.loadSeconds = 0;
  settings.interactive = true;
  settings.interstitialSeconds = 1;
  ads.Start(settings);
  std::vector<std::string> notices;
  ads.onAdShown.AddListener([&](const AdInfo&) { notices.push_back("shown"); });
  ads.onAdClosed.AddListener([&](const AdInfo&) { notices.push_back("closed"); });
  ui::AdPanel::Install(world());
  ui::AdPanel::Install(world());  // once per world
  EXPECT_EQ(world().FindObjectsOfType<ui::AdPanel>(true).size(), 1u);
  int gamePresses = 0;
  // Sits at the screen centre, under the point tapped twice below: first covered by the ad, then
  // free.
  ui::Button* game = ui::kit::MakeButton(root->transform(), "Next", Vector2::zero(), Vector2(400, 150), "NEXT");
  game->onClick.AddListener([&] { ++gamePresses; });
  Frames(2);

  ASSERT_TRUE(ads.Show(AdKind::Interstitial, "WinScreen", "level 3"));
  Frames(2);
  EXPECT_TRUE(world().Find("Advertisement Panel/Cover")->activeInHierarchy());
  EXPECT_EQ(world().Find("Advertisement Panel/Cover/Card/Countdown")->GetComponent<ui::Text>()->text, "Closes in 1");
  EXPECT_FALSE(world().Find("Advertisement Panel/Cover/Card/Close"));  // not before the countdown ends
  Tap({540, 1170});
  EXPECT_EQ(gamePresses, 0);  // the cover takes the touch
  // Long enough for the one-second countdown to run out; until then CentreOf would find no Close
  // object.
  Frames(60);
  Tap(CentreOf("Advertisement Panel/Cover/Card/Close"));
  Frames(1);
  EXPECT_EQ(ads.showing(), nullptr);
  EXPECT_FALSE(world().Find("Advertisement Panel/Cover"));
  EXPECT_EQ(notices, (std::vector<std::string>{"shown", "closed"}));
  // The same tap as before now counts, which shows that the cover had blocked it and not a dead
  // button.
  Tap({540, 1170});
  EXPECT_EQ(gamePresses, 1);

  ads.ShowBanner("BuilderMenu");
  Frames(1);
  EXPECT_TRUE(world().Find("Advertisement Panel/Banner"));
  ads.HideBanner();
  Frames(1);
  EXPECT_FALSE(world().Find("Advertisement Panel/Banner"));
}

}  // namespace
}  // namespace eng::test
