/*
 * Offers, performs and restores the enlargement of the build grid. When a level loads, the saved
 * progress decides whether the offer is hidden or shown, or whether a size already on record is
 * applied straight away. An earned upgrade runs as a coroutine: the camera zooms out while the old
 * grid still stands, then the build is scanned, the grid rebuilt with its parts shifted, and the
 * new size and framing saved. The grid and the camera sit in handles that are looked up when
 * empty.
 */
#include "truck/build/GridSizeManager.hpp"

#include <string>

#include "engine/core/Log.hpp"
#include "engine/ui/CameraRig.hpp"
#include "engine/ui/Tween.hpp"
#include "foundation/GameManager.hpp"
#include "foundation/JsonDataSaveLoadManager.hpp"
#include "screens/AdaptiveCanvas.hpp"
#include "services/AnalyticsManager.hpp"
#include "services/LumaroAdManager.hpp"
#include "services/RewardedButtonCTRL.hpp"
#include "truck/camera/CameraManager.hpp"
#include "truck/build/GridSystem.hpp"
#include "truck/build/SavedGame.hpp"
#include "truck/TruckScene.hpp"

namespace {

constexpr float kCameraSink = 1;
constexpr float kUpgradedCameraX = 5;

void SetShown(const eng::Handle<eng::Object>& object, bool shown) {
  if (eng::Object* o = object.Get()) o->SetActive(shown);
}

}  // namespace

eng::VirtualCamera* GridSizeManager::Camera() {
  if (!ortographicCam)
    if (const auto* cameras = Vornik::QV::Manager::CameraManager::Instance())
      ortographicCam = cameras->OrtographicVirtualCamera;
  return ortographicCam.Get();
}

GridSystem* GridSizeManager::Grid() {
  if (!gridSystem) gridSystem.Reset(GridSystem::Instance());
  return gridSystem.Get();
}

void GridSizeManager::SetGridBuyingButtons(bool isLock, bool isWatchAd, bool buttonsParentIsEnable) {
  SetShown(gridLockButton, isLock);
  SetShown(watchAdButton, isWatchAd);
  // The lock button's parent holds both offers.
  if (eng::Object* lock = gridLockButton.Get())
    if (eng::Transform* parent = lock->transform().parent()) parent->gameObject()->SetActive(buttonsParentIsEnable);
}

// With an enabling level of 5, level 4 hides everything, level 5 leaves the parent active with
// neither button, and level 6 shows the advertisement button. New game+ shows it at whatever
// level.
void GridSizeManager::LoadData() {
  const auto& game = Vornik::JsonDataSaveLoadManager::GameData;
  const Vornik::GameManager* gm = Vornik::GameManager::Instance();
  if (!game || !game->CurrentLevelData || !gm) return;
  const int level = game->CurrentLevelData->LevelNO;
  const int enableLevel = gm->GetGridSizeIncreaseEnableLevel();
  const bool newGame = Vornik::GameManager::IsNewGameUnlocked();
  if (level < enableLevel && !newGame) {
    SetGridBuyingButtons(false, false, false);
    return;
  }
  // At the enabling level itself the offer waits for the next level.
  SetGridBuyingButtons(false, level > enableLevel || newGame, true);
  // A recorded size means the upgrade is already owned, so the offer set above is hidden again at
  // the end.
  if (!game->GridSize.HasData) return;
  GridSystem* grid = Grid();
  if (!grid) return;
  grid->Width = game->GridSize.Width;
  grid->Height = game->GridSize.Height;
  // The rebuild reads Width and Height, so they are set first. The shift is zero because the saved
  // points were already moved by the upgrade itself.
  grid->RecreateGridSystem(eng::Vector2::zero());
  grid->IsGridSizeIncreased = true;
  UpdateCamera(game->GridSize.CameraOrtoSize, game->GridSize.CameraPos);
  SetGridBuyingButtons(false, false, false);
}

void GridSizeManager::UpdateCamera(float camOrtoSize, eng::Vector3 camPos) {
  if (eng::VirtualCamera* cam = Camera()) {
    cam->orthographicSize = camOrtoSize;
    cam->transform()->SetPosition(camPos);
  }
  if (auto* fit = Vornik::UISystem::AdaptiveCanvas::Instance()) fit->UpdateCamera();
}

