/*
 * Builds the bar from the outside in: the bar carries the animator, the body inside it holds the
 * card and the row, and the row's layout group sets the buttons side by side. One local helper
 * makes each button, ties its action to it and registers its touch area. The widgets that other
 * code has to reach are stored in the fields of the UIManager passed in, so a second build would
 * point those fields at the new bar.
 */
#include "screens/BuildScreenBar.hpp"

#include <string>

#include "engine/ui/Animator.hpp"
#include "engine/ui/Layout.hpp"
#include "foundation/GameManager.hpp"
#include "screens/ScreenAnimators.hpp"
#include "screens/ScreenStyle.hpp"
#include "screens/UIManager.hpp"
#include "truck/input/InputSystem.hpp"

namespace Vornik::QV::Screens {

namespace {

namespace ui = eng::ui;
namespace kit = eng::ui::kit;
using eng::Color;
using eng::Vector2;

// Under the strip of part cards (whose bottom edge is at -755), down to the screen's bottom edge.
constexpr Vector2 kBarAt{0, -965};
// With its middle at -965 and 400 of height, the bar's top edge lies at -765, ten units under the
// strip of cards.
constexpr Vector2 kBarSize{1080, 400};
constexpr Vector2 kBarBackSize{1050, 250};
// Five shown buttons with four gaps take 5 x 200 + 4 x 10 = 1040, which just fits the 1050 of the
// back; a larger button or gap, or a sixth place, would not.
constexpr Vector2 kButtonSize{200, 200};
constexpr float kButtonGap = 10;
const Color kPurple{0.55f, 0.3f, 0.85f, 1};

// Callers need both: the button for the UIManager's fields and the press, the face for the touch
// area and for hiding or scaling the whole.
struct BarButton {
  ui::Button* button;
  ui::Image* face;
};

// A square button of the bar: an icon over a caption.
BarButton MakeBarButton(eng::Transform* parent, const std::string& name, const std::string& icon,
                        const std::string& caption, Color color) {
  ui::Image* face = kit::Panel(parent, name, Vector2::zero(), kButtonSize, color, kit::RoundedSprite(36, 6, 0.6f));
  auto* button = face->gameObject()->AddComponent<ui::Button>();
  // The shop passes an empty icon and gets a drawn coin at the same spot, (0, 30), instead of a
  // character.
  if (!icon.empty()) kit::Label(face->transform(), "Icon", Vector2(0, 30), Vector2(180, 110), icon, 84)->bold = true;
  ui::Text* label = kit::Label(face->transform(), "Label", Vector2(0, -60), Vector2(kButtonSize.x - 8, 56), caption, 40);
  label->bold = true;
  label->font = "DejaVuSansCondensed";
  // The caption has one band 56 high; a second line would run out of it.
  label->wordWrap = false;
  return {button, face};
}

}  // namespace

void BuildBottomBar(eng::Transform* screen, VornInput::UIAreaList& areas, UIManager& screens) {
  ui::RectTransform* bar = kit::Rect(screen, "Bottom Bar", kBarAt, kBarSize);
  // The body's name comes from the animators' own constant, so both sides keep to one name for it.
  ui::RectTransform* body = kit::Rect(bar->transform(), Animators::kBarBody, Vector2::zero(), kBarSize);
  Style::Card(body->transform(), "Back", Vector2(0, -10), kBarBackSize, Color(0.1f, 0.14f, 0.26f, 0.96f));

  ui::RectTransform* row = kit::Rect(body->transform(), "Buttons", Vector2(0, -10), kBarBackSize);
  auto* layout = row->gameObject()->AddComponent<ui::HorizontalLayoutGroup>();
  layout->spacing = kButtonGap;
  layout->childAlignment = eng::TextAlignment::MiddleCenter;
  // Without forced expansion the buttons stay together in the middle at their fixed gap. With four
  // shown, 830 of 1050 is used, and the spare 220 would otherwise be spread between them.
  layout->childForceExpandWidth = false;
  layout->childForceExpandHeight = false;

  // Hidden buttons get their touch area here too, so showing one later needs no further
  // registration. The lambda holds references to this function's locals and must not be kept past
  // its end.
  auto add = [&](const std::string& name, const std::string& icon, const std::string& caption, Color color,
                 eng::Transform* parent, std::function<void()> action) {
    BarButton b = MakeBarButton(parent, name, icon, caption, color);
    Style::OnClick(*b.button, std::move(action));
    Style::AddTouchArea(areas, *b.face, kButtonSize);
    return b;
  };

  screens.ShopMenuButton =
      add("Shop Button", "", "SHOP", Style::kOrange, row->transform(), Style::Call(&UIManager::OpenShopMenu)).button;
  Style::CoinDisc(screens.ShopMenuButton->transform(), "Icon", Vector2(0, 30), 100);

  // The upgrade panel's buttons share one place; the bar's animation swaps them.
  ui::RectTransform* upgrade = kit::Rect(row->transform(), "Panel_Upgrade1", Vector2::zero(), kButtonSize);
  // The row sees this panel as a single 200-wide place, whichever of the two buttons inside is
  // showing.
  screens.Panel_Upgrade1 = upgrade->gameObject();
  screens.UpgradeItemsOpenButton = add("Upgrade Open Button", "\u25B2", "UPGRADE", Style::kGreen, upgrade->transform(),
                                       Style::Then(Style::Call(&UIManager::BuildMenu_UpgradePanel_Open_SendAnalytic),
                                                   Style::Call(&UIManager::MainMenuUpgradeButtonClicked)))
                                       .button;
  // Shown by the bar's set-up from its level, never before: no load flashes it meanwhile.
  screens.UpgradeItemsOpenButton->gameObject()->SetActive(false);
  BarButton close = add("Upgrade Close Button", "\u2715", "DONE", Style::kSlate, upgrade->transform(),
                        Style::Then(Style::Call(&UIManager::BuildMenu_UpgradePanel_Close_SendAnalytic),
                                    Style::Call(&UIManager::UpgradeMenuExitButtonClicked)));
  // Scaled to nothing but left active, unlike the open button: the bar's animation brings it in by
  // its scale.
  close.face->transform()->SetLocalScale(eng::Vector3(0, 0, 1));
  screens.UpgradeItemsCloseButton = close.button;
  ui::Image* dot = kit::Panel(upgrade->transform(), "Notify Icon", Vector2(78, 82), Vector2(48, 48), Style::kRed,
                              kit::DiscSprite(64));
  // The dot spans 54 to 102 across and 58 to 106 up, over the button's corner; taking no rays, it
  // leaves presses there to the button.
  dot->raycastTarget = false;
  kit::Label(dot->transform(), "Label", Vector2(0, 2), Vector2(48, 48), "!", 40)->bold = true;
  dot->gameObject()->SetActive(false);
  screens.NotifyIconOfUpgradePanelButton = dot->gameObject();

  // The quest map opens over the build screen; it is no main screen.
  BarButton battle = add("Battle Button", "\u2694", "BATTLE", Style::kRed, row->transform(),
                         Style::Then(Style::Call(&UIManager::BattleQuestMapMenuOpenSendAnalytic), [] {
                           // The manager is looked up at the press, not captured, and a missing
                           // manager or map makes the press do nothing more.
                           if (UIManager* ui = UIManager::Instance(); ui && ui->battleQuestMap)
                             ui->battleQuestMap->SetActive(true);
                         }));
  battle.face->gameObject()->SetActive(false);  // the start routine shows it from its level
  screens.BattleMenuButton = battle.button;
  screens.SettingsButton = add("Settings Button", "\u2699", "OPTIONS", Style::kBlue, row->transform(),
                               Style::Call(&UIManager::OpenSettingsMenu))
                               .button;
  BarButton newGame = add("New Game Button", "\u2605", "NEW GAME", kPurple, row->transform(),
                          Style::Call(&GameManager::NewGameButtonClicked));
  newGame.face->gameObject()->SetActive(false);  // offered only at the end of the content
  screens.NewGameButton = newGame.face->gameObject();

  screens.BottomUIAnimCTRL = bar->gameObject()->AddComponent<eng::Animator>(Animators::BottomBar());

  // Over the whole screen while the upgrade cards turn, so no press lands meanwhile.
  ui::Image* locker = kit::Panel(screen, "Panel Locker", Vector2::zero(), Vector2(Style::kCanvasWidth, Style::kCanvasHeight),
                                 Color(0, 0, 0, 0.001f), nullptr);
  // Stretched to its parent, it covers the screen even where that is not the nominal canvas size.
  // Its colour is all but invisible, and it keeps its raycast setting, unlike the dot, because
  // catching presses is its purpose.
  locker->rectTransform()->Stretch();
  locker->gameObject()->SetActive(false);
  screens.panelLocker = locker->gameObject();
}

}  // namespace Vornik::QV::Screens
