/*
 * Draws a frame with OpenGL. Between BeginFrame and EndFrame, camera passes draw into scene_ or a
 * render texture, FinishScene runs scene_ through the post program into shown_, and DrawOverlay
 * adds the interface on top; PresentToWindow then copies shown_ to the window. Device copies of
 * meshes and textures are cached by gpuId and uploaded again when the version differs, while
 * render targets are rebuilt when their size does. The GL context must be current throughout, the
 * destructor included. If a shader fails to build, ok_ is false and the frame methods return
 * without drawing.
 */
#include "engine/sdl/GlBackend.hpp"

// Must come before the GL headers, which otherwise leave out the prototypes of the newer functions
// used below.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cstring>

#include "engine/core/Log.hpp"
#include "engine/render/Quality.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/sdl/GlShaders.hpp"

namespace eng::sdl {

namespace {

// Equals 48 bytes per vertex. The attribute sizes and the copy loop in MeshFor must add up to the
// same count.
constexpr int kFloatsPerVertex = 12;  // position 3, normal 3, uv 2, colour 4

// Blended modes stop writing depth, so a transparent surface does not hide what is drawn behind it
// later, though it is still tested against opaque depth. The depth mask stays as set here, and
// glClear obeys it too, so code that clears depth turns it back on first.
void SetBlend(BlendMode m) {
  switch (m) {
    case BlendMode::Opaque:
      glDisable(GL_BLEND);
      glDepthMask(GL_TRUE);
      break;
    case BlendMode::Alpha:
      glEnable(GL_BLEND);
      // Alpha has its own factors so that coverage adds up properly: 0.5 drawn over a clear target
      // stores 0.5, where the colour factors would give 0.25.
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      glDepthMask(GL_FALSE);
      break;
    case BlendMode::Additive:
      glEnable(GL_BLEND);
      // Adds the colour weighted by its alpha and keeps the target's own alpha.
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
      glDepthMask(GL_FALSE);
      break;
  }
}

// The inverse transpose of the model's 3x3 part, column-major, for normals under any scale.
void NormalMatrix(const Matrix4x4& model, float out[9]) {
  // Reading the inverse with row and column swapped gives the transpose. With a scale of (2, 1, 1)
  // the normal (1, 1, 0) becomes (0.5, 1, 0), still perpendicular to the surface direction (1, -1,
  // 0), which became (2, -1, 0).
  const Matrix4x4 inv = model.inverse();
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 3; ++r) out[c * 3 + r] = inv.at(c, r);
}

// A model matrix with a negative determinant (an odd number of negative scales) mirrors the mesh,
// which turns its triangles' winding round as seen by the camera.
bool Mirrors(const Matrix4x4& m) {
  // A scale of (-1, 1, 1) gives -1 and mirrors; (-1, -1, 1) gives 1, which is just a half turn. A
  // flat matrix with determinant 0 counts as not mirrored.
  const float det = m.at(0, 0) * (m.at(1, 1) * m.at(2, 2) - m.at(1, 2) * m.at(2, 1)) -
                    m.at(0, 1) * (m.at(1, 0) * m.at(2, 2) - m.at(1, 2) * m.at(2, 0)) +
                    m.at(0, 2) * (m.at(1, 0) * m.at(2, 1) - m.at(1, 1) * m.at(2, 0));
  return det < 0;
}

// Reads the colour of a framebuffer as RGBA bytes, bottom row first as GL delivers them.
// Afterwards the read binding is 0, not what it was before, so callers must not count on it. A
// size that yields an empty image returns before GL is touched.
Image ReadFramebuffer(unsigned fbo, int w, int h) {
  Image img(w, h);
  if (img.empty()) return img;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, img.bytes().data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  return img;
}

}  // namespace

// Looks a uniform up once and remembers the answer, including -1 for a name the linked program
// does not have. GL ignores writes to location -1, so setting such a uniform does nothing.
int GlBackend::Program::U(const char* name) {
  auto it = uniforms.find(name);
  if (it != uniforms.end()) return it->second;
  const int loc = glGetUniformLocation(id, name);
  uniforms.emplace(name, loc);
  return loc;
}