// The offer's rewarded button asks for the advertisement; without one the grid asks itself.
void GridSizeManager::WatchAdButtonClicked() {
  if (RewardedButtonCTRL* button = watchAdButton ? watchAdButton->GetComponent<RewardedButtonCTRL>() : nullptr)
    button->TryShowRewardedVideoNow();
  else
    LumaroAdManager::TryShowRewardedVideoNow(gameObject(), AdRewardType::Grid_Upgrade, -1);
}

void GridSizeManager::AdCompleted(bool isTutorial) {
  StartCoroutine(UpgradeGridSize(true, true, kRecreateDelay));
  // Hidden at once, so the offer cannot be taken again while the rebuild waits out its delay.
  SetGridBuyingButtons(false, false, false);
  AnalyticsManager::SendUpgrade("Grid_updrage", "", isTutorial ? ChangeCondition::milestone : ChangeCondition::ad_watch);
}

// Adds 4 columns and 2 rows by default, so 6 x 6 becomes 10 x 8. The 0.8 s wait outlasts the 0.5 s
// camera tweens, which therefore end before the rebuild.
eng::Routine GridSizeManager::UpgradeGridSize(bool addWith, bool addHeight, float durationForRecreateInSec) {
  GridSystem* grid = Grid();
  if (!grid) {
    eng::Log::Warning("VORN| No build grid in the scene; the grid does not grow");
    co_return;
  }
  // The grid and the camera may be destroyed during the wait; handles notice that, raw pointers
  // would dangle.
  const eng::Handle<GridSystem> gridHandle(grid);
  eng::VirtualCamera* cam = Camera();
  const eng::Handle<eng::VirtualCamera> camHandle(cam);
  const eng::Vector3 p = cam ? cam->transform()->position() : Vornik::QV::Truck::kBuildCameraPosition;
  if (cam) {
    eng::Tweens::To([camHandle] { return camHandle ? camHandle->orthographicSize : 0.0f; },
                    [camHandle](float size) {
                      if (camHandle) camHandle->orthographicSize = size;
                    },
                    kUpgradedOrthographicSize, kCameraTweenDuration);
    eng::Tweens::Move(cam->transform(), eng::Vector3(p.x, p.y - kCameraSink, p.z), kCameraTweenDuration);
  }
  // The live grid keeps its old cells until the rebuild, so the scan after the wait still covers
  // the old size.
  if (addWith) grid->Width += additionalWitdh;
  if (addHeight) grid->Height += additionalHeight;
  co_await eng::WaitForSeconds(durationForRecreateInSec);
  if (!gridHandle) co_return;
  // The build as it stands now, so a part put since the last save moves with the others.
  if (grid->grid) {
    grid->GridSavedItems = grid->ScanBuild();
    // Outside a quest the rebuild reloads GridSavedItems from the saved game; without this copy
    // the fresh scan would be overwritten.
    if (!SavedGame::IsQuestEnable()) SavedGame::Game().GridData = grid->GridSavedItems;
  }
  grid->RecreateGridSystem(kBuildShift);
  grid->IsGridSizeIncreased = true;
  // Uses the height read before the tween, which undoes the sink.
  if (eng::VirtualCamera* live = camHandle.Get()) live->transform()->SetPosition(eng::Vector3(kUpgradedCameraX, p.y, p.z));
  GridSizeData size(true);
  // Read back after the rebuild, which may have replaced an unusable size.
  size.Width = grid->Width;
  size.Height = grid->Height;
  size.CameraOrtoSize = camHandle ? camHandle->orthographicSize : kUpgradedOrthographicSize;
  size.CameraPos = camHandle ? camHandle->transform()->position() : eng::Vector3(kUpgradedCameraX, p.y, p.z);
  SavedGame::Game().GridSize = size;
  Vornik::JsonDataSaveLoadManager::SaveNow("the grid upgrade");
  if (auto* fit = Vornik::UISystem::AdaptiveCanvas::Instance()) fit->UpdateCamera();
  eng::Log::Info("VORN| Build grid grown to " + std::to_string(size.Width) + " x " + std::to_string(size.Height));
}
