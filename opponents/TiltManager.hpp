#pragma once
// The tilted road pieces of the stage, one of which may appear when a fight starts, and a road
// piece that two developer buttons show and hide.
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/core/Object.hpp"
#include "foundation/Singleton.hpp"

class TiltManager : public Vornik::Singleton<TiltManager> {
 public:
  eng::Handle<eng::Object> tiltRoad;  // switched by the developer buttons
  std::vector<eng::Handle<eng::Object>> tiltRoads;

  // Shows one road piece chosen at random; nothing (logged) when the stage has none.
  static void OpenRandomTiltRoad();
  void ActivateTiltRoad_Clicked();
  void DeactivateTiltRoad_Clicked();
};
