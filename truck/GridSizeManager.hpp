#pragma once
// The larger build grid earned by an advertisement. For now it applies a saved size at the start
// of a level; the offer buttons, the upgrade and the camera framing come with the grid upgrade.
#include "foundation/Singleton.hpp"

class GridSizeManager : public Vornik::Singleton<GridSizeManager> {
 public:
  int additionalWitdh = 4;
  int additionalHeight = 2;

  // From the grid-size level on (or in new game+), a saved size becomes the build grid's size.
  void LoadData();
  // The upgrade was earned: by its advertisement (false) or by the older tutorial (true); developer
  // log for now.
  void AdCompleted(bool isTutorial);
};
