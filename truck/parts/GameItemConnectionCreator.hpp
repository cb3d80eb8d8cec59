#pragma once
// The part-level work of assembling one truck: numbering its parts, welding the parts whose
// connectors meet and writing a joint record for every meeting, the rigid-body settings (mass,
// drag, constraints, kinematic until the fight starts), the truck's wheel controllers and body,
// and later each part's side: layers, health and damage.
#include <functional>
#include <vector>

#include "engine/core/Handle.hpp"
#include "truck/parts/GameItem.hpp"

namespace eng {
class Rigidbody;
}
namespace Vornik::QV::Truck {
class WheelController;
}

class GameItemConnectionCreator {
 public:
  struct GameItemsConnectionOutput {
    GameItemsConnectionOutput(GameItem* body, SharedGameItemList items,
                              std::vector<eng::Handle<Vornik::QV::Truck::WheelController>> wheelControllers)
        : Body(body), Items(std::move(items)), WheelControllers(std::move(wheelControllers)) {}
    eng::Handle<GameItem> Body;  // none when the list holds no Body or BonusBox part
    SharedGameItemList Items;    // the list passed in, not a copy
    std::vector<eng::Handle<Vornik::QV::Truck::WheelController>> WheelControllers;
  };

  // Masses by part type (kilograms, as the physics reads them).
  static constexpr float kWheelMass = 2000;
  static constexpr float kBodyMass = 2000;
  static constexpr float kBonusLevelBodyMass = 500;
  static constexpr float kTrackMass = 4000;
  static constexpr float kPartMass = 500;
  static constexpr float kOldDynamicsMass = 500;
  static constexpr float kOldDynamicsAngularDrag = 0.05f;

  static GameItemsConnectionOutput CreateConnection(const SharedGameItemList& gameItems);
  // Side layer, the side's health and damage rows and the part's own Setup, then the side itself.
  static void SetupGameItems(const GameItemList& gameItems, PlayerType playerType);
  // Every collider object of the part active in the scene goes on the layer, except "Harpoon
  // Capsule"; "Body Physics" goes on 12.
  static void SetGameItemCollidersLayerToPlayerTypeLayer(int layer, GameItem& gameItem);

  static void SetGameItemsConnectionID(const GameItemList& gameItems);
  // Casts the part's connector rays (its own colliders switched off meanwhile; a body casts none).
  // Each meeting with a part of truckParts is written into the part's own list; a pair not yet in
  // pairs joins it and is handed to onNewPair. A part never meets itself or another truck's part.
  static void RecordMeetings(GameItem& part, const GameItemList& truckParts, std::vector<ConnectedJointsData>& pairs,
                             const std::function<void(GameItem& met)>& onNewPair);
  // The meetings of one part, each new pair welded.
  static void CreateJointConnection(GameItem& part, const GameItemList& truckParts,
                                    std::vector<ConnectedJointsData>& workingList);
  static void SetMass(const GameItem& part, eng::Rigidbody& body);
  static void SetConstraints(const GameItem& part, eng::Rigidbody& body);
};
