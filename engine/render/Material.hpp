#pragma once
// Shaders name a way of drawing; materials hold the values a shader reads, by property name
// ("_Color", "_MainTex", ...). Materials are shared assets (std::shared_ptr): every renderer that
// holds one draws with its current values. Renderer::material() gives a renderer its own copy.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/render/Texture.hpp"

namespace eng {

enum class BlendMode { Opaque, Alpha, Additive };

// The built-in ways of drawing. All multiply the main colour, the main texture and the mesh's
// vertex colours; lit ones add the directional light and the ambient light.
struct Shader {
  std::string name;
  bool lit = true;
  BlendMode blend = BlendMode::Opaque;
  int renderQueue = 2000;  // opaque 2000, transparent 3000; lower draws first
  std::vector<std::string> colorProperties;
  std::vector<std::string> floatProperties;
  std::vector<std::string> textureProperties;

  bool HasProperty(std::string_view property) const;
  // "Standard", "Standard (Transparent)", "Unlit/Color", "Unlit/Texture", "Unlit/Transparent",
  // "Sprites/Default", "Particles/Additive"; null (logged) for any other name.
  static const Shader* Find(std::string_view shaderName);
  static const Shader* Standard();
  static const Shader* SpritesDefault();
  static const std::vector<const Shader*>& All();
};

class Material {
 public:
  explicit Material(const Shader* shader = Shader::Standard(), std::string name = "New Material");
  Material(const Material& other) = default;
  Material& operator=(const Material& other) = default;

  std::string name;

  const Shader* shader() const { return shader_; }
  void SetShader(const Shader* shader);  // null keeps the current one
  int renderQueue() const { return renderQueue_ >= 0 ? renderQueue_ : shader_->renderQueue; }
  void SetRenderQueue(int queue) { renderQueue_ = queue; }  // -1: the shader's
  bool HasProperty(std::string_view property) const { return shader_->HasProperty(property); }

  // Values by property name. Setting a name the shader does not read is kept (and harmless);
  // reading a name never set gives the default (white for "_Color" and "_TintColor", black for
  // other colours, 0 for floats, none for textures, scale 1 and offset 0).
  void SetColor(std::string_view property, Color c);
  Color GetColor(std::string_view property) const;
  void SetFloat(std::string_view property, float v);
  float GetFloat(std::string_view property) const;
  void SetTexture(std::string_view property, std::shared_ptr<Texture> t);
  std::shared_ptr<Texture> GetTexture(std::string_view property) const;
  void SetTextureScale(std::string_view property, Vector2 scale);
  Vector2 GetTextureScale(std::string_view property) const;
  void SetTextureOffset(std::string_view property, Vector2 offset);
  Vector2 GetTextureOffset(std::string_view property) const;

  // The "_Color" and "_MainTex" shortcuts.
  Color color() const { return GetColor("_Color"); }
  void SetColor(Color c) { SetColor("_Color", c); }
  std::shared_ptr<Texture> mainTexture() const { return GetTexture("_MainTex"); }
  void SetMainTexture(std::shared_ptr<Texture> t) { SetTexture("_MainTex", std::move(t)); }
  Vector2 mainTextureScale() const { return GetTextureScale("_MainTex"); }
  void SetMainTextureScale(Vector2 s) { SetTextureScale("_MainTex", s); }
  Vector2 mainTextureOffset() const { return GetTextureOffset("_MainTex"); }
  void SetMainTextureOffset(Vector2 o) { SetTextureOffset("_MainTex", o); }

  // Drawing reads the main texture as a raw pointer for the length of one frame.
  const Texture* mainTextureRaw() const;

  static std::shared_ptr<Material> Create(std::string_view shaderName, std::string name, Color color = Color::white());
  // Drawn where a renderer's material slot is empty: plain magenta, so the gap is seen.
  static const std::shared_ptr<Material>& Missing();
  // Shared defaults for lines, trails and sprites that were given no material.
  static const std::shared_ptr<Material>& DefaultSprite();
  static const std::shared_ptr<Material>& DefaultLit();

 private:
  struct TexSlot {
    std::string name;
    std::shared_ptr<Texture> texture;
    Vector2 scale = Vector2::one();
    Vector2 offset = Vector2::zero();
  };
  TexSlot* FindTex(std::string_view property);
  const TexSlot* FindTex(std::string_view property) const;
  TexSlot& Tex(std::string_view property);

  const Shader* shader_;
  int renderQueue_ = -1;
  std::vector<std::pair<std::string, Color>> colors_;
  std::vector<std::pair<std::string, float>> floats_;
  std::vector<TexSlot> textures_;
};

}  // namespace eng
