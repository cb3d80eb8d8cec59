// The menu screens of the "Game" scene that stand in place of the build screen: the settings with
// the sound, vibration and frame-rate switches, the developer options, and the battle quest's
// build, lose and map screens. Each is a titled panel with its way back.
#include <functional>
#include <string>

#include "engine/core/World.hpp"
#include "foundation/GameSetup.hpp"
#include "foundation/SceneComposer.hpp"
#include "foundation/SoundManager.hpp"
#include "foundation/VornVibrationManager.hpp"
#include "screens/ScreenStyle.hpp"
#include "screens/UIManager.hpp"

namespace Vornik::QV::Screens {

namespace {

namespace ui = eng::ui;
namespace kit = eng::ui::kit;
using eng::Color;
using eng::Vector2;

// Lower than the popups' order of 10, so an error or rating popup can come up over any of these
// screens.
constexpr int kSortingOrder = 4;
// The button clears the card: the card's lower edge is at 60 - 750 = -690 and the button's top at
// -900 + 70 = -830, which leaves 140 between them. Changing the card's height or place changes
// that gap.
constexpr Vector2 kBackButtonAt{0, -900};
constexpr Vector2 kBackButtonSize{440, 140};
constexpr Vector2 kCardAt{0, 60};
constexpr Vector2 kCardSize{960, 1500};
// The settings rows stand 200 apart, so a height of 170 leaves 30 between neighbours.
constexpr Vector2 kRowSize{860, 170};
constexpr Vector2 kSwitchSize{170, 90};

// The switch's on face is the toggle's graphic, which the toggle turns on and off; the knobs are
// drawn on their own, so they follow the toggle here: one knob, on its side, either way.
class SwitchKnobs : public eng::Component {
 public:
  // The toggle is the one source of the state; the knobs are only read against it and never change
  // it.
  eng::Handle<ui::Toggle> toggle;
  eng::Handle<eng::Object> onKnob;
  eng::Handle<eng::Object> offKnob;

  // Polls the toggle every frame instead of listening to onValueChanged, so a value set with
  // SetIsOnWithoutNotify moves the knobs too. With the toggle gone the knobs stay as they were.
  void LateUpdate() override {
    const ui::Toggle* t = toggle.Get();
    if (!t) return;
    Follow(onKnob.Get(), t->isOn());
    Follow(offKnob.Get(), !t->isOn());
  }

