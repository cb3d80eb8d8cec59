#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Clock.hpp"
#include "engine/core/World.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/UiKit.hpp"
#include "screens/SceneTransition.hpp"

namespace {

// A world holding only the fade: its canvas, its image and the transition, on a virtual clock.
class Fades : public ::testing::Test {
 protected:
  Fades() {
    SceneTransition::isFadeIn = SceneTransition::isFadeOut = false;
    world->SetClock(clock);
    eng::ui::Canvas* canvas = eng::ui::kit::ScreenCanvas(*world, "Fade Canvas", 100);
    image = eng::ui::kit::Panel(canvas->transform(), "Fade Image", {0, 0}, {1080, 2340}, eng::Color::black(), nullptr);
    fade = world->CreateObject("Scene Transition")->AddComponent<SceneTransition>();
    fade->canvas.Reset(canvas->gameObject());
    fade->fadeImage.Reset(image);
    fade->FadeInColor = eng::Color(0.1f, 0.2f, 0.3f, 1);
    fade->TweenFadeCallback.AddListener(this, [this](float covered) { shares.push_back(covered); });
    Frames(1);
  }
  ~Fades() override {
    world.reset();
    SceneTransition::isFadeIn = SceneTransition::isFadeOut = false;
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      clock->Advance(1.0 / 60);
      world->Frame(1.0 / 60);
    }
  }
  void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }
  bool CanvasShown() const { return fade->canvas->activeSelf(); }
  float Alpha() const { return image->color.a; }
  // A listener on the fade-out's end that counts its calls.
  void CountFadeOutEnds(int& calls) {
    fade->OnFadeOutCompleteCallback.AddListener(&calls, [&calls] { ++calls; });
  }

  std::shared_ptr<eng::VirtualClock> clock = std::make_shared<eng::VirtualClock>();
  std::unique_ptr<eng::World> world = std::make_unique<eng::World>();
  eng::ui::Image* image = nullptr;
  SceneTransition* fade = nullptr;
  std::vector<float> shares;
};

TEST_F(Fades, AFadeOutCoversTheScreenAndAFadeInUncoversItAndHidesTheCanvas) {
  image->color.a = 0;
  fade->canvas->SetActive(false);
  ASSERT_TRUE(SceneTransition::FadeOut());
  EXPECT_TRUE(CanvasShown());
  EXPECT_TRUE(SceneTransition::isFadeOut);
  Seconds(1.1);
  EXPECT_FALSE(SceneTransition::isFadeOut);
  EXPECT_FLOAT_EQ(Alpha(), 1);
  EXPECT_TRUE(CanvasShown()) << "a covered screen stays covered";
  ASSERT_FALSE(shares.empty());
  EXPECT_GT(shares.front(), 0);
  EXPECT_FLOAT_EQ(shares.back(), 1);
  for (size_t i = 1; i < shares.size(); ++i) EXPECT_GE(shares[i], shares[i - 1]);

  shares.clear();
  ASSERT_TRUE(SceneTransition::FadeIn());
  EXPECT_FLOAT_EQ(image->color.r, 0.1f) << "the fade-in starts from its own colour";
  EXPECT_FLOAT_EQ(Alpha(), 1);
  Seconds(1.1);
  EXPECT_FALSE(SceneTransition::isFadeIn);
  EXPECT_FLOAT_EQ(Alpha(), 0);
  EXPECT_FALSE(CanvasShown());
  ASSERT_FALSE(shares.empty());
  EXPECT_FLOAT_EQ(shares.back(), 0);
  for (size_t i = 1; i < shares.size(); ++i) EXPECT_LE(shares[i], shares[i - 1]);
}

// Each kind is refused while the other runs. A refused fade-in changes nothing; a refused
// fade-out drops the listeners waiting for a fade-out, which all belong to refused calls then.
TEST_F(Fades, EachKindIsRefusedWhileTheOtherRunsAndARefusedFadeOutDropsItsListener) {
  ASSERT_TRUE(SceneTransition::FadeOut());
  Seconds(0.5);
  EXPECT_FALSE(SceneTransition::FadeIn());
  EXPECT_TRUE(SceneTransition::isFadeOut);
  EXPECT_FALSE(SceneTransition::isFadeIn);
  Seconds(0.7);
  EXPECT_FLOAT_EQ(Alpha(), 1) << "the refused fade-in left the screen covered";
  Seconds(2);
  EXPECT_FLOAT_EQ(Alpha(), 1);
  EXPECT_TRUE(CanvasShown());

  ASSERT_TRUE(SceneTransition::FadeIn());
  Seconds(0.5);
  int stale = 0;
  CountFadeOutEnds(stale);
  EXPECT_FALSE(SceneTransition::FadeOut());
  EXPECT_FALSE(SceneTransition::isFadeOut);
  EXPECT_EQ(fade->OnFadeOutCompleteCallback.ListenerCount(), 0);
  Seconds(0.7);
  EXPECT_FALSE(CanvasShown());

  int fresh = 0;
  CountFadeOutEnds(fresh);
  ASSERT_TRUE(SceneTransition::FadeOut());
  Seconds(1.1);
  EXPECT_EQ(fresh, 1);
  EXPECT_EQ(stale, 0) << "a refused press never acts at a later fade-out";
}

// Run-time listeners are called once; a second fade-out during a fade-out is accepted, keeps the
// listener added for it, and only the first end finds the listeners.
TEST_F(Fades, ListenersRunOnceAndASecondFadeOutDuringAFadeOutIsAccepted) {
  int calls = 0;
  CountFadeOutEnds(calls);
  ASSERT_TRUE(SceneTransition::FadeOut());
  Seconds(0.5);
  int second = 0;
  CountFadeOutEnds(second);
  EXPECT_TRUE(SceneTransition::FadeOut());
  EXPECT_EQ(fade->OnFadeOutCompleteCallback.ListenerCount(), 2);
  Seconds(2);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(second, 1);
  EXPECT_FALSE(SceneTransition::isFadeOut);

  ASSERT_TRUE(SceneTransition::FadeIn());
  Seconds(1.1);
  ASSERT_TRUE(SceneTransition::FadeOut());
  Seconds(1.1);
  EXPECT_EQ(calls, 1) << "a listener is not called again by the next fade-out";

  // The fade-in's listeners run before the canvas hides, once.
  ASSERT_TRUE(SceneTransition::FadeIn());
  int inEnds = 0;
  bool shownInListener = false;
  fade->OnFadeInCompleteCallback.AddListener(&inEnds, [&] {
    ++inEnds;
    shownInListener = CanvasShown();
  });
  Seconds(1.1);
  ASSERT_TRUE(SceneTransition::FadeOut());
  Seconds(1.1);
  ASSERT_TRUE(SceneTransition::FadeIn());
  Seconds(1.1);
  EXPECT_EQ(inEnds, 1);
  EXPECT_TRUE(shownInListener);
}

// The flags outlive the instance, but a fade dropped with its scene clears its own, so the next
// scene's fades are not refused for ever.
TEST_F(Fades, AFadeDroppedWithItsSceneClearsItsFlag) {
  ASSERT_TRUE(SceneTransition::FadeOut());
  Seconds(0.3);
  eng::Destroy(fade->gameObject());
  Frames(1);
  EXPECT_FALSE(SceneTransition::isFadeOut);

  auto* next = world->CreateObject("Next Scene Transition")->AddComponent<SceneTransition>();
  next->fadeImage.Reset(image);
  Frames(1);
  EXPECT_TRUE(SceneTransition::FadeIn());
  Seconds(1.1);
  EXPECT_FALSE(SceneTransition::isFadeIn);
}

}  // namespace
