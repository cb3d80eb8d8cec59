// Drag and drop on the build grid: one finger picks a part up (or takes a new one from a card),
// the part snaps from cell to cell under it, and on release it is put (turned, if need be, so
// that its extra cells fit and a connector meets a neighbour), sent back to its card, or returned
// to the cell it came from. A release over the cell it was taken from turns it instead.
#include "engine/core/Time.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Physics.hpp"
#include "foundation/GameManager.hpp"
#include "foundation/SoundManager.hpp"
#include "foundation/VornVibrationManager.hpp"
#include "screens/UIManager.hpp"
#include "screens/VornTutorialManager.hpp"
#include "truck/parts/GameItem.hpp"
#include "truck/build/GridSystem.hpp"
#include "truck/input/InputSystem.hpp"

namespace {

using Vornik::VornInput::InputSystem;
using Vibration = Vornik::VornVibrationManager::VibrationType;
using Vornik::Tutorial::VornTutorialManager;

// At most one search under the finger in this many seconds.
constexpr float kSearchInterval = 0.3f;
// A step tutorial's body that misses the target cell waits here, still held.
constexpr eng::Vector3 kTutorialBodyPoint{2.5f, 2.5f, 0};
const eng::Vector3 kOffGrid{eng::Mathf::Infinity, eng::Mathf::Infinity, eng::Mathf::Infinity};

void ShowConnectors(GameItem& part, bool show) {
  for (const auto& handle : part.ConnectionPoints)
    if (GridItemConnector* connector = handle.Get()) connector->gameObject()->SetActive(show);
}

}  // namespace

void GridSystem::Update() {
  const Vornik::GameManager* game = Vornik::GameManager::Instance();
  if (!game || truckBuilt_) return;
  if (!game->IsGridLive()) {
    // A part handed over while the grid takes none (a card drawn before the level that opens the
    // grid) would hang where it was made, its count spent: it lands nowhere and goes back.
    if (GameItem* held = Target.Get()) ReturnInventoryOrLastPoint(*held, false);
    return;
  }
  if (!VornTutorialManager::IsTutorialLive && !game->IsGridItemTargetDontFindOnScene) TargetFindOnScene();
  TargetPlacementOnGrid();
}

void GridSystem::TargetFindOnScene() {
  const UIManager* ui = UIManager::Instance();
  if (Target || (ui && ui->IsShopOpen()) || !InputSystem::IsFirstTouch) return;
  if (eng::Time::timeSinceLevelLoad() < targetFindOnSceneDelay) return;
  eng::RaycastHit hit;
  if (eng::Physics::Raycast(InputSystem::GetFingerCameraRay(), hit, eng::Mathf::Infinity, eng::Physics::AllLayers))
    if (GameItem* part = hit.collider()->gameObject()->GetComponent<GameItem>()) SetTarget(part);
  targetFindOnSceneDelay = eng::Time::timeSinceLevelLoad() + kSearchInterval;
}

void GridSystem::SetTarget(GameItem* target) {
  Target.Reset(target);
  followedSinceHold_ = false;
  if (!target || !grid) return;
  int x = 0, y = 0;
  grid->GetXYFromWorldPosition(target->GridPoint, x, y);
  grid->SetValue(x, y, GridData());
  SetItemBlocks(*target, false);
  ChangeVisualInstanceColor(x, y, FreeColor());
}

void GridSystem::LetGo(const GameItem& part) {
  if (Target.Get() == &part) Target.Reset();
}

void GridSystem::TargetPlacementOnGrid() {
  GameItem* part = Target.Get();
  if (!part || !grid) return;
  // A part still turning from its release stays at the cell it was tested for; its turn puts it.
  if (part->isNotRotatable) return;
  // A tap too quick for a frame of its own still sees the part where the finger lifts.
  if (InputSystem::IsTouch || (InputSystem::IsTouchEnd && !followedSinceHold_)) TargetFollowFinger(*part);
  if (InputSystem::IsTouchEnd) TargetPutToGrid(*part);
}

void GridSystem::TargetFollowFinger(GameItem& part) {
  followedSinceHold_ = true;
  part.SetColliderEnable(false);
  ShowConnectors(part, false);
  const eng::Vector2 finger = InputSystem::GetFingerScreenToWorldPoint();
  currentGridSlot = grid->GetGridSlot(eng::Vector3(finger.x, finger.y, 0));
  returnItemToInventory = false;
  const bool tutorial = VornTutorialManager::IsTutorialLive;
  if (currentGridSlot && tutorial) {
    const eng::Vector3 target = VornTutorialManager::TargetEndPoint - TargetOffset;
    const eng::Vector2 corner = currentGridSlot->gridWorldPoint();
    if (eng::Vector3(corner.x, corner.y, 0) != eng::Vector3(target.x, target.y, 0)) currentGridSlot.reset();
  }
  if (currentGridSlot) {
    const eng::Vector2 corner = currentGridSlot->gridWorldPoint();
    const eng::Vector3 anchor(corner.x + TargetOffset.x, corner.y + TargetOffset.y, TargetOffset.z);
    if (part.GridPoint != anchor) {
      dontAllowToRotate = true;
      part.SetGridWorldPoint(anchor);
      part.transform()->SetLocalScale(TargetSelectedScale);
      Vornik::VornVibrationManager::Vibrate(Vibration::GridTikTik);
    }
    if (grid->IsOccupied(*currentGridSlot)) {
      part.IsOnTheGridSlot = false;
      part.SetGridWorldPoint(eng::Vector3(anchor.x, anchor.y, ItemZPos));
    } else {
      part.IsOnTheGridSlot = !tutorial || !CheckEveryBlockOfTarget(part, anchor);
    }
    return;
  }
  returnItemToInventory = true;
  part.GridPoint = kOffGrid;
  part.transform()->SetPosition(eng::Vector3(finger.x, finger.y, ItemZPos));
  part.transform()->SetLocalScale(TargetSelectedScale);
  part.IsOnTheGridSlot = false;
}

