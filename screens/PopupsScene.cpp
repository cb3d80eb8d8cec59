// The popups of the "Game" scene, over every screen: the error message (an advertisement that
// could not be shown) and the rating prompt with its five stars. Both start hidden.
#include <string>

#include "engine/core/World.hpp"
#include "engine/ui/Animator.hpp"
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

// Above the 4 of the menu screens, which the popups have to cover.
constexpr int kSortingOrder = 10;
constexpr int kStars = 5;
constexpr Vector2 kStarSize{160, 160};
const Color kDim{0, 0, 0, 0.6f};

// The dimming backdrop goes in first, so the content the callers add comes after it. The canvas is
// already inactive when it is returned, and the callers fill it in that state.
ui::Canvas* MakePopupCanvas(eng::World& world, const std::string& name) {
  ui::Canvas* canvas = kit::ScreenCanvas(world, name, kSortingOrder, 0.5f);
  Style::Backdrop(canvas->transform(), kDim);
  canvas->gameObject()->SetActive(false);
  return canvas;
}

// Returns the popup's root for UIManager::errorMenu; the button only calls the manager, which does
// the closing.
eng::Object* MakeErrorPopup(eng::World& world) {
  ui::Canvas* canvas = MakePopupCanvas(world, "Error Popup");
  ui::Image* card = Style::Card(canvas->transform(), "Card", Vector2(0, 80), Vector2(880, 640));
  Style::Title(card->transform(), "Title", Vector2(0, 200), "OOPS!", 96, Style::kOrange);
  Style::Body(card->transform(), "Message", Vector2(0, 30), Vector2(800, 160),
              "The video could not be shown.\nPlease try again later.", 46);
  ui::Button* close = Style::Button(card->transform(), "Close Button", Vector2(0, -200), Vector2(420, 140), "OK",
                                    Style::kGreen, 60);
  Style::OnClick(*close, Style::Call(&UIManager::CloseErrorMenu));
  return canvas->gameObject();
}

// Everything that should move with the popup hangs under the body, since the clips of
// Animators::RatePopup() scale the child named kPopBody. The backdrop stays outside it and keeps
// covering the screen while the card grows or shrinks.
void MakeRatePopup(eng::World& world, UIManager& screens) {
  ui::Canvas* canvas = MakePopupCanvas(world, "Rate Us Popup");
  ui::RectTransform* body = kit::Rect(canvas->transform(), Animators::kPopBody, Vector2::zero(),
                                      Vector2(Style::kCanvasWidth, Style::kCanvasHeight));
  ui::Image* card = Style::Card(body->transform(), "Card", Vector2(0, 80), Vector2(960, 720));
  Style::Title(card->transform(), "Title", Vector2(0, 240), "ENJOYING IT?", 88);
  Style::Body(card->transform(), "Message", Vector2(0, 120), Vector2(860, 90), "Tap a star to rate the game", 46);
  for (int i = 0; i < kStars; ++i) {
    // The rating from 1 to 5, a constant of its own for each turn of the loop, so each button's
    // handler captures its own number.
    const int stars = i + 1;
    // Centres the row on the card: (0 - 2) * 175 = -350 for the first star, 0 for the third and
    // 350 for the last. Stars 160 wide leave 15 between them.
    const Vector2 at((static_cast<float>(i) - (kStars - 1) * 0.5f) * 175, -60);
    ui::Image* slot = kit::Panel(card->transform(), "Star Button " + std::to_string(stars), at, kStarSize,
                                 Style::kPanelDeep, kit::RoundedSprite(40, 4, 0.5f));
    auto* button = slot->gameObject()->AddComponent<ui::Button>();
    // The dim star stays in place all the time; the gold one of the same size and position covers
    // it once lit.
    kit::Label(slot->transform(), "Empty", Vector2(0, 6), kStarSize, "\u2605", 120, eng::TextAlignment::MiddleCenter,
               Color(0.3f, 0.34f, 0.45f, 1));
    ui::Text* lit = kit::Label(slot->transform(), "Star", Vector2(0, 6), kStarSize, "\u2605", 120,
                               eng::TextAlignment::MiddleCenter, Style::kGold);
    lit->gameObject()->SetActive(false);  // lit by the answer, one by one
    // Appended from left to right, so index 0 is the one-star button. This holds only if the list
    // was empty when the popup was built.
    screens.RateStars.emplace_back(lit->gameObject());
    Style::OnClick(*button, [stars] {
      if (UIManager* ui = UIManager::Instance()) ui->RateUsStarButtonClicked(stars);
    });
  }
  ui::Button* close = Style::Button(card->transform(), "Close Button", Vector2(410, 290), Vector2(120, 120), "\u2715",
                                    Style::kSlate, 60);
  Style::OnClick(*close, Style::Call(&UIManager::CloseRateUsButtonClicked));
  Style::Body(card->transform(), "Note", Vector2(0, -230), Vector2(860, 80), "Thank you for playing!", 44);
  // The animator sits on the canvas object, from which the path kPopBody leads to the body made
  // above.
  screens.RateAnim = canvas->gameObject()->AddComponent<eng::Animator>(Animators::RatePopup());
  screens.Panel_RateUs = canvas->gameObject();
}

// Both popups report to the UIManager, so without one neither is built.
void BuildGameScene(eng::World& world) {
  UIManager* screens = Style::ScreenManager(world, "the popups");
  if (!screens) return;
  screens->errorMenu = MakeErrorPopup(world);
  MakeRatePopup(world, *screens);
}

}  // namespace

void AddPopupsBuilders() { SceneComposer::Add(kGameSceneName, 640, "popups", BuildGameScene); }

}  // namespace Vornik::QV::Screens
