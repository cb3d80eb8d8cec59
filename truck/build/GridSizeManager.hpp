#pragma once
// The larger build grid earned by a rewarded advertisement: four more columns and two more rows,
// the build moved so that it keeps its place in the middle, the new border cells popping in and
// the build camera zooming out. The size is saved and applied again when the level is replayed.
#include "engine/core/Handle.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Routine.hpp"
#include "foundation/Singleton.hpp"

class GridSystem;
namespace eng {
class VirtualCamera;
}

class GridSizeManager : public Vornik::Singleton<GridSizeManager> {
 public:
  static constexpr float kUpgradedOrthographicSize = 13;
  static constexpr float kCameraTweenDuration = 0.5f;
  static constexpr float kRecreateDelay = 0.8f;
  // The build moves by two columns and one row as the grid grows: half of the growth on each side.
  static constexpr eng::Vector2 kBuildShift{2, 1};

  // The build camera; the camera manager's orthographic one when unset.
  eng::Handle<eng::VirtualCamera> ortographicCam;
  // The build grid; the scene's when unset.
  eng::Handle<GridSystem> gridSystem;
  eng::Handle<eng::Object> watchAdButton;  // offers the upgrade for an advertisement
  eng::Handle<eng::Object> gridLockButton;  // a locked offer; nothing switches it on
  int additionalWitdh = 4;
  int additionalHeight = 2;

  // From the grid-size level on (or in new game+): the offer, or the saved size with its framing.
  void LoadData();
  // The upgrade was earned: by its advertisement (false) or by the older tutorial (true).
  void AdCompleted(bool isTutorial);
  // The watch-ad button: asks for the rewarded advertisement whose reward is the upgrade.
  void WatchAdButtonClicked();
  // Frames the build camera, then the interface fits itself to the screen again.
  void UpdateCamera(float camOrtoSize, eng::Vector3 camPos);

 private:
  void SetGridBuyingButtons(bool isLock, bool isWatchAd, bool buttonsParentIsEnable);
  eng::Routine UpgradeGridSize(bool addWith, bool addHeight, float durationForRecreateInSec);
  eng::VirtualCamera* Camera();
  GridSystem* Grid();
};
