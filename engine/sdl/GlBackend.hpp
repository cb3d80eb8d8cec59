#pragma once
// The OpenGL 3.3 core backend. It needs a current context (SdlPlatform makes one) and draws
// every frame into its own off-screen targets: cameras into the scene target (or their render
// textures), the scene through an optional post-processing pass into the shown target, the
// overlay on top. The platform then copies the shown target to the window; screenshots and
// ReadScreen read the shown target, so they are the same with or without a window.
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/RenderBackend.hpp"
#include "engine/sdl/GlyphAtlas.hpp"

namespace eng::sdl {

class GlBackend : public RenderBackend {
 public:
  GlBackend();
  ~GlBackend() override;
  GlBackend(const GlBackend&) = delete;
  GlBackend& operator=(const GlBackend&) = delete;

  // False when the programs could not be built (logged); nothing is drawn then.
  bool ok() const { return ok_; }

  const char* name() const override { return "gl"; }
  void ReleaseResources(const std::vector<uint64_t>& released) override;
  void BeginFrame(int screenWidth, int screenHeight) override;
  void DrawCameraPass(const CameraPass& pass) override;
  void FinishScene(bool postProcessing) override;
  void DrawOverlay(const OverlayList& overlay) override;
  void EndFrame() override;
  Image ReadScreen() override;
  Image ReadTarget(const RenderTexture& target) override;
  void ReleaseTarget(const RenderTexture& target) override;

  FaceMetrics Face(FaceId face, int px) override { return atlas_.Face(face, px); }
  GlyphMetrics Glyph(FaceId face, int px, char32_t c) override { return atlas_.Glyph(face, px, c).metrics; }
  float Kerning(FaceId face, int px, char32_t a, char32_t b) override { return atlas_.Kerning(face, px, a, b); }

  // Copies the last finished frame to the window's framebuffer, scaled to fit.
  void PresentToWindow(int windowWidth, int windowHeight);
  // Whether the device holds a copy of the mesh, texture or render target of this id.
  bool Holds(uint64_t gpuId) const { return meshes_.count(gpuId) || textures_.count(gpuId) || targets_.count(gpuId); }

 private:
  struct Program {
    unsigned id = 0;
    std::unordered_map<std::string, int> uniforms;
    int U(const char* name);
  };
  struct GpuMesh {
    unsigned vao = 0, vbo = 0, ebo = 0;
    uint32_t version = 0;
    std::vector<std::pair<size_t, int>> subMeshes;  // byte offset, index count
  };
  struct GpuTexture {
    unsigned id = 0;
    uint32_t version = 0;
  };
  struct Target {
    unsigned fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0;
  };

  bool BuildProgram(Program& p, const char* vs, const char* fs, const char* label);
  GpuMesh* MeshFor(const Mesh& mesh);
  unsigned TextureFor(const Texture* texture);
  Target& TargetFor(const RenderTexture& rt);
  void EnsureTarget(Target& t, int w, int h, bool depth);
  void FreeTarget(Target& t);
  void DrawShadowMap(const CameraPass& pass);
  // The draw's point lights into the mesh program's uniforms.
  void SetPointLights(const DrawCall& d, const LightingInfo& light);
  void Release(uint64_t id);

  bool ok_ = false;
  Program mesh_, depth_, overlay_, post_;
  std::unordered_map<uint64_t, GpuMesh> meshes_;
  std::unordered_map<uint64_t, GpuTexture> textures_;
  std::unordered_map<uint64_t, Target> targets_;
  Target scene_, shown_;
  unsigned shadowFbo_ = 0, shadowTex_ = 0;
  int shadowSize_ = 0;
  unsigned overlayVao_ = 0, overlayVbo_ = 0, emptyVao_ = 0;
  unsigned whiteTex_ = 0;
  std::vector<unsigned> atlasTex_;  // one per atlas page
  GlyphAtlas atlas_;
  int screenW_ = 0, screenH_ = 0;
  bool frameDrawn_ = false;
};

}  // namespace eng::sdl
