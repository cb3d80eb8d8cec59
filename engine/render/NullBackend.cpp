/*
 * Notes camera clears as rectangle fills on canvases and turns them into pixels when a picture is
 * read or the notes grow too many. BeginFrame clears the working screen, camera passes fill it or
 * a render texture's canvas, and EndFrame hands the finished screen to ReadScreen.
 */
#include "engine/render/NullBackend.hpp"

#include <algorithm>
#include <cmath>

namespace eng {

NullBackend::Canvas::Canvas(int width, int height, Color32 fill)
    : width_(width), height_(height), stale_(true), base_(fill) {}

void NullBackend::Canvas::FillRect(int x0, int y0, int x1, int y1, Color32 c) {
  x0 = std::max(x0, 0);
  y0 = std::max(y0, 0);
  x1 = std::min(x1, width_);
  y1 = std::min(y1, height_);
  if (x0 >= x1 || y0 >= y1) return;
  if (x0 == 0 && y0 == 0 && x1 == width_ && y1 == height_) {
    base_ = c;
    stale_ = true;
    fills_.clear();
    return;
  }
  fills_.push_back({x0, y0, x1, y1, c});
  // The 65th noted fill paints here; no counter is passed, so picturesPainted() leaves it out.
  if (fills_.size() > kMaxNotedFills) Paint();
}

const Image& NullBackend::Canvas::Paint(int* painted) {
  if (!stale_ && fills_.empty()) return image_;
  if (image_.width() != width_ || image_.height() != height_) image_ = Image(width_, height_);
  // The base goes down first, then the fills in the order they came, so later ones cover earlier
  // ones.
  if (stale_) image_.Fill(base_);
  for (const Fill& f : fills_) image_.FillRect(f.x0, f.y0, f.x1, f.y1, f.color);
  stale_ = false;
  fills_.clear();
  if (painted) ++*painted;
  return image_;
}

void NullBackend::ReleaseResources(const std::vector<uint64_t>& released) {
  for (uint64_t id : released) targets_.erase(id);
}

void NullBackend::BeginFrame(int w, int h) {
  if (screen_.width() != w || screen_.height() != h) screen_ = Canvas(w, h, Color32{0, 0, 0, 255});
  screen_.FillRect(0, 0, w, h, Color32{0, 0, 0, 255});
}

void NullBackend::DrawCameraPass(const CameraPass& pass) {
  ++passes_;
  Canvas* canvas = &screen_;
  if (pass.target) {
    // A new id gets a 0 by 0 canvas, which the size check replaces with a transparent one, as
    // after a resize.
    Canvas& t = targets_[pass.target->gpuId()];
    if (t.width() != pass.target->width() || t.height() != pass.target->height())
      t = Canvas(pass.target->width(), pass.target->height(), Color32{0, 0, 0, 0});
    canvas = &t;
  }
  if (pass.clear != CameraClearFlags::SolidColor && pass.clear != CameraClearFlags::Skybox) return;
  const Color32 c = Color32::From(pass.background);
  // Rounded outwards: a viewport from 10.2 to 20.5 fills pixels 10 to 20.
  canvas->FillRect(static_cast<int>(std::floor(pass.viewport.xMin())), static_cast<int>(std::floor(pass.viewport.yMin())),
                   static_cast<int>(std::ceil(pass.viewport.xMax())), static_cast<int>(std::ceil(pass.viewport.yMax())), c);
}

void NullBackend::EndFrame() { std::swap(shown_, screen_); }

Image NullBackend::ReadTarget(const RenderTexture& target) {
  auto it = targets_.find(target.gpuId());
  return it == targets_.end() ? Image() : it->second.Paint(&painted_);
}

}  // namespace eng
