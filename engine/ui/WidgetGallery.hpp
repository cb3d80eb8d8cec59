#pragma once
// The widget gallery: one screen that shows every kind of interface element at once (images
// simple, nine-sliced and filled, a raw image, text with colour tags and a typewriter reveal,
// button, toggle, slider, input field, a scroll view with a vertical layout, a paged scroll-snap
// with page dots, a drag pad on a pointer trigger, a row layout, a faded canvas group, the
// joystick), with a tween, an animator and a particle effect running, for `quarvel --scene
// widgets` and its screenshot. Everything it draws is made in code.
#include "engine/core/World.hpp"

namespace eng::ui {

// A scene builder: adds the gallery's camera, canvas and effects to `world`.
void BuildWidgetGallery(World& world);

}  // namespace eng::ui
