/*
 * Supplies the engine's white texture and a hatch that is drawn on first request and then kept for
 * the rest of the run.
 */
#include "truck/PartTextures.hpp"

namespace PartTextures {

const std::shared_ptr<eng::Texture2D>& Base() { return eng::Texture2D::white(); }

const std::shared_ptr<eng::Texture2D>& NoConnection() {
  static const std::shared_ptr<eng::Texture2D> hatch = [] {
    constexpr int kSize = 16;
    auto t = std::make_shared<eng::Texture2D>(kSize, kSize, eng::Color::white());
    t->name = "No Connection";
    // Colours diagonal bands by x + y: sums 0 to 3 are red, 4 to 7 stay white, 8 to 11 are red
    // again. The pattern repeats every 8 texels, which divides 16, so it continues without a seam
    // when tiled.
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x)
        if (((x + y) / 4) % 2 == 0) t->SetPixel(x, y, eng::Color(0.95f, 0.3f, 0.25f, 1));
    t->SetFilterMode(eng::FilterMode::Point);
    t->Apply();
    return t;
  }();
  return hatch;
}

}  // namespace PartTextures
