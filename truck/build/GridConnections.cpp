// The build grid's connection check and the routine that turns the build into the fight trucks.
#include <algorithm>

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/Joint.hpp"
#include "opponents/EnemyManager.hpp"
#include "screens/UIManager.hpp"
#include "truck/parts/ConnectionsManager.hpp"
#include "truck/parts/GameItem.hpp"
#include "truck/parts/GameItemClasses.hpp"
#include "truck/parts/GameItemConnectionCreator.hpp"
#include "truck/build/GridSystem.hpp"
#include "truck/driving/PlayerManager.hpp"
#include "truck/driving/TruckController.hpp"
#include "truck/driving/TruckManager.hpp"
#include "truck/driving/TruckShapeManager.hpp"

using Vornik::QV::Manager::EnemyManager;
using Vornik::QV::Manager::PlayerManager;
using Vornik::QV::Truck::TruckStabilizator;

namespace {
GameItemList Handles(const std::vector<GameItem*>& parts) {
  GameItemList list;
  for (GameItem* part : parts) list.emplace_back(part);
  return list;
}

// Counts the FixedJoint components on each part's own object, skipping empty handles. A part
// listed twice would be counted twice.
size_t WeldCount(const GameItemList& parts) {
  size_t welds = 0;
  for (const auto& part : parts)
    if (part) welds += part->gameObject()->GetComponents<eng::FixedJoint>().size();
  return welds;
}
}  // namespace

// Each call starts its own wait and cancels no earlier one, so two calls close together give two
// checks. The built-truck test is made when the wait ends, not here: a check scheduled just before
// the fight starts then does nothing, and its callback is not called.
void GridSystem::ScheduleConnectionCheck(std::function<void()> onChecked) {
  StartCoroutine(CheckConnectionRoutine(kConnectionCheckDelay, std::move(onChecked)));
}

// The callback is taken by value because the coroutine outlives the call that started it; a
// reference would dangle by the time the wait ends.
eng::Routine GridSystem::CheckConnectionRoutine(float delayInSec, std::function<void()> _onConnectionCompleted) {
  co_await eng::WaitForSeconds(delayInSec);
  CreateConnectionForCheckOnTheGrid(std::move(_onConnectionCompleted));
}

// Reached at once from TargetPut and again, after the delay, from the scheduled check, so it must
// bear being repeated on the same grid. It reads the parts afresh on every call.
void GridSystem::CreateConnectionForCheckOnTheGrid(std::function<void()> onConnectionCheckCompleted) {
  // The parts are the fight truck's now: renumbering them would cut the truck's own records.
  if (truckBuilt_) return;
  const std::vector<GameItem*> parts = GetGameItemsOnGrid();
  const GameItemList listed = Handles(parts);
  if (parts.size() >= 2) GameItemConnectionCreator::SetGameItemsConnectionID(listed);
  // One list is shared by the calls for all parts, so each call sees what earlier ones recorded;
  // it is dropped when the check ends.
  std::vector<ConnectedJointsData> checkList;
  for (GameItem* part : parts) GameItemConnectionCreator::RecordMeetings(*part, listed, checkList, nullptr);
  itemsCount_ = static_cast<int>(parts.size());
  // Two parts leave the button off and three switch it on. CreateTruck has a lower bar of its own
  // and accepts two.
  UIManager::SetFightButton(itemsCount_ > 2);
  if (ConnectionsManager* connections = ConnectionsManager::Instance()) {
    connections->SetupTempPlayerConnections(parts);
    connections->CheckPlayerConnectionsAndReturnCallback([](ConnectionController&, const GameItemList& loose) {
      for (const auto& part : loose)
        if (part) part->SetNoConnectionSprites(true);
    });
  }
  // Runs even with an empty grid or no ConnectionsManager; only the early return for a built truck
  // skips it.
  if (onConnectionCheckCompleted) onConnectionCheckCompleted();
}

void GridSystem::TruckStabilizatorSetup(GameItem* body, TruckShape* truckShape,
                                        TruckStabilizator::RotateDirectionType directionType) {
  // The cast gives null both for a null body and for one that is not a Seat, so callers may pass
  // either and nothing is set.
  auto* seat = dynamic_cast<Vornik::QV::GameItems::Seat*>(body);
  TruckStabilizator* stabilizator = seat ? seat->GetTruckStabilizator() : nullptr;
  if (!stabilizator) return;
  stabilizator->SetTruckShapeReference(truckShape);
  stabilizator->SetDirection(directionType);
}

