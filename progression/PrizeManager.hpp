#pragma once
// The win screen's prizes: the prize model views it shows and the new-part screen's fill
// animation. For now each only writes its developer log line; the views, the progress and the
// new-part screen's buttons come with the economy.
#include "engine/core/Routine.hpp"
#include "foundation/Singleton.hpp"
#include "progression/ProgressionRecords.hpp"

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

  // The new part whose progress the screen shows.
  NewDetailControllerRecords::Detail currentDetail;
  const NewDetailControllerRecords::Detail& GetCurrentDetail() const { return currentDetail; }
  // The get-it-now advertisement was watched: the progress fills at once (developer log for now).
  void AdCompleted();
};
