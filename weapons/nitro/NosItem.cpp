/*
 * Brings the part's nozzles on one second after Setup and gives each its side's body; after that,
 * the part's activation switch writes the same flag directly.
 */
#include "weapons/nitro/NosItem.hpp"

#include "foundation/GameManager.hpp"
#include "truck/parts/PartClassSupport.hpp"

void NosItem::PlayNosEnableRoutine() {
  After(1, [this] {
    const Vornik::GameManager* manager = Vornik::GameManager::Instance();
    const GameItem* part = Part();
    if (manager && part) {
      body = part->PlayerTYPE == PlayerType::Player ? manager->PlayerBody : manager->EnemyBody;
    }
    // Set outside the check: the nozzle comes on even when no manager or part supplied a body.
    IsNosEnable = true;
  });
}

// ---- the part

namespace Vornik::QV::GameItems {

void Nos::Setup(int _layer, const GameItemValue& _health, const GameItemValue& _damage) {
  GameItem::Setup(_layer, _health, _damage);
  ForEach(nosList, [](NosItem& nozzle) { nozzle.PlayNosEnableRoutine(); });
}

void Nos::SetActivate(bool _isActive) {
  if (StaysOff(*this, _isActive)) return;
  ForEach(nosList, [_isActive](NosItem& nozzle) { nozzle.IsNosEnable = _isActive; });
}

}  // namespace Vornik::QV::GameItems
