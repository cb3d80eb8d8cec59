/*
 * Welds a list of separate parts into one truck and later gives it a side. CreateConnection
 * numbers the parts, then lets each part cast its connector rays, adding a fixed joint for each
 * new pair, and sets the rigid bodies. A second pass switches the connectors off and gathers the
 * wheel controllers and the body. One working list of pairs is carried through all the parts, so a
 * known pair is not welded again. SetupGameItems is a separate step that puts the parts on their
 * side's layer and runs each part's own Setup with that side's rows.
 */
#include "truck/parts/GameItemConnectionCreator.hpp"

#include <algorithm>

#include "engine/core/Log.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Joint.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "foundation/GameManager.hpp"
#include "foundation/JsonDataSaveLoadManager.hpp"
#include "foundation/SharedTypes.hpp"
#include "truck/parts/GameItemClasses.hpp"
#include "truck/driving/TruckPhysicsSettings.hpp"
#include "truck/driving/WheelController.hpp"

namespace {

using T = GameItemTypeEnum;
using Vornik::QV::Truck::WheelController;

// The object a body part's second collider sits on; it keeps its own layer.
constexpr const char* kBodyPhysicsName = "Body Physics";
constexpr int kBodyPhysicsLayer = 12;
// The harpoon's capsule keeps the layer its template gives it.
constexpr const char* kHarpoonCapsuleName = "Harpoon Capsule";

bool IsBonusLevel() {
  const auto& game = Vornik::JsonDataSaveLoadManager::GameData;
  return game && game->CurrentLevelData && game->CurrentLevelData->IsBonusLevel();
}

// A track counts as a wheel here, so it also gets free constraints and has its controller
// collected.
bool IsWheelType(T type) { return type == T::Wheel || type == T::Wheel_2 || type == T::Track; }

// Wheel and Track each hold their own controller and share no base that exposes it, hence the two
// casts. The result is null for other classes and for an empty handle.
WheelController* WheelControllerOf(GameItem& part) {
  if (auto* wheel = dynamic_cast<Vornik::QV::GameItems::Wheel*>(&part)) return wheel->GetWheelController();
  if (auto* track = dynamic_cast<Vornik::QV::GameItems::Track*>(&part)) return track->GetWheelController();
  return nullptr;
}

// A side's health or damage row; a type without one gets a default, logged unless it is the
// damage of a part that deals none.
GameItemValue Row(PlayerType side, T type, bool health) {
  // A missing manager, database or row all end in the same fallback below. A part that is no
  // weapon gets 0 damage silently; other gaps are logged and take the value of a default
  // GameItemValue.
  const Vornik::GameManager* game = Vornik::GameManager::Instance();
  if (game && game->Database) {
    const auto& table = game->Database->GetHPDatabase(side);
    if (const GameItemValue* row = health ? table.FindHealth(type) : table.FindDamage(type)) return *row;
  }
  // Only weapons have damage rows.
  if (!health && !IsWeaponItemType(type)) return GameItemValue(type, 0);
  eng::Log::Error(std::string("VORN| No ") + (health ? "health" : "damage") + " row for " +
                  std::string(GameItemTypeName(type)) + " on the " + (side == PlayerType::Enemy ? "enemy" : "player") +
                  " side; it takes " + std::to_string(static_cast<int>(GameItemValue().Value)));
  return GameItemValue(type, GameItemValue().Value);
}

}  // namespace