// Compiles and links one program into p, logging the driver's message and returning false on
// failure. After a failed link p.id stays set, and the destructor deletes it.
bool GlBackend::BuildProgram(Program& p, const char* vs, const char* fs, const char* label) {
  auto compile = [&](GLenum type, const char* src) -> GLuint {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint okFlag = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &okFlag);
    if (!okFlag) {
      char log[2048];
      glGetShaderInfoLog(s, sizeof log, nullptr, log);
      Log::Error(std::string("GL: the ") + label + " shader did not compile: " + log);
      glDeleteShader(s);
      return 0;
    }
    return s;
  };
  // Both stages are compiled before the check, so errors in both reach the log in one run.
  GLuint v = compile(GL_VERTEX_SHADER, vs), f = compile(GL_FRAGMENT_SHADER, fs);
  if (!v || !f) return false;
  p.id = glCreateProgram();
  glAttachShader(p.id, v);
  glAttachShader(p.id, f);
  glLinkProgram(p.id);
  // Only marks the shaders for deletion; GL keeps them while they are attached and frees them with
  // the program.
  glDeleteShader(v);
  glDeleteShader(f);
  GLint linked = 0;
  glGetProgramiv(p.id, GL_LINK_STATUS, &linked);
  if (!linked) {
    char log[2048];
    glGetProgramInfoLog(p.id, sizeof log, nullptr, log);
    Log::Error(std::string("GL: the ") + label + " program did not link: " + log);
    return false;
  }
  return true;
}

GlBackend::GlBackend() {
  // The chain stops at the first program that fails, so the ones after it are not built.
  ok_ = BuildProgram(mesh_, shaders::kMeshVertex, shaders::kMeshFragment, "mesh") &&
        BuildProgram(depth_, shaders::kDepthVertex, shaders::kDepthFragment, "shadow") &&
        BuildProgram(overlay_, shaders::kOverlayVertex, shaders::kOverlayFragment, "overlay") &&
        BuildProgram(post_, shaders::kPostVertex, shaders::kPostFragment, "post");
  if (!ok_) return;

  const uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &whiteTex_);
  glBindTexture(GL_TEXTURE_2D, whiteTex_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  // The default minifying filter expects mipmaps; with a single level and no filter set, the
  // texture would be incomplete and not sample as white.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

  glGenVertexArrays(1, &overlayVao_);
  glGenBuffers(1, &overlayVbo_);
  // The vertex array records the attribute layout together with the buffer bound at that moment,
  // so DrawOverlay can refill the buffer without describing the layout again.
  glBindVertexArray(overlayVao_);
  glBindBuffer(GL_ARRAY_BUFFER, overlayVbo_);
  const GLsizei stride = sizeof(Vertex2D);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex2D, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex2D, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex2D, color)));
  // A core profile refuses to draw without a vertex array bound, even when the shader reads no
  // attributes; FinishScene uses this one.
  glGenVertexArrays(1, &emptyVao_);
  glBindVertexArray(0);

  // Sampler units are stored in the program, so setting them once is enough. They must match the
  // units DrawCameraPass binds: 0 for the picture, 1 for the shadow map.
  glUseProgram(mesh_.id);
  glUniform1i(mesh_.U("uMainTex"), 0);
  glUniform1i(mesh_.U("uShadowMap"), 1);
  glUseProgram(overlay_.id);
  glUniform1i(overlay_.U("uTex"), 0);
  glUseProgram(post_.id);
  glUniform1i(post_.U("uScene"), 0);
  glUseProgram(0);
  Log::Info(std::string("GL backend: ") + reinterpret_cast<const char*>(glGetString(GL_RENDERER)) + ", " +
            reinterpret_cast<const char*>(glGetString(GL_VERSION)));
}

GlBackend::~GlBackend() {
  for (auto& [id, m] : meshes_) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ebo);
  }
  for (auto& [id, t] : textures_) glDeleteTextures(1, &t.id);
  for (auto& [id, t] : targets_) FreeTarget(t);
  FreeTarget(scene_);
  FreeTarget(shown_);
  if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
  if (shadowTex_) glDeleteTextures(1, &shadowTex_);
  if (!atlasTex_.empty()) glDeleteTextures(static_cast<GLsizei>(atlasTex_.size()), atlasTex_.data());
  if (whiteTex_) glDeleteTextures(1, &whiteTex_);
  if (overlayVao_) glDeleteVertexArrays(1, &overlayVao_);
  if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
  if (overlayVbo_) glDeleteBuffers(1, &overlayVbo_);
  for (Program* p : {&mesh_, &depth_, &overlay_, &post_})
    if (p->id) glDeleteProgram(p->id);
}

