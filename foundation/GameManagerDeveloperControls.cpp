// The cheat menu's fight controls that act on the parts of both trucks.
#include "foundation/GameManager.hpp"
#include "opponents/EnemyManager.hpp"
#include "truck/parts/GameItem.hpp"
#include "truck/driving/PlayerManager.hpp"

namespace Vornik {

namespace {

// Over copies of both live lists, so a part leaving its list meanwhile changes nothing here.
template <class F>
void ForEveryLivePart(F f) {
  for (const GameItemList& parts : {QV::Manager::PlayerManager::PlayerItems(), QV::Manager::EnemyManager::EnemyItems()})
    for (const auto& handle : parts)
      if (GameItem* part = handle.Get()) f(*part);
}

}  // namespace

void GameManager::DisableWeaponsDamage() {
  ForEveryLivePart([](GameItem& part) { part.DisableDamage(); });
}

void GameManager::EnableWeaponsDamage() {
  ForEveryLivePart([](GameItem& part) { part.EnableDamage(); });
}

}  // namespace Vornik
