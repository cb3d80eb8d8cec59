/*
 * Works on the player side's truck record and on the saved game data. CreatePlayer fills the
 * record and has it build the truck; the physics switch and the shape setup reach the parts,
 * controller and wheels through that same record and do nothing without one. LoadPreset stands
 * apart and changes saved data only.
 */
#include "truck/driving/PlayerManager.hpp"

#include "foundation/DebugExtensions.hpp"
#include "foundation/JsonDataSaveLoadManager.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "truck/inventory/PlayerPresetManager.hpp"
#include "truck/driving/TruckController.hpp"
#include "truck/driving/TruckManager.hpp"
#include "truck/driving/TruckShapeManager.hpp"
#include "truck/driving/WheelController.hpp"

namespace Vornik::QV::Manager {

using Truck::TruckManager;

const GameItemList& PlayerManager::PlayerItems() {
  // The method returns a reference, so the empty list must outlive the call.
  static const GameItemList none;
  const TruckManager* record = TruckManager::OfSide(PlayerType::Player);
  return record ? record->Items() : none;
}

void PlayerManager::CreatePlayer(GameItem* _body, SharedGameItemList _gameItems,
                                 std::vector<eng::Handle<Truck::WheelController>> _wheelControllers) {
  TruckManager* record = TruckManager::OfSide(PlayerType::Player);
  if (!record) {
    eng::Log::Error("VORN| No player truck record in the scene; the player truck is not made");
    return;
  }
  // The record must hold its references first, because CreateTruck is given the record's own list
  // on the next line. That list is dereferenced, so _gameItems must not be null.
  record->SetReference(_body).SetReference(_gameItems).SetReference(std::move(_wheelControllers));
  record->CreateTruck(kPlayerTruckName, *record->items, false);
}

void PlayerManager::MakeItemsPhysicsDynamic() {
  for (const auto& part : PlayerItems())
    if (GameItem* item = part.Get())
      if (eng::Rigidbody* rb = item->Rb.Get()) rb->SetIsKinematic(false);
}

void PlayerManager::SetupTruckShapeToTruck() {
  TruckManager* record = TruckManager::OfSide(PlayerType::Player);
  if (!record) return;
  TruckShape* shape = TruckShapeManager::GetPlayerTruckShape();
  // The movement and the wheels are served separately: a truck without a controller or movement
  // still gets the shape on its wheels.
  if (Truck::TruckController* controller = record->GetTruckController())
    if (Truck::TruckMovement* movement = controller->GetMovement()) movement->truckShape.Reset(shape);
  for (const auto& wheel : record->wheelControllers)
    if (Truck::WheelController* w = wheel.Get()) w->truckShape.Reset(shape);
}

void PlayerManager::LoadPreset() {
  auto& game = JsonDataSaveLoadManager::GameData;
  if (!game) return;
  std::optional<PlayerScriptable> preset = PlayerPresetManager::GetPresetFromResource(PlayerPresetManager::CurrentPresetIndex());
  if (!preset) return;
  // A saved build that already has data wins over the preset, and its inventory is then left alone
  // too.
  if (game->GridData.HasData) return;
  DebugExtensions::Log("Player Data Loaded from Preset", eng::Color(1, 0.92156863f, 0.015686275f, 1));
  // Only counts of matching types are overwritten: a saved count of 2 becomes 5 if the preset says
  // 5. A type found only in the preset is not added, and one found only in the save keeps its
  // count.
  if (game->Panel.HasData) {
    for (const GamePanelButtonData& entry : preset->Panel.Data) {
      for (GamePanelButtonData& saved : game->Panel.Data) {
        if (saved.Type != entry.Type) continue;
        saved.CurrentItemsCount = entry.CurrentItemsCount;
        break;
      }
    }
  } else {
    game->Panel = preset->Panel;
  }
  game->GridData = preset->PlayerItems;
}

}  // namespace Vornik::QV::Manager
