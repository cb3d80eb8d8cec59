// The screens at the end of a fight in the "Game" scene: the win screen with its Next button and
// the lose screen with its Retry button. Each is a plain canvas with one button until the screens
// with their rewards, offers and map path come.
#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/UiKit.hpp"
#include "foundation/GameManager.hpp"
#include "foundation/GameSetup.hpp"
#include "foundation/SceneComposer.hpp"
#include "screens/UIManager.hpp"

namespace Vornik::QV::Screens {

namespace {

namespace ui = eng::ui;
namespace kit = eng::ui::kit;
using eng::Color;
using eng::Vector2;

// Canvas units of the 1080 x 2340 reference screen, from its centre.
constexpr Vector2 kButtonAt{0, -300};
constexpr Vector2 kButtonSize{560, 170};
constexpr int kSortingOrder = 2;  // over the fight screen

eng::Object* MakeEndScreen(eng::World& world, const char* name, const char* label, Color color,
                           void (GameManager::*onClick)()) {
  ui::Canvas* canvas = kit::ScreenCanvas(world, name, kSortingOrder, 0.5f);
  ui::Button* button = kit::MakeButton(canvas->transform(), std::string(name) + " Button", kButtonAt, kButtonSize,
                                       label, color);
  button->onClick.AddPersistentListener([onClick] {
    if (GameManager* gm = GameManager::Instance()) (gm->*onClick)();
  });
  canvas->gameObject()->SetActive(false);
  return canvas->gameObject();
}

void BuildGameScene(eng::World& world) {
  eng::Object* win = MakeEndScreen(world, "Win Screen", "NEXT", Color(0.3f, 0.75f, 0.3f, 1),
                                   &GameManager::NextBTNClicked);
  eng::Object* lose = MakeEndScreen(world, "Lose Screen", "RETRY", Color(0.9f, 0.35f, 0.25f, 1),
                                    &GameManager::ReloadBTNClicked);
  if (auto* screens = world.FindObjectOfType<UIManager>(true)) {
    screens->gameCompletedMenu.Reset(win);
    screens->gameOverMenu.Reset(lose);
  } else {
    eng::Log::Warning("VORN| No screen manager in the scene; the win and lose screens never open");
  }
}

}  // namespace

// After the screen manager stands.
void AddFightEndScreenBuilders() { SceneComposer::Add(kGameSceneName, 615, "fight end screens", BuildGameScene); }

}  // namespace Vornik::QV::Screens
