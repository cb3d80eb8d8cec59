#pragma once
// The enemy side. For now it sets the level's enemy index from the chapter map; loading the enemy
// record and building its truck or boss come with the opponents.
#include "foundation/Singleton.hpp"

namespace Vornik::QV::Manager {

class EnemyManager : public Vornik::Singleton<EnemyManager> {
 public:
  // The saved EnemyDataIndex becomes the chapter map's enemy of the current level.
  void Load();
  // Builds the level's enemy truck or boss from the current enemy record.
  void CreateEnemyTruck();
};

}  // namespace Vornik::QV::Manager