// Ends in exactly one of the two callbacks if it runs to its end: onAbandoned with fewer than two
// parts, onCompleted otherwise. An abandoned call leaves truckBuilt_ unset, so the grid keeps
// taking input.
eng::Routine GridSystem::CreateTruck(std::function<void()> onCompleted, std::function<void()> onAbandoned) {
  // A part still held by a finger goes back where it came from first, so the truck is built from
  // the grid the player sees.
  if (GameItem* held = Target.Get()) ReturnInventoryOrLastPoint(*held, false);
  // Listed only after the held part is settled: one returned to its cell counts, one sent back to
  // its card does not.
  const std::vector<GameItem*> parts = GetGameItemsOnGrid();
  if (parts.size() <= 1) {
    eng::Log::Warning("VORN| Fight: " + std::to_string(parts.size()) + " part(s) on the grid; no truck is built");
    if (onAbandoned) onAbandoned();
    co_return;
  }

  // From here the parts are the truck's: a turn still running from a tap would put its part back
  // on the grid when it ends, torn out of the welded truck.
  truckBuilt_ = true;
  for (GameItem* part : parts) part->StopGridTweens();

  auto playerParts = std::make_shared<GameItemList>(Handles(parts));
  const auto player = GameItemConnectionCreator::CreateConnection(playerParts);

  EnemyManager* enemy = EnemyManager::Instance();
  Vornik::QV::Truck::TruckManager* enemyRecord = Vornik::QV::Truck::TruckManager::OfSide(PlayerType::Enemy);
  // A boss skips the welding, wheel reference and inverse movement here, but with a record it
  // still goes through SetupGameItems and the stabilizator setup below.
  if (enemy && enemyRecord && !enemy->IsActiveRobotBoss()) {
    const auto enemyTruck = GameItemConnectionCreator::CreateConnection(enemyRecord->ItemsList());
    enemyRecord->SetReference(enemyTruck.WheelControllers);
    if (auto* controller = enemyRecord->GetTruckController()) controller->SetInverseMovement(true);
  }

  PlayerManager::CreatePlayer(player.Body.Get(), player.Items, player.WheelControllers);
  GameItemConnectionCreator::SetupGameItems(*player.Items, PlayerType::Player);
  if (enemyRecord) GameItemConnectionCreator::SetupGameItems(enemyRecord->Items(), PlayerType::Enemy);

  co_await eng::WaitForEndOfFrame();

  // Looked up only after CreatePlayer and the frame's end, not carried over the wait.
  Vornik::QV::Truck::TruckManager* playerRecord = Vornik::QV::Truck::TruckManager::OfSide(PlayerType::Player);
  if (playerRecord && playerRecord->GetTruckController() && PlayerInstancePoint)
    playerRecord->GetTruckController()->transform()->SetPosition(PlayerInstancePoint->transform().position());
  EnemyManager::PlaceEnemyAtPoint();

  if (ConnectionsManager* connections = ConnectionsManager::Instance()) {
    connections->CreateListOfAllSpecialItems();
    connections->CheckForPlayerConnections();
  }
  if (TruckShapeManager* shapes = TruckShapeManager::Instance()) {
    // Both shapes must be created before the stabilizator setup below, which fetches them by side.
    shapes->CreateTruckShapeForPlayer();
    shapes->CreateTruckShapeForEnemy();
  }
  TruckStabilizatorSetup(player.Body.Get(), TruckShapeManager::GetPlayerTruckShape(),
                         TruckStabilizator::RotateDirectionType::Right);
  // Without an enemy record the body is null and the setup returns early.
  TruckStabilizatorSetup(enemyRecord ? enemyRecord->GetBody() : nullptr, TruckShapeManager::GetEnemyTruckShape(),
                         TruckStabilizator::RotateDirectionType::Left);
  if (eng::Object* visuals = gridVisualParent.Get()) eng::Destroy(visuals);
  eng::Log::Info("VORN| Trucks built: the player's of " + std::to_string(PlayerManager::PlayerItems().size()) +
                 " parts with " + std::to_string(WeldCount(PlayerManager::PlayerItems())) + " welds, the enemy's of " +
                 std::to_string(EnemyManager::EnemyItems().size()) + " parts with " +
                 std::to_string(WeldCount(EnemyManager::EnemyItems())) + " welds");
  if (onCompleted) onCompleted();
}
