#include "truck/TruckScene.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Light.hpp"
#include "foundation/SceneComposer.hpp"
#include "truck/camera/CameraManager.hpp"
#include "truck/camera/CameraScene.hpp"
#include "truck/parts/GameItem.hpp"
#include "truck/build/GridSystem.hpp"
#include "truck/inventory/PanelDataManager.hpp"
#include "truck/parts/PartTemplates.hpp"

namespace Vornik::QV::Truck {

namespace {

// Behind white free cells and red anchor cells.
constexpr eng::Color kBuildBackground{0.32f, 0.5f, 0.7f, 1};

// The scene camera framing the regular build grid, and the light the parts are drawn in.
void AddCameraAndLight(eng::World& world) {
  eng::Object* cameraObject = world.CreateObject("Main Camera");
  cameraObject->SetTag("MainCamera");
  cameraObject->transform().SetPosition(kBuildCameraPosition);
  auto* camera = cameraObject->AddComponent<eng::Camera>();
  camera->orthographic = true;
  camera->orthographicSize = kBuildCameraOrthographicSize;
  camera->clearFlags = eng::CameraClearFlags::SolidColor;
  camera->backgroundColor = kBuildBackground;
  // The camera manager paints the build background when the level starts.
  if (auto* cameras = world.FindObjectOfType<Manager::CameraManager>(true)) cameras->camGridMenuColor = kBuildBackground;
  AddCameraRig(world, *cameraObject);

  eng::Object* sun = world.CreateObject("Directional Light");
  sun->transform().SetEulerAngles(eng::Vector3(40, 30, 0));
  sun->AddComponent<eng::Light>()->intensity = 1.1f;
}

void BuildGameScene(eng::World& world) {
  AddCameraAndLight(world);
  world.CreateObject("PanelDataManager")->AddComponent<PanelDataManager>();

  // The grid stands with the corner of cell (0, 0) at the world origin.
  auto* grid = world.CreateObject("GridSystem")->AddComponent<GridSystem>();
  grid->Width = kRegularGridWidth;
  grid->Height = kRegularGridHeight;
  grid->GridVisualPrefab = PartTemplates::kGridCellTemplate;
  grid->TargetSelectedScale = eng::Vector3(1.1f, 1.1f, 1.1f);
  // The build camera looks along +z from in front of the grid: a held part that may not be put
  // there is lifted towards it, in front of the cells and of the stage below the grid (its road
  // reaches 2 towards the camera), so the part is never hidden under what it passes over.
  grid->ItemZPos = -5;
  grid->PlayerInstancePoint.Reset(world.CreateObject("Player Instance Point"));
  // The fight point: the grid's bottom row lands on the stage's ground, left of the enemy.
  grid->PlayerInstancePoint->transform().SetPosition(eng::Vector3(-8, 0, 0));

  const std::string bodyTemplate = PartTemplates::TemplateName(GameItemTypeEnum::Body);
  eng::Object* body = world.Instantiate(bodyTemplate, kBodyStartPoint, eng::Quaternion::identity());
  GameItem* item = body ? body->GetComponent<GameItem>() : nullptr;
  if (!item) {
    eng::Log::Error("VORN| the game scene has no body: template " + bodyTemplate + " is missing");
    return;
  }
  body->name = "Player Body";
  item->GridPoint = kBodyStartPoint;
  grid->staticItems.emplace_back(item);
}

}  // namespace

void AddTruckBuilders() {
  PartTemplates::RegisterAll();
  SceneComposer::Add("Game", 200, "trucks", BuildGameScene);
}

}  // namespace Vornik::QV::Truck
