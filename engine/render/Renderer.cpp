/*
 * Keeps the list of enabled renderers and turns each one into draw calls on request. Enabling and
 * disabling edit the list, which the render system walks for every pass; each kind of renderer
 * then tests its box against the view and appends one draw per submesh through a shared helper.
 * Skinned and sprite renderers draw from a mesh of their own, rebuilt only when a dirty mark or a
 * changed source calls for it. Materials sit beside a parallel list of flags telling which ones
 * this renderer may change without affecting others.
 */
#include "engine/render/Renderer.hpp"

#include <algorithm>

#include "engine/core/Log.hpp"

namespace eng {

// ---------------------------------------------------------------- visibility

bool ViewInfo::Sees(const Bounds& b) const {
  // The shadow pass turns culling off to get casters from outside the view.
  if (!cull) return true;
  const Vector3 mn = b.min(), mx = b.max();
  // Outside when all eight corners lie beyond the same clip plane.
  int outside[6] = {0, 0, 0, 0, 0, 0};
  for (int i = 0; i < 8; ++i) {
    const Vector3 p((i & 1) ? mx.x : mn.x, (i & 2) ? mx.y : mn.y, (i & 4) ? mx.z : mn.z);
    // Corners are compared with w instead of being divided by it, because w is zero or negative
    // for points level with or behind a perspective camera. With w = 5, an x of 7 is beyond the
    // right plane.
    const Vector4 c = viewProjection * Vector4{p.x, p.y, p.z, 1};
    outside[0] += c.x < -c.w;
    outside[1] += c.x > c.w;
    outside[2] += c.y < -c.w;
    outside[3] += c.y > c.w;
    outside[4] += c.z < -c.w;
    outside[5] += c.z > c.w;
  }
  // A box whose corners are outside different planes passes, even if none of it shows. That costs
  // a needless draw but drops nothing visible.
  for (int n : outside)
    if (n == 8) return false;
  return true;
}

// The centre goes through the whole matrix, while the extents use the absolute values of its 3x3
// part, which gives the axis-aligned box around the turned one without visiting eight corners.
// Extents (1, 1, 1) turned 45 degrees about z become (1.41, 1.41, 1).
Bounds TransformBounds(const Bounds& local, const Matrix4x4& m) {
  const Vector3 c = m.MultiplyPoint3x4(local.center);
  Vector3 e;
  for (int r = 0; r < 3; ++r)
    e[r] = std::fabs(m.at(r, 0)) * local.extents.x + std::fabs(m.at(r, 1)) * local.extents.y +
           std::fabs(m.at(r, 2)) * local.extents.z;
  Bounds out;
  out.center = c;
  out.extents = e;
  return out;
}

// ---------------------------------------------------------------- registry

namespace {
// The list is never freed, so renderers destroyed by other statics at exit can still take
// themselves off it.
std::vector<Renderer*>& Live() {
  static auto* v = new std::vector<Renderer*>();
  return *v;
}
// Does nothing for a renderer that is not listed, and keeps the order of the rest, which decides
// between draws with equal sort keys.
void Drop(Renderer* r) {
  auto& v = Live();
  v.erase(std::remove(v.begin(), v.end(), r), v.end());
}
}  // namespace

const std::vector<Renderer*>& Renderer::All() { return Live(); }

Renderer::Renderer() {
  wantsUpdate_ = false;
  wantsLateUpdate_ = false;
  wantsFixedUpdate_ = false;
}

Renderer::~Renderer() { Drop(this); }

void Renderer::OnEnable() {
  // Dropping first keeps the renderer listed once even if it is enabled twice; a second entry
  // would draw it twice.
  Drop(this);
  Live().push_back(this);
}

void Renderer::OnDisable() { Drop(this); }

// ---------------------------------------------------------------- materials

std::shared_ptr<Material> Renderer::sharedMaterial() const { return materials_.empty() ? nullptr : materials_[0]; }

// A false flag marks the material as shared, so material() will copy it before handing it out.
// Both lists must keep the same length.
void Renderer::SetSharedMaterial(std::shared_ptr<Material> m) {
  if (materials_.empty()) {
    materials_.push_back(std::move(m));
    own_.push_back(false);
    return;
  }
  materials_[0] = std::move(m);
  own_[0] = false;
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> m) {
  materials_ = std::move(m);
  own_.assign(materials_.size(), false);
}

namespace {
std::shared_ptr<Material> CopyOf(const std::shared_ptr<Material>& m) {
  if (!m) return nullptr;
  auto copy = std::make_shared<Material>(*m);
  // The suffix is added once: "Stone" becomes "Stone (Instance)", and a copy of that keeps the
  // name.
  if (copy->name.find(" (Instance)") == std::string::npos) copy->name += " (Instance)";
  return copy;
}
}  // namespace

// The first call swaps the shared material for a private copy, so changes made through the result
// touch this renderer alone; later calls return the same copy. An empty list first gets the
// default lit material.
std::shared_ptr<Material> Renderer::material() {
  if (materials_.empty()) SetSharedMaterial(Material::DefaultLit());
  if (!own_[0]) {
    materials_[0] = CopyOf(materials_[0]);
    own_[0] = true;
  }
  return materials_[0];
}

void Renderer::SetMaterial(std::shared_ptr<Material> m) {
  SetSharedMaterial(std::move(m));
  // Marked as owned, so material() returns this very object and makes no copy. Slot 0 exists by
  // now, because the call above adds it when the list is empty.
  own_[0] = true;
}

// Copies each slot that is still shared. Unlike material(), it leaves an empty list empty.
std::vector<std::shared_ptr<Material>> Renderer::materials() {
  for (size_t i = 0; i < materials_.size(); ++i)
    if (!own_[i]) {
      materials_[i] = CopyOf(materials_[i]);
      own_[i] = true;
    }
  return materials_;
}

void Renderer::SetMaterials(std::vector<std::shared_ptr<Material>> m) {
  materials_ = std::move(m);
  own_.assign(materials_.size(), true);
}

void Renderer::AppendMeshDraws(const Mesh& mesh, const Matrix4x4& model, const ViewInfo& view,
                               std::vector<DrawCall>& out, const Texture* textureOverride, bool twoSided) const {
  // Submeshes and materials pair up by index and the surplus of either is ignored: three submeshes
  // with two materials draw the first two.
  const int n = std::min(mesh.subMeshCount(), static_cast<int>(materials_.size()));
  if (n == 0) return;
  // All submeshes share the depth of the whole mesh's centre, so transparent parts of one mesh are
  // not sorted by depth among themselves.
  const Vector3 centre = model.MultiplyPoint3x4(mesh.bounds().center);
  const float depth = view.view.MultiplyPoint3x4(centre).z;
  for (int i = 0; i < n; ++i) {
    if (mesh.GetTriangles(i).empty()) continue;
    const Material* mat = materials_[static_cast<size_t>(i)] ? materials_[static_cast<size_t>(i)].get()
                                                              : Material::Missing().get();
    DrawCall d;
    // The draw holds plain pointers, so the mesh and materials must stay alive and in place until
    // the pass has been used.
    d.mesh = &mesh;
    d.subMesh = i;
    d.material = mat;
    d.textureOverride = textureOverride;
    d.model = model;
    d.viewDepth = depth;
    d.sortingOrder = sortingOrder;
    d.twoSided = twoSided || shadowCastingMode == ShadowCastingMode::TwoSided;
    d.castShadows = shadowCastingMode != ShadowCastingMode::Off;
    d.receiveShadows = receiveShadows;
    out.push_back(d);
  }
}

// ---------------------------------------------------------------- mesh renderers

MeshRenderer::MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> mat) : mesh_(std::move(mesh)) {
  SetSharedMaterial(mat ? std::move(mat) : Material::DefaultLit());
}

