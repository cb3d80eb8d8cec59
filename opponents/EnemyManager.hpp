#pragma once
// The enemy side: which opponent a level gets, its record, the opponent built on creation of the
// game scene (parked out of sight), placed for the fight when Fight is pressed and switched to
// full physics at the fight's start, and the battle quest's own opponent swapped in and out. Its
// truck record's part list is what every other subsystem means by the enemy's parts.
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Handle.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Routine.hpp"
#include "engine/ui/Graphic.hpp"
#include "foundation/DHLevelDatabase.hpp"
#include "foundation/Singleton.hpp"
#include "opponents/EnemyData.hpp"
#include "screens/SkinMaterials.hpp"

namespace Vornik::QV::Truck {
class TruckManager;
}
class Boss1;
class Boss2;

namespace Vornik::QV::Manager {

class EnemyManager : public Vornik::Singleton<EnemyManager> {
 public:
  static constexpr const char* kEnemyAssetPath = "Enemy_Databases/{0}_enemy";
  // The opponent of a fight whose record is missing, empty or has no body.
  static constexpr int kFallbackEnemyId = 1;
  static constexpr int kLastEnemyId = 110;  // enemy records 0 .. 110 exist

  // What the enemy record points at for the coming fight.
  enum class OpponentKind { Truck, Boss1, Boss2 };

  eng::Handle<Vornik::QV::Truck::TruckManager> _TruckManager;
  TruckData enemyTruck;
  TruckData battleEnemyTruck;
  int EnemyLayerMask = 1 << 7;
  eng::Vector3 enemyCreationPoint{25, 25, 0};
  eng::Vector3 enemyCreationRotation{0, -180, 0};
  eng::Handle<eng::Object> EnemyInstancePoint;
  EnemyData CurrentEnemyData;
  std::string MonsterNameText;  // the opponent's name, as the build screen's label shows it
  eng::Handle<eng::ui::Text> MonsterNameTMP;  // that label
  eng::Handle<Boss1> boss1;
  eng::Handle<Boss2> boss2;
  // The red enemy paint every truck opponent is given when it is built.
  std::shared_ptr<eng::Material> DarkRed = SkinContent::ShippedEnemyPaint().DarkRed;
  std::shared_ptr<eng::Material> LightRed = SkinContent::ShippedEnemyPaint().LightRed;
  std::shared_ptr<eng::Material> CharacterRed = SkinContent::ShippedEnemyPaint().CharacterRed;
  std::shared_ptr<eng::Material> Mat_SoldierSkins = SkinContent::ShippedEnemyPaint().Mat_SoldierSkins;
  std::shared_ptr<eng::Material> Mat_Level4DiamondMaterials = SkinContent::ShippedEnemyPaint().Mat_Level4DiamondMaterials;
  // The enemy side's per-level percents of part health and damage.
  std::shared_ptr<const Vornik::QV::Database::DHLevelDatabase> DamageHealthValueByLevelNo =
      Vornik::QV::Database::DHLevelDatabase::Shipped(PlayerType::Enemy);

  static const GameItemList& EnemyItems();
  Boss1* GetBoss1() const { return boss1.Get(); }
  Boss2* GetBoss2() const { return boss2.Get(); }
  // The level's opponent came from a robot-boss template.
  bool IsRobotBoss() const { return isRobotBoss_; }
  // The opponent shown now: the battle quest's truck while its panel is open.
  OpponentKind ActiveOpponent() const { return activeOpponent_; }
  // The shown opponent is a robot boss: the truck builder neither joins nor fully places it.
  bool IsActiveRobotBoss() const { return activeOpponent_ != OpponentKind::Truck; }
  eng::Vector3 GetEnemyCreationEuler() const { return enemyCreationRotation; }

  // The level's opponent id from the chapter map (and the remote boss skip), its record loaded.
  void Load();
  // The id whose asset a level loads: the map's id, or on a boss level with the remote skip on,
  // LevelNO + 40, or past 110 a random multiple of ten from 50 to 110.
  static int ChooseEnemyId(int levelNo, int mapEnemyId);
  // The record of an enemy id, or none (logged) when its asset is missing or holds no entry.
  static std::optional<EnemyData> LoadEnemyData(int id, const std::string& pathPattern = kEnemyAssetPath);

  static void CreateEnemyTruck();
  static void PlaceEnemyAtPoint();
  static void MakeItemsPhysicsDynamic();
  static void SetupTruckShapeToTruck();
  static void CreateOrEnableBattleQuestEnemy(const EnemyData& battleQuestEnemyData);
  static void EnableCurrentEnemy();
  // Keeps the parts that stand each on a cell of its own of the largest grid, in list order; the
  // rest are left out (logged), so no record builds a truck beyond what a grid can hold.
  static void KeepPartsOnTheGrid(EnemyData& record);

 private:
  void CreateBossTruck();
  void CreateEnemyTruckFromData(const EnemyData& data, const std::string& name);
  GameItem* CreateEnemyGameItem(const EnemyGameItemData& entry);
  eng::Routine EnemyPlaceRoutine();
  void SetReferenceToTruckManager(const TruckData& truck);
  // The loaded record's name becomes the opponent's name, on the label too.
  void ShowEnemyName();
  TruckData RememberTruck() const;
  // The record itself when it can give the fight a body (its part list's, or a boss template's);
  // otherwise (logged) the shipped record of kFallbackEnemyId as a truck, or when that has no body
  // either, BuiltInEnemy. Without a record, always a truck with a body.
  static EnemyData UsableRecord(std::optional<EnemyData> record, int id);
  static bool CanBeBuilt(const EnemyData& record);
  // The smallest opponent that can be fought: a body on two wheels with one block.
  static EnemyData BuiltInEnemy(int id);
  // Every enemy part kinematic, or every one not.
  static void SetItemsKinematic(bool kinematic);

  bool isRobotBoss_ = false;
  bool buildingQuestTruck_ = false;
  OpponentKind levelOpponent_ = OpponentKind::Truck;
  OpponentKind activeOpponent_ = OpponentKind::Truck;
};

}  // namespace Vornik::QV::Manager
