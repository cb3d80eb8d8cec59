#pragma once
// The enemy auto-balance: win and loss streaks and permanent enemy tier upgrades kept in the
// saved game. For now it makes the record at the start of a level; the streaks and upgrades come
// with the fight's end.
#include "foundation/Singleton.hpp"

namespace Vornik {

class AutoBalanceManager : public Singleton<AutoBalanceManager> {
 public:
  // A saved record without data becomes a fresh one with data: zero streaks, empty lists.
  void LoadData();
};

}  // namespace Vornik
