// The top bar of the "Game" scene, over every screen: the coin balance with its coin and its
// "+N" label maker, the burst of sparks when coins come in, and the level label; beside them, on
// the build screen only, the name of the level's opponent.
#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Material.hpp"
#include "engine/ui/Animator.hpp"
#include "engine/ui/Particles.hpp"
#include "foundation/GameManager.hpp"
#include "foundation/GameSetup.hpp"
#include "foundation/SceneComposer.hpp"
#include "opponents/EnemyManager.hpp"
#include "screens/AddCoinUI.hpp"
#include "screens/ScreenAnimators.hpp"
#include "screens/ScreenStyle.hpp"
#include "screens/UIManager.hpp"

namespace Vornik::QV::Screens {

namespace {

namespace ui = eng::ui;
namespace kit = eng::ui::kit;
using eng::Color;
using eng::Vector2;

constexpr int kSortingOrder = 5;  // over the build, fight, end and map screens, under the popups
constexpr Vector2 kCoinPillAt{-330, 1075};
constexpr Vector2 kCoinPillSize{340, 110};
constexpr Vector2 kLevelPillAt{0, 1075};
constexpr Vector2 kLevelPillSize{300, 96};
constexpr Vector2 kOpponentPillAt{330, 1075};  // mirrors the coin counter
constexpr Vector2 kOpponentPillSize{340, 110};
constexpr Vector2 kPlusLabelAt{40, -105};  // under the coin counter
// Where the sparks fly up from, as a share of the screen (beside the plus label under the coin
// counter, so no panel hides them) and a depth before the camera.
constexpr float kBurstViewportX = 0.5f + (kCoinPillAt.x + kPlusLabelAt.x + 190) / Style::kCanvasWidth;
constexpr float kBurstViewportY = 0.5f + (kCoinPillAt.y + kPlusLabelAt.y) / Style::kCanvasHeight;
constexpr float kBurstDepth = 6;

ui::Text* MakeCoinCounter(eng::Transform* canvas, UIManager& screens) {
  ui::Image* pill = kit::Panel(canvas, "Coin Counter", kCoinPillAt, kCoinPillSize, Color(0.05f, 0.07f, 0.13f, 0.85f),
                               kit::RoundedSprite(48, 4, 0.5f));
  pill->raycastTarget = false;
  Style::CoinDisc(pill->transform(), "Coin", Vector2(-115, 0), 92);
  ui::Text* coins = kit::Label(pill->transform(), "Coin Text", Vector2(50, 2), Vector2(220, 100), "0", 60,
                               eng::TextAlignment::MiddleCenter, Color::white());
  coins->bold = true;
  screens.coinTMP = coins;
  screens.coinAnim = pill->gameObject()->AddComponent<eng::Animator>(Animators::CoinCounter());
  return coins;
}

// The label lives from the first gain to the end of its animation; the screen manager makes one
// when it has none.
AddCoinUI* MakePlusLabel(eng::Transform* parent) {
  if (!parent) {
    eng::Log::Warning("VORN| The +coins label has no coin counter to stand under; none is made");
    return nullptr;
  }
  ui::RectTransform* root = kit::Rect(parent, "Add Coin UI", kPlusLabelAt, Vector2(260, 90));
  ui::Image* body = kit::Panel(root->transform(), Animators::kPopBody, Vector2::zero(), Vector2(230, 84),
                               Color(0.08f, 0.4f, 0.16f, 0.92f), kit::RoundedSprite(40, 4, 0.6f));
  body->raycastTarget = false;
  ui::Text* text = kit::Label(body->transform(), "Coin Text", Vector2(0, 2), Vector2(230, 84), "+0", 52,
                              eng::TextAlignment::MiddleCenter, Color(0.75f, 1, 0.6f, 1));
  text->bold = true;
  auto* animator = root->gameObject()->AddComponent<eng::Animator>(Animators::PlusLabel());
  auto* label = root->gameObject()->AddComponent<AddCoinUI>();
  label->anim = animator;
  label->coinTMP = text;
  return label;
}

eng::ParticleSystem* MakeCoinBurst(eng::World& world) {
  eng::Object* cameraObject = world.FindWithTag("MainCamera");
  eng::Camera* camera = cameraObject ? cameraObject->GetComponent<eng::Camera>() : nullptr;
  eng::Object* fx = world.CreateObject("Coin Add FX");
  if (camera) {
    fx->transform().SetPosition(camera->ViewportToWorldPoint(eng::Vector3(kBurstViewportX, kBurstViewportY, kBurstDepth)));
    // The effect emits along its forward axis: the camera's up.
    fx->transform().SetRotation(camera->transform()->rotation() * eng::Quaternion::Euler(eng::Vector3(-90, 0, 0)));
    // The build and fight cameras move; the sparks stay at the coin.
    fx->transform().SetParent(camera->transform(), true);
  } else {
    eng::Log::Warning("VORN| No main camera: the coin sparks stand at the world's origin");
  }
  auto* ps = fx->AddComponent<eng::ParticleSystem>();
  ps->main.duration = 0.25f;
  ps->main.loop = false;
  ps->main.playOnAwake = false;
  ps->main.startLifetime = 0.5f;
  ps->main.startSpeed = 3;
  ps->main.startSize = 0.14f;
  ps->main.gravityModifier = 0.6f;
  ps->main.startColor = Style::kGold;
  ps->main.simulationSpace = eng::ParticleSystem::SimulationSpace::Local;
  ps->emission.rateOverTime = 120;
  ps->shape.angle = 55;
  ps->shape.radius = 0.05f;
  ps->colorOverLifetime.enabled = true;
  eng::Gradient fade;
  fade.SetKeys({{Color(1, 0.95f, 0.6f, 1), 0}, {Color(1, 0.6f, 0.1f, 1), 1}}, {{1, 0}, {0, 1}});
  ps->colorOverLifetime.color = fade;
  if (auto material = eng::Material::Create("Sprites/Default", "Coin Sparks")) {
    material->SetMainTexture(kit::DiscSprite(32)->texture());
    ps->SetSharedMaterial(material);
  }
  fx->SetActive(false);  // the screen manager switches it on for each gain
  return ps;
}

// "VS" and the opponent's name, which the enemy manager writes when it loads the level's opponent.
void MakeOpponentLabel(eng::World& world, const UIManager& screens) {
  eng::Object* buildScreen = screens.mainBuildingMenu.Get();
  auto* enemies = world.FindObjectOfType<Manager::EnemyManager>(true);
  if (!buildScreen || !enemies) {
    eng::Log::Warning("VORN| No build screen or enemy manager in the scene; the opponent's name is not shown");
    return;
  }
  ui::Image* pill = kit::Panel(&buildScreen->transform(), "Opponent", kOpponentPillAt, kOpponentPillSize,
                               Color(0.05f, 0.07f, 0.13f, 0.85f), kit::RoundedSprite(46, 4, 0.5f));
  pill->raycastTarget = false;
  ui::Text* vs = kit::Label(pill->transform(), "VS", Vector2(0, 30), Vector2(300, 40), "VS", 28,
                            eng::TextAlignment::MiddleCenter, Style::kRed);
  vs->bold = true;
  ui::Text* name = kit::Label(pill->transform(), "Monster Name Text", Vector2(0, -14), Vector2(320, 56),
                              enemies->MonsterNameText, 34, eng::TextAlignment::MiddleCenter, Color::white());
  name->bold = true;
  name->wordWrap = false;
  name->font = "DejaVuSansCondensed";
  enemies->MonsterNameTMP = name;
}

void BuildGameScene(eng::World& world) {
  UIManager* screens = Style::ScreenManager(world, "the top bar");
  if (!screens) return;
  ui::Canvas* canvas = kit::ScreenCanvas(world, "Top Bar", kSortingOrder, 0.5f);
  MakeCoinCounter(canvas->transform(), *screens);
  screens->addCoinUIPrefab = MakePlusLabel;
  screens->coinAddFX = MakeCoinBurst(world);

  ui::Image* levelPill = kit::Panel(canvas->transform(), "Level Counter", kLevelPillAt, kLevelPillSize,
                                    Color(0.05f, 0.07f, 0.13f, 0.85f), kit::RoundedSprite(46, 4, 0.5f));
  levelPill->raycastTarget = false;
  ui::Text* level = kit::Label(levelPill->transform(), "Level Text", Vector2(0, 2), kLevelPillSize, "Level", 52,
                               eng::TextAlignment::MiddleCenter, Style::kGold);
  level->bold = true;
  if (GameManager* gm = world.FindObjectOfType<GameManager>(true)) {
    gm->levelNoTMPs.emplace_back([label = eng::Handle<ui::Text>(level)](const std::string& text) {
      if (ui::Text* t = label.Get()) t->text = text;
    });
  }
  MakeOpponentLabel(world, *screens);
}

}  // namespace

void AddTopBarBuilders() { SceneComposer::Add(kGameSceneName, 620, "top bar", BuildGameScene); }

}  // namespace Vornik::QV::Screens
