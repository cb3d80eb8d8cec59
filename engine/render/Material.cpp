/*
 * Describes a fixed set of shaders, found by name, and stores the property values that materials
 * set on top of them. A material keeps only values that were set, in short lists searched by name,
 * and its getters fall back to a default for the rest. The shared materials are made on first use
 * through Create, which in turn builds the shader table if nothing has yet. Neither the table nor
 * those materials are freed, so plain shader pointers stay valid until the program ends.
 */
#include "engine/render/Material.hpp"

#include <algorithm>

#include "engine/core/Log.hpp"

namespace eng {

namespace {

std::vector<const Shader*> MakeShaders() {
  auto make = [](std::string name, bool lit, BlendMode blend, std::vector<std::string> colors,
                 std::vector<std::string> floats, std::vector<std::string> textures) {
    auto* s = new Shader();
    s->name = std::move(name);
    s->lit = lit;
    s->blend = blend;
    // The queue follows from the blend mode alone: Alpha and Additive both get 3000.
    s->renderQueue = blend == BlendMode::Opaque ? 2000 : 3000;
    s->colorProperties = std::move(colors);
    s->floatProperties = std::move(floats);
    s->textureProperties = std::move(textures);
    return static_cast<const Shader*>(s);
  };
  // The order matters: Standard() takes entry 0 and SpritesDefault() entry 5, so a new shader
  // belongs at the end.
  return {
      make("Standard", true, BlendMode::Opaque, {"_Color", "_EmissionColor"}, {"_Glossiness", "_Metallic"}, {"_MainTex"}),
      make("Standard (Transparent)", true, BlendMode::Alpha, {"_Color", "_EmissionColor"}, {"_Glossiness", "_Metallic"},
           {"_MainTex"}),
      make("Unlit/Color", false, BlendMode::Opaque, {"_Color"}, {}, {}),
      make("Unlit/Texture", false, BlendMode::Opaque, {"_Color"}, {}, {"_MainTex"}),
      make("Unlit/Transparent", false, BlendMode::Alpha, {"_Color"}, {}, {"_MainTex"}),
      make("Sprites/Default", false, BlendMode::Alpha, {"_Color"}, {}, {"_MainTex"}),
      make("Particles/Additive", false, BlendMode::Additive, {"_Color", "_TintColor"}, {}, {"_MainTex"}),
  };
}

}  // namespace

// Searches colours, floats and textures alike, so a match does not tell which kind the property
// is. Names must match exactly, including case.
bool Shader::HasProperty(std::string_view p) const {
  auto has = [p](const std::vector<std::string>& v) { return std::find(v.begin(), v.end(), p) != v.end(); };
  return has(colorProperties) || has(floatProperties) || has(textureProperties);
}

const std::vector<const Shader*>& Shader::All() {
  static const auto* all = new std::vector<const Shader*>(MakeShaders());
  return *all;
}

const Shader* Shader::Find(std::string_view shaderName) {
  for (const Shader* s : All())
    if (s->name == shaderName) return s;
  Log::Error("Shader '" + std::string(shaderName) + "' does not exist");
  // Callers must handle null; Create does so by using Standard.
  return nullptr;
}

const Shader* Shader::Standard() { return All()[0]; }
const Shader* Shader::SpritesDefault() { return All()[5]; }

// A null shader becomes Standard, and SetShader ignores null, so neither can leave a material
// without one.
Material::Material(const Shader* shader, std::string n) : name(std::move(n)), shader_(shader ? shader : Shader::Standard()) {}

void Material::SetShader(const Shader* shader) {
  if (shader) shader_ = shader;
}

// Overwrites an existing entry, so each name is held once. The name is not checked against the
// shader's properties, and values stay when the shader changes.
void Material::SetColor(std::string_view p, Color c) {
  for (auto& [k, v] : colors_)
    if (k == p) {
      v = c;
      return;
    }
  colors_.emplace_back(std::string(p), c);
}

Color Material::GetColor(std::string_view p) const {
  for (const auto& [k, v] : colors_)
    if (k == p) return v;
  // Tints multiply, so they start white; every other colour (emission...) adds and starts black.
  return p == "_Color" || p == "_TintColor" ? Color::white() : Color::black();
}

void Material::SetFloat(std::string_view p, float f) {
  for (auto& [k, v] : floats_)
    if (k == p) {
      v = f;
      return;
    }
  floats_.emplace_back(std::string(p), f);
}

float Material::GetFloat(std::string_view p) const {
  for (const auto& [k, v] : floats_)
    if (k == p) return v;
  // A float that was never set reads 0, the same as one set to 0; HasProperty asks the shader, not
  // these values.
  return 0;
}

Material::TexSlot* Material::FindTex(std::string_view p) {
  for (auto& t : textures_)
    if (t.name == p) return &t;
  return nullptr;
}

const Material::TexSlot* Material::FindTex(std::string_view p) const {
  for (const auto& t : textures_)
    if (t.name == p) return &t;
  return nullptr;
}

// Finds the slot or adds one without a texture. The setters use the reference at once; do not hold
// it across another call that may add a slot.
Material::TexSlot& Material::Tex(std::string_view p) {
  if (TexSlot* t = FindTex(p)) return *t;
  textures_.push_back(TexSlot{std::string(p), nullptr});
  return textures_.back();
}

void Material::SetTexture(std::string_view p, std::shared_ptr<Texture> t) { Tex(p).texture = std::move(t); }
std::shared_ptr<Texture> Material::GetTexture(std::string_view p) const {
  const TexSlot* t = FindTex(p);
  return t ? t->texture : nullptr;
}
// Works before any texture is set: the new slot holds the scale, and a later SetTexture fills in
// only the texture.
void Material::SetTextureScale(std::string_view p, Vector2 s) { Tex(p).scale = s; }
Vector2 Material::GetTextureScale(std::string_view p) const {
  const TexSlot* t = FindTex(p);
  // Reading never adds a slot; a missing one counts as scale 1 and, below, offset 0.
  return t ? t->scale : Vector2::one();
}
void Material::SetTextureOffset(std::string_view p, Vector2 o) { Tex(p).offset = o; }
Vector2 Material::GetTextureOffset(std::string_view p) const {
  const TexSlot* t = FindTex(p);
  return t ? t->offset : Vector2::zero();
}

// The pointer is borrowed and shares no ownership, so it is good only while something still holds
// the texture.
const Texture* Material::mainTextureRaw() const {
  const TexSlot* t = FindTex("_MainTex");
  return t ? t->texture.get() : nullptr;
}

std::shared_ptr<Material> Material::Create(std::string_view shaderName, std::string n, Color color) {
  const Shader* s = Shader::Find(shaderName);
  // An unknown name has been logged by Find at this point, and the caller still gets a usable
  // material, lit by Standard.
  auto m = std::make_shared<Material>(s ? s : Shader::Standard(), std::move(n));
  m->SetColor(color);
  return m;
}

const std::shared_ptr<Material>& Material::Missing() {
  // Magenta and unlit, so it stands out whatever the scene's lights are.
  static const auto* m = new std::shared_ptr<Material>(Create("Unlit/Color", "Missing", Color(1, 0, 1, 1)));
  return *m;
}

// Every caller gets the same object, including each new StripRenderer, so changing its colour or
// texture changes all of its users.
const std::shared_ptr<Material>& Material::DefaultSprite() {
  static const auto* m = new std::shared_ptr<Material>(Create("Sprites/Default", "Sprites-Default"));
  return *m;
}

const std::shared_ptr<Material>& Material::DefaultLit() {
  static const auto* m = new std::shared_ptr<Material>(Create("Standard", "Default-Material"));
  return *m;
}

}  // namespace eng
