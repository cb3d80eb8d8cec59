// Fitting the interface to the phone: the tall rule, the scaler's match on wide screens, the safe
// area as anchors (and its re-fit), the banner's band, the build camera lined up with the build
// panel, and the camera sized to a scene width.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>

#include "engine/core/World.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Screen.hpp"
#include "engine/ui/CameraRig.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UiKit.hpp"
#include "screens/AdaptiveCanvas.hpp"
#include "screens/BannerArea.hpp"
#include "screens/CameraAdaptiveOffset.hpp"
#include "screens/CameraSize.hpp"
#include "screens/ScreenFit.hpp"
#include "tests/foundation/GameFixture.hpp"
#include "truck/camera/CameraManager.hpp"
#include "truck/build/GridSizeManager.hpp"

namespace {

using Vornik::UISystem::AdaptiveCanvas;
namespace ui = eng::ui;
namespace kit = eng::ui::kit;

// A bare World with a main camera and one screen canvas whose content sits in a fitted panel.
class FitWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::Screen::Reset();
    BannerArea::ImposeRoom(std::nullopt);
    world = std::make_unique<eng::World>();
    clock = std::make_shared<eng::VirtualClock>();
    world->SetClock(clock);
  }
  void TearDown() override {
    world.reset();
    eng::Screen::Reset();
    BannerArea::ImposeRoom(std::nullopt);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      clock->Advance(1.0 / 60);
      world->Frame(1.0 / 60);
    }
  }
  eng::Camera* MainCamera() {
    eng::Object* o = world->CreateObject("Main Camera");
    o->SetTag("MainCamera");
    return o->AddComponent<eng::Camera>();
  }
  // A screen like the game's: a backdrop filling it and a button near the bottom edge.
  ui::Canvas* Screen(bool withBand) {
    ui::Canvas* canvas = kit::ScreenCanvas(*world, "Screen", 0, 0.5f);
    kit::Panel(canvas->transform(), "Backdrop", eng::Vector2::zero(), eng::Vector2(1080, 2340), eng::Color::black(),
               nullptr)->rectTransform()->Stretch();
    button = kit::Rect(canvas->transform(), "Button", eng::Vector2(0, -1100), eng::Vector2(400, 140));
    fit = Vornik::QV::Screens::FitInterfaceRoot(*canvas, withBand);
    return canvas;
  }
  ui::RectTransform* Panel() const { return fit->GetComponent<ui::RectTransform>(); }

  std::unique_ptr<eng::World> world;
  std::shared_ptr<eng::VirtualClock> clock;
  AdaptiveCanvas* fit = nullptr;
  ui::RectTransform* button = nullptr;
};

TEST(ScreenFitRules, ATallScreensCanvasIsMoreThan100UnitsTallerThan2361) {
  EXPECT_FALSE(AdaptiveCanvas::IsTall(2461));
  EXPECT_TRUE(AdaptiveCanvas::IsTall(2462));
  EXPECT_FALSE(AdaptiveCanvas::IsTall(2340));  // the reference phone
}

TEST(ScreenFitRules, TheBandsScaleIsTheBannersShareOfTheScreen) {
  EXPECT_FLOAT_EQ(BannerArea::ScaleFor(120, 2400), 0.95f);
  EXPECT_FLOAT_EQ(BannerArea::ScaleFor(0, 2400), 1);
  EXPECT_FLOAT_EQ(BannerArea::ScaleFor(120, 0), 1);  // no screen: no shrinking
}

TEST(ScreenFitRules, CameraSizeFitsTheSceneWidthToTheScreenWidth) {
  EXPECT_NEAR(Vornik::VornCamera::CameraSize::SizeFor(25, 1080, 2400), 27.78f, 0.01f);
  EXPECT_FLOAT_EQ(Vornik::VornCamera::CameraSize::SizeFor(25, 0, 2400), 0);
}

