/*
 * Chooses the opponent of a level, builds it as a truck from a part list or as a robot boss, and
 * prepares its physics for the fight. Load settles on a record and leaves it in CurrentEnemyData,
 * from which CreateEnemyTruck builds the objects that the placement and physics functions later
 * handle. They share one TruckManager record, which names the opponent now in play and supplies
 * EnemyItems. The level's opponent and the battle quest's are each remembered as a TruckData, so
 * the record can be switched between them without building either again.
 */
#include "opponents/EnemyManager.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Content.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "foundation/DebugExtensions.hpp"
#include "foundation/GameManager.hpp"
#include "foundation/JsonDataSaveLoadManager.hpp"
#include "opponents/Boss1.hpp"
#include "opponents/Boss2.hpp"
#include "progression/BattleQuestManager.hpp"
#include "progression/MapManager.hpp"
#include "screens/EnemyMaterialsChangerEditor.hpp"
#include "services/VornFirebaseManager.hpp"
#include "truck/TruckScene.hpp"
#include "truck/parts/PartCatalog.hpp"
#include "truck/driving/TruckController.hpp"
#include "truck/driving/TruckManager.hpp"
#include "truck/driving/TruckShapeManager.hpp"
#include "truck/driving/WheelController.hpp"

namespace Vornik::QV::Manager {

using Truck::TruckController;
using Truck::TruckManager;
using Truck::WheelController;
using T = GameItemTypeEnum;

namespace {

// The replacement of a skipped robot boss past the last boss-level id: a multiple of ten drawn
// from this range (upper end excluded).
constexpr int kSkipDrawMin = 5;
constexpr int kSkipDrawEnd = 12;
constexpr int kSkipLevelOffset = 40;
// The placement routine's wait before the truck is moved to its fight point.
constexpr double kPlaceDelay = 0.01;

std::string Text(bool value) { return value ? "True" : "False"; }

// Replaces the first "{0}" of the pattern with the id; a pattern without it comes back unchanged.
std::string AssetPath(const std::string& pattern, int id) {
  std::string path = pattern;
  const std::string key = "{0}";
  if (const auto at = path.find(key); at != std::string::npos) path.replace(at, key.size(), std::to_string(id));
  return path;
}

// Levels 10, 20, 30 and so on. The lower bound keeps level 0, which Load passes when there is no
// current level, from counting as one.
bool IsBossLevelNo(int levelNo) { return levelNo > 9 && levelNo % 10 == 0; }

// Points into the saved game data, so the result should be used at once and not kept.
const LevelData* CurrentLevel() {
  const auto& game = JsonDataSaveLoadManager::GameData;
  return game && game->CurrentLevelData ? &*game->CurrentLevelData : nullptr;
}

bool IsQuestMenuOpened() {
  const BattleQuestManager* quest = BattleQuestManager::Instance();
  return quest && quest->IsBattleQuestMenuOpened;
}

bool HasBody(const EnemyData& record) {
  const auto& parts = record.PrefabData.EnemyGameItems;
  return std::any_of(parts.begin(), parts.end(), [](const EnemyGameItemData& e) { return e.ItemType == T::Body; });
}

// Tier, rotation and scale keep their defaults: Plastic, unrotated, scale 1.
EnemyGameItemData Entry(T type, eng::Vector3 at) {
  EnemyGameItemData entry;
  entry.ItemType = type;
  entry.GridPoint = at;
  return entry;
}

}  // namespace

// The static empty list lets callers loop over the reference even when the scene has no enemy
// side.
const GameItemList& EnemyManager::EnemyItems() {
  static const GameItemList none;
  const EnemyManager* self = Instance();
  return self && self->_TruckManager ? self->_TruckManager->Items() : none;
}

// ---- choosing the opponent

void EnemyManager::Load() {
  auto& game = JsonDataSaveLoadManager::GameData;
  if (!game || !game->CurrentLevelData) {
    eng::Log::Warning("VORN| EnemyManager::Load: no current level; the tutorial's opponent is loaded");
  }
  LevelData* level = game && game->CurrentLevelData ? &*game->CurrentLevelData : nullptr;
  const int mapId = MapManager::GetCurrentEnemyID();
  // The level keeps the map's id even when ChooseEnemyId then picks another enemy in place of a
  // robot boss.
  if (level) level->EnemyDataIndex = mapId;
  const int id = ChooseEnemyId(level ? level->LevelNO : 0, mapId);
  CurrentEnemyData = UsableRecord(LoadEnemyData(id), id);
  ShowEnemyName();
}

void EnemyManager::ShowEnemyName() {
  MonsterNameText = CurrentEnemyData.EnemyName;
  if (eng::ui::Text* label = MonsterNameTMP.Get()) label->text = MonsterNameText;
}

// Returns the map's enemy unless this is a boss level and the remote settings ask to skip robot
// bosses. Then level 20 gives 20 + 40 = 60. An id past kLastEnemyId is replaced by a draw of 5 to
// 11 times ten, so 50, 60 and so on up to 110.
int EnemyManager::ChooseEnemyId(int levelNo, int mapEnemyId) {
  const bool isBossLevel = IsBossLevelNo(levelNo);
  int id = mapEnemyId;
  DebugExtensions::LogError("isBossLevel: " + Text(isBossLevel) + ", enemyDataIndex: " + std::to_string(id));
  const auto& remote = FirebaseSystem::VornFirebaseManager::EnemyHPResponse;
  if (!isBossLevel || !remote) return id;
  DebugExtensions::LogError("isSkipRobotBoss: " + Text(remote->skipRobotBoss) + ", enemyDataIndex: " +
                            std::to_string(id));
  if (!remote->skipRobotBoss) return id;
  id = levelNo + kSkipLevelOffset;
  DebugExtensions::LogError("isBossLevel: " + Text(isBossLevel) + ", enemyDataIndex: " + std::to_string(id));
  if (id > kLastEnemyId) id = eng::Random::Range(kSkipDrawMin, kSkipDrawEnd) * 10;
  return id;
}

// An empty result means that the asset failed to load or lists no enemies; the reason is already
// logged, so callers just move on to a substitute.
std::optional<EnemyData> EnemyManager::LoadEnemyData(int id, const std::string& pathPattern) {
  const std::string path = AssetPath(pathPattern, id);
  EnemyScriptable asset;
  if (!eng::Content::Load(path, asset)) {
    eng::Log::Error("VORN| Enemy " + std::to_string(id) + ": no enemy asset \"" + path + "\"");
    return std::nullopt;
  }
  if (asset.Enemies.empty()) {
    eng::Log::Error("VORN| Enemy " + std::to_string(id) + ": the asset \"" + path + "\" holds no enemy");
    return std::nullopt;
  }
  return std::move(asset.Enemies.front());
}

// Drops parts that lie outside the largest grid or share a cell with an earlier part. List order
// decides: of two parts on one cell the first stays. The body gets no exception, so callers check
// for it again afterwards.
void EnemyManager::KeepPartsOnTheGrid(EnemyData& record) {
  using Truck::kLargestGridHeight;
  using Truck::kLargestGridWidth;
  auto& parts = record.PrefabData.EnemyGameItems;
  const size_t total = parts.size();
  std::vector<bool> taken(static_cast<size_t>(kLargestGridWidth * kLargestGridHeight), false);
  // The predicate captures the cell table by reference because it must remember the cells of the
  // parts it has already passed.
  std::erase_if(parts, [&taken](const EnemyGameItemData& e) {
    const float x = std::floor(e.GridPoint.x), y = std::floor(e.GridPoint.y);
    // Written as a negated range test so that a NaN coordinate, for which each comparison is
    // false, is dropped too and does not reach the index below.
    if (!(x >= 0 && x < kLargestGridWidth && y >= 0 && y < kLargestGridHeight)) return true;
    // Cells are numbered column by column: a part at (1.5, 0.5) is in column 1, row 0, which is
    // cell kLargestGridHeight.
    const size_t cell = static_cast<size_t>(x) * kLargestGridHeight + static_cast<size_t>(y);
    if (taken[cell]) return true;
    taken[cell] = true;
    return false;
  });
  if (parts.size() == total) return;
  eng::Log::Error("VORN| Enemy " + std::to_string(record.ID) + ": " + std::to_string(total - parts.size()) +
                  " of its " + std::to_string(total) + " parts stand off the " + std::to_string(kLargestGridWidth) +
                  " x " + std::to_string(kLargestGridHeight) + " cells of a grid or on a cell already taken; they are left out");
}

// A record needs either a Body among its parts or a boss template that is registered now. The
// template's contents are not examined here, so CreateEnemyTruck checks again after trying it.
bool EnemyManager::CanBeBuilt(const EnemyData& record) {
  return HasBody(record) || (!record.EnemyPrefab.empty() && eng::World::HasTemplate(record.EnemyPrefab));
}

// Always returns a record with something to build: the given one if it can be built, else the
// fallback enemy's part list, else the built-in truck. Passing no record skips the first choice,
// which callers use to reject a record they already hold. When the id is the fallback's own, its
// asset is not loaded a second time.
EnemyData EnemyManager::UsableRecord(std::optional<EnemyData> record, int id) {
  if (record && CanBeBuilt(*record)) return std::move(*record);
  if (record)
    eng::Log::Error("VORN| Enemy " + std::to_string(id) + ": its part list has no Body, so its fight could not be won");
  if (id != kFallbackEnemyId) {
    eng::Log::Error("VORN| Enemy " + std::to_string(id) + ": enemy " + std::to_string(kFallbackEnemyId) +
                    " is fought instead");
    std::optional<EnemyData> fallback = LoadEnemyData(kFallbackEnemyId);
    // The fallback is built from its part list whatever it names.
    if (fallback && HasBody(*fallback)) {
      fallback->EnemyPrefab.clear();
      return std::move(*fallback);
    }
  }
  eng::Log::Error("VORN| Enemy " + std::to_string(kFallbackEnemyId) +
                  " cannot be built either; a small built-in truck is fought instead");
  return BuiltInEnemy(id);
}

EnemyData EnemyManager::BuiltInEnemy(int id) {
  EnemyData record;
  record.ID = id;
  record.Name = "Enemy " + std::to_string(id);
  record.PrefabData.EnemyGameItems = {Entry(T::Body, {1.5f, 1.5f, 0}), Entry(T::Block, {0.5f, 1.5f, 0}),
                                      Entry(T::Wheel, {0.5f, 0.5f, 0}), Entry(T::Wheel, {1.5f, 0.5f, 0})};
  return record;
}

// ---- building the level's opponent

void EnemyManager::CreateEnemyTruck() {
  EnemyManager* self = Instance();
  if (!self) {
    eng::Log::Error("VORN| No EnemyManager in the scene; no enemy truck is built");
    return;
  }
  TruckManager* record = self->_TruckManager.Get();
  if (!record) {
    eng::Log::Error("VORN| The EnemyManager has no truck record; no enemy truck is built");
    return;
  }
  // The grid check may remove the body, so whether the record can be built is tested after it,
  // although Load has already tested the record once.
  KeepPartsOnTheGrid(self->CurrentEnemyData);
  if (!CanBeBuilt(self->CurrentEnemyData)) {
    self->CurrentEnemyData = UsableRecord(self->CurrentEnemyData, self->CurrentEnemyData.ID);
    self->ShowEnemyName();
  }

  // Reset before the template is tried, because CreateBossTruck changes both only when it
  // succeeds; an untouched isRobotBoss_ is what sends the build on to the part list.
  self->isRobotBoss_ = false;
  self->levelOpponent_ = OpponentKind::Truck;
  // A reference into CurrentEnemyData, so it must not be read as the old name once that record is
  // replaced below.
  const std::string& prefab = self->CurrentEnemyData.EnemyPrefab;
  if (!prefab.empty()) {
    if (eng::World::HasTemplate(prefab))
      self->CreateBossTruck();
    else
      eng::Log::Error("VORN| Enemy " + std::to_string(self->CurrentEnemyData.ID) + ": boss template " + prefab +
                      " is missing; its part list is built as a truck");
  }
  if (!self->isRobotBoss_) {
    // A template that made no boss leaves the part list, which must then hold the body.
    if (!HasBody(self->CurrentEnemyData)) {
      // No record is passed on purpose: the current one would be accepted again because its
      // template is registered, although that template has just made no boss.
      self->CurrentEnemyData = UsableRecord(std::nullopt, self->CurrentEnemyData.ID);
      self->ShowEnemyName();
    }
    self->CreateEnemyTruckFromData(self->CurrentEnemyData, "Enemy " + std::to_string(self->CurrentEnemyData.ID));
  }
  // Remembered only now, when the TruckManager record or boss2 names the finished opponent.
  // EnableCurrentEnemy later restores both this and the opponent kind.
  self->enemyTruck = self->RememberTruck();
  self->activeOpponent_ = self->levelOpponent_;
}

// Builds the parts in list order, points the shared record at them and has the record assemble the
// truck at the creation point. A part that could not be made is skipped. If a list holds several
// bodies, the last becomes the truck's body.
void EnemyManager::CreateEnemyTruckFromData(const EnemyData& data, const std::string& name) {
  TruckManager* record = _TruckManager.Get();
  auto items = std::make_shared<GameItemList>();
  std::vector<eng::Handle<WheelController>> wheels;
  GameItem* body = nullptr;
  for (const EnemyGameItemData& entry : data.PrefabData.EnemyGameItems) {
    GameItem* part = CreateEnemyGameItem(entry);
    if (!part) continue;
    part->gameObject()->name = std::string(GameItemTypeName(part->Type));
    items->emplace_back(part);
    if (part->Type == T::Body) body = part;
    if (WheelController* wheel = part->GetComponentInChildren<WheelController>(true)) wheels.emplace_back(wheel);
  }
  // The record now names this truck alone: nothing of a truck built before it stays.
  record->SetReference(body).SetReference(items).SetReference(std::move(wheels));
  record->CreateTruck(name, *items, enemyCreationPoint, true);
  for (const auto& part : *items)
    if (GameItem* item = part.Get()) item->InverseGraphic();
  EnemyMaterialsChangerEditor::ChangeMaterials(*items, DarkRed, LightRed, CharacterRed, Mat_SoldierSkins,
                                               Mat_Level4DiamondMaterials);
}

// Makes one part with its final type and tier, or returns null when the catalog makes none. The
// authored tier can be replaced three times, in this order: Plastic for an invalid value, the
// level's balance data, and Diamond once the new game is unlocked.
GameItem* EnemyManager::CreateEnemyGameItem(const EnemyGameItemData& entry) {
  T type = entry.ItemType;
  ItemLevelType tier = entry.LevelType;
  if (static_cast<int>(tier) < 0 || static_cast<int>(tier) >= kItemLevelTypeCount) {
    eng::Log::Error("VORN| Enemy part " + std::string(GameItemTypeName(type)) + ": tier " +
                    std::to_string(static_cast<int>(tier)) + " is no tier; built as Plastic");
    tier = ItemLevelType::Plastic;
  }
  const LevelData* level = CurrentLevel();
  // A quest truck must keep its authored parts whatever level is current. The flag covers a build
  // made while the menu does not yet report itself open.
  const bool questMenu = buildingQuestTruck_ || IsQuestMenuOpened();
  const bool bonusLevel = level && level->IsBonusLevel() && !questMenu;

  if (level && !level->IsBonusLevel() && !questMenu) {
    const AutoBalanceData& balance = JsonDataSaveLoadManager::GameData->CurrentAutoBalance;
    // Both lists are searched by type, and a match overrides the authored tier. The weapon list
    // comes second, so it wins if a type stands in both.
    for (const auto* list : {&balance.EnemySimpleItemsUpgradeData, &balance.EnemyWeaponItemsUpgradeData}) {
      const auto match =
          std::find_if(list->begin(), list->end(), [type](const EnemyUpgradeData& e) { return e.ItemType == type; });
      if (match != list->end()) tier = match->LevelType;
    }
  }
  // Only the body is exchanged on a bonus level; the other parts stay as authored. The box is then
  // created as a Plastic one.
  if (bonusLevel && type == T::Body) {
    type = T::BonusBox;
    tier = ItemLevelType::Plastic;
  }

  GameItem* part = PartCatalog::Create(type, entry.GridPoint, eng::Quaternion::Euler(entry.LocalEulerRotation));
  if (!part) return nullptr;
  // Without the change back to Body, CreateEnemyTruckFromData would find no body for the record.
  // IsBonusItem keeps the box distinguishable from a real body.
  if (bonusLevel && part->Type == T::BonusBox) {
    // The rest of the game meets the box as the enemy's body.
    part->Type = T::Body;
    part->IsBonusItem = true;
  }
  if (part->Type == T::Body)
    if (eng::Object* physics = part->BodyPhysics.Get()) physics->SetActive(true);

  part->PlayerTYPE = PlayerType::Enemy;
  // Kinematic, so that forces such as gravity do not pull the parts about while the truck is
  // parked; EnemyPlaceRoutine or MakeItemsPhysicsDynamic releases them.
  if (auto* rb = part->GetComponent<eng::Rigidbody>()) rb->SetIsKinematic(true);
  eng::Transform* t = part->transform();
  t->SetLocalPosition(entry.GridPoint);
  t->SetLocalEulerAngles(entry.LocalEulerRotation);
  t->SetLocalScale(eng::Vector3::one());
  part->GridPoint = entry.GridPoint;
  part->BeforeGridPoint = entry.GridPoint;
  // The unlocked new game overrides even the Plastic tier set above for a bonus box.
  part->ItemLevelTYPE = GameManager::IsNewGameUnlocked() ? ItemLevelType::Diamond : tier;
  return part;
}

// Instantiates the template and connects its boss to the shared record. Success is reported
// through isRobotBoss_ and levelOpponent_; when the template yields no usable boss both stay as
// the caller set them, and the part list is built.
void EnemyManager::CreateBossTruck() {
  TruckManager* record = _TruckManager.Get();
  const std::string& prefab = CurrentEnemyData.EnemyPrefab;
  eng::Object* instance = eng::World::Current().Instantiate(prefab);
  if (!instance) return;

  Boss1* first = instance->GetComponent<Boss1>();
  // Boss1 needs its truck controller, which is what gets moved and referenced. Without one the
  // instance goes on to the Boss2 test.
  if (first && first->truckController) {
    boss1.Reset(first);
    TruckController* controller = first->truckController.Get();
    controller->transform()->SetPosition(enemyCreationPoint);
    controller->truckManager.Reset(record);
    record->SetReference(controller);
    // The boss and the record share this list, so a body added here is seen by both. EnemyItems
    // must include the body, and the search keeps it from being entered twice.
    GameItemList& parts = *first->allConnectedItems;
    if (GameItem* body = first->bossBody.Get(); body && std::find(parts.begin(), parts.end(), body) == parts.end())
      parts.emplace_back(body);
    record->SetReference(first->bossBody.Get())
        .SetReference(first->allConnectedItems)
        .SetReference(first->wheelControllers);
    if (auto* movement = controller->GetMovement()) movement->truckManager.Reset(record);
    if (auto* bounds = controller->GetBounds()) bounds->truckManager.Reset(record);
    isRobotBoss_ = true;
    levelOpponent_ = OpponentKind::Boss1;
    return;
  }

  // For Boss2 the whole instance is moved, and a truck controller is optional: without one the
  // record gets a null controller, and RememberTruck finds this boss through boss2.
  Boss2* second = instance->GetComponent<Boss2>();
  if (second) {
    boss2.Reset(second);
    instance->transform().SetPosition(enemyCreationPoint);
    GameItemList& parts = *second->allConnectedItems;
    if (GameItem* body = second->bossBody.Get(); body && std::find(parts.begin(), parts.end(), body) == parts.end())
      parts.emplace_back(body);
    if (TruckController* controller = second->truckController.Get()) {
      controller->truckManager.Reset(record);
      if (auto* bounds = controller->GetBounds()) bounds->truckManager.Reset(record);
    }
    record->SetReference(second->truckController.Get())
        .SetReference(second->allConnectedItems)
        .SetReference(second->bossBody.Get());
    isRobotBoss_ = true;
    levelOpponent_ = OpponentKind::Boss2;
    return;
  }

  eng::Log::Error("VORN| Enemy " + std::to_string(CurrentEnemyData.ID) + ": template " + prefab +
                  " makes no robot boss; its part list is built as a truck");
  // Removes the useless instance at once, so that it does not stand in the scene beside the truck
  // built in its place.
  eng::World::Current().DestroyImmediate(instance);
}

// Captures what is needed to show this opponent again. A controller in the record is preferred;
// otherwise an animated boss is taken from boss2, without wheels or controller. With neither, the
// Truck handle stays empty and later switches skip it. The part list is shared, not copied, so
// later changes to it show here too.
TruckData EnemyManager::RememberTruck() const {
  TruckData truck;
  const TruckManager* record = _TruckManager.Get();
  if (TruckController* controller = record ? record->GetTruckController() : nullptr) {
    truck.Truck.Reset(controller->gameObject());
    truck.Body = record->body;
    truck.Items = record->items;
    truck.WheelControllers = record->wheelControllers;
    truck.Controller.Reset(controller);
  } else if (const Boss2* animated = boss2.Get()) {
    truck.Truck.Reset(animated->gameObject());
    truck.Body = animated->bossBody;
    truck.Items = animated->allConnectedItems;
  }
  return truck;
}

// Points the shared record back at a remembered opponent. It does not activate any object; callers
// do that themselves.
void EnemyManager::SetReferenceToTruckManager(const TruckData& truck) {
  if (TruckManager* record = _TruckManager.Get())
    record->SetReference(truck.Body.Get())
        .SetReference(truck.Items)
        .SetReference(truck.WheelControllers)
        .SetReference(truck.Controller.Get());
}

// ---- the fight

void EnemyManager::SetItemsKinematic(bool kinematic) {
  for (const auto& part : EnemyItems())
    if (GameItem* item = part.Get())
      if (auto* rb = item->GetComponent<eng::Rigidbody>()) rb->SetIsKinematic(kinematic);
}

// A truck is moved by a routine over several frames, so it is not yet in place when this returns.
// A robot boss is moved at once and keeps its rotation; one without a controller stays where it
// is.
void EnemyManager::PlaceEnemyAtPoint() {
  EnemyManager* self = Instance();
  if (!self || !self->_TruckManager) return;
  if (!self->IsActiveRobotBoss()) {
    self->StartCoroutine(self->EnemyPlaceRoutine());
    return;
  }
  TruckController* controller = self->_TruckManager->GetTruckController();
  const eng::Object* point = self->EnemyInstancePoint.Get();
  if (controller && point) controller->transform()->SetPosition(point->transform().position());
}

// The parts are held kinematic during the move, so that joints and forces do not react to the
// jump. They are released only after a fixed update has passed with the truck at its new place.
// Without a fight point the truck is not moved, but its parts are still released.
eng::Routine EnemyManager::EnemyPlaceRoutine() {
  SetItemsKinematic(true);
  co_await eng::WaitForSeconds(kPlaceDelay);
  // Looked up after the wait, since the point or the truck may have gone in the meantime.
  const eng::Object* point = EnemyInstancePoint.Get();
  TruckController* controller = _TruckManager ? _TruckManager->GetTruckController() : nullptr;
  if (!point)
    eng::Log::Error("VORN| No enemy instance point in the scene; the enemy truck fights where it was parked");
  else if (controller) {
    controller->transform()->SetRotation(point->transform().rotation());
    controller->transform()->SetPosition(point->transform().position());
  }
  co_await eng::WaitForFixedUpdate();
  SetItemsKinematic(false);
}

// Releases the parts for the fight, or holds them for an animated boss. The loop must follow the
// general call, which would otherwise free the guns and lasers again.
void EnemyManager::MakeItemsPhysicsDynamic() {
  const EnemyManager* self = Instance();
  if (!self) return;
  // An animated boss holds its parts where its animation puts them.
  SetItemsKinematic(self->activeOpponent_ == OpponentKind::Boss2);
  for (const auto& part : EnemyItems()) {
    GameItem* item = part.Get();
    if (!item || !item->IsConnectedRobotBossBody || (item->Type != T::Gun && item->Type != T::Laser)) continue;
    // Guns and lasers stay fixed on the robot.
    if (auto* rb = item->GetComponent<eng::Rigidbody>()) rb->SetIsKinematic(true);
  }
}

// Gives the enemy's shape object to the truck's movement and to each of its wheels. Nothing is set
// unless both the shape and a movement exist, so an opponent without a controller is left alone.
void EnemyManager::SetupTruckShapeToTruck() {
  const EnemyManager* self = Instance();
  const TruckManager* record = self ? self->_TruckManager.Get() : nullptr;
  TruckShape* shape = TruckShapeManager::GetEnemyTruckShape();
  TruckController* controller = record ? record->GetTruckController() : nullptr;
  Truck::TruckMovement* movement = controller ? controller->GetMovement() : nullptr;
  if (!shape || !movement) return;
  movement->truckShape.Reset(shape);
  for (const auto& wheel : record->wheelControllers)
    if (WheelController* w = wheel.Get()) w->truckShape.Reset(shape);
}

// ---- the battle quest's opponent

void EnemyManager::CreateOrEnableBattleQuestEnemy(const EnemyData& battleQuestEnemyData) {
  EnemyManager* self = Instance();
  if (!self || !self->_TruckManager) {
    eng::Log::Error("VORN| No enemy side in the scene; the battle quest's opponent is not shown");
    return;
  }
  // The level's opponent is only hidden, so EnableCurrentEnemy can bring it back as it was.
  if (eng::Object* level = self->enemyTruck.Truck.Get()) level->SetActive(false);
  // The quest's opponent is a truck whatever the level fights.
  self->activeOpponent_ = OpponentKind::Truck;
  // A quest truck that still exists is shown again and the record passed in is not read, so new
  // quest data has no effect until the old truck is destroyed.
  if (eng::Object* built = self->battleEnemyTruck.Truck.Get()) {
    built->SetActive(true);
    self->SetReferenceToTruckManager(self->battleEnemyTruck);
    return;
  }
  // The quest's opponent is always built from its part list, so that list must hold the body.
  EnemyData record = battleQuestEnemyData;
  KeepPartsOnTheGrid(record);
  if (!HasBody(record)) {
    eng::Log::Error("VORN| Battle enemy " + std::to_string(record.ID) + ": its part list has no Body");
    record = UsableRecord(std::nullopt, record.ID);
  }
  // Raised only around the build: it keeps balance tiers and the bonus box off the quest's parts.
  // Left on, it would do the same to the next level truck.
  self->buildingQuestTruck_ = true;
  self->CreateEnemyTruckFromData(record, "Battle Enemy " + std::to_string(battleQuestEnemyData.ID));
  self->buildingQuestTruck_ = false;
  self->battleEnemyTruck = self->RememberTruck();
}

// The reverse of CreateOrEnableBattleQuestEnemy. Record and opponent kind must change together
// with the visible object, because EnemyItems and MakeItemsPhysicsDynamic go by them. The quest
// truck stays hidden for its next use.
void EnemyManager::EnableCurrentEnemy() {
  EnemyManager* self = Instance();
  if (!self || !self->_TruckManager) return;
  if (eng::Object* quest = self->battleEnemyTruck.Truck.Get()) quest->SetActive(false);
  if (eng::Object* level = self->enemyTruck.Truck.Get()) level->SetActive(true);
  self->SetReferenceToTruckManager(self->enemyTruck);
  self->activeOpponent_ = self->levelOpponent_;
}

}  // namespace Vornik::QV::Manager
