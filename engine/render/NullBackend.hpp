#pragma once
// A backend without a device: it draws nothing but keeps its targets as pictures in memory and
// clears them as cameras ask, so screenshots and texture reads work headless. Text is measured
// with even metrics (FixedFontMetrics).
#include <map>

#include "engine/render/RenderBackend.hpp"

namespace eng {

class NullBackend : public RenderBackend {
 public:
  const char* name() const override { return "null"; }
  void BeginFrame(int screenWidth, int screenHeight, const std::vector<uint64_t>& released) override;
  void DrawCameraPass(const CameraPass& pass) override;
  void FinishScene(bool) override {}
  void DrawOverlay(const OverlayList&) override {}
  void EndFrame() override;
  Image ReadScreen() override { return shown_; }
  Image ReadTarget(const RenderTexture& target) override;
  void ReleaseTarget(const RenderTexture& target) override { targets_.erase(target.gpuId()); }

  FaceMetrics Face(FaceId face, int px) override { return metrics_.Face(face, px); }
  GlyphMetrics Glyph(FaceId face, int px, char32_t c) override { return metrics_.Glyph(face, px, c); }

  int passesDrawn() const { return passes_; }

 private:
  FixedFontMetrics metrics_;
  Image screen_, shown_;
  std::map<uint64_t, Image> targets_;
  int passes_ = 0;
};

}  // namespace eng