TEST_F(FitWorld, CameraSizeGoesToTheOrthographicSizeOrTheFieldOfViewAndToTheVirtualLens) {
  eng::Screen::SetSize(1080, 2400);
  eng::Camera* cam = MainCamera();
  cam->orthographic = true;
  auto* vcam = world->CreateObject("Virtual")->AddComponent<eng::VirtualCamera>();
  auto* sizer = world->CreateObject("Sizer")->AddComponent<Vornik::VornCamera::CameraSize>();
  sizer->cam = cam;
  sizer->vCam = vcam;
  Frames(1);
  EXPECT_NEAR(cam->orthographicSize, 27.78f, 0.01f);
  EXPECT_NEAR(vcam->orthographicSize, 27.78f, 0.01f);
  cam->orthographic = false;
  Frames(1);
  EXPECT_NEAR(cam->fieldOfView, 27.78f, 0.01f);
  EXPECT_NEAR(vcam->fieldOfView, 27.78f, 0.01f);
}

TEST_F(FitWorld, TheScalerMatchesTheWidthOnlyAboveAnAspectOf065) {
  const struct {
    int width;
    float match;
  } cases[] = {{650, 0.5f}, {660, 0}, {480, 0.5f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    eng::Screen::SetSize(c.width, 1000);
    MainCamera();
    ui::Canvas* canvas = Screen(false);
    Frames(1);
    EXPECT_FLOAT_EQ(canvas->GetComponent<ui::CanvasScaler>()->matchWidthOrHeight, c.match);
    world = std::make_unique<eng::World>();
    world->SetClock(clock);
  }
}

TEST_F(FitWorld, TheSafeAreaBecomesThePanelsAnchorsAndItsChangeIsFollowed) {
  MainCamera();
  Screen(false);
  Frames(1);
  EXPECT_EQ(Panel()->anchorMin(), eng::Vector2::zero());
  EXPECT_EQ(Panel()->anchorMax(), eng::Vector2::one());

  eng::Screen::SimulateNotch(true);  // top 140 px and bottom 70 px of 2340 are unsafe
  Frames(1);
  EXPECT_EQ(Panel()->anchorMin(), eng::Vector2(0, 70.0f / 2340));
  EXPECT_EQ(Panel()->anchorMax(), eng::Vector2(1, 2200.0f / 2340));
  // The layout made for the whole screen shrinks into it: the bottom button clears the notch's band.
  EXPECT_GE(button->WorldRect().yMin(), 70);
  EXPECT_GT(Panel()->transform()->localScale().x, 0.9f);

  // A short screen (a canvas of 2119 units at 1920 px) shrinks the layout the same way.
  eng::Screen::SetSize(1080, 1920);
  eng::Screen::SetSafeAreaInsets(0, 0, 0, 0);
  Frames(1);
  EXPECT_NEAR(Panel()->transform()->localScale().x, std::sqrt(1920.0f / 2340), 1e-4f);
  EXPECT_GE(button->WorldRect().yMin(), 0);

  eng::Screen::SetSize(1080, 2340);
  eng::Screen::SetSafeAreaInsets(30, 0, 30, 0);
  fit->UpdateCamera();  // what a larger grid asks for
  EXPECT_EQ(Panel()->anchorMin(), eng::Vector2(30.0f / 1080, 0));
  EXPECT_EQ(fit->currentSafeArea, eng::Screen::safeArea());
}

// A fitter with no canvas above it has nothing to fit, yet takes the change as seen: it does not
// meet it again (and realign the camera) every frame.
TEST_F(FitWorld, AFitterWithoutACanvasTakesTheSafeAreasChangeOnce) {
  auto* lone = world->CreateObject("Lone")->AddComponent<AdaptiveCanvas>();
  Frames(1);
  eng::Screen::SimulateNotch(true);
  Frames(1);
  EXPECT_EQ(lone->currentSafeArea, eng::Screen::safeArea());
}

TEST_F(FitWorld, TheBandRaisesAndShrinksTheRootWhileTheBackdropKeepsTheScreen) {
  eng::Screen::SetSize(1080, 2400);
  MainCamera();
  Screen(true);
  auto* band = world->Find("Screen/Safe Area/Banner Room")->GetComponent<BannerArea>();
  const float bottomBefore = [&] {
    Frames(1);
    return button->WorldRect().yMin();
  }();
  EXPECT_FALSE(band->m_BannerIsActive);  // no ad manager: no band

  BannerArea::ImposeRoom(BannerArea::Room{true, 120});
  Frames(1);
  ui::RectTransform* room = band->GetComponent<ui::RectTransform>();
  EXPECT_TRUE(band->m_BannerIsActive);
  EXPECT_NEAR(room->transform()->localScale().x, 0.95f, 1e-5f);
  EXPECT_NEAR(room->transform()->localScale().y, 0.95f, 1e-5f);
  const float unitsPerPixel = 1 / world->Find("Screen")->GetComponent<ui::Canvas>()->scaleFactor();
  EXPECT_NEAR(room->offsetMin().y, 120 * unitsPerPixel, 1e-3f);
  EXPECT_GE(button->WorldRect().yMin(), 120);  // above the banner
  EXPECT_GT(button->WorldRect().yMin(), bottomBefore);
  const eng::Rect backdrop = world->Find("Screen/Backdrop")->GetComponent<ui::RectTransform>()->WorldRect();
  EXPECT_NEAR(backdrop.height, 2400, 0.5f);

  BannerArea::ImposeRoom(BannerArea::Room{false, 120});
  Frames(1);
  EXPECT_FLOAT_EQ(room->transform()->localScale().x, 1);
  EXPECT_EQ(room->offsetMin(), eng::Vector2::zero());
  EXPECT_NEAR(button->WorldRect().yMin(), bottomBefore, 1e-3f);
}

TEST_F(FitWorld, TheBackgroundExceptionKeepsItsSizeAndPlaceAmongItsSiblings) {
  MainCamera();
  ui::Canvas* canvas = kit::ScreenCanvas(*world, "Screen", 0, 0.5f);
  ui::RectTransform* root = kit::Rect(canvas->transform(), "Root", eng::Vector2::zero(), eng::Vector2::zero());
  root->Stretch();
  kit::Rect(root->transform(), "First", eng::Vector2::zero(), eng::Vector2(10, 10));
  ui::RectTransform* bg = kit::Rect(root->transform(), "Background", eng::Vector2::zero(), eng::Vector2::zero());
  bg->Stretch();
  kit::Rect(root->transform(), "Last", eng::Vector2::zero(), eng::Vector2(10, 10));
  auto* band = root->gameObject()->AddComponent<BannerArea>();
  band->BackgroundException = bg;
  Frames(1);
  const eng::Rect before = bg->WorldRect();

  BannerArea::ImposeRoom(BannerArea::Room{true, 234});
  Frames(1);
  EXPECT_EQ(bg->transform()->parent(), root->transform());
  EXPECT_EQ(bg->transform()->GetSiblingIndex(), 1);
  EXPECT_NEAR(bg->WorldRect().height, before.height, 0.5f);
  EXPECT_NEAR(bg->WorldRect().yMin(), before.yMin(), 0.5f);
  EXPECT_NEAR(root->transform()->localScale().x, 0.9f, 1e-5f);

  BannerArea::ImposeRoom(BannerArea::Room{false, 234});
  Frames(1);
  EXPECT_NEAR(bg->WorldRect().height, before.height, 0.5f);
  EXPECT_EQ(bg->offsetMin(), eng::Vector2::zero());
  EXPECT_FLOAT_EQ(bg->transform()->localScale().x, 1);
}

// The build camera of the game scene's camera manager, with the aligner that takes its start.
class CameraOffset : public FitWorld {
 protected:
  eng::VirtualCamera* BuildCamera() {
    auto* cameras = world->CreateObject("Cameras")->AddComponent<Vornik::QV::Manager::CameraManager>();
    eng::Object* o = world->CreateObject("Ortographic Virtual Camera");
    o->transform().SetPosition(eng::Vector3(3, 0.3f, -10));
    auto* vcam = o->AddComponent<eng::VirtualCamera>();
    cameras->OrtographicVirtualCamera = vcam;
    return vcam;
  }
};

TEST_F(CameraOffset, WithoutAGameManagerNothingMoves) {
  eng::VirtualCamera* vcam = BuildCamera();
  auto* offset = world->CreateObject("Offset")->AddComponent<CameraAdaptiveOffset>();
  EXPECT_EQ(CameraAdaptiveOffset::Instance(), offset);
  EXPECT_EQ(offset->cameraPositionOnStart, eng::Vector3(3, 0.3f, -10));
  EXPECT_EQ(offset->offsetToBuildPanel, eng::Vector3(0, 50, 0));  // 2340 px is not tall
  vcam->transform()->SetPosition(eng::Vector3(5, 4, -9));
  CameraAdaptiveOffset::SetCameraOffsetByUI(false);
  Frames(3);
  EXPECT_EQ(vcam->transform()->position(), eng::Vector3(5, 4, -9));
}

TEST_F(CameraOffset, ALaterCopyGoesAndATallScreenTakesTheSmallerOffset) {
  eng::Screen::SetSize(1080, 2600);
  BuildCamera();
  auto* first = world->CreateObject("Offset")->AddComponent<CameraAdaptiveOffset>();
  EXPECT_EQ(first->offsetToBuildPanel, eng::Vector3(0, 20, 0));
  eng::Handle<eng::Object> second(world->CreateObject("Offset 2"));
  second->AddComponent<CameraAdaptiveOffset>();
  Frames(1);
  EXPECT_FALSE(second);
  EXPECT_EQ(CameraAdaptiveOffset::Instance(), first);
}

// The whole game scene on its build screen.
class GameSceneFit : public ::testing::Test {
 protected:
  void TearDown() override {
    eng::Screen::Reset();
    BannerArea::ImposeRoom(std::nullopt);
  }
  void Start(int level = 3) {
    Vornik::JsonData saved;
    saved.CurrentLevelData = Vornik::LevelData(level, level, 0);
    ASSERT_TRUE(DataSaveLoad::SaveIntoJsonFile(saved, "Game_data"));
    Vornik::RegisterGame(*f.world, {true});
    f.Seconds(3.5);
    ASSERT_EQ(f.ActiveScene(), Vornik::kGameSceneName);
    ui = UIManager::Instance();
    ASSERT_NE(ui, nullptr);
  }
  // Screen height of the grid's bottom (world height 0) and of the anchor with its offset.
  void GridAndAnchor(float& grid, float& anchor) const {
    eng::Camera* cam = eng::Camera::main();
    ASSERT_NE(cam, nullptr);
    grid = cam->WorldToScreenPoint(eng::Vector3(3, 0, 0)).y;
    anchor = ui->CameraOffsetPointOnUI->transform().position().y + CameraAdaptiveOffset::Instance()->offsetToBuildPanel.y;
  }
  qvtest::GameFixture f;
  UIManager* ui = nullptr;
};

TEST_F(GameSceneFit, TheGridStandsJustAboveTheBuildPanelWithAndWithoutTheBand) {
  Start();
  float grid = 0, anchor = 0;
  GridAndAnchor(grid, anchor);
  EXPECT_NEAR(grid, anchor, 1);
  const eng::Rect fight = ui->FightButtons.front()->GetComponent<ui::RectTransform>()->WorldRect();
  EXPECT_GT(grid, fight.yMax());  // the grid's bottom clears the Fight button's row

  BannerArea::ImposeRoom(BannerArea::Room{true, 120});
  f.Frames(3);
  GridAndAnchor(grid, anchor);
  EXPECT_NEAR(grid, anchor, 1);
  const eng::Rect bar = f.world->Find("Build Screen/Safe Area/Banner Room/Bottom Bar/Bar Body/Back")
                            ->GetComponent<ui::RectTransform>()
                            ->WorldRect();
  EXPECT_GE(bar.yMin(), 120);  // the banner covers none of the bottom bar
}

// The tutorial level shows the other build screen while the level's stays hidden: the camera lines
// up with the screen that is up, band and all.
TEST_F(GameSceneFit, OnTheTutorialScreenTooTheGridClearsTheFightButton) {
  BannerArea::ImposeRoom(BannerArea::Room{true, 120});
  Start(0);
  ASSERT_TRUE(qvtest::ScreenShown(&UIManager::tutorialMenu));
  f.Frames(3);
  float grid = 0, anchor = 0;
  GridAndAnchor(grid, anchor);
  EXPECT_NEAR(grid, anchor, 1);
  const eng::Rect fight = ui->FightButtons.back()->GetComponent<ui::RectTransform>()->WorldRect();
  EXPECT_TRUE(ui->FightButtons.back()->transform()->IsChildOf(&ui->tutorialMenu->transform()));
  EXPECT_GT(grid, fight.yMax());
  EXPECT_LT(grid, fight.yMax() + 120);  // just above it, not far
}

// A larger grid zooms the camera out; the fit after it puts the grid's bottom back on the panel.
TEST_F(GameSceneFit, AfterTheGridGrowsTheFitLinesTheCameraUpAgain) {
  Start();
  ASSERT_NE(GridSizeManager::Instance(), nullptr);
  GridSizeManager::Instance()->AdCompleted(false);
  f.Seconds(1.5);
  EXPECT_GT(Vornik::QV::Manager::CameraManager::Instance()->OrtographicVirtualCamera->orthographicSize, 10);
  float grid = 0, anchor = 0;
  GridAndAnchor(grid, anchor);
  EXPECT_NEAR(grid, anchor, 1);
}

// The play scripts' taps (bottom-left origin, 1080 x 2340) land on their buttons with the band of
// a 420 dpi phone and without it.
TEST_F(GameSceneFit, ThePlayScriptsTapsLandWithAndWithoutTheBand) {
  Start();
  for (const auto* screen : {&ui->gameOverMenu, &ui->gameCompletedMenu, &ui->menu_Speedometr, &ui->menu_FreeShopItem,
                             &ui->menu_RewardedShopItems, &ui->menu_NewDetail, &ui->mapMenu, &ui->gameMenu})
    (*screen)->SetActive(true);
  const struct {
    const char* path;
    eng::Vector2 tap;
  } buttons[] = {
      {"Build Screen/Safe Area/Banner Room/Fight Button", {540, 968}},
      {"Lose Screen/Safe Area/Banner Room/Body/Try Again Button", {540, 870}},
      {"Win Screen/Safe Area/Banner Room/Reward Bar Panel/Body/Claim Button", {540, 870}},
      {"Win Screen/Safe Area/Banner Room/Free Item Panel/Body/Continue Button", {540, 870}},
      {"Win Screen/Safe Area/Banner Room/Rewarded Item Panel/Body/Get It Button", {540, 870}},
      {"Win Screen/Safe Area/Banner Room/New Part Panel/Body/Get Button", {540, 870}},
      {"Map Screen/Safe Area/Banner Room/Next Button", {540, 400}},
      {"Fight Screen/Safe Area/Banner Room/Reload Button", {970, 2245}},
  };
  for (int band : {0, 120}) {
    BannerArea::ImposeRoom(BannerArea::Room{band > 0, band});
    f.Frames(30);
    for (const auto& b : buttons) {
      SCOPED_TRACE(std::string(b.path) + " band " + std::to_string(band));
      eng::Object* o = f.world->Find(b.path);
      ASSERT_NE(o, nullptr);
      const eng::Rect r = o->GetComponent<ui::RectTransform>()->WorldRect();
      EXPECT_TRUE(o->GetComponent<ui::RectTransform>()->ContainsWorldPoint(b.tap))
          << r.xMin() << " " << r.yMin() << " " << r.xMax() << " " << r.yMax();
    }
  }
}

TEST_F(GameSceneFit, TheInterfaceRootsAreFittedAndTheFadeIsNot) {
  Start();
  for (const eng::Handle<eng::Object>* screen :
       {&ui->mainBuildingMenu, &ui->tutorialMenu, &ui->gameMenu, &ui->gameCompletedMenu, &ui->gameOverMenu, &ui->mapMenu}) {
    ASSERT_TRUE(*screen);
    SCOPED_TRACE((*screen)->name);
    const eng::Transform* band = (*screen)->transform().Find("Safe Area/Banner Room");
    ASSERT_NE(band, nullptr);
    EXPECT_NE(band->gameObject()->GetComponent<BannerArea>(), nullptr);
    EXPECT_NE(band->parent()->gameObject()->GetComponent<AdaptiveCanvas>(), nullptr);
  }
  // Full-screen backdrops stay on the root, so they still cover the notch and the band.
  EXPECT_NE(ui->gameCompletedMenu->transform().Find("Backdrop"), nullptr);
  EXPECT_NE(f.world->Find("Top Bar/Safe Area"), nullptr);
  EXPECT_EQ(f.world->Find("Top Bar/Safe Area/Banner Room"), nullptr);  // nothing of it near the band
  for (const char* unfitted : {"Fade Canvas", "Advertisement Panel"})
    for (const eng::Object* o : f.world->objects())
      if (o->name == unfitted) {
        EXPECT_EQ(o->transform().Find("Safe Area"), nullptr) << unfitted;
      }
}

}  // namespace