void GridSystem::TargetPutToGrid(GameItem& part) {
  if (VornTutorialManager::IsTutorialLive) {
    if (!part.IsOnTheGridSlot) {
      OnItemReturnToInventoryEvent(&part);
      if (part.Type == GameItemTypeEnum::Body) {
        part.SetGridWorldPoint(kTutorialBodyPoint);
      } else {
        part.ReturnToInventory();
        LetGo(part);
      }
      return;
    }
    TargetPut(part, false);
    OnItemPutOnGridEvent(&part);
    LetGo(part);
    SaveGridDataLater();
    return;
  }
  if (!part.IsOnTheGridSlot) {
    ReturnInventoryOrLastPoint(part, false);
    VibrateAndCheckConnections(true);
    SaveGridDataLater();
    return;
  }
  const bool blocked = CheckEveryBlockOfTarget(part, part.GridPoint);
  if (part.GridPoint != part.BeforeGridPoint || dontAllowToRotate)
    FitAndPut(part, blocked);
  else
    TapTurn(part);
}

void GridSystem::FitAndPut(GameItem& part, bool blocked) {
  part.RotateForJoints([this, &part, blocked](int steps) {
    if (steps > 0) {
      TurnAndPut(part, steps);
    } else if (!blocked) {
      PutAndLetGo(part);
    } else {
      part.VirtualRotate([this, &part](int fitSteps) {
        if (fitSteps > 0) {
          TurnAndPut(part, fitSteps);
          return;
        }
        ReturnInventoryOrLastPoint(part, false);
        VibrateAndCheckConnections(true);
      });
    }
  });
}

void GridSystem::TapTurn(GameItem& part) {
  SetItemBlocks(part, false);
  part.SetColliderEnable(false);
  ShowConnectors(part, false);
  part.VirtualRotate([this, &part](int steps) {
    if (steps > 0) {
      TurnAndPut(part, steps);
      return;
    }
    TargetPut(part, false);
    OnItemPutOnGridEvent(&part);
    part.DoShake();
    LetGo(part);
    VibrateAndCheckConnections(true);
    SaveGridDataLater();
  });
}

void GridSystem::TurnAndPut(GameItem& part, int steps) {
  part.Rotate(
      [this, handle = eng::Handle<GameItem>(&part)] {
        GameItem* turned = handle.Get();
        if (!turned || !grid) return;
        // Nothing else may be held while a part turns, but a card can still hand the grid a new
        // part; if that one was put on this cell meanwhile, the turned part goes back.
        const std::optional<GridSlot> slot = grid->GetGridSlot(turned->GridPoint);
        if (!slot || grid->IsOccupied(*slot) || CheckEveryBlockOfTarget(*turned, turned->GridPoint)) {
          ReturnInventoryOrLastPoint(*turned, false);
          VibrateAndCheckConnections(true);
          return;
        }
        PutAndLetGo(*turned);
      },
      steps);
}

void GridSystem::PutAndLetGo(GameItem& part) {
  TargetPut(part, false);
  OnItemPutOnGridEvent(&part);
  LetGo(part);
  VibrateAndCheckConnections(true);
  SaveGridDataLater();
}

void GridSystem::SettleOnCell(GameItem& part) {
  Occupy(part);
  part.transform()->SetLocalScale(part.Scale);
  part.SetColliderEnable(true);
  ShowConnectors(part, true);
}

void GridSystem::TargetPut(GameItem& part, bool dontCheckConnection) {
  part.BeforeGridPoint = part.GridPoint;
  SettleOnCell(part);
  if (!dontCheckConnection) CreateConnectionForCheckOnTheGrid(nullptr);
  OnItemChangedItsPositionEvent(&part);
  if (Vornik::SoundManager* sound = Vornik::SoundManager::Instance()) sound->PlaySound(Vornik::SoundType::ItemPutToGrid);
}

void GridSystem::ReturnInventoryOrLastPoint(GameItem& part, bool dontAllowTargetToNull) {
  if (!part.IsStaticOnGrid && (returnItemToInventory || part.BeforeGridPoint == GameItem::kNeverPut)) {
    OnItemReturnToInventoryEvent(&part);
    part.ReturnToInventory();
    if (!dontAllowTargetToNull) LetGo(part);
    return;
  }
  part.SetGridWorldPoint(part.BeforeGridPoint);
  SettleOnCell(part);
  if (!dontAllowTargetToNull) LetGo(part);
  dontAllowToRotate = false;
  Vornik::VornVibrationManager::Vibrate(Vibration::GridReturnInventory);
}

void GridSystem::VibrateAndCheckConnections(bool checkConnections) {
  dontAllowToRotate = false;
  Vornik::VornVibrationManager::Vibrate(Vibration::GridPut);
  if (checkConnections) ScheduleConnectionCheck(nullptr);
}
