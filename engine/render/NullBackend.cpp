#include "engine/render/NullBackend.hpp"

#include <algorithm>
#include <cmath>

namespace eng {

void NullBackend::BeginFrame(int w, int h, const std::vector<uint64_t>& released) {
  if (screen_.width() != w || screen_.height() != h) screen_ = Image(w, h);
  screen_.Fill(Color32{0, 0, 0, 255});
  for (uint64_t id : released) targets_.erase(id);
}

void NullBackend::DrawCameraPass(const CameraPass& pass) {
  ++passes_;
  Image* img = &screen_;
  if (pass.target) {
    Image& t = targets_[pass.target->gpuId()];
    if (t.width() != pass.target->width() || t.height() != pass.target->height())
      t = Image(pass.target->width(), pass.target->height(), Color32{0, 0, 0, 0});
    img = &t;
  }
  if (pass.clear != CameraClearFlags::SolidColor && pass.clear != CameraClearFlags::Skybox) return;
  const Color32 c = Color32::From(pass.background);
  const int x0 = std::max(0, static_cast<int>(std::floor(pass.viewport.xMin())));
  const int y0 = std::max(0, static_cast<int>(std::floor(pass.viewport.yMin())));
  const int x1 = std::min(img->width(), static_cast<int>(std::ceil(pass.viewport.xMax())));
  const int y1 = std::min(img->height(), static_cast<int>(std::ceil(pass.viewport.yMax())));
  img->FillRect(x0, y0, x1, y1, c);
}

void NullBackend::EndFrame() { std::swap(shown_, screen_); }

Image NullBackend::ReadTarget(const RenderTexture& target) {
  auto it = targets_.find(target.gpuId());
  return it == targets_.end() ? Image() : it->second;
}

}  // namespace eng