// ---------------------------------------------------------------- resources

void GlBackend::Release(uint64_t id) {
  // An id does not tell what kind of resource it was, so all three caches are tried; an id that
  // was not uploaded is ignored.
  if (auto it = meshes_.find(id); it != meshes_.end()) {
    glDeleteVertexArrays(1, &it->second.vao);
    glDeleteBuffers(1, &it->second.vbo);
    glDeleteBuffers(1, &it->second.ebo);
    meshes_.erase(it);
  }
  if (auto it = textures_.find(id); it != textures_.end()) {
    glDeleteTextures(1, &it->second.id);
    textures_.erase(it);
  }
  if (auto it = targets_.find(id); it != targets_.end()) {
    FreeTarget(it->second);
    targets_.erase(it);
  }
}

// Returns the device copy of a mesh, creating it on first use and refilling it when the version
// has moved on. It leaves the mesh's vertex array bound when it uploads but not when the copy is
// current, so callers bind it themselves.
GlBackend::GpuMesh* GlBackend::MeshFor(const Mesh& mesh) {
  GpuMesh& g = meshes_[mesh.gpuId()];
  if (g.vao && g.version == mesh.version()) return &g;
  if (!g.vao) {
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ebo);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
    const GLsizei stride = kFloatsPerVertex * sizeof(float);
    // Positions, normals, uv and colours start at bytes 0, 12, 24 and 32 of each 48-byte vertex.
    const GLint sizes[4] = {3, 3, 2, 4};
    size_t offset = 0;
    for (GLuint a = 0; a < 4; ++a) {
      glEnableVertexAttribArray(a);
      glVertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset));
      offset += static_cast<size_t>(sizes[a]) * sizeof(float);
    }
  }
  g.version = mesh.version();
  const size_t n = mesh.vertices().size();
  // An attribute list is used only when it has one entry per vertex; otherwise each vertex gets a
  // default: normal up, uv zero, colour white.
  const bool hasN = mesh.normals().size() == n, hasUV = mesh.uv().size() == n, hasC = mesh.colors().size() == n;
  std::vector<float> data(n * kFloatsPerVertex);
  for (size_t i = 0; i < n; ++i) {
    float* d = &data[i * kFloatsPerVertex];
    const Vector3 p = mesh.vertices()[i];
    const Vector3 nn = hasN ? mesh.normals()[i] : Vector3::up();
    const Vector2 t = hasUV ? mesh.uv()[i] : Vector2::zero();
    const Color c = hasC ? mesh.colors()[i] : Color::white();
    const float v[kFloatsPerVertex] = {p.x, p.y, p.z, nn.x, nn.y, nn.z, t.x, t.y, c.r, c.g, c.b, c.a};
    std::memcpy(d, v, sizeof v);
  }
  // The submeshes share one index buffer, each noted as a byte offset and an index count.
  // Submeshes of 6 and 3 indices become (0, 6) and (24, 3).
  std::vector<uint32_t> indices;
  g.subMeshes.clear();
  for (int s = 0; s < mesh.subMeshCount(); ++s) {
    const auto& tris = mesh.GetTriangles(s);
    g.subMeshes.emplace_back(indices.size() * sizeof(uint32_t), static_cast<int>(tris.size()));
    indices.insert(indices.end(), tris.begin(), tris.end());
  }
  // Binding the vertex array also brings back its index buffer. The vertex buffer binding is not
  // part of that state and has to be set separately, or the upload would go to whichever buffer
  // was bound last.
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_DYNAMIC_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
               GL_DYNAMIC_DRAW);
  return &g;
}