GameItemConnectionCreator::GameItemsConnectionOutput GameItemConnectionCreator::CreateConnection(
    const SharedGameItemList& gameItems) {
  // A null list is treated as an empty one, so the output always carries a list, though then
  // without a body or wheels.
  const SharedGameItemList items = gameItems ? gameItems : std::make_shared<GameItemList>();
  // Numbering must come before any ray is cast: the joint records copy ConnectionID, and this call
  // also clears the records of an earlier assembly.
  SetGameItemsConnectionID(*items);
  GameItem* body = nullptr;
  std::vector<eng::Handle<WheelController>> wheelControllers;
  std::vector<ConnectedJointsData> workingList;

  for (const auto& handle : *items) {
    GameItem* part = handle.Get();
    if (!part) continue;
    CreateJointConnection(*part, *items, workingList);
    if (eng::Rigidbody* rb = part->Rb.Get()) {
      SetMass(*part, *rb);
      // Kinematic bodies are not moved by forces or gravity, so the welded truck stays where it
      // was built until something releases it.
      rb->SetIsKinematic(true);
      SetConstraints(*part, *rb);
    }
  }
  // This is a loop of its own so that no connector is switched off before every part has cast its
  // rays.
  for (const auto& handle : *items) {
    GameItem* part = handle.Get();
    if (!part) continue;
    for (const auto& connector : part->ConnectionPoints)
      if (GridItemConnector* c = connector.Get()) c->gameObject()->SetActive(false);
    if (IsWheelType(part->Type))
      if (WheelController* controller = WheelControllerOf(*part)) wheelControllers.emplace_back(controller);
    // If the list holds several bodies, the last one is returned.
    if (part->Type == T::Body || part->Type == T::BonusBox) body = part;
  }
  return {body, items, std::move(wheelControllers)};
}

void GameItemConnectionCreator::SetGameItemsConnectionID(const GameItemList& gameItems) {
  int id = 0;
  for (const auto& handle : gameItems) {
    GameItem* part = handle.Get();
    // The number advances for dead handles too, so an ID equals the part's position in the list.
    // With three entries and the middle one gone, the others get 0 and 2.
    const int index = id++;
    if (!part) continue;
    part->ConnectionID = index;
    part->ConnectedJointsList.clear();
    part->SetNoConnectionSprites(false);
  }
}

namespace {

// The part of truckParts a connector's ray meets, or none.
GameItem* MetPart(const GameItem& part, const GridItemConnector& connector, const GameItemList& truckParts) {
  GameItem* met = part.PartMetBy(connector);
  if (!met) return nullptr;
  // A hit on a part outside this truck counts as no meeting; the search does not go on to anything
  // behind it.
  const bool listed =
      std::any_of(truckParts.begin(), truckParts.end(), [met](const auto& handle) { return handle.Get() == met; });
  return listed ? met : nullptr;
}

}  // namespace

void GameItemConnectionCreator::RecordMeetings(GameItem& part, const GameItemList& truckParts,
                                               std::vector<ConnectedJointsData>& pairs,
                                               const std::function<void(GameItem& met)>& onNewPair) {
  // A body casts nothing and its own record list stays empty, so its welds come from the
  // neighbours whose connectors meet it. BonusBox is not covered by this test and does cast.
  if (part.Type == T::Body) return;
  // The rays start behind the connector, where the part's own colliders could be the nearest hit.
  // The loop below only continues and never returns, so the colliders are switched on again at the
  // end; keep it that way when adding an exit.
  part.SetColliderEnable(false);
  for (const auto& handle : part.ConnectionPoints) {
    GridItemConnector* connector = handle.Get();
    if (!connector) continue;
    GameItem* met = MetPart(part, *connector, truckParts);
    if (!met) continue;
    connector->item.Reset(met);
    ConnectedJointsData record;
    record.Name = part.gameObject()->name + " + " + met->gameObject()->name;
    record.idItemA = part.ConnectionID;
    record.idItemB = met->ConnectionID;
    record.ConnectedDirection = connector->Direction;
    // The part's own list gets every meeting, even of a known pair, while pairs gets each pair
    // once. If two connectors of part 3 both meet part 5, part 3 holds two records, pairs holds
    // one, and onNewPair runs once.
    part.ConnectedJointsList.push_back(record);
    const bool known = std::any_of(pairs.begin(), pairs.end(), [&](const ConnectedJointsData& r) {
      return r.CheckConnection(record.idItemA, record.idItemB);
    });
    if (known) continue;
    pairs.push_back(record);
    if (onNewPair) onNewPair(*met);
  }
  part.SetColliderEnable(true);
}

void GameItemConnectionCreator::CreateJointConnection(GameItem& part, const GameItemList& truckParts,
                                                      std::vector<ConnectedJointsData>& workingList) {
  // The joint sits on the part that cast the ray and points at the met part's rigid body. Pass the
  // same workingList for all parts of a truck, since it is what prevents a second weld for a known
  // pair.
  RecordMeetings(part, truckParts, workingList, [&part](GameItem& met) {
    part.gameObject()->AddComponent<eng::FixedJoint>()->SetConnectedBody(met.Rb.Get());
  });
}

