#pragma once
// The prizes on the chapter map's path between levels: a bag of coins or extra pieces of a part
// type. For now handing out the extra parts only writes its developer log line; the prizes and
// their panels come with the map's prizes.
#include "foundation/Singleton.hpp"

class LevelsPrizeManager : public Vornik::Singleton<LevelsPrizeManager> {
 public:
  LevelsPrizeManager() { wantsUpdate_ = wantsLateUpdate_ = wantsFixedUpdate_ = false; }

  // Hands out count extra pieces of the current part prize.
  void GiveAdditionalDetail(int count);
};
