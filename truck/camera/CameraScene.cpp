#include "truck/camera/CameraScene.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/ui/CameraRig.hpp"
#include "truck/camera/CameraManager.hpp"
#include "truck/TruckScene.hpp"

namespace Vornik::QV::Truck {

namespace {

// The fight sky behind the stage.
constexpr eng::Color kFightBackground{0.42f, 0.68f, 0.93f, 1};

// A slightly raised view along the stage, framing the two trucks across the phone's narrow width;
// it eases after them over a few tenths of a second rather than jerking with every bump.
constexpr float kFightFieldOfView = 50;
constexpr eng::Vector3 kFightViewDirection{0, 0.18f, -1};
constexpr float kFightFraming = 0.92f;
constexpr float kFightMinDistance = 14;
constexpr float kFightMaxDistance = 90;
constexpr float kFightDamping = 0.25f;
// Half a truck around each edge target, so the edges stay inside the view.
constexpr float kTargetRadius = 1.5f;
constexpr float kEnemyTargetWeight = 1;

// A hand-held shake: mostly sideways and up-down, a little roll; its gains scale it per request.
constexpr eng::CameraNoise kShakeNoise{eng::Vector3(0.25f, 0.2f, 0), eng::Vector3(0.4f, 0.4f, 1.2f), 6};

}  // namespace

void AddCameraRig(eng::World& world, eng::Object& cameraObject) {
  auto* manager = world.FindObjectOfType<Manager::CameraManager>(true);
  if (!manager) {
    eng::Log::Error("VORN| The game scene has no camera manager; the camera keeps its build framing");
    return;
  }
  cameraObject.AddComponent<eng::CameraRig>();

  eng::Object* ortho = world.CreateObject("Ortographic Virtual Camera");
  ortho->transform().SetPosition(kBuildCameraPosition);
  auto* orthoCamera = ortho->AddComponent<eng::VirtualCamera>();
  orthoCamera->orthographicSize = kBuildCameraOrthographicSize;

  eng::Object* groupObject = world.CreateObject("Target Group Camera");
  auto* group = groupObject->AddComponent<eng::CameraTargetGroup>();
  group->targets = {{{}, 1, kTargetRadius}, {{}, kEnemyTargetWeight, kTargetRadius}};

  eng::Object* perspective = world.CreateObject("Perspective Virtual Camera");
  auto* fightCamera = perspective->AddComponent<eng::VirtualCamera>();
  fightCamera->fieldOfView = kFightFieldOfView;
  fightCamera->followOffset = kFightViewDirection;
  fightCamera->framing = kFightFraming;
  fightCamera->minDistance = kFightMinDistance;
  fightCamera->maxDistance = kFightMaxDistance;
  fightCamera->damping = kFightDamping;
  fightCamera->noise = kShakeNoise;
  fightCamera->amplitudeGain = 0;
  perspective->SetActive(false);

  manager->OrtographicVirtualCamera.Reset(orthoCamera);
  manager->PerspectiveVirtualCamera.Reset(fightCamera);
  manager->TargetGroupCamera.Reset(group);
  manager->blueColorOfCamera = kFightBackground;
}

}  // namespace Vornik::QV::Truck