void GameItemConnectionCreator::SetMass(const GameItem& part, eng::Rigidbody& body) {
  // Under the old dynamics every type weighs the same, and the per-type masses below are not used.
  if (Vornik::QV::Truck::TruckPhysicsSettings::GetPhysicsSettings().UseOldPhysicsDynamicSystem) {
    body.SetMass(kOldDynamicsMass);
    body.SetDrag(0);
    body.SetAngularDrag(kOldDynamicsAngularDrag);
    body.SetCollisionDetectionMode(eng::CollisionDetectionMode::ContinuousDynamic);
    return;
  }
  switch (part.Type) {
    case T::Wheel:
    case T::Wheel_2: body.SetMass(kWheelMass); break;
    case T::Body: body.SetMass(IsBonusLevel() ? kBonusLevelBodyMass : kBodyMass); break;
    case T::Track: body.SetMass(kTrackMass); break;
    // BonusBox lands here along with blocks and weapons, and its 500 matches what a Body weighs on
    // a bonus level.
    default: body.SetMass(kPartMass); break;
  }
  body.SetDrag(0);
  body.SetAngularDrag(0);
}

void GameItemConnectionCreator::SetConstraints(const GameItem& part, eng::Rigidbody& body) {
  // Wheels and tracks turn freely. Other parts are held in the x-y plane: they can't shift along z
  // and can rotate only about z.
  if (IsWheelType(part.Type)) {
    body.SetConstraints(eng::RigidbodyConstraints::None);
    return;
  }
  body.SetConstraints(eng::RigidbodyConstraints::FreezePositionZ | eng::RigidbodyConstraints::FreezeRotationX |
                      eng::RigidbodyConstraints::FreezeRotationY);
}

void GameItemConnectionCreator::SetupGameItems(const GameItemList& gameItems, PlayerType playerType) {
  for (const auto& handle : gameItems) {
    GameItem* part = handle.Get();
    if (!part) continue;
    // All four rows are read whichever side is being set up, so a gap in the other side's table is
    // logged too.
    const GameItemValue playerHealth = Row(PlayerType::Player, part->Type, true);
    const GameItemValue playerDamage = Row(PlayerType::Player, part->Type, false);
    const GameItemValue enemyHealth = Row(PlayerType::Enemy, part->Type, true);
    const GameItemValue enemyDamage = Row(PlayerType::Enemy, part->Type, false);
    const bool enemy = playerType == PlayerType::Enemy;
    const int layer = enemy ? Vornik::Layers::EnemyLayer : Vornik::Layers::PlayerLayer;
    // Layers go on before Setup because a wheel's Setup then moves its physics wheels and hit
    // collider to the wheel layer. In the reverse order this call would put them back on the
    // side's layer.
    SetGameItemCollidersLayerToPlayerTypeLayer(layer, *part);
    part->Setup(layer, enemy ? enemyHealth : playerHealth, enemy ? enemyDamage : playerDamage);
    part->PlayerTYPE = playerType;
    // The collider pass reaches only objects that carry a collider, so the root gets its layer
    // here in any case.
    part->gameObject()->SetLayer(layer);
    // Taken after Setup, which fixes the final health. Dents are measured from this value: with
    // 200 here, a part at 150 has lost a quarter of its start health.
    part->ItemStartHealth = part->Health;
  }
}

void GameItemConnectionCreator::SetGameItemCollidersLayerToPlayerTypeLayer(int layer, GameItem& gameItem) {
  for (eng::Collider* collider : gameItem.gameObject()->GetComponentsInChildren<eng::Collider>(false)) {
    eng::Object* o = collider->gameObject();
    if (o->name != kHarpoonCapsuleName) o->SetLayer(layer);
    // This has to follow the general assignment, which has just put the same object on the side's
    // layer.
    if (o->name == kBodyPhysicsName) o->SetLayer(kBodyPhysicsLayer);
  }
}
