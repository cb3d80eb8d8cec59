#pragma once
// One look for every screen of the game scene: the colours, the rounded panels, the bold buttons
// and titles, the coin disc, and the small wiring helpers (a button calling an operation of the
// screen manager or the game manager). Canvas units are those of the 1080 x 2340 reference screen,
// from its centre, y upward.
#include <functional>
#include <string>

#include "engine/core/Math.hpp"
#include "engine/core/World.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/UiKit.hpp"

class UIManager;

namespace Vornik {
class GameManager;
}

namespace Vornik::VornInput {
class UIAreaDefiner;
class UIAreaList;
}  // namespace Vornik::VornInput

namespace Vornik::QV::Screens::Style {

inline constexpr float kCanvasWidth = 1080;
inline constexpr float kCanvasHeight = 2340;
inline constexpr eng::Vector2 kWideButtonSize{560, 170};  // the buttons a play script taps

// Colours.
inline const eng::Color kNight{0.06f, 0.08f, 0.15f, 1};      // screen backdrops
inline const eng::Color kPanel{0.13f, 0.17f, 0.3f, 1};   // panels and bars
inline const eng::Color kPanelDeep{0.09f, 0.12f, 0.22f, 1};  // wells inside panels
inline const eng::Color kGold{1, 0.78f, 0.18f, 1};           // coins and titles
inline const eng::Color kOrange{0.98f, 0.52f, 0.12f, 1};     // the main action
inline const eng::Color kGreen{0.22f, 0.76f, 0.36f, 1};      // claims and go-on buttons
inline const eng::Color kRed{0.9f, 0.24f, 0.2f, 1};          // fight and loss
inline const eng::Color kBlue{0.2f, 0.5f, 0.94f, 1};         // secondary buttons
inline const eng::Color kSlate{0.34f, 0.4f, 0.55f, 1};       // back and no-thanks buttons
inline const eng::Color kPale{0.78f, 0.83f, 0.93f, 1};       // body text

// A main screen's canvas, hidden: the level loader and the screen manager show them.
eng::ui::Canvas* HiddenScreen(eng::World& world, const std::string& name, int sortingOrder);
// The whole canvas in one colour (touches stop on it).
eng::ui::Image* Backdrop(eng::Transform* canvas, eng::Color color);
// A rounded panel with a darker rim.
eng::ui::Image* Card(eng::Transform* parent, const std::string& name, eng::Vector2 at, eng::Vector2 size,
                     eng::Color color = kPanel);
// A bold caption in gold.
eng::ui::Text* Title(eng::Transform* parent, const std::string& name, eng::Vector2 at, const std::string& text,
                     int fontSize = 96, eng::Color color = kGold);
eng::ui::Text* Body(eng::Transform* parent, const std::string& name, eng::Vector2 at, eng::Vector2 size,
                    const std::string& text, int fontSize = 44);
// A rounded button with a bold caption ("Label", returned through caption when asked).
eng::ui::Button* Button(eng::Transform* parent, const std::string& name, eng::Vector2 at, eng::Vector2 size,
                        const std::string& text, eng::Color color, int fontSize = 56, eng::ui::Text** caption = nullptr);
eng::ui::Text* CaptionOf(eng::ui::Button& button);
// A gold coin: disc, rim and face.
eng::ui::Image* CoinDisc(eng::Transform* parent, const std::string& name, eng::Vector2 at, float diameter);

// The scene's wiring, persistent so run-time clean-ups of a button keep it. The managers are
// looked up at the press: a scene without one logs and does nothing.
void OnClick(eng::ui::Button& button, std::function<void()> action);
std::function<void()> Call(void (UIManager::*operation)());
std::function<void()> Call(void (GameManager::*operation)());
// Both, in this order (a screen move's analytics sender, then the move itself).
std::function<void()> Then(std::function<void()> first, std::function<void()> second);
// A press that leaves the level (Next, Try again, the fight's reload): its move is reported only
// when it is the press that starts the reload, so a second tap before the screen is covered
// neither reloads nor reports anything.
std::function<void()> Reload(void (UIManager::*report)(), void (GameManager::*reload)());

// The scene's screen manager; none (logged, naming what goes unwired) when it is missing.
UIManager* ScreenManager(eng::World& world, const std::string& what);

// An element's rectangle (centred on its object) for the touch input of the build grid, so a
// finger there never also grabs a part: its four edges through corner objects.
VornInput::UIAreaDefiner* AddTouchArea(VornInput::UIAreaList& areas, eng::ui::Graphic& element, eng::Vector2 size);

}  // namespace Vornik::QV::Screens::Style
