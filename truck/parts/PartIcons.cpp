#include "truck/parts/PartIcons.hpp"

#include <map>
#include <optional>
#include <string>

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/RenderSystem.hpp"
#include "truck/parts/GameItem.hpp"
#include "truck/parts/PartTemplates.hpp"

namespace PartIcons {

namespace {

// Far from every scene, so nothing of the level stands in the icon camera's view.
const eng::Vector3 kStage{0, -1000, 0};
// From the upper left, in front of the part.
const eng::Vector3 kIconLightEuler{40, 30, 0};
const eng::Color kIconAmbient{0.35f, 0.37f, 0.42f, 1};

void SetLayerDeep(eng::Object& o, int layer) {
  o.SetLayer(layer);
  for (eng::Transform* child : o.transform().children()) SetLayerDeep(*child->gameObject(), layer);
}

std::optional<std::pair<GameItemTypeEnum, ItemLevelType>> Parse(std::string_view name) {
  constexpr std::string_view kPrefix = "Icons/";
  if (name.substr(0, kPrefix.size()) != kPrefix) return std::nullopt;
  name.remove_prefix(kPrefix.size());
  const size_t slash = name.find('/');
  if (slash == std::string_view::npos) return std::nullopt;
  const auto type = ParseGameItemType(name.substr(0, slash));
  if (!type) return std::nullopt;
  for (int t = 0; t < kItemLevelTypeCount; ++t)
    if (ItemLevelTypeName(static_cast<ItemLevelType>(t)) == name.substr(slash + 1))
      return std::make_pair(*type, static_cast<ItemLevelType>(t));
  return std::nullopt;
}

}  // namespace

std::shared_ptr<eng::Texture> Draw(GameItemTypeEnum type, ItemLevelType tier) {
  eng::World& world = eng::World::Current();
  const std::string templateName = PartTemplates::TemplateName(type);
  if (!eng::World::HasTemplate(templateName)) {
    eng::Log::Error("VORN| no template " + templateName + " to draw its icon from");
    return nullptr;
  }
  eng::Object* part = world.Instantiate(templateName, kStage, eng::Quaternion::Euler(-15, 25, 0));
  GameItem* item = part ? part->GetComponent<GameItem>() : nullptr;
  if (!item) {
    if (part) world.DestroyImmediate(part);
    return nullptr;
  }
  for (int t = 0; t < kItemLevelTypeCount; ++t)
    if (eng::Object* model = item->ModelOf(static_cast<ItemLevelType>(t))) model->SetActive(t == static_cast<int>(tier));
  for (const auto& marker : item->NoConnectionSprites)
    if (marker) marker->gameObject()->SetActive(false);
  SetLayerDeep(*part, kIconLayer);

  // Two-cell parts are framed whole: the view centres on the footprint.
  const eng::Vector3 centre = item->Blocks.empty() ? kStage : kStage + eng::Vector3(0.5f, 0, 0);
  eng::Object* cameraObject = world.CreateObject("Icon Camera");
  cameraObject->transform().SetPosition(centre + eng::Vector3(0, 0, -10));
  auto* camera = cameraObject->AddComponent<eng::Camera>();
  camera->orthographic = true;
  camera->orthographicSize = item->Blocks.empty() ? 0.75f : 1.2f;
  camera->clearFlags = eng::CameraClearFlags::SolidColor;
  camera->backgroundColor = eng::Color(0, 0, 0, 0);
  camera->cullingMask = 1 << kIconLayer;
  camera->targetTexture = std::make_shared<eng::RenderTexture>(kIconSize, kIconSize);
  camera->SetEnabled(false);  // drawn once, here, and never with the scene's cameras
  // The icon is kept for the run, so it is lit by the stage's own light and ambient, never by
  // whatever the scene that first asked for it has; the scene's are put back afterwards.
  eng::Object* lightObject = world.CreateObject("Icon Light");
  lightObject->transform().SetPosition(kStage);
  lightObject->transform().SetEulerAngles(kIconLightEuler);
  auto* light = lightObject->AddComponent<eng::Light>();
  light->color = eng::Color::white();
  light->intensity = 1;
  light->shadows = eng::LightShadows::None;  // no shadow pass, whatever the quality level
  light->cullingMask = 1 << kIconLayer;
  eng::Light* sceneSun = eng::RenderSettings::sun();
  const eng::Color sceneAmbient = eng::RenderSettings::ambientLight();
  eng::RenderSettings::SetSun(light);
  eng::RenderSettings::SetAmbientLight(kIconAmbient);
  eng::RenderSystem::RenderCamera(*camera);
  eng::RenderSettings::SetSun(sceneSun);
  eng::RenderSettings::SetAmbientLight(sceneAmbient);
  auto texture = camera->targetTexture;
  texture->name = std::string(GameItemTypeName(type)) + " " + std::string(ItemLevelTypeName(tier));
  world.DestroyImmediate(lightObject);
  world.DestroyImmediate(cameraObject);
  world.DestroyImmediate(part);
  return texture;
}

std::shared_ptr<eng::Texture> Get(std::string_view iconName) {
  static std::map<std::string, std::shared_ptr<eng::Texture>, std::less<>> cache;
  if (const auto it = cache.find(iconName); it != cache.end()) return it->second;
  const auto parsed = Parse(iconName);
  if (!parsed) {
    eng::Log::Error("VORN| \"" + std::string(iconName) + "\" names no part icon");
    return nullptr;
  }
  auto texture = Draw(parsed->first, parsed->second);
  if (texture) cache.emplace(std::string(iconName), texture);
  return texture;
}

}  // namespace PartIcons