Bounds MeshRenderer::bounds() const {
  // Without a mesh the box shrinks to a point at the object's position.
  if (!mesh_) return Bounds(transform()->position(), Vector3::zero());
  return TransformBounds(mesh_->bounds(), transform()->localToWorldMatrix());
}

void MeshRenderer::CollectDraws(const ViewInfo& view, std::vector<DrawCall>& out) {
  if (!mesh_ || mesh_->vertexCount() == 0) return;
  const Matrix4x4 model = transform()->localToWorldMatrix();
  if (!view.Sees(TransformBounds(mesh_->bounds(), model))) return;
  AppendMeshDraws(*mesh_, model, view, out);
}

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const {
  // Weights never set read as 0, as do indices out of range, because the list grows only on the
  // first valid set.
  return index >= 0 && static_cast<size_t>(index) < weights_.size() ? weights_[static_cast<size_t>(index)] : 0;
}

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight) {
  const int count = mesh_ ? mesh_->blendShapeCount() : 0;
  if (index < 0 || index >= count) {
    Log::Error("SetBlendShapeWeight: shape " + std::to_string(index) + " out of range (" + std::to_string(count) + ")");
    return;
  }
  if (weights_.size() < static_cast<size_t>(count)) weights_.resize(static_cast<size_t>(count), 0);
  // Setting the same weight again leaves the baked mesh valid, so code may set weights each frame
  // without forcing a rebake.
  if (weights_[static_cast<size_t>(index)] == weight) return;
  weights_[static_cast<size_t>(index)] = weight;
  dirty_ = true;
}

