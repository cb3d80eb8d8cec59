// The fight screen of the "Game" scene: the joystick that drives the player's truck, hidden until
// the fight, the reset-parts button that the game manager shows over a stuck truck, and the reload
// button in the top corner that starts the level again; the thorn indicator under the top bar,
// whose two thorns close in as the stage's thorn walls do; and the tutorial fight's walls at the
// ends of its short stage.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/World.hpp"
#include "engine/ui/Animation.hpp"
#include "engine/ui/Animator.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Joystick.hpp"
#include "engine/ui/UiKit.hpp"
#include "foundation/GameManager.hpp"
#include "foundation/GameSetup.hpp"
#include "foundation/SceneComposer.hpp"
#include "opponents/LevelBackgroundManager.hpp"
#include "opponents/StageBox.hpp"
#include "opponents/ThornController.hpp"
#include "screens/ScreenStyle.hpp"
#include "screens/TutorialController.hpp"
#include "screens/UIManager.hpp"
#include "truck/input/InputSystem.hpp"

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

// ---- the thorn indicator: a track with a thorn at each end; a ring round each thorn fills while
// the walls count to opening, then a bar from each thorn fills towards the middle while they
// count to closing in, and the thorns slide in as the walls move.
constexpr Vector2 kThornIndicatorAt{0, 905};
constexpr float kThornTrackHalf = 330;
const Color kThornRed{0.9f, 0.2f, 0.16f, 1};
const Color kThornGrey{0.55f, 0.56f, 0.6f, 0.9f};
const Color kThornRing{1, 0.62f, 0.15f, 0.85f};

// Three spikes pointing at the middle, in one colour.
eng::Object* ThornSpikes(eng::Transform* thorn, const char* name, float inward, Color color) {
  eng::ui::RectTransform* group = kit::Rect(thorn, name, Vector2::zero(), Vector2(70, 110));
  for (const float y : {-34.0f, 0.0f, 34.0f}) {
    ui::Image* spike = kit::Panel(group->transform(), "Spike", Vector2(inward * 10, y), Vector2(34, 34), color, nullptr);
    spike->raycastTarget = false;
    spike->transform()->SetLocalEulerAngles(eng::Vector3(0, 0, 45));
    spike->transform()->SetLocalScale(eng::Vector3(1.4f, 0.7f, 1));
  }
  return group->gameObject();
}

ui::Image* FillImage(eng::Transform* parent, const char* name, Vector2 at, Vector2 size, Color color,
                     ui::Image::FillMethod method, int origin, std::shared_ptr<eng::Sprite> sprite) {
  ui::Image* image = kit::Panel(parent, name, at, size, color, std::move(sprite));
  image->raycastTarget = false;
  image->type = ui::Image::Type::Filled;
  image->fillMethod = method;
  image->fillOrigin = origin;
  image->fillAmount = 0;
  return image;
}

std::shared_ptr<const eng::AnimatorController> ThornIndicatorAnimation() {
  using Keys = std::vector<std::pair<float, eng::Vector3>>;
  auto uniform = [](float s) { return eng::Vector3(s, s, 1); };
  auto idle = std::make_shared<eng::AnimationClip>("Thorns Idle", 1.2f, true);
  auto opened = std::make_shared<eng::AnimationClip>("Thorns Out", 0.4f);
  for (const char* thorn : {"Left Thorn/Idle", "Right Thorn/Idle"}) {
    idle->AddTrack(thorn, eng::AnimatedProperty::LocalScale,
                   Keys{{0, uniform(1)}, {0.6f, uniform(1.08f)}, {1.2f, uniform(1)}});
    opened->AddTrack(thorn, eng::AnimatedProperty::LocalScale,
                     Keys{{0, uniform(1)}, {0.15f, uniform(1.45f)}, {0.4f, uniform(1.2f)}});
  }
  auto c = std::make_shared<eng::AnimatorController>();
  c->AddTrigger(ThornController::kEnableKillThornsTrigger);
  c->AddState("Idle", idle);
  c->AddState("Kill Thorns", opened);
  c->SetDefaultState("Idle");
  c->AddAnyStateTransition("Kill Thorns").When(ThornController::kEnableKillThornsTrigger);
  return c;
}

// The indicator of the stage's thorn walls; every wall reports to it.
void MakeThornIndicator(eng::Transform* canvas, eng::World& world) {
  const auto* stage = world.FindObjectOfType<LevelBackgroundManager>(true);
  if (!stage || stage->ThornControllers.empty()) return;
  eng::ui::RectTransform* root = kit::Rect(canvas, "Thorn Indicator", kThornIndicatorAt, Vector2(760, 130));
  kit::Panel(root->transform(), "Track", Vector2::zero(), Vector2(2 * kThornTrackHalf, 12), Color(0, 0, 0, 0.35f),
             nullptr)
      ->raycastTarget = false;
  ui::Image* pathLeft = FillImage(root->transform(), "Left Timer Path", Vector2(-kThornTrackHalf / 2, 0),
                                  Vector2(kThornTrackHalf, 12), kThornRed, ui::Image::FillMethod::Horizontal, 0, nullptr);
  ui::Image* pathRight = FillImage(root->transform(), "Right Timer Path", Vector2(kThornTrackHalf / 2, 0),
                                   Vector2(kThornTrackHalf, 12), kThornRed, ui::Image::FillMethod::Horizontal, 1, nullptr);
  ui::Image* iconLeft = FillImage(root->transform(), "Left Timer Icon", Vector2(-kThornTrackHalf, 0), Vector2(124, 124),
                                  kThornRing, ui::Image::FillMethod::Radial360, 2, kit::DiscSprite(128));
  ui::Image* iconRight = FillImage(root->transform(), "Right Timer Icon", Vector2(kThornTrackHalf, 0), Vector2(124, 124),
                                   kThornRing, ui::Image::FillMethod::Radial360, 2, kit::DiscSprite(128));
  eng::ui::RectTransform* left = kit::Rect(root->transform(), "Left Thorn", Vector2(-kThornTrackHalf, 0), Vector2(70, 110));
  eng::ui::RectTransform* right = kit::Rect(root->transform(), "Right Thorn", Vector2(kThornTrackHalf, 0), Vector2(70, 110));
  std::vector<eng::Handle<eng::Object>> idle{ThornSpikes(left->transform(), "Idle", 1, kThornRed),
                                             ThornSpikes(right->transform(), "Idle", -1, kThornRed)};
  std::vector<eng::Handle<eng::Object>> disabled{ThornSpikes(left->transform(), "Disabled", 1, kThornGrey),
                                                 ThornSpikes(right->transform(), "Disabled", -1, kThornGrey)};
  for (const auto& look : disabled) look->SetActive(false);
  auto* animator = root->gameObject()->AddComponent<eng::Animator>(ThornIndicatorAnimation());

  for (const auto& handle : stage->ThornControllers) {
    ThornController* wall = handle.Get();
    if (!wall) continue;
    wall->uiThornAnim.Reset(animator);
    wall->activeThornLeft.Reset(left);
    wall->activeThornRigth.Reset(right);
    wall->thornLeftTargetXPos = -60;
    wall->thornRightTargetXPos = 60;
    wall->idleThornsUI = idle;
    wall->deactiveThornsUI = disabled;
    wall->LeftThornTimerIcon.Reset(iconLeft);
    wall->RightThornTimerIcon.Reset(iconRight);
    wall->LeftThornTimerPath.Reset(pathLeft);
    wall->RightThornTimerPath.Reset(pathRight);
  }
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
  MakeThornIndicator(canvas->transform(), world);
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