// Returns the texture to bind, uploading it first if needed. An upload changes the binding of the
// active unit, so the caller must bind the result afterwards. A null texture gives the white
// pixel, and a render texture gives its colour attachment, created cleared if nothing has drawn
// into it.
unsigned GlBackend::TextureFor(const Texture* tex) {
  if (!tex) return whiteTex_;
  if (tex->isRenderTarget()) {
    Target& t = TargetFor(static_cast<const RenderTexture&>(*tex));
    return t.color;
  }
  const auto* t2 = static_cast<const Texture2D*>(tex);
  GpuTexture& g = textures_[tex->gpuId()];
  if (g.id && g.version == tex->version()) return g.id;
  if (!g.id) glGenTextures(1, &g.id);
  // Filter and wrap are applied only below this point, which is why changing them has to raise the
  // version as a pixel edit does.
  g.version = tex->version();
  const Image& img = t2->image();
  glBindTexture(GL_TEXTURE_2D, g.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, img.width(), img.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, img.bytes().data());
  const bool point = tex->filterMode() == FilterMode::Point;
  // The bilinear minifying filter reads the mipmap chain, so the chain must be rebuilt after each
  // upload; point sampling reads only the full-size level.
  if (!point) glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, point ? GL_NEAREST : GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
  const GLint wrap = tex->wrapMode() == TextureWrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  return g.id;
}

void GlBackend::EnsureTarget(Target& t, int w, int h, bool depth) {
  // A target of the right size keeps its contents. The depth argument counts only when a target is
  // built, not when an existing one is reused.
  if (t.fbo && t.width == w && t.height == h) return;
  // A target can be made in the middle of a pass (a render texture sampled before anything
  // drew into it); the pass goes on where it was afterwards.
  GLint prevFbo = 0, prevViewport[4] = {0, 0, 0, 0};
  GLboolean prevDepthMask = GL_TRUE;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &prevFbo);
  glGetIntegerv(GL_VIEWPORT, prevViewport);
  glGetBooleanv(GL_DEPTH_WRITEMASK, &prevDepthMask);
  // The scissor is saved because it would otherwise limit the clear below to the rectangle of the
  // interrupted pass.
  const bool prevScissor = glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE;
  FreeTarget(t);
  // Freeing resets the whole struct, so the size can only be stored after it.
  t.width = w;
  t.height = h;
  glGenFramebuffers(1, &t.fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
  glGenTextures(1, &t.color);
  glBindTexture(GL_TEXTURE_2D, t.color);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
  if (depth) {
    glGenRenderbuffers(1, &t.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, t.depth);
  }
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    Log::Error("GL: an off-screen target of " + std::to_string(w) + "x" + std::to_string(h) + " is not complete");
  // A new target starts cleared, not with whatever the driver left in it.
  glViewport(0, 0, w, h);
  glDisable(GL_SCISSOR_TEST);
  glClearColor(0, 0, 0, 0);
  glClearDepth(1);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | (depth ? GL_DEPTH_BUFFER_BIT : 0));
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(prevFbo));
  glViewport(prevViewport[0], prevViewport[1], prevViewport[2], prevViewport[3]);
  glDepthMask(prevDepthMask);
  if (prevScissor) glEnable(GL_SCISSOR_TEST);
}

void GlBackend::FreeTarget(Target& t) {
  if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
  if (t.color) glDeleteTextures(1, &t.color);
  if (t.depth) glDeleteRenderbuffers(1, &t.depth);
  // Zeroed ids make a second call harmless and tell EnsureTarget to build the target anew.
  t = Target{};
}

GlBackend::Target& GlBackend::TargetFor(const RenderTexture& rt) {
  Target& t = targets_[rt.gpuId()];
  // Depth is a yes or no here: 16 and 24 bits both get the same 24-bit depth buffer, and 0 gets
  // none.
  EnsureTarget(t, rt.width(), rt.height(), rt.depth() > 0);
  return t;
}

void GlBackend::ReleaseTarget(const RenderTexture& rt) {
  if (auto it = targets_.find(rt.gpuId()); it != targets_.end()) {
    FreeTarget(it->second);
    targets_.erase(it);
  }
}

Image GlBackend::ReadTarget(const RenderTexture& rt) {
  // Looks the target up without creating it, so reading one that has not been drawn or sampled
  // yields an empty image.
  auto it = targets_.find(rt.gpuId());
  if (it == targets_.end()) return Image();
  return ReadFramebuffer(it->second.fbo, it->second.width, it->second.height);
}

Image GlBackend::ReadScreen() {
  // shown_ is separate from the window's buffers, so the last finished frame can still be read
  // after it was presented.
  if (!frameDrawn_) return Image();
  return ReadFramebuffer(shown_.fbo, shown_.width, shown_.height);
}

// ---------------------------------------------------------------- frame

void GlBackend::ReleaseResources(const std::vector<uint64_t>& released) {
  for (uint64_t id : released) Release(id);
}