void SkinnedMeshRenderer::CollectDraws(const ViewInfo& view, std::vector<DrawCall>& out) {
  if (!mesh_ || mesh_->vertexCount() == 0) return;
  const bool anyWeight = std::any_of(weights_.begin(), weights_.end(), [](float w) { return w != 0; });
  // With all weights at zero the shape is the source mesh itself, so it is drawn directly and no
  // bake is made.
  if (!anyWeight) {
    MeshRenderer::CollectDraws(view, out);
    return;
  }
  // A bake is reused until a weight, the mesh object or the mesh's version changes. One pass may
  // collect this renderer twice, for the view and for shadows, and the second time finds the bake
  // ready.
  if (dirty_ || bakedFrom_ != mesh_.get() || bakedVersion_ != mesh_->version()) {
    if (!baked_) baked_ = std::make_shared<Mesh>();
    mesh_->ApplyBlendShapes(weights_, *baked_);
    bakedFrom_ = mesh_.get();
    bakedVersion_ = mesh_->version();
    dirty_ = false;
  }
  const Matrix4x4 model = transform()->localToWorldMatrix();
  // Culling uses the baked bounds, since blend shapes can push vertices outside the source mesh's
  // box.
  if (!view.Sees(TransformBounds(baked_->bounds(), model))) return;
  AppendMeshDraws(*baked_, model, view, out);
}

// ---------------------------------------------------------------- sprites

SpriteRenderer::SpriteRenderer() {
  SetSharedMaterial(Material::DefaultSprite());
  shadowCastingMode = ShadowCastingMode::Off;
  receiveShadows = false;
}

SpriteRenderer::SpriteRenderer(std::shared_ptr<Sprite> sprite) : SpriteRenderer() { SetSprite(std::move(sprite)); }

void SpriteRenderer::SetSprite(std::shared_ptr<Sprite> s) {
  sprite_ = std::move(s);
  dirty_ = true;
}
void SpriteRenderer::SetColor(Color c) {
  if (c == color_) return;
  color_ = c;
  dirty_ = true;
}
void SpriteRenderer::SetFlipX(bool f) {
  if (f == flipX_) return;
  flipX_ = f;
  dirty_ = true;
}
void SpriteRenderer::SetFlipY(bool f) {
  if (f == flipY_) return;
  flipY_ = f;
  dirty_ = true;
}

void SpriteRenderer::Rebuild() {
  // Cleared before the sprite test, so a renderer without a sprite does not come back here on
  // every collect.
  dirty_ = false;
  if (!sprite_) return;
  if (!quad_) quad_ = std::make_shared<Mesh>();
  const Bounds b = sprite_->bounds();
  const Vector3 mn = b.min(), mx = b.max();
  Rect uv = sprite_->uvRect();
  float u0 = uv.xMin(), u1 = uv.xMax(), v0 = uv.yMin(), v1 = uv.yMax();
  if (flipX_) std::swap(u0, u1);
  if (flipY_) std::swap(v0, v1);
  // Flipping mirrors the picture about the pivot, as the game's facing changes expect.
  float x0 = mn.x, x1 = mx.x, y0 = mn.y, y1 = mx.y;
  // Negating and swapping the ends keeps x0 below x1: a sprite from 0 to 2 becomes -2 to 0. The
  // picture itself is mirrored by the swapped u values.
  if (flipX_) x0 = -mx.x, x1 = -mn.x;
  if (flipY_) y0 = -mx.y, y1 = -mn.y;
  quad_->Clear();
  quad_->SetVertices({Vector3(x0, y0, 0), Vector3(x1, y0, 0), Vector3(x1, y1, 0), Vector3(x0, y1, 0)});
  quad_->SetUV({Vector2(u0, v0), Vector2(u1, v0), Vector2(u1, v1), Vector2(u0, v1)});
  quad_->SetColors(std::vector<Color>(4, color_));
  quad_->SetNormals(std::vector<Vector3>(4, Vector3::back()));
  // Both triangles run clockwise with x to the right and y up, starting from the bottom-left
  // corner.
  quad_->SetTriangles({0, 3, 2, 0, 2, 1});
}

Bounds SpriteRenderer::bounds() const {
  if (!sprite_) return Bounds(transform()->position(), Vector3::zero());
  return TransformBounds(sprite_->bounds(), transform()->localToWorldMatrix());
}

void SpriteRenderer::CollectDraws(const ViewInfo& view, std::vector<DrawCall>& out) {
  // This must come before the test below, because the quad is first created in Rebuild.
  if (dirty_) Rebuild();
  if (!sprite_ || !quad_) return;
  const Matrix4x4 model = transform()->localToWorldMatrix();
  if (!view.Sees(TransformBounds(quad_->bounds(), model))) return;
  // The sprite's texture goes in as an override, so sprites with different pictures can share one
  // material. Two-sided drawing keeps a sprite visible when it is turned around.
  AppendMeshDraws(*quad_, model, view, out, sprite_->texture().get(), true);
}

}  // namespace eng
