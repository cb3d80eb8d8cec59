// The tier-up showcase's objects in the game scene: the panel over every screen, showing what the
// stage's camera draws; the stage far below the level with its anchor, light and camera, which
// draws only the showcase layer; the turn's clip, with its events at the turning point and at the
// end; and a pose for every part type.
#include <memory>
#include <string>

#include "engine/core/World.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/Texture.hpp"
#include "engine/ui/Animation.hpp"
#include "engine/ui/Animator.hpp"
#include "engine/ui/RectTransform.hpp"
#include "foundation/GameSetup.hpp"
#include "foundation/SceneComposer.hpp"
#include "progression/UIItemUpgradeAnimation.hpp"
#include "screens/ScreenStyle.hpp"

namespace Vornik::QV::Progression {

namespace {

namespace ui = eng::ui;
namespace kit = eng::ui::kit;
namespace Style = Vornik::QV::Screens::Style;
using eng::Vector2;
using eng::Vector3;

constexpr int kPanelSortingOrder = 40;  // over every screen and popup
const Vector3 kStageAt{0, -2000, 0};
constexpr int kStageTextureSize = 900;
constexpr float kTurnSeconds = 2.4f;
constexpr float kTurningPoint = 1.2f;

std::shared_ptr<eng::AnimationClip> TurnClip() {
  auto clip = std::make_shared<eng::AnimationClip>("Item Upgrade Showcase", kTurnSeconds, false);
  // Two full turns, fastest at the turning point where the model changes.
  clip->AddTrack("Anchor", eng::AnimatedProperty::LocalEulerAngles,
                 {{0, Vector3(0, 0, 0)}, {kTurningPoint, Vector3(0, 450, 0)}, {kTurnSeconds, Vector3(0, 720, 0)}});
  clip->AddTrack("Anchor", eng::AnimatedProperty::LocalScale,
                 {{0, Vector3(0.2f, 0.2f, 0.2f)},
                  {0.35f, Vector3(1, 1, 1)},
                  {kTurningPoint - 0.1f, Vector3(0.9f, 0.9f, 0.9f)},
                  {kTurningPoint + 0.15f, Vector3(1.25f, 1.25f, 1.25f)},
                  {kTurnSeconds - 0.3f, Vector3(1, 1, 1)},
                  {kTurnSeconds, Vector3(0.1f, 0.1f, 0.1f)}});
  clip->AddEvent(kTurningPoint, "UpgradeRotatedItemLevel");
  clip->AddEvent(kTurnSeconds, "AnimationCompleted");
  return clip;
}

std::shared_ptr<eng::AnimatorController> StageController() {
  auto controller = std::make_shared<eng::AnimatorController>();
  controller->name = "Item Upgrade Showcase";
  controller->AddState("Idle");
  controller->AddState(UIItemUpgradeAnimation::kShowcaseState, TurnClip());
  return controller;
}

// Each part type shown whole and a little turned towards the light.
std::vector<AnimatedGameItem> Poses() {
  std::vector<AnimatedGameItem> poses;
  for (GameItemTypeEnum type : AllGameItemTypes()) {
    const bool wide = type == GameItemTypeEnum::LongCircularSaw || type == GameItemTypeEnum::Spear ||
                      type == GameItemTypeEnum::Harpoon || type == GameItemTypeEnum::ArtilleryGun;
    poses.emplace_back(type, Vector3(wide ? -0.5f : 0, 0, 0), eng::Quaternion::Euler(-12, 0, 0),
                       wide ? Vector3(1.1f, 1.1f, 1.1f) : Vector3(1.3f, 1.3f, 1.3f));
  }
  return poses;
}

void BuildGameScene(eng::World& world) {
  UIItemUpgradeAnimation* showcase = world.FindObjectOfType<UIItemUpgradeAnimation>(true);
  if (!showcase) return;
  const int layer = showcase->instanceItemLayer;

  eng::Object* stage = world.CreateObject("Upgraded Item Scene");
  stage->transform().SetPosition(kStageAt);
  eng::Object* anchor = world.CreateObject("Anchor", &stage->transform());
  eng::Object* cameraObject = world.CreateObject("Showcase Camera", &stage->transform());
  cameraObject->transform().SetLocalPosition(Vector3(0, 0.4f, -8));
  auto* camera = cameraObject->AddComponent<eng::Camera>();
  camera->orthographic = true;
  camera->orthographicSize = 1.9f;
  camera->clearFlags = eng::CameraClearFlags::SolidColor;
  camera->backgroundColor = eng::Color(0, 0, 0, 0);
  camera->cullingMask = 1 << layer;
  // One picture for the run: every load of the scene draws into the same texture.
  static const auto stagePicture = std::make_shared<eng::RenderTexture>(kStageTextureSize, kStageTextureSize);
  camera->targetTexture = stagePicture;
  eng::Object* lightObject = world.CreateObject("Showcase Light", &stage->transform());
  lightObject->transform().SetEulerAngles(Vector3(35, 25, 0));
  auto* light = lightObject->AddComponent<eng::Light>();
  light->intensity = 1.2f;
  light->shadows = eng::LightShadows::None;
  light->cullingMask = 1 << layer;
  stage->AddComponent<eng::Animator>(StageController());
  stage->SetActive(false);

  ui::Canvas* canvas = kit::ScreenCanvas(world, "Item Upgrade Showcase Panel", kPanelSortingOrder);
  ui::Image* dim = kit::Panel(canvas->transform(), "Dim", Vector2::zero(), Vector2(Style::kCanvasWidth, Style::kCanvasHeight),
                              eng::Color(0.02f, 0.04f, 0.1f, 0.78f), nullptr);
  dim->raycastTarget = true;  // the interface under the showcase waits for it
  if (auto* rect = dim->gameObject()->GetComponent<ui::RectTransform>()) {
    rect->SetAnchors(Vector2(0, 0), Vector2(1, 1));
    rect->SetSizeDelta(Vector2::zero());
  }
  ui::Image* glow = kit::Panel(canvas->transform(), "Glow", Vector2(0, 120), Vector2(860, 860), eng::Color(1, 0.85f, 0.35f, 0.22f),
                               kit::DiscSprite(256));
  glow->raycastTarget = false;
  auto* picture = kit::Rect(canvas->transform(), "Stage Picture", Vector2(0, 120), Vector2(kStageTextureSize, kStageTextureSize))
                      ->gameObject()
                      ->AddComponent<ui::RawImage>();
  picture->texture = camera->targetTexture;
  picture->raycastTarget = false;
  Style::Title(canvas->transform(), "Title", Vector2(0, 760), "TIER UP!", 110);
  canvas->gameObject()->SetActive(false);

  showcase->upgradeAnimationPanel = canvas->gameObject();
  showcase->upgradedItemScene = stage;
  showcase->upgradedItemParent = anchor;
  showcase->instancePoints = Poses();
}

}  // namespace

void AddShowcaseBuilders() { SceneComposer::Add(kGameSceneName, 640, "tier showcase", BuildGameScene); }

}  // namespace Vornik::QV::Progression
