// The lose screen of the "Game" scene: over the stage where the truck fell, a card that pops in
// with the loss and the Try again button that plays the level once more.
#include "engine/core/World.hpp"
#include "engine/ui/Animator.hpp"
#include "foundation/GameManager.hpp"
#include "foundation/GameSetup.hpp"
#include "foundation/SceneComposer.hpp"
#include "screens/ScreenAnimators.hpp"
#include "screens/ScreenStyle.hpp"
#include "screens/UIManager.hpp"

namespace Vornik::QV::Screens {

namespace {

namespace ui = eng::ui;
namespace kit = eng::ui::kit;
using eng::Color;
using eng::Vector2;

constexpr int kSortingOrder = 2;  // over the fight screen
constexpr Vector2 kTryAgainAt{0, -300};  // the play scripts tap it here

void BuildGameScene(eng::World& world) {
  UIManager* screens = Style::ScreenManager(world, "the lose screen");
  if (!screens) return;
  ui::Canvas* canvas = Style::HiddenScreen(world, "Lose Screen", kSortingOrder);
  Style::Backdrop(canvas->transform(), Color(0.04f, 0.02f, 0.05f, 0.6f));
  ui::RectTransform* body = kit::Rect(canvas->transform(), Animators::kPopBody, Vector2::zero(),
                                      Vector2(Style::kCanvasWidth, Style::kCanvasHeight));
  eng::Transform* b = body->transform();

  ui::Image* card = Style::Card(b, "Card", Vector2(0, 240), Vector2(900, 700));
  ui::Image* badge = kit::Panel(card->transform(), "Badge", Vector2(0, 150), Vector2(260, 260), Style::kRed,
                                kit::DiscSprite(128));
  badge->raycastTarget = false;
  kit::Label(badge->transform(), "Icon", Vector2(0, 6), Vector2(260, 260), "\u2715", 150)->bold = true;
  Style::Title(card->transform(), "Title", Vector2(0, -70), "DEFEAT", 120, Color(1, 0.42f, 0.32f, 1));
  Style::Body(card->transform(), "Message", Vector2(0, -200), Vector2(820, 120),
              "Your truck was smashed.\nRebuild it and go again!", 46);

  ui::Button* retry = Style::Button(b, "Try Again Button", kTryAgainAt, Style::kWideButtonSize, "TRY AGAIN", Style::kOrange, 64);
  Style::OnClick(*retry, Style::Reload(&UIManager::GameOver_TryAgain_SendAnalytic, &GameManager::ReloadBTNClicked));

  canvas->gameObject()->AddComponent<eng::Animator>(Animators::LoseCard());
  screens->gameOverMenu = canvas->gameObject();
}

}  // namespace

// After the screen manager stands.
void AddLoseScreenBuilders() { SceneComposer::Add(kGameSceneName, 615, "lose screen", BuildGameScene); }

}  // namespace Vornik::QV::Screens
