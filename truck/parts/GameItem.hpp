#pragma once
// The component on the root object of every truck part, on both sides, from creation until its
// object is destroyed: type, side, tier and the tier models, health, the grid-side data, joint
// records, physics handles and events. The part classes drive it through the virtual operations
// below, in this order: first-frame step, Setup, SetActivate, DisableDamage, EnableDamage,
// ExplosionToHIGH.
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Routine.hpp"
#include "engine/ui/Tween.hpp"
#include "truck/parts/GameItemTypes.hpp"
#include "truck/build/GridTypes.hpp"

namespace eng {
class Rigidbody;
class Collider;
class MeshRenderer;
class SpriteRenderer;
class Animator;
}  // namespace eng

namespace Vornik::QV::BoundSystem {
class BoundShape;
}

class MeshDistort;

class GameItem : public eng::Component {
 public:
  GameItem() = default;
  ~GameItem() override;

  Vornik::QV::BoundSystem::BoundShape* ShapeBounds() const;

  eng::Handle<Vornik::QV::BoundSystem::BoundShape> boundShape;
  std::vector<eng::Handle<eng::Object>> graphics;  // model pieces mirrored by InverseGraphic
  eng::Vector3 inverseGraphicScale = eng::Vector3::one();
  int ID = 0;
  int UIIndex = 0;        // inventory card the part belongs to
  int ConnectionID = 0;   // number within its truck; joint records name parts by it
  bool IsConnectedRobotBossBody = false;
  bool IsRobotBossBody = false;
  bool IsBonusItem = false;
  std::string fx_ItemUpgrade;  // effect template replayed when the tier is raised
  eng::Handle<MeshDistort> currentDistort;
  float ItemStartHealth = 0;
  float lastDistortForce = 0;
  std::vector<eng::Handle<eng::SpriteRenderer>> NoConnectionSprites;
  eng::Handle<eng::Object> BodyPhysics;
  ItemLevelType ItemLevelTYPE = ItemLevelType::Plastic;
  ItemLevelType currentItemLevelType = ItemLevelType::Plastic;
  eng::Handle<eng::Object> PlasticModel;
  eng::Handle<eng::Object> IronModel;
  eng::Handle<eng::Object> GoldModel;
  eng::Handle<eng::Object> DiamondModel;
  PlayerType PlayerTYPE = PlayerType::Player;
  float Health = 100;
  float colorFXGenerateTime = 0;
  std::vector<ConnectedJointsData> ConnectedJointsList;
  GameItemTypeEnum Type = GameItemTypeEnum::Body;
  std::vector<eng::Handle<eng::Animator>> anims;
  // Not on the grid while x and y are +infinity.
  eng::Vector3 GridPoint{std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity(), 0};
  // BeforeGridPoint of a part that has never been put on the grid.
  static constexpr eng::Vector3 kNeverPut{-100, -100, -100};
  eng::Vector3 BeforeGridPoint = kNeverPut;
  eng::Vector3 RotateValue{0, 0, 90};              // one rotation step on the grid
  eng::Vector3 Scale;                              // local scale at creation
  eng::Vector3 StartPoint;
  eng::Vector3 beginPosition;
  eng::Vector3 beginEulerRotation;
  float ItemDeathForce = 8500;
  float DeathExplosionHeight = 0.5f;
  float DeathZAxis = 0.5f;
  bool IsOnTheGridSlot = false;
  bool IsStaticOnGrid = false;
  bool IsRotatable = true;
  std::vector<eng::Handle<GridItemConnector>> ConnectionPoints;
  std::vector<LockedDirection> Blocks;  // extra cells besides the anchor cell
  eng::Event<int> OnItemDestroyed;      // with UIIndex
  std::vector<eng::Handle<eng::Collider>> colliders;
  bool isNotRotatable = false;
  bool useRotate = true;
  int connectorMask = 0;  // layers hit by the connector rays
  eng::Handle<eng::Rigidbody> Rb;
  eng::Handle<eng::Collider> Cldr;
  std::vector<eng::Handle<eng::MeshRenderer>> _MeshRenderers;
  bool DontDestroy = false;  // display copy
  bool IsNoConnectionSpritesEnable = false;
  eng::Event<> OnItemDead;
  eng::Event<> OnSetupCallback;
  eng::Event<ItemLevelType> OnItemLevelChanged;
  // Every part that has had its first frame, in that order; destroyed parts stay until RefreshList.
  static std::vector<eng::Handle<GameItem>> gameItems;
  bool IsDie = false;
  bool IsExploded = false;
  bool IsIamRotating = false;

  // ---- virtual slots 2 to 5
  virtual void Setup(int _layer, const GameItemValue& _health, const GameItemValue& _damage);
  virtual void SetActivate(bool /*_isActive*/) {}
  virtual void DisableDamage() {}
  virtual void EnableDamage() {}

