#pragma once
// The player side's manager: the player's truck record, the preset that fills an empty saved
// build on the early levels, the player truck made when the fight is assembled, and the switch of
// the player's parts to full physics when the fight begins.
#include <memory>
#include <vector>

#include "engine/core/Handle.hpp"
#include "foundation/DHLevelDatabase.hpp"
#include "foundation/Singleton.hpp"
#include "truck/parts/GameItem.hpp"

namespace Vornik::QV::Truck {
class TruckManager;
class WheelController;
}  // namespace Vornik::QV::Truck

namespace Vornik::QV::Manager {

class PlayerManager : public Vornik::Singleton<PlayerManager> {
 public:
  static constexpr const char* kPlayerTruckName = "Player Truck";

  eng::Handle<Vornik::QV::Truck::TruckManager> _TruckManager;
  int PlayerLayerMask = 1 << 6;  // the player's parts, as enemy harpoons measure them
  // The player side's per-level percents of part health and damage.
  std::shared_ptr<const Vornik::QV::Database::DHLevelDatabase> DamageHealthValuesByLevelNo =
      Vornik::QV::Database::DHLevelDatabase::Shipped(PlayerType::Player);

  // The player's live parts (none without a manager or record).
  static const GameItemList& PlayerItems();

  // An empty saved build becomes the current preset's build; a saved inventory takes the preset's
  // part counts (or, when it holds no data, becomes the preset's inventory).
  static void LoadPreset();
  // Fills the player's record (the list itself, not a copy) and makes "Player Truck".
  static void CreatePlayer(GameItem* _body, SharedGameItemList _gameItems,
                           std::vector<eng::Handle<Vornik::QV::Truck::WheelController>> _wheelControllers);
  static void MakeItemsPhysicsDynamic();
  static void SetupTruckShapeToTruck();
};

}  // namespace Vornik::QV::Manager
