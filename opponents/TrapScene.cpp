// The traps of the "Game" scene: the trap templates and the trap points along the stage for the
// trap manager, the banners of special levels on the build screen, and the trap icon of the fight
// screen.
#include <string>

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/UiKit.hpp"
#include "foundation/GameSetup.hpp"
#include "foundation/SceneComposer.hpp"
#include "opponents/TrapManager.hpp"
#include "opponents/TrapTemplates.hpp"
#include "screens/ScreenStyle.hpp"
#include "screens/UIManager.hpp"

namespace Vornik::QV::Opponents {

namespace {

namespace ui = eng::ui;
namespace kit = eng::ui::kit;
namespace Style = Screens::Style;
using eng::Color;
using eng::Vector2;

// Trap points along the stage, local to the trap holder (the stage's origin), on the ground. The
// player's truck starts between x = -8 and -2 at most and the enemy's between 1.5 and 7.5; the
// walls' inner faces are at ±14.5. Two points lie behind each truck, one between them, each
// 3 apart so that no two traps of the longest kind overlap or reach under a truck's start place.
const std::vector<eng::Vector3> kTrapPoints = {{-12.75f, 0, 0}, {-9.75f, 0, 0}, {-0.25f, 0, 0}, {9.0f, 0, 0},
                                               {12.0f, 0, 0}};

// Canvas units of the 1080 x 2340 reference screen, from its centre.
constexpr Vector2 kBannerAt{0, 860};  // between the top bar and the build grid
constexpr Vector2 kBannerSize{760, 150};
const Color kLowGravityColor{0.36f, 0.3f, 0.85f, 0.92f};
const Color kNoWallsColor{0.1f, 0.62f, 0.46f, 0.92f};
constexpr Vector2 kTrapIconAt{370, 945};  // under the reload button, clear of the coin counter and its gains
constexpr Vector2 kTrapIconSize{300, 96};

void BuildStage(eng::World& world) {
  auto* traps = world.FindObjectOfType<TrapManager>(true);
  if (!traps) {
    eng::Log::Error("VORN| The game scene has no trap manager; levels get no traps");
    return;
  }
  traps->trapPrefabs = TrapTemplates::All();
  traps->trapInstancePoints = kTrapPoints;
}

// A banner: a rounded strip with a bold caption and a line under it. It never takes a touch.
eng::Object* MakeBanner(eng::Transform* screen, const std::string& name, const std::string& title,
                        const std::string& line, Color color) {
  ui::Image* strip = Style::Card(screen, name, kBannerAt, kBannerSize, color);
  strip->raycastTarget = false;
  Style::Title(strip->transform(), "Title", Vector2(0, 24), title, 72, Color::white())->raycastTarget = false;
  Style::Body(strip->transform(), "Line", Vector2(0, -44), Vector2(720, 50), line, 34)->raycastTarget = false;
  strip->gameObject()->SetActive(false);
  return strip->gameObject();
}

eng::Object* MakeTrapIcon(eng::Transform* screen) {
  ui::Image* badge = Style::Card(screen, "Trap Icon", kTrapIconAt, kTrapIconSize, Color(0.55f, 0.12f, 0.1f, 0.9f));
  badge->raycastTarget = false;
  ui::Text* label = kit::Label(badge->transform(), "Label", Vector2::zero(), kTrapIconSize, "\u26A0 TRAPS", 44,
                               eng::TextAlignment::MiddleCenter, Style::kGold);
  label->bold = true;
  label->raycastTarget = false;
  badge->gameObject()->SetActive(false);
  return badge->gameObject();
}

void BuildInterface(eng::World& world) {
  auto* traps = world.FindObjectOfType<TrapManager>(true);
  UIManager* screens = Style::ScreenManager(world, "the trap banners and icons");
  if (!traps || !screens) return;
  if (eng::Object* build = screens->mainBuildingMenu.Get()) {
    traps->lowGravityTextGMO.Reset(
        MakeBanner(&build->transform(), "Low Gravity Banner", "LOW GRAVITY", "A special level", kLowGravityColor));
    traps->noWallsTextGMO.Reset(
        MakeBanner(&build->transform(), "No Walls Banner", "NO WALLS", "No thorn walls close in on this level", kNoWallsColor));
  } else {
    eng::Log::Warning("VORN| No build screen in the scene; special levels show no banner");
  }
  if (eng::Object* fight = screens->gameMenu.Get())
    traps->trap_IconOnUI.emplace_back(MakeTrapIcon(&fight->transform()));
  else
    eng::Log::Warning("VORN| No fight screen in the scene; the fight shows no trap icon");
}

}  // namespace

// The stage's part after the fight stage has made the trap manager and its holder; the interface's
// after the build and fight screens stand.
void AddTrapBuilders() {
  TrapTemplates::RegisterAll();
  SceneComposer::Add(kGameSceneName, 420, "traps", BuildStage);
  SceneComposer::Add(kGameSceneName, 620, "trap banners", BuildInterface);
}

}  // namespace Vornik::QV::Opponents
