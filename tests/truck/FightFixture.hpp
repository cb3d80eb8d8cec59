#pragma once
// A real fight for the truck-physics tests: the game scene at a level with a saved build, Fight
// pressed, both trucks assembled and the fight live; the enemy's driving can be held still.
#include <cmath>
#include <vector>

#include "TruckFixture.hpp"
#include "engine/core/Input.hpp"
#include "engine/core/Random.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/ui/Joystick.hpp"
#include "engine/ui/RectTransform.hpp"
#include "foundation/GameManager.hpp"
#include "foundation/GameSetup.hpp"
#include "opponents/EnemyManager.hpp"
#include "services/VornFirebaseManager.hpp"
#include "truck/input/InputSystem.hpp"
#include "truck/driving/PlayerManager.hpp"
#include "truck/driving/TruckController.hpp"
#include "truck/driving/TruckInput.hpp"
#include "truck/driving/TruckManager.hpp"

namespace trucktest {

// Body, two wheels and three blocks, as a player builds a first truck.
inline const std::vector<Cell> kSixParts{{GameItemTypeEnum::Body, 2, 2},  {GameItemTypeEnum::Block, 1, 2},
                                         {GameItemTypeEnum::Block, 3, 2}, {GameItemTypeEnum::Block, 2, 1},
                                         {GameItemTypeEnum::Wheel, 1, 1}, {GameItemTypeEnum::Wheel, 3, 1}};

class FightFixture : public TruckFixture {
 protected:
  FightFixture() {
    eng::Random::InitState(7);  // the enemy's throttle comes from the shared random source
    eng::Input::Reset();
    world->AddModule(&input);
    Vornik::FirebaseSystem::VornFirebaseManager::EnemyHPResponse.reset();
  }
  ~FightFixture() override {
    eng::Input::Reset();
    Vornik::FirebaseSystem::VornFirebaseManager::EnemyHPResponse.reset();
  }

  void StartFight(const std::vector<Cell>& cells = kSixParts, int level = 3) {
    SaveBuild(cells, level);
    Vornik::RegisterGameScenes();
    world->LoadSceneNow(Vornik::kGameSceneName);
    Seconds(1.5);  // the start routine and its fade-in
    Vornik::GameManager::Instance()->FightButtonClicked();
    Seconds(2.2);  // fade out, the trucks, fade in
    ASSERT_TRUE(Vornik::GameManager::Instance()->IsFightLive());
  }

  // The enemy's driving holds a throttle of its own choosing; an enemy that does not drive (the
  // animated boss) has none to hold.
  static void HoldEnemyThrottle(float v) {
    auto* controller = EnemyRecord()->GetTruckController();
    auto* input = controller ? controller->GetInput() : nullptr;
    if (!input) return;
    input->SetEnabled(false);
    input->horizontalInput = v;
  }

  void Touch(eng::InputEvent::Kind kind, eng::Vector2 at) {
    eng::InputEvent e;
    e.kind = kind;
    e.id = 0;
    e.position = at;
    eng::Input::PushEvent(e);
    Frames(1);
  }
  // A finger down on the joystick, moved a full ring radius along x.
  void HoldJoystick(float direction) {
    eng::ui::Joystick* stick = Vornik::VornInput::InputSystem::GetJoystick();
    ASSERT_NE(stick, nullptr);
    const eng::Vector2 at = stick->gameObject()->GetComponent<eng::ui::RectTransform>()->WorldRect().center();
    Touch(eng::InputEvent::Kind::FingerDown, at);
    Touch(eng::InputEvent::Kind::FingerMove, at + eng::Vector2(direction * 400, 0));
    ASSERT_NEAR(stick->horizontal(), direction, 1e-4f);
  }

  static Vornik::QV::Truck::TruckManager* PlayerRecord() {
    return Vornik::QV::Truck::TruckManager::OfSide(PlayerType::Player);
  }
  static Vornik::QV::Truck::TruckManager* EnemyRecord() {
    return Vornik::QV::Truck::TruckManager::OfSide(PlayerType::Enemy);
  }
  static eng::Rigidbody* Body(const Vornik::QV::Truck::TruckManager* record) {
    return record ? record->GetBodyRb() : nullptr;
  }

  // Turns a whole truck about its body by `degrees` in the stage's plane, at rest.
  static void Tip(const Vornik::QV::Truck::TruckManager* record, float degrees) {
    const eng::Vector3 pivot = Body(record)->position() + eng::Vector3(0, 1, 0);
    const eng::Quaternion turn = eng::Quaternion::Euler(0, 0, degrees);
    for (const auto& handle : record->Items()) {
      eng::Rigidbody* rb = handle ? handle->Rb.Get() : nullptr;
      if (!rb) continue;
      rb->SetPosition(pivot + turn * (rb->position() - pivot));
      rb->SetRotation(turn * rb->rotation());
      rb->SetVelocity(eng::Vector3::zero());
      rb->SetAngularVelocity(eng::Vector3::zero());
    }
  }

  // The angle between the body's up and the world's, in degrees.
  static float Tilt(const eng::Rigidbody& body) {
    const eng::Vector3 up = body.rotation() * eng::Vector3::up();
    return std::acos(std::fmin(1.0f, up.y)) * 57.2957795f;
  }

  eng::InputModule input{*world};
};

}  // namespace trucktest
