#pragma once
// The blazer, standing in until it cuts: its drum opens a random 1 to 2.5 s after it is armed,
// and closes and cools down when stopped, carrying its cutters' damage. Its part (class Blazer)
// hands it the damage and the switches of the fight.
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/core/Object.hpp"
#include "truck/parts/GameItem.hpp"
#include "weapons/WeaponBehaviour.hpp"

class BlazerItem : public WeaponBehaviour {
 public:
  std::vector<eng::Handle<eng::Object>> cutters;
  float cutterDamage = 0;  // per second
  float coolDown = 3;
  bool IsEnable = true;
  bool IsOpen = false;

  void Setup(float damage);
  void SetDamage(float damage) { cutterDamage = damage; }
  void ActivateBlazer();
  void OnBlazerRotateAnimationStoped();
};

namespace Vornik::QV::GameItems {

class Blazer : public GameItem {
 public:
  std::vector<eng::Handle<BlazerItem>> blazerList;
  float damageValue = 0;

  void Setup(int _layer, const GameItemValue& _health, const GameItemValue& _damage) override;
  void SetActivate(bool _isActive) override;
  void DisableDamage() override;
  void EnableDamage() override;
};

}  // namespace Vornik::QV::GameItems
