#pragma once
// A backend without a device: it draws nothing but keeps its targets as pictures in memory and
// clears them as cameras ask, so screenshots and texture reads work headless. Text is measured
// with even metrics (FixedFontMetrics).
//
// The clears are only noted as they come; a picture is painted when someone reads it (a
// screenshot, a texture read, a test), so a headless run that never looks pays nothing for
// full-screen pictures it would throw away every frame.
#include <map>
#include <vector>

#include "engine/render/RenderBackend.hpp"

namespace eng {

class NullBackend : public RenderBackend {
 public:
  const char* name() const override { return "null"; }
  bool DrawsGeometry() const override { return false; }
  void ReleaseResources(const std::vector<uint64_t>& released) override;
  void BeginFrame(int screenWidth, int screenHeight) override;
  void DrawCameraPass(const CameraPass& pass) override;
  void FinishScene(bool) override {}
  void DrawOverlay(const OverlayList&) override {}
  void EndFrame() override;
  Image ReadScreen() override { return shown_.Paint(&painted_); }
  Image ReadTarget(const RenderTexture& target) override;
  void ReleaseTarget(const RenderTexture& target) override { targets_.erase(target.gpuId()); }

  FaceMetrics Face(FaceId face, int px) override { return metrics_.Face(face, px); }
  GlyphMetrics Glyph(FaceId face, int px, char32_t c) override { return metrics_.Glyph(face, px, c); }

  int passesDrawn() const { return passes_; }
  // Whether it keeps the picture of the render texture of this id.
  bool Holds(uint64_t gpuId) const { return targets_.count(gpuId) > 0; }
  // Pictures painted to answer a read; a run that reads nothing back keeps this at 0.
  int picturesPainted() const { return painted_; }

 private:
  // A picture of a size, as the fills since it was last painted would leave it.
  class Canvas {
   public:
    Canvas() = default;
    Canvas(int width, int height, Color32 fill);
    int width() const { return width_; }
    int height() const { return height_; }
    // Pixels x0 <= x < x1, y0 <= y < y1, clipped to the picture.
    void FillRect(int x0, int y0, int x1, int y1, Color32 c);
    // The picture with every noted fill applied; counts in `painted` when it had to paint.
    const Image& Paint(int* painted = nullptr);

   private:
    struct Fill {
      int x0, y0, x1, y1;
      Color32 color;
    };
    // A fill of the whole picture forgets the ones before it; past this many partial fills
    // the picture is painted, so the notes never grow without end.
    static constexpr size_t kMaxNotedFills = 64;
    int width_ = 0, height_ = 0;
    Image image_;
    bool stale_ = false;  // image_ is not painted over with `base_` yet
    Color32 base_;
    std::vector<Fill> fills_;
  };

  FixedFontMetrics metrics_;
  Canvas screen_, shown_;
  std::map<uint64_t, Canvas> targets_;
  int passes_ = 0;
  int painted_ = 0;
};

}  // namespace eng
