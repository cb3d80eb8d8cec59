// The game scene's objects for the truck managers the start routine calls before their own
// subsystem work arrives (grid size, camera, presets), the player's truck record, the connection
// walk and the truck shapes. The inventory strips stand on the build screen
// (truck/build/BuildScreenScene.cpp).
#include "engine/core/World.hpp"
#include "foundation/DeveloperOptions.hpp"
#include "foundation/GameSetup.hpp"
#include "foundation/SceneComposer.hpp"
#include "truck/camera/CameraManager.hpp"
#include "truck/driving/CollisionManager.hpp"
#include "truck/build/GridSizeManager.hpp"
#include "truck/driving/PlayerManager.hpp"
#include "truck/inventory/PlayerPresetManager.hpp"
#include "truck/parts/ConnectionsManager.hpp"
#include "truck/driving/TruckManager.hpp"
#include "truck/driving/TruckShapeManager.hpp"

namespace Vornik::QV::Truck {

namespace {
void BuildGameScene(eng::World& world) {
  eng::Object* managers = world.CreateObject("Truck Start Managers");
  managers->AddComponent<GridSizeManager>();
  managers->AddComponent<Manager::CameraManager>();
  auto* player = managers->AddComponent<Manager::PlayerManager>();
  auto* record = world.CreateObject("Player Truck Manager")->AddComponent<TruckManager>();
  record->SetMovementData(std::make_shared<MovementData>());
  player->_TruckManager.Reset(record);
  // The developer panel tunes the player's drive.
  auto* options = world.FindObjectOfType<DeveloperOptions>(true);
  if (options) options->movementData = record->GetMovementData();
  managers->AddComponent<ConnectionsManager>();
  managers->AddComponent<TruckShapeManager>();
  // A ram throws each truck back and a little upward, rising with the other truck's speed up to
  // the limits, rather than off the stage. Only the body is thrown; its welds share the throw with
  // the rest of the truck, which leaves a few cells a second for the whole of it. The trucks top out near 6
  // cells a second and a part that meets the other truck is slowed by the contact before it is
  // judged, so a hard ram is one that leaves it above half of that.
  auto* impacts = managers->AddComponent<CollisionManager>();
  impacts->minVelocityForCollision = 2.5f;
  impacts->maxPower = 0.1f;
  impacts->forceLimit = eng::Vector3(12, 6, 0);
  if (options) AddDriveAndImpactOptions(*options, impacts->maxPower, impacts->forceLimit);
  managers->AddComponent<PlayerPresetManager>();
}
}  // namespace

void AddTruckStartManagers() { SceneComposer::Add(kGameSceneName, 200, "truck start managers", BuildGameScene); }

}  // namespace Vornik::QV::Truck