void GlBackend::BeginFrame(int w, int h) {
  if (!ok_) return;
  screenW_ = w;
  screenH_ = h;
  // The scene needs depth for the camera passes; shown_ does without, as post-processing and
  // overlay draw with the depth test off. Only the scene is cleared below, because FinishScene
  // covers the whole of shown_.
  EnsureTarget(scene_, w, h, true);
  EnsureTarget(shown_, w, h, false);
  glBindFramebuffer(GL_FRAMEBUFFER, scene_.fbo);
  glViewport(0, 0, w, h);
  glDisable(GL_SCISSOR_TEST);
  glClearColor(0, 0, 0, 1);
  glClearDepth(1);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Renders the casters' depth as seen by the light into the shadow texture. It changes the
// framebuffer, viewport, program and depth function, so DrawCameraPass calls it before setting up
// its own.
void GlBackend::DrawShadowMap(const CameraPass& pass) {
  const int size = QualitySettings::shadowResolution();
  // The texture and its framebuffer are rebuilt only when the quality setting changes the size;
  // otherwise they are reused and just cleared.
  if (size != shadowSize_) {
    if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
    if (shadowTex_) glDeleteTextures(1, &shadowTex_);
    shadowSize_ = size;
    glGenTextures(1, &shadowTex_);
    glBindTexture(GL_TEXTURE_2D, shadowTex_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // With comparison on, a shadow sampler returns the result of the depth test instead of the
    // stored depth, and linear filtering blends neighbouring results.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
    // This framebuffer has no colour attachment; without these two calls some GL versions treat it
    // as incomplete.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glViewport(0, 0, size, size);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glClearDepth(1);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes the stored depth slightly away from the light, more on steep slopes, so that lit
  // surfaces do not shadow themselves in stripes.
  glPolygonOffset(1.5f, 3.0f);
  glUseProgram(depth_.id);
  glUniformMatrix4fv(depth_.U("uViewProj"), 1, GL_FALSE, pass.light.shadowViewProjection.m);
  for (const DrawCall& d : pass.shadowCasters) {
    GpuMesh* g = MeshFor(*d.mesh);
    // A draw may name a submesh the mesh does not have; it is skipped before the index would run
    // past the list.
    if (d.subMesh >= static_cast<int>(g->subMeshes.size())) continue;
    if (d.twoSided) glDisable(GL_CULL_FACE);
    else glEnable(GL_CULL_FACE);
    glFrontFace(Mirrors(d.model) ? GL_CCW : GL_CW);
    glUniformMatrix4fv(depth_.U("uModel"), 1, GL_FALSE, d.model.m);
    glBindVertexArray(g->vao);
    const auto [offset, count] = g->subMeshes[static_cast<size_t>(d.subMesh)];
    glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, reinterpret_cast<void*>(offset));
  }
  // Left on, the offset would also shift the depth of the camera pass that follows.
  glDisable(GL_POLYGON_OFFSET_FILL);
}

// Sends one draw's point lights to the mesh program, which must be the current one. The draw holds
// indices into the pass's light list, limited to kMaxPointLightsPerDraw.
void GlBackend::SetPointLights(const DrawCall& d, const LightingInfo& L) {
  float pos[3 * kMaxPointLightsPerDraw] = {}, color[3 * kMaxPointLightsPerDraw] = {}, range[kMaxPointLightsPerDraw] = {};
  int count = 0;
  for (int k = 0; k < d.pointLightCount && k < kMaxPointLightsPerDraw; ++k) {
    const size_t i = d.pointLights[static_cast<size_t>(k)];
    // Indices outside the list are dropped and the rest packed by count, not k: with three lights,
    // the indices 0, 9, 2 fill slots 0 and 1 and send a count of 2.
    if (i >= L.points.size()) continue;
    const PointLightInfo& p = L.points[i];
    pos[3 * count] = p.position.x, pos[3 * count + 1] = p.position.y, pos[3 * count + 2] = p.position.z;
    color[3 * count] = p.color.r, color[3 * count + 1] = p.color.g, color[3 * count + 2] = p.color.b;
    range[count] = p.range;
    ++count;
  }
  glUniform1i(mesh_.U("uPointCount"), count);
  if (count == 0) return;
  // The name with [0] gives the location of the array's first element, and the call fills count
  // elements from there.
  glUniform3fv(mesh_.U("uPointPos[0]"), count, pos);
  glUniform3fv(mesh_.U("uPointColor[0]"), count, color);
  glUniform1fv(mesh_.U("uPointRange[0]"), count, range);
}

void GlBackend::DrawCameraPass(const CameraPass& pass) {
  if (!ok_) return;
  glFrontFace(GL_CW);  // fronts run clockwise as seen by the camera
  glCullFace(GL_BACK);
  const bool shadows = pass.light.shadows && !pass.shadowCasters.empty();
  // Comes before the target is bound, since drawing the map leaves its own framebuffer and
  // viewport in place.
  if (shadows) DrawShadowMap(pass);

  unsigned fbo = scene_.fbo;
  if (pass.target) fbo = TargetFor(*pass.target).fbo;
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  const GLint vx = static_cast<GLint>(pass.viewport.x), vy = static_cast<GLint>(pass.viewport.y);
  const GLsizei vw = static_cast<GLsizei>(pass.viewport.width), vh = static_cast<GLsizei>(pass.viewport.height);
  // An empty viewport has nothing to clear or draw, and GL rejects negative sizes.
  if (vw <= 0 || vh <= 0) return;
  glViewport(vx, vy, vw, vh);
  // glClear ignores the viewport, so without the scissor a camera covering part of the target
  // would wipe all of it.
  glScissor(vx, vy, vw, vh);
  glEnable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  // A skybox camera is cleared to its background colour just like a solid one. With flags other
  // than these and Depth nothing is cleared, so the camera draws over what is already there.
  if (pass.clear == CameraClearFlags::SolidColor || pass.clear == CameraClearFlags::Skybox) {
    const Color c = pass.background;
    glClearColor(c.r, c.g, c.b, c.a);
    glClearDepth(1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else if (pass.clear == CameraClearFlags::Depth) {
    glClearDepth(1);
    glClear(GL_DEPTH_BUFFER_BIT);
  }

  glEnable(GL_DEPTH_TEST);
  // Equal depth passes, so a surface drawn again at the same place still shows.
  glDepthFunc(GL_LEQUAL);
  glUseProgram(mesh_.id);
  // Matrices apply from right to left: the view first, then the projection.
  const Matrix4x4 vp = pass.projection * pass.view;
  glUniformMatrix4fv(mesh_.U("uViewProj"), 1, GL_FALSE, vp.m);
  glUniformMatrix4fv(mesh_.U("uShadowVP"), 1, GL_FALSE, pass.light.shadowViewProjection.m);
  const LightingInfo& L = pass.light;
  const Color lc = L.hasLight ? L.color * L.intensity : Color::black();
  glUniform3f(mesh_.U("uLightDir"), L.direction.x, L.direction.y, L.direction.z);
  glUniform3f(mesh_.U("uLightColor"), lc.r, lc.g, lc.b);
  glUniform3f(mesh_.U("uAmbient"), L.ambient.r, L.ambient.g, L.ambient.b);
  glUniform1f(mesh_.U("uShadowStrength"), L.shadowStrength);
  // The width of one shadow texel in texture coordinates, for example 1/2048 for a 2048 map, and 0
  // before a map exists.
  glUniform1f(mesh_.U("uShadowTexel"), shadowSize_ > 0 ? 1.0f / static_cast<float>(shadowSize_) : 0.0f);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadows ? shadowTex_ : 0);
  glActiveTexture(GL_TEXTURE0);
  // 0 means no shadows, 1 hard and 2 soft; each draw may still lower it to 0.
  const int shadowMode = shadows ? (L.softShadows ? 2 : 1) : 0;

  const Material* lastMat = nullptr;
  for (const DrawCall& d : pass.draws) {
    GpuMesh* g = MeshFor(*d.mesh);
    if (d.subMesh >= static_cast<int>(g->subMeshes.size())) continue;
    const Material& m = *d.material;
    const Shader& sh = *m.shader();
    // Material uniforms and blending are set only when the material differs from the previous
    // draw's. The list is drawn in the order given, so neighbours sharing a material save the
    // work.
    if (&m != lastMat) {
      lastMat = &m;
      SetBlend(sh.blend);
      const Color c = m.color();
      glUniform4f(mesh_.U("uColor"), c.r, c.g, c.b, c.a);
      const Color e = sh.HasProperty("_EmissionColor") ? m.GetColor("_EmissionColor") : Color::black();
      glUniform3f(mesh_.U("uEmission"), e.r, e.g, e.b);
      glUniform1i(mesh_.U("uLit"), sh.lit ? 1 : 0);
      const Vector2 s = m.mainTextureScale(), o = m.mainTextureOffset();
      glUniform4f(mesh_.U("uMainST"), s.x, s.y, o.x, o.y);
    }
    // An override on the draw wins over the material's texture. TextureFor runs before the bind,
    // so a binding left by an upload is replaced here.
    glBindTexture(GL_TEXTURE_2D, TextureFor(d.textureOverride ? d.textureOverride : m.mainTextureRaw()));
    glUniform1i(mesh_.U("uShadowMode"), d.receiveShadows && sh.lit ? shadowMode : 0);
    SetPointLights(d, L);
    if (d.twoSided) glDisable(GL_CULL_FACE);
    else glEnable(GL_CULL_FACE);
    // A mirrored model swaps which winding is its front; without this, culling would remove its
    // visible side.
    glFrontFace(Mirrors(d.model) ? GL_CCW : GL_CW);
    glUniformMatrix4fv(mesh_.U("uModel"), 1, GL_FALSE, d.model.m);
    float nm[9];
    NormalMatrix(d.model, nm);
    glUniformMatrix3fv(mesh_.U("uNormalMatrix"), 1, GL_FALSE, nm);
    glBindVertexArray(g->vao);
    const auto [offset, count] = g->subMeshes[static_cast<size_t>(d.subMesh)];
    glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, reinterpret_cast<void*>(offset));
  }
  // Puts back plain state for the next step, above all the depth mask, which a blended material
  // may have left off.
  glBindVertexArray(0);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Draws scene_ over the whole of shown_ through the post program. It has to run even with
// postProcessing false, since it is the step that moves the scene into the target that gets
// presented.
void GlBackend::FinishScene(bool postProcessing) {
  if (!ok_) return;
  glBindFramebuffer(GL_FRAMEBUFFER, shown_.fbo);
  glViewport(0, 0, shown_.width, shown_.height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_SCISSOR_TEST);
  glUseProgram(post_.id);
  glUniform1i(post_.U("uPost"), postProcessing ? 1 : 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, scene_.color);
  glBindVertexArray(emptyVao_);
  // One triangle drawn without vertex data; the vertex shader has to derive the corners from the
  // vertex index.
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
}

void GlBackend::DrawOverlay(const OverlayList& list) {
  if (!ok_ || list.commands.empty()) return;
  // Glyphs become textured quads on their atlas page.
  std::vector<Vertex2D> glyphVerts;
  // Runs parallel to list.glyphs, as the quads do: glyph i has its page at i and its vertices from
  // 6 * i. Each glyph therefore gets an entry, even one that is not drawn.
  std::vector<int> glyphPage;
  glyphVerts.reserve(list.glyphs.size() * 6);
  for (const TextGlyph& tg : list.glyphs) {
    // Asking for a glyph may add it to the atlas, so this loop must finish before the pages are
    // uploaded below.
    const AtlasGlyph& ag = atlas_.Glyph(tg.face, tg.pixelSize, tg.codepoint);
    glyphPage.push_back(ag.page);
    Rect r = tg.rect;
    // The position comes from the layout, the size from the atlas picture, so the quad matches the
    // pixels it samples.
    r.width = ag.metrics.box.width;
    r.height = ag.metrics.box.height;
    AppendQuad(r, ag.uv, tg.color, glyphVerts);
  }
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  for (int p = 0; p < atlas_.pageCount(); ++p) {
    if (static_cast<size_t>(p) >= atlasTex_.size()) {
      unsigned id = 0;
      glGenTextures(1, &id);
      glBindTexture(GL_TEXTURE_2D, id);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
      // A page starts white and clear, as the glyphs' pictures expect; the blank picture goes as
      // soon as the device has its copy.
      const std::vector<uint8_t> blank = [] {
        std::vector<uint8_t> px(static_cast<size_t>(GlyphAtlas::kPageSize) * GlyphAtlas::kPageSize * 4, 255);
        // Only alpha is zeroed: filtering at a glyph's edge then mixes in white rather than black,
        // which would darken the rim.
        for (size_t i = 3; i < px.size(); i += 4) px[i] = 0;
        return px;
      }();
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, GlyphAtlas::kPageSize, GlyphAtlas::kPageSize, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                   blank.data());
      atlasTex_.push_back(id);
    }
    // Hands over the glyphs added to this page since they were last taken, so only new pictures
    // are sent.
    const std::vector<GlyphAtlas::NewGlyph> added = atlas_.TakeNewGlyphs(p);
    if (added.empty()) continue;
    glBindTexture(GL_TEXTURE_2D, atlasTex_[static_cast<size_t>(p)]);
    for (const GlyphAtlas::NewGlyph& g : added)
      glTexSubImage2D(GL_TEXTURE_2D, 0, g.x, g.y, g.width, g.height, GL_RGBA, GL_UNSIGNED_BYTE, g.rgba.data());
  }

  glBindFramebuffer(GL_FRAMEBUFFER, shown_.fbo);
  glViewport(0, 0, shown_.width, shown_.height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(overlay_.id);
  glUniform2f(overlay_.U("uScreen"), static_cast<float>(shown_.width), static_cast<float>(shown_.height));
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(overlayVao_);
  glBindBuffer(GL_ARRAY_BUFFER, overlayVbo_);
  auto upload = [](const Vertex2D* v, size_t n) {
    // Gives the buffer new storage for each draw, so earlier draws can go on reading their own
    // data.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(n * sizeof(Vertex2D)), v, GL_STREAM_DRAW);
  };
  // Commands run in list order without a depth test, so later ones cover earlier ones.
  for (const OverlayCommand& c : list.commands) {
    if (c.clipped) {
      glEnable(GL_SCISSOR_TEST);
      glScissor(static_cast<GLint>(std::floor(c.clip.x)), static_cast<GLint>(std::floor(c.clip.y)),
                static_cast<GLsizei>(std::ceil(c.clip.width)), static_cast<GLsizei>(std::ceil(c.clip.height)));
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    if (c.kind == OverlayCommand::Kind::Triangles) {
      glBindTexture(GL_TEXTURE_2D, TextureFor(c.texture));
      upload(&list.vertices[c.first], c.count);
      glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(c.count));
      continue;
    }
    // Text: one draw per run of glyphs on the same page.
    uint32_t i = c.first;
    // For text, first and count are in glyphs; for triangles they are in vertices.
    const uint32_t end = c.first + c.count;
    while (i < end) {
      // Glyphs on pages 0, 0, 1, 0 take three draws, as only neighbours are joined and the order
      // is kept.
      const int page = glyphPage[i];
      uint32_t j = i;
      while (j < end && glyphPage[j] == page) ++j;
      // A negative page marks a glyph without a picture, which is passed over.
      if (page >= 0) {
        glBindTexture(GL_TEXTURE_2D, atlasTex_[static_cast<size_t>(page)]);
        upload(&glyphVerts[static_cast<size_t>(i) * 6], static_cast<size_t>(j - i) * 6);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>((j - i) * 6));
      }
      i = j;
    }
  }
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlBackend::EndFrame() {
  if (!ok_) return;
  // From now on ReadScreen and PresentToWindow have a picture to use; the flag is not cleared by
  // the next BeginFrame.
  frameDrawn_ = true;
  glFlush();
}

// Copies the last finished frame to the window, scaled and centred. It draws nothing new, so it
// can be called again for the same frame, and it does not swap the window's buffers.
void GlBackend::PresentToWindow(int ww, int wh) {
  if (!ok_ || !frameDrawn_) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, shown_.fbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // The scissor would cut both the clear and the copy.
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, ww, wh);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  // Keep the aspect: letterbox when the window and the screen facts differ.
  const float s = std::min(static_cast<float>(ww) / static_cast<float>(shown_.width),
                           static_cast<float>(wh) / static_cast<float>(shown_.height));
  // A 1600x900 frame in an 800x600 window gets the scale 0.5, so 800x450 at y 75, with black bars
  // above and below from the clear.
  const int w = static_cast<int>(static_cast<float>(shown_.width) * s), h = static_cast<int>(static_cast<float>(shown_.height) * s);
  const int x = (ww - w) / 2, y = (wh - h) / 2;
  glBlitFramebuffer(0, 0, shown_.width, shown_.height, x, y, x + w, y + h, GL_COLOR_BUFFER_BIT, GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace eng::sdl