  // ---- on the build grid (truck/parts/GameItemPlacement.cpp)
  // Makes this part the grid's drag target.
  void SetToGrid();
  // StartPoint = where the part stands now: the point on the strip it flies back to.
  void SetStartPoint();
  // Moves the part to the point and makes it its GridPoint.
  void SetGridWorldPoint(eng::Vector3 gridWorldPoint);
  // Flies back to StartPoint in 0.1 to 0.5 s, runs onCompleted, then destroys the part.
  void ReturnToInventory(std::function<void()> onCompleted = nullptr);
  // The fewest steps (1 to 3) at which the extra cells fit, or -1; the part is not turned.
  void VirtualRotate(std::function<void(int)> onCompleted);
  // The fewest steps (1 to 3) at which a connector reaches a part, or -1; not turned either.
  void RotateForJoints(std::function<void(int)> onCompleted);
  // Turns by RotateValue x rotateAmountMultiplier in a 0.2 s tween.
  void Rotate(std::function<void()> onCompleted, int rotateAmountMultiplier);
  void DoShake();
  // A turn or shake still running ends now, at the rotation it would have come to rest at, and its
  // ending does not run: the part is welded into a truck and leaves the grid's hands.
  void StopGridTweens();
  // The rotation the part rests at: the target of a running turn, else the present one. Saves
  // write this, never a pose caught mid-turn.
  eng::Quaternion RestingRotation() const;
  // The part a connector's ray meets (the nearest hit on connectorMask, from 0.4 behind the
  // connector, 0.6 long along its forward), or none: hits on anything but another live part count
  // for nothing.
  GameItem* PartMetBy(const GridItemConnector& connector) const;

  // The single damage entry (truck/parts/GameItemDamage.cpp). byItem is the attacker's part-type name or
  // a fixed cause text ("wrong_placement", "CHEATS_win_button", ...). Every hit flashes, dents and
  // sounds; at 0 health or below the part dies: it is cut from its truck, thrown off, removed 3 s
  // later in a live fight, and a body's death ends the fight. A dead part ignores every call.
  // onVehicleCreate marks a death decided by the attachment check's own walk: no haptic, no pilot
  // ejection, the joint records kept and no further check.
  void DecreaseHealth(const std::string& byItem, float amount, bool onVehicleCreate);
  // The dent of a part that has lost (start - health) of its start health: 0 to 0.1 (a body 0 to
  // 0.2) in steps of a tenth of the start health; 0 for a start health that is not above 0.
  static float DentForce(float startHealth, float health, bool isBody);

  // On the part's death: a part joined to a robot boss leaves the boss's list; the boss's body
  // kills the boss.
  void RobotBossAndItemDieSystem();
  // The dents come back: the mesh distortion is on again and re-applied.
  void RepearDistort();

  void SetNoConnectionSprites(bool isEnable);
  void SetColliderEnable(bool enable);
  void InverseGraphic();
  // Where local x lies once mirrored about the middle of the part's cells, as the enemy's parts are.
  float MirroredX(float x) const;
  // Weapon recoil: an impulse growing with the side's part count and the frame time.
  void ApplyForce(eng::Vector3 direction, float power, eng::Vector3 forceLimit);

  // The model of a tier, or none.
  eng::Object* ModelOf(ItemLevelType level) const;
  bool HasTierModels() const;

  // ---- static operations over every part
  static float AdditionalPercentByLevel(float targetBodyForce, ItemLevelType itemLevelTYPE);
  static eng::Vector3 LimitTheForce(eng::Vector3 force, eng::Vector3 limit);
  // The recoil impulse: recoilAmount x side part count x frame time x 1000 along direction, x and y
  // clamped to the limit, z unclamped.
  static eng::Vector3 RecoilImpulse(eng::Vector3 direction, int sidePartCount, float recoilAmount, float deltaTime,
                                    eng::Vector3 forceLimit);
  static void RefreshList();
  static void SaveInitializePositions();
  static void ResetPositionToBeginPosition();
  static void SetRigidbodyKinematic(bool isEnable);

  void Awake() override;
  void Update() override;
  void OnDestroy() override;
  // A hit from the other side's part on a hard surface throws a spark, at most one every 2 s.
  void OnCollisionEnter(const eng::Collision& collision) override;
  // A weld of the part broke: the part stops where it is, its centre of mass back at its origin.
  void OnJointBreak(float breakForce) override;

 protected:
  // ---- virtual slots 1 and 6
  void Start() override;
  // Throws the dying part off its truck, or replaces it by its debris prop (isPropCreated). Part
  // classes silence their weapons first, then run this one.
  virtual void ExplosionToHIGH(bool& isPropCreated);

 private:
  // ---- on the build grid
  void TurnOneStep();
  bool AnyConnectorMeetsAPart() const;
  // The extra cells fit at GridPoint in the present rotation.
  bool BlocksFitHere();
  std::optional<eng::Quaternion> restingRotation_;  // set while a turn or a shake runs
  eng::Tween gridTween_;                             // the turn or shake that runs

  // ---- damage (truck/parts/GameItemDamage.cpp)
  eng::Routine DamageFlash();
  void Dent();
  void CutJointRecordsOfNeighbours();
  // A debris prop stands in for the part: its type's template at the part's pose goes to the
  // debris spawner. False, and the part flies off as itself, when its type has no template or it
  // is the body on a robot-boss level.
  bool TryCreateProp();

  void ShowTierModel(ItemLevelType level);
  void RefillRenderers(eng::Object* model);
  void FindPhysicsComponents();
  void FitShieldCollider();
  static float TuningPercentOfForceLevels();
  static float TuningWeaponsRecoilForceAmount();
  // Puts the animated robot boss back to its first pose; true when it exists, so only the
  // player's parts are put back.
  static bool ResetAnimatedBoss();
};

// A truck's list of parts, shared by every record that names the same truck: a part that leaves
// it is gone for all of them.
using GameItemList = std::vector<eng::Handle<GameItem>>;
using SharedGameItemList = std::shared_ptr<GameItemList>;
