#pragma once
// The win screen's prizes: the prize model views it shows and the new-part screen's fill
// animation. For now each only writes its developer log line; the views, the progress and the
// new-part screen's buttons come with the economy.
#include "engine/core/Routine.hpp"
#include "foundation/Singleton.hpp"

class PrizeManager : public Vornik::Singleton<PrizeManager> {
 public:
  PrizeManager() { wantsUpdate_ = wantsLateUpdate_ = wantsFixedUpdate_ = false; }

  // Prize model views of the win screen.
  void ShowCat();
  void ShowContestant();
  void ShowPurpleTruckSkin();
  void ShowArmyTruckSkin();
  // The new-part screen's fill animation; its caller starts it on this manager.
  eng::Routine RunUnlockItemFillAmountRoutine();
};
