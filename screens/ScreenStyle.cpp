/*
 * Wraps the UI kit's panels and labels in fixed shapes, offsets and colours, so a scene builder
 * gets a finished element from one call and only has to place it. An element made of several parts
 * is returned by its outermost one, with the rest hung under it as children. The closures from
 * Call and Reload hold member pointers alone and look up UIManager or GameManager each time they
 * run, so they can be made before either manager exists. Then joins two closures into one, and
 * OnClick attaches the result to a button.
 */
#include "screens/ScreenStyle.hpp"

#include <algorithm>

#include "engine/core/Log.hpp"
#include "foundation/GameManager.hpp"
#include "screens/UIManager.hpp"
#include "truck/input/InputSystem.hpp"

namespace Vornik::QV::Screens::Style {

namespace ui = eng::ui;
namespace kit = eng::ui::kit;
using eng::Color;
using eng::Vector2;

ui::Canvas* HiddenScreen(eng::World& world, const std::string& name, int sortingOrder) {
  ui::Canvas* canvas = kit::ScreenCanvas(world, name, sortingOrder, 0.5f);
  canvas->gameObject()->SetActive(false);
  return canvas;
}

ui::Image* Backdrop(eng::Transform* canvas, Color color) {
  ui::Image* back = kit::Panel(canvas, "Backdrop", Vector2::zero(), Vector2(kCanvasWidth, kCanvasHeight), color, nullptr);
  // Stretching ties the panel to its parent's edges, so it also covers canvases of another shape
  // than the reference size passed above. Screen fitting tells full-screen children from content
  // by such anchors.
  back->rectTransform()->Stretch();
  return back;
}

ui::Image* Card(eng::Transform* parent, const std::string& name, Vector2 at, Vector2 size, Color color) {
  return kit::Panel(parent, name, at, size, color, kit::RoundedSprite(40, 6, 0.55f));
}

ui::Text* Title(eng::Transform* parent, const std::string& name, Vector2 at, const std::string& text, int fontSize,
                Color color) {
  ui::Text* t = kit::Label(parent, name, at, Vector2(1000, static_cast<float>(fontSize) * 1.4f), text, fontSize,
                           eng::TextAlignment::MiddleCenter, color);
  t->bold = true;
  return t;
}

ui::Text* Body(eng::Transform* parent, const std::string& name, Vector2 at, Vector2 size, const std::string& text,
               int fontSize) {
  return kit::Label(parent, name, at, size, text, fontSize, eng::TextAlignment::MiddleCenter, kPale);
}

ui::Button* Button(eng::Transform* parent, const std::string& name, Vector2 at, Vector2 size, const std::string& text,
                   Color color, int fontSize, ui::Text** caption) {
  ui::Image* face = kit::Panel(parent, name, at, size, color, kit::RoundedSprite(36, 6, 0.62f));
  auto* button = face->gameObject()->AddComponent<ui::Button>();
  // CaptionOf finds the caption by this child name, so the two must change together.
  ui::Text* label = kit::Label(face->transform(), "Label", Vector2(0, 4), size, text, fontSize);
  label->bold = true;
  if (caption) *caption = label;
  return button;
}

ui::Text* CaptionOf(ui::Button& button) {
  eng::Transform* label = button.transform()->Find("Label");
  return label ? label->gameObject()->GetComponent<ui::Text>() : nullptr;
}

ui::Image* CoinDisc(eng::Transform* parent, const std::string& name, Vector2 at, float diameter) {
  ui::Image* rim = kit::Panel(parent, name, at, Vector2(diameter, diameter), Color(0.85f, 0.55f, 0.05f, 1),
                              kit::DiscSprite(96));
  rim->raycastTarget = false;
  // The parts scale with the diameter: at 56 the face is 44.8 across, which leaves a rim of 5.6,
  // and the shine is 14 across, 6.72 left of and above the centre.
  ui::Image* face = kit::Panel(rim->transform(), "Face", Vector2::zero(), Vector2(diameter, diameter) * 0.8f, kGold,
                               kit::DiscSprite(96));
  face->raycastTarget = false;
  ui::Image* shine = kit::Panel(face->transform(), "Shine", Vector2(-diameter * 0.12f, diameter * 0.12f),
                                Vector2(diameter, diameter) * 0.25f, Color(1, 0.95f, 0.7f, 0.9f), kit::DiscSprite(48));
  shine->raycastTarget = false;
  return rim;
}

void OnClick(ui::Button& button, std::function<void()> action) { button.onClick.AddPersistentListener(std::move(action)); }

std::function<void()> Call(void (UIManager::*operation)()) {
  return [operation] {
    if (UIManager* ui = UIManager::Instance())
      (ui->*operation)();
    else
      eng::Log::Warning("VORN| A screen button was pressed without a screen manager in the scene");
  };
}

std::function<void()> Call(void (GameManager::*operation)()) {
  return [operation] {
    if (GameManager* gm = GameManager::Instance())
      (gm->*operation)();
    else
      eng::Log::Warning("VORN| A screen button was pressed without a game manager in the scene");
  };
}

std::function<void()> Then(std::function<void()> first, std::function<void()> second) {
  // Both must hold a callable, since calling an empty std::function throws; if first throws,
  // second does not run.
  return [first = std::move(first), second = std::move(second)] {
    first();
    second();
  };
}

std::function<void()> Reload(void (UIManager::*report)(), void (GameManager::*reload)()) {
  return [report, reload] {
    GameManager* gm = GameManager::Instance();
    if (!gm) {
      eng::Log::Warning("VORN| A screen button was pressed without a game manager in the scene");
      return;
    }
    if (gm->IsReloading()) return;
    (gm->*reload)();
    // The second look at IsReloading tells whether this press started the reload, so the reload
    // operation has to raise that flag before it returns. The report therefore comes after the
    // reload call.
    if (!gm->IsReloading()) return;
    if (UIManager* ui = UIManager::Instance()) (ui->*report)();
  };
}

UIManager* ScreenManager(eng::World& world, const std::string& what) {
  auto* screens = world.FindObjectOfType<UIManager>(true);
  if (!screens) eng::Log::Warning("VORN| No screen manager in the scene; " + what + " never opens");
  return screens;
}

VornInput::UIAreaDefiner* AddTouchArea(VornInput::UIAreaList& areas, ui::Graphic& element, Vector2 size) {
  auto* definer = element.gameObject()->AddComponent<VornInput::UIAreaDefiner>();
  // The corners are zero-sized children at the middle of each edge, so they follow the element
  // when it moves. A 560 x 170 button puts them at x -280 and 280 and at y -85 and 85.
  const Vector2 half = size * 0.5f;
  auto corner = [&](const char* name, Vector2 at) {
    return kit::Rect(element.transform(), name, at, Vector2::zero())->gameObject();
  };
  definer->minWidthPoint = corner("Min Width Point", Vector2(-half.x, 0));
  definer->maxWidthPoint = corner("Max Width Point", Vector2(half.x, 0));
  definer->minHeightPoint = corner("Min Height Point", Vector2(0, -half.y));
  definer->maxHeightPoint = corner("Max Height Point", Vector2(0, half.y));
  areas.areas.emplace_back(definer);
  return definer;
}

}  // namespace Vornik::QV::Screens::Style
