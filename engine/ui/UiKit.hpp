#pragma once
// Building interface trees in code: a screen canvas, and the common widgets made whole (a button
// with its label, a slider with its track, fill and knob...). Sprites for them are drawn here
// too, so a scene needs no picture files: rounded, nine-sliced panels and discs.
//
// Every maker puts its widget under `parent` with anchors at the parent's centre, its size, and
// its anchored position `at`; change the RectTransform afterwards for other layouts.
#include <memory>
#include <string>

#include "engine/core/World.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/InputField.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/ScrollRect.hpp"
#include "engine/ui/Selectable.hpp"

namespace eng::ui {

class Canvas;

namespace kit {

// The two shapes are drawn once per size and shared by every widget that asks for them: change
// neither the sprite nor its texture (tint with the image colour instead).
// A white rounded rectangle (corner radius in pixels) with a border ring of `border` pixels in
// `borderShade` (a grey level multiplied by the image colour), nine-sliced at its corners.
std::shared_ptr<Sprite> RoundedSprite(int radius = 24, int border = 4, float borderShade = 0.7f);
// A white disc with a soft edge.
std::shared_ptr<Sprite> DiscSprite(int diameter = 64);
// A two-colour checkerboard, for raw images and tests.
std::shared_ptr<Texture2D> CheckerTexture(int size, int cells, Color a, Color b);

// A root canvas covering the screen, scaled against 1080 x 2340 with the given match.
Canvas* ScreenCanvas(World& world, const std::string& name, int sortingOrder = 0, float match = 0.5f);

RectTransform* Rect(Transform* parent, const std::string& name, Vector2 at, Vector2 size);
Image* Panel(Transform* parent, const std::string& name, Vector2 at, Vector2 size, Color color,
             std::shared_ptr<Sprite> sprite = RoundedSprite());
Text* Label(Transform* parent, const std::string& name, Vector2 at, Vector2 size, const std::string& text,
            int fontSize = 40, TextAlignment alignment = TextAlignment::MiddleCenter, Color color = Color::white());
// A rounded button with a centred label (its child "Label").
Button* MakeButton(Transform* parent, const std::string& name, Vector2 at, Vector2 size, const std::string& label,
                   Color color = Color(0.2f, 0.55f, 0.95f, 1));
// A box with a check mark (its child "Checkmark") and a label to its right.
Toggle* MakeToggle(Transform* parent, const std::string& name, Vector2 at, const std::string& label, bool on);
// A left-to-right slider: track, fill ("Fill") and knob ("Handle").
Slider* MakeSlider(Transform* parent, const std::string& name, Vector2 at, Vector2 size, float value);
// A field with its text ("Text") and placeholder ("Placeholder").
InputField* MakeInputField(Transform* parent, const std::string& name, Vector2 at, Vector2 size,
                           const std::string& placeholder);
// A clipped scroll view; content ("Content") is anchored to the view's top-left corner, contentSize big.
ScrollRect* MakeScrollView(Transform* parent, const std::string& name, Vector2 at, Vector2 size, Vector2 contentSize,
                           bool horizontal, bool vertical);

}  // namespace kit
}  // namespace eng::ui
