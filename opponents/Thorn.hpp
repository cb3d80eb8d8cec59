#pragma once
// The kill thorns' damage collider: every part touching the open thorns loses health each physics
// step while the fight is live, with the cause "time".
#include "engine/core/Object.hpp"

class GameItem;
namespace eng {
class Collider;
}

class Thorn : public eng::Component {
 public:
  Thorn() { wantsUpdate_ = wantsLateUpdate_ = wantsFixedUpdate_ = false; }

  static constexpr const char* kDamageCause = "time";

  int Damage = 200;  // health per second

  void OnCollisionEnter(const eng::Collision& collision) override;
  void OnTriggerEnter(eng::Collider* other) override;
  void OnTriggerStay(eng::Collider* other) override;

 private:
  void Hit(GameItem* part) const;
};
