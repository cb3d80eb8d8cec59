#pragma once
// A trap of the stage's templates in the fight of StageFixture: put under the trap holder at a
// point of the road, with helpers to stand a truck where the test wants it and to count the log
// lines the traps write.
#include <string>

#include "engine/core/World.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "opponents/TrapKinds.hpp"
#include "opponents/TrapManager.hpp"
#include "opponents/TrapTemplates.hpp"
#include "tests/opponents/StageFixture.hpp"
#include "tests/screens/effects/EffectsOff.hpp"
#include "tests/truck/LogLines.hpp"

namespace traptest {

class TrapUnderTruckFixture : public stagetest::StageFixture {
 protected:
  // The level-3 fight (no traps of its own), the enemy holding still, at normal speed whatever dies.
  void LiveFight() {
    FightAt(3);
    qvtest::WithoutSlowMotion();
    qvtest::WithoutDebris();
  }

  // Variant 0 of a kind on the road at x.
  template <class T>
  T* PlaceTrap(TrapEnumType type, float x) {
    eng::Object* holder = TrapManager::Instance()->TrapHolder.Get();
    eng::Object* trap = world->Instantiate(TrapTemplates::TemplateName(type, 0), holder ? &holder->transform() : nullptr);
    trap->transform().SetPosition(eng::Vector3(x, 0, 0));
    return trap->GetComponent<T>();
  }

  // Moves a whole truck along the road by dx, at rest.
  static void Shift(const Vornik::QV::Truck::TruckManager* record, float dx) {
    for (const auto& handle : record->Items())
      if (eng::Rigidbody* rb = handle ? handle->Rb.Get() : nullptr) {
        rb->SetPosition(rb->position() + eng::Vector3(dx, 0, 0));
        rb->SetVelocity(eng::Vector3::zero());
        rb->SetAngularVelocity(eng::Vector3::zero());
      }
  }
  // The x of a truck's body part.
  static float BodyX(const Vornik::QV::Truck::TruckManager* record) { return Body(record)->position().x; }

  // Frames until the condition holds, at most `seconds` of game time; whether it came to hold.
  template <class F>
  bool FramesUntil(F condition, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) {
      if (condition()) return true;
      Frames(1);
    }
    return condition();
  }
};

}  // namespace traptest
