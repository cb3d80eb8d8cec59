#pragma once
// Components that draw: the base Renderer (materials, shadows, sorting, visibility) and the
// mesh, skinned-mesh and sprite renderers. A renderer draws while it is enabled and its object
// is active in the hierarchy; the render system asks each one for its draw calls per camera.
#include <memory>
#include <vector>

#include "engine/core/Object.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/RenderBackend.hpp"
#include "engine/render/Sprite.hpp"

namespace eng {

enum class ShadowCastingMode { Off, On, TwoSided, ShadowsOnly };

// The camera a renderer is being drawn for.
struct ViewInfo {
  Matrix4x4 view;
  Matrix4x4 viewProjection;
  Vector3 position;
  Vector3 forward;
  bool orthographic = false;
  bool cull = true;  // false when gathering shadow casters
  // False when the box lies wholly outside the camera's view volume.
  bool Sees(const Bounds& worldBounds) const;
};

// World-space box around a local box under a matrix.
Bounds TransformBounds(const Bounds& local, const Matrix4x4& m);

class Renderer : public Component {
 public:
  Renderer();
  ~Renderer() override;

  // ---- materials. Slot i draws sub-mesh i; an empty slot draws in plain magenta.
  std::shared_ptr<Material> sharedMaterial() const;
  void SetSharedMaterial(std::shared_ptr<Material> m);
  const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
  void SetSharedMaterials(std::vector<std::shared_ptr<Material>> m);
  // This renderer's own copy of slot 0 (made on first use, named "<name> (Instance)"), so
  // changing it leaves the shared material and other renderers alone.
  std::shared_ptr<Material> material();
  void SetMaterial(std::shared_ptr<Material> m);
  // Own copies of every slot; assigning a list makes those materials this renderer's own.
  std::vector<std::shared_ptr<Material>> materials();
  void SetMaterials(std::vector<std::shared_ptr<Material>> m);

  ShadowCastingMode shadowCastingMode = ShadowCastingMode::On;
  bool receiveShadows = true;
  int sortingOrder = 0;  // among transparent draws: lower first

  // World-space box around what it draws.
  virtual Bounds bounds() const = 0;
  // Appends its draw calls for one camera.
  virtual void CollectDraws(const ViewInfo& view, std::vector<DrawCall>& out) = 0;

  // Live renderers (enabled, active), in the order they were enabled.
  static const std::vector<Renderer*>& All();

  void OnEnable() override;
  void OnDisable() override;

 protected:
  // One draw call per sub-mesh with its material.
  void AppendMeshDraws(const Mesh& mesh, const Matrix4x4& model, const ViewInfo& view, std::vector<DrawCall>& out,
                       const Texture* textureOverride = nullptr, bool twoSided = false) const;

 private:
  std::vector<std::shared_ptr<Material>> materials_;
  std::vector<bool> own_;  // slot holds this renderer's own copy
};

class MeshRenderer : public Renderer {
 public:
  MeshRenderer() = default;
  explicit MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material = nullptr);

  const std::shared_ptr<Mesh>& mesh() const { return mesh_; }
  void SetMesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }

  Bounds bounds() const override;
  void CollectDraws(const ViewInfo& view, std::vector<DrawCall>& out) override;

 protected:
  std::shared_ptr<Mesh> mesh_;
};

// A mesh drawn with its blend-shape weights applied (0..100 per shape).
class SkinnedMeshRenderer : public MeshRenderer {
 public:
  using MeshRenderer::MeshRenderer;

  float GetBlendShapeWeight(int index) const;
  void SetBlendShapeWeight(int index, float weight);  // ignored (logged) for an index out of range

  void CollectDraws(const ViewInfo& view, std::vector<DrawCall>& out) override;

 private:
  std::vector<float> weights_;
  std::shared_ptr<Mesh> baked_;
  const Mesh* bakedFrom_ = nullptr;
  uint32_t bakedVersion_ = 0;
  bool dirty_ = true;
};

// A sprite as a quad in the world, size rect / pixelsPerUnit, around its pivot.
class SpriteRenderer : public Renderer {
 public:
  SpriteRenderer();
  explicit SpriteRenderer(std::shared_ptr<Sprite> sprite);

  const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
  void SetSprite(std::shared_ptr<Sprite> s);
  Color color() const { return color_; }
  void SetColor(Color c);
  bool flipX() const { return flipX_; }
  bool flipY() const { return flipY_; }
  void SetFlipX(bool f);
  void SetFlipY(bool f);

  Bounds bounds() const override;
  void CollectDraws(const ViewInfo& view, std::vector<DrawCall>& out) override;

 private:
  void Rebuild();
  std::shared_ptr<Sprite> sprite_;
  Color color_ = Color::white();
  bool flipX_ = false, flipY_ = false;
  bool dirty_ = true;
  std::shared_ptr<Mesh> quad_;
};

}  // namespace eng
