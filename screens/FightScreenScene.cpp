// The fight screen of the "Game" scene: the joystick that drives the player's truck, hidden until
// the fight, the reset-parts button that the game manager shows over a stuck truck, and the reload
// button in the top corner that starts the level again; and the tutorial fight's walls at the
// ends of its short stage.
#include "engine/core/World.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Joystick.hpp"
#include "engine/ui/UiKit.hpp"
#include "foundation/GameManager.hpp"
#include "foundation/GameSetup.hpp"
#include "foundation/SceneComposer.hpp"
#include "opponents/StageBox.hpp"
#include "screens/ScreenStyle.hpp"
#include "screens/TutorialController.hpp"
#include "screens/UIManager.hpp"
#include "truck/InputSystem.hpp"

namespace Vornik::QV::Screens {

namespace {

namespace ui = eng::ui;
namespace kit = eng::ui::kit;
using eng::Color;
using eng::Vector2;

// Canvas units of the 1080 x 2340 reference screen, from its centre: the lower part of the
// screen takes the driving finger.
constexpr Vector2 kJoystickAreaAt{0, -720};
constexpr Vector2 kJoystickAreaSize{1080, 900};
constexpr Vector2 kResetButtonSize{300, 120};
constexpr float kResetButtonAboveBody = 220;  // screen pixels between the body and the button
constexpr Vector2 kReloadButtonAt{430, 1075};  // beside the top bar's counters
constexpr Vector2 kReloadButtonSize{170, 130};
// The tutorial fight's stage: walls just beyond both trucks' start places.
constexpr float kTutorialWallX = 14;
constexpr eng::Vector3 kTutorialWallSize{1, 12, 4};
const Color kTutorialWallColor{0.45f, 0.38f, 0.3f, 1};

ui::Joystick* MakeJoystick(eng::Transform* canvas) {
  ui::Image* area = kit::Panel(canvas, "Joystick", kJoystickAreaAt, kJoystickAreaSize, Color(0, 0, 0, 0.001f), nullptr);
  auto* stick = area->gameObject()->AddComponent<ui::Joystick>();
  stick->axisOptions = ui::Joystick::AxisOptions::Horizontal;
  ui::Image* ring = kit::Panel(area->transform(), "Ring", Vector2::zero(), Vector2(260, 260), Color(1, 1, 1, 0.25f),
                               kit::DiscSprite(128));
  ring->raycastTarget = false;
  ui::Image* knob = kit::Panel(ring->transform(), "Knob", Vector2::zero(), Vector2(120, 120), Color(1, 1, 1, 0.85f),
                               kit::DiscSprite(96));
  knob->raycastTarget = false;
  stick->background = ring->rectTransform();
  stick->handle = knob->rectTransform();
  area->gameObject()->SetActive(false);
  return stick;
}

eng::Object* MakeResetButton(eng::Transform* canvas) {
  ui::Button* button = Style::Button(canvas, "Reset Items Button", Vector2::zero(), kResetButtonSize, "RESET",
                                     Style::kOrange, 52);
  Style::OnClick(*button, Style::Call(&GameManager::ResetItemsPositionAndRotationClicked));
  button->gameObject()->SetActive(false);
  return button->gameObject();
}

void MakeReloadButton(eng::Transform* canvas) {
  ui::Button* button = Style::Button(canvas, "Reload Button", kReloadButtonAt, kReloadButtonSize, "\u21BA", Style::kSlate, 84);
  Style::OnClick(*button, Style::Reload(&UIManager::GameMenuReloadButtonClickedSendAnalytic,
                                       &GameManager::ReloadBTNOnGameButtonClicked));
}

TutorialController* MakeTutorialWalls(eng::World& world) {
  auto* tutorial = world.CreateObject("Tutorial Controller")->AddComponent<TutorialController>();
  for (float side : {-1.0f, 1.0f}) {
    eng::Object* wall =
        Opponents::AddStageBox(world, side < 0 ? "Tutorial Wall Left" : "Tutorial Wall Right",
                               eng::Vector3(side * kTutorialWallX, kTutorialWallSize.y * 0.5f, 0), kTutorialWallSize,
                               kTutorialWallColor);
    wall->SetActive(false);
    tutorial->Walls.emplace_back(wall);
  }
  return tutorial;
}

void BuildGameScene(eng::World& world) {
  ui::Canvas* canvas = Style::HiddenScreen(world, "Fight Screen", 1);
  ui::Joystick* joystick = MakeJoystick(canvas->transform());
  eng::Object* resetButton = MakeResetButton(canvas->transform());
  MakeReloadButton(canvas->transform());
  if (auto* input = world.FindObjectOfType<VornInput::InputSystem>(true)) input->joystick.Reset(joystick);
  if (auto* screens = world.FindObjectOfType<UIManager>(true)) {
    screens->ResetGameItemsButton.Reset(resetButton);
    screens->gameMenu.Reset(canvas->gameObject());
    screens->ResetGameItemsButtonOffset.y = kResetButtonAboveBody;
  }
  TutorialController* tutorial = MakeTutorialWalls(world);
  if (auto* gm = world.FindObjectOfType<GameManager>(true)) gm->Tutorial.Reset(tutorial);
}

}  // namespace

// After the screen manager and the touch input stand.
void AddFightScreenBuilders() { SceneComposer::Add(kGameSceneName, 610, "fight screen", BuildGameScene); }

}  // namespace Vornik::QV::Screens
