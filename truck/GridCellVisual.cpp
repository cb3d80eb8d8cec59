/*
 * Recolours, re-sprites or reads the square of a cell visual. The three functions share one
 * lookup, made afresh on each call, so the square has to stay the last child: a child added after
 * it would be picked instead.
 */
#include "truck/GridCellVisual.hpp"

#include "engine/render/Renderer.hpp"

namespace GridCellVisual {

namespace {

eng::SpriteRenderer* Square(const eng::Object& visual) {
  const eng::Transform& t = visual.transform();
  // Without this check an empty visual would ask for child -1.
  if (t.childCount() == 0) return nullptr;
  return t.GetChild(t.childCount() - 1)->gameObject()->GetComponent<eng::SpriteRenderer>();
}

}  // namespace

void SetColor(eng::Object& visual, eng::Color color) {
  if (eng::SpriteRenderer* sprite = Square(visual)) sprite->SetColor(color);
}

void SetSprite(eng::Object& visual, std::shared_ptr<eng::Sprite> sprite) {
  if (eng::SpriteRenderer* square = Square(visual)) square->SetSprite(std::move(sprite));
}

std::optional<eng::Color> GetColor(const eng::Object& visual) {
  if (const eng::SpriteRenderer* sprite = Square(visual)) return sprite->color();
  return std::nullopt;
}

}  // namespace GridCellVisual