 private:
  // Touches the knob only when its own active flag differs, so a switch at rest costs a comparison
  // a frame and no activation work.
  static void Follow(eng::Object* knob, bool shown) {
    if (knob && knob->activeSelf() != shown) knob->SetActive(shown);
  }
};

// What a builder needs back from MakeMenuScreen: the canvas, whose object goes into a UIManager
// field, and the card, to which further rows are added.
struct MenuScreen {
  ui::Canvas* canvas;
  eng::Transform* card;
};

// Builds the frame the menu screens share and leaves it hidden. The back button hangs on the
// canvas and not on the card, because it stands below the card's edge; what it does is the
// caller's choice through `back`.
MenuScreen MakeMenuScreen(eng::World& world, const std::string& name, const std::string& title,
                          const std::string& line, std::function<void()> back) {
  ui::Canvas* canvas = Style::HiddenScreen(world, name, kSortingOrder);
  Style::Backdrop(canvas->transform(), Style::kNight);
  ui::Image* card = Style::Card(canvas->transform(), "Card", kCardAt, kCardSize);
  // Text is placed from the card's middle, so the top edge is at 1500 / 2 = 750: the title lands
  // at 640 and the line below it at 520.
  Style::Title(card->transform(), "Title", Vector2(0, kCardSize.y / 2 - 110), title, 96);
  Style::Body(card->transform(), "Line", Vector2(0, kCardSize.y / 2 - 230), Vector2(880, 100), line, 46);
  ui::Button* button = Style::Button(canvas->transform(), "Back Button", kBackButtonAt, kBackButtonSize,
                                     "\u25C0 BACK", Style::kSlate, 56);
  Style::OnClick(*button, std::move(back));
  return {canvas, card->transform()};
}

// A settings row: its name on the left, an on/off switch on the right.
ui::Toggle* SwitchRow(eng::Transform* card, const std::string& name, float y, const std::string& caption, bool on) {
  // The track carries the Toggle. The off knob lies on the track and the on knob on the green
  // face, and SwitchKnobs shows one of the two.
  ui::Image* row = kit::Panel(card, name, Vector2(0, y), kRowSize, Style::kPanelDeep, kit::RoundedSprite(30, 4, 0.55f));
  // The row, the knobs and the on face give up pointer hits, so that a press lands on the track,
  // whose object holds the toggle.
  row->raycastTarget = false;
  ui::Text* label = kit::Label(row->transform(), "Label", Vector2(-150, 2), Vector2(520, 120), caption, 56,
                               eng::TextAlignment::MiddleLeft, Color::white());
  label->bold = true;
  ui::Image* track = kit::Panel(row->transform(), "Switch", Vector2(300, 0), kSwitchSize, Style::kSlate,
                                kit::RoundedSprite(44, 0, 1));
  // At -40 a knob 76 wide spans -78 to -2 on a track that starts at -85, a margin of 7, the same
  // as above and below it (90 against 76). The on knob mirrors this at +40.
  ui::Image* offKnob = kit::Panel(track->transform(), "Off Knob", Vector2(-40, 0), Vector2(76, 76),
                                  Color(0.85f, 0.87f, 0.92f, 1), kit::DiscSprite(96));
  offKnob->raycastTarget = false;
  ui::Image* onFace = kit::Panel(track->transform(), "On", Vector2::zero(), kSwitchSize, Style::kGreen,
                                 kit::RoundedSprite(44, 0, 1));
  onFace->raycastTarget = false;
  ui::Image* onKnob = kit::Panel(onFace->transform(), "Knob", Vector2(40, 0), Vector2(76, 76), Color::white(),
                                 kit::DiscSprite(96));
  onKnob->raycastTarget = false;
  auto* toggle = track->gameObject()->AddComponent<ui::Toggle>();
  toggle->graphic = onFace;
  // Sets the starting value silently: building the screen is not a change by the player and must
  // not raise the change event.
  toggle->SetIsOnWithoutNotify(on);
  auto* knobs = track->gameObject()->AddComponent<SwitchKnobs>();
  knobs->toggle = toggle;
  knobs->onKnob = onKnob->gameObject();
  knobs->offKnob = offKnob->gameObject();
  // Run once by hand, so the knobs match the starting value before the first frame reaches the
  // component. The three handles above must be set first.
  knobs->LateUpdate();
  return toggle;
}

// Fills the settings card with three rows and hands the results to their users: the sound switch
// is wired here, the vibration switch goes to its manager, and the frame-rate switch and the
// screen itself go to the UIManager.
void MakeSettings(eng::World& world, UIManager& screens) {
  MenuScreen menu = MakeMenuScreen(world, "Settings Screen", "SETTINGS", "Sound, vibration and display",
                                   Style::Call(&UIManager::SettingsMenuBackBTNClicked));
  ui::Toggle* sound = SwitchRow(menu.card, "Sound Row", 300, "SOUND", SoundManager::IsSoundsEnable());
  sound->onValueChanged.AddPersistentListener([](bool on) {
    if (on)
      SoundManager::EnableSound();
    else
      SoundManager::DisableSound();
  });
  // The vibration manager keeps its switch in step and listens to it.
  ui::Toggle* vibration = SwitchRow(menu.card, "Vibration Row", 100, "VIBRATION", VornVibrationManager::IsVibrationEnabled());
  // Looked up once, so the manager has to be in the world before this builder runs; without one
  // the row is still drawn, but nothing here listens to it.
  if (auto* vibrations = world.FindObjectOfType<VornVibrationManager>(true)) vibrations->vibrationsToggle = vibration;
  // Starts off and gets no listener here; the UIManager receives the toggle to work with.
  screens.FpsOverlayToggle = SwitchRow(menu.card, "Frame Rate Row", -100, "FRAME RATE", false);
  screens.settingsMenu = menu.canvas->gameObject();
}

// The quest map opens over other screens and closes by itself.
std::function<void()> HideQuestMap() {
  // Asks for the manager at the moment of the click rather than capturing a pointer, so the button
  // never holds on to a manager that has gone.
  return [] {
    if (UIManager* ui = UIManager::Instance(); ui && ui->battleQuestMap) ui->battleQuestMap->SetActive(false);
  };
}

// Builds the screens and stores each one's root object in its UIManager field. Without a manager
// there is nowhere to store them, so nothing is built.
void BuildGameScene(eng::World& world) {
  UIManager* screens = Style::ScreenManager(world, "the menu screens");
  if (!screens) return;
  MakeSettings(world, *screens);
  screens->developerOptionsMenu = MakeMenuScreen(world, "Developer Screen", "DEVELOPER", "Tuning of the fights",
                                                 Style::Call(&UIManager::OpenGridMenu))
                                      .canvas->gameObject();
  // Style::Then joins two calls into one back action, here the analytics call and the return to
  // the grid menu.
  screens->battleQuestMenu = MakeMenuScreen(world, "Battle Quest Screen", "BATTLE QUEST", "Build for today's fight",
                                            Style::Then(Style::Call(&UIManager::BattleQuestBuildMenuBackSendAnalytic),
                                                        Style::Call(&UIManager::OpenGridMenu)))
                                 .canvas->gameObject();
  screens->battleQuestGameOver =
      MakeMenuScreen(world, "Battle Quest Lose Screen", "QUEST LOST", "Today's quest run has ended",
                     Style::Then(Style::Call(&UIManager::BattleQuestMenu_GameOver_NoThanks_SendAnalytic),
                                 Style::Call(&UIManager::OpenGridMenu)))
          .canvas->gameObject();
  // Back from the map does not open the grid menu as the build and lose screens do; it hides only
  // the map and leaves the screen beneath as it was.
  screens->battleQuestMap =
      MakeMenuScreen(world, "Battle Quest Map", "BATTLE QUEST", "Win a fight a day for prizes",
                     Style::Then(Style::Call(&UIManager::BattleQuestMapMenuBackSendAnalytic), HideQuestMap()))
          .canvas->gameObject();
}

}  // namespace

void AddMenuPanelsBuilders() { SceneComposer::Add(kGameSceneName, 630, "menu screens", BuildGameScene); }

}  // namespace Vornik::QV::Screens
