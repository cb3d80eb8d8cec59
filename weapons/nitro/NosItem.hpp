#pragma once
// The nitro booster, standing in until it thrusts: its nozzle comes on a second after it is set
// up, knowing its side's body. Its part (class Nos) arms it and passes the switches of the fight.
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/core/Object.hpp"
#include "truck/parts/GameItem.hpp"
#include "weapons/WeaponBehaviour.hpp"

class NosItem : public WeaponBehaviour {
 public:
  bool IsNosEnable = false;
  eng::Handle<eng::Object> body;  // its side's body part
  void PlayNosEnableRoutine();
};

namespace Vornik::QV::GameItems {

class Nos : public GameItem {
 public:
  std::vector<eng::Handle<NosItem>> nosList;

  void Setup(int _layer, const GameItemValue& _health, const GameItemValue& _damage) override;
  void SetActivate(bool _isActive) override;
};

}  // namespace Vornik::QV::GameItems
