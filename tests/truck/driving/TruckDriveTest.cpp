// Driving in a real fight: the joystick drives the player's truck along the stage and the enemy
// drives at it; the drive formulas at 50 Hz on a free body and on the player's wheels; the
// guards of a truck missing its parts; the enemy's throttle ranges.
#include <cmath>
#include <functional>

#include "tests/truck/FightFixture.hpp"
#include "engine/core/Input.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Time.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/WheelCollider.hpp"
#include "engine/ui/Joystick.hpp"
#include "engine/ui/RectTransform.hpp"
#include "foundation/DeveloperOptions.hpp"
#include "foundation/GameManager.hpp"
#include "foundation/GameSetup.hpp"
#include "opponents/EnemyManager.hpp"
#include "services/VornFirebaseManager.hpp"
#include "truck/input/InputSystem.hpp"
#include "truck/driving/PlayerManager.hpp"
#include "truck/driving/TruckController.hpp"
#include "truck/driving/TruckManager.hpp"
#include "truck/driving/TruckShapeManager.hpp"
#include "truck/driving/WheelController.hpp"

namespace {

using eng::Vector2;
using eng::Vector3;
using T = GameItemTypeEnum;
using Vornik::FirebaseSystem::VornFirebaseManager;
using Vornik::QV::Manager::EnemyManager;
using Vornik::QV::Manager::PlayerManager;
using namespace Vornik::QV::Truck;

constexpr float kDt = 0.02f;

using trucktest::kSixParts;

class TruckDriveTest : public trucktest::FightFixture {
 protected:
  // Frames of exactly one physics step each.
  void Steps(int n) { Frames(n, kDt); }

  // A truck record whose body floats free, high above the stage (no gravity, no drag), with its
  // own truck object; the controller is cut from the movement, so only the test drives it.
  struct Rig {
    TruckManager* record;
    TruckMovement* movement;
    eng::Rigidbody* body;
  };
  Rig FreeRig(int wheelParts, bool inverse) {
    auto* record = world->CreateObject("Rig Record")->AddComponent<TruckManager>();
    record->SetMovementData(std::make_shared<MovementData>());
    GameItem* part = MakePart(T::Body, Vector3(0, 60, 0));
    auto* rb = part->gameObject()->AddComponent<eng::Rigidbody>();
    rb->SetUseGravity(false);
    rb->SetDrag(0);
    part->Rb.Reset(rb);
    std::vector<eng::Handle<WheelController>> wheels;
    for (int i = 0; i < wheelParts; ++i)
      wheels.emplace_back(world->CreateObject("Rig Wheel")->AddComponent<WheelController>());
    record->SetReference(part).SetReference(std::move(wheels));
    record->CreateTruck("Rig Truck", {}, false);
    TruckController* controller = record->GetTruckController();
    controller->SetInverseMovement(inverse);
    TruckMovement* movement = controller->GetMovement();
    controller->movement.Reset(nullptr);
    return {record, movement, rb};
  }

  // Velocity change of one physics step after one drive step with throttle v.
  static Vector3 DriveOnce(eng::Rigidbody* body, TruckMovement* movement, float bodyInput, float v,
                           const std::function<void(int)>& steps) {
    const Vector3 before = body->velocity();
    movement->CheckVelocityDirectionWithInput(bodyInput);
    movement->Engine(v);
    steps(3);  // the push rides the first step only
    return body->velocity() - before;
  }
};

// ---- the driven fight

TEST_F(TruckDriveTest, TheJoystickDrivesThePlayersTruckAlongTheStageUprightWhileTheEnemyComes) {
  StartFight(kSixParts);
  eng::Rigidbody* player = Body(PlayerRecord());
  eng::Rigidbody* enemy = Body(EnemyRecord());
  ASSERT_NE(player, nullptr);
  ASSERT_NE(enemy, nullptr);
  const float playerStart = player->position().x;
  const float enemyStart = enemy->position().x;

  HoldJoystick(1);
  float worstTilt = 0;
  for (int i = 0; i < 30; ++i) {
    Seconds(0.1);
    worstTilt = std::fmax(worstTilt, Tilt(*player));
    if (i == 9) {
      EXPECT_LT(enemy->position().x, enemyStart - 0.3f) << "the enemy drives at the player on its left";
    }
  }
  EXPECT_GT(player->position().x - playerStart, 4) << "3 s of full throttle to the right";
  EXPECT_LT(worstTilt, 30) << "the truck climbs but does not flip";

  // Let go: the brakes hold the truck; then the other way.
  Touch(eng::InputEvent::Kind::FingerUp, {540, 450});
  Seconds(1);
  EXPECT_LT(std::fabs(player->velocity().x), 0.5f);
  const float stopped = player->position().x;
  HoldJoystick(-1);
  Seconds(1.5);
  EXPECT_LT(player->position().x, stopped - 1.5f);
  EXPECT_LT(Tilt(*player), 30);
}

TEST_F(TruckDriveTest, EachSidesPhysicsWheelsRunOnItsWheelLayerFacingTheWayItsTruckDrives) {
  // A track's two wheels drive as well as a wheel's one.
  StartFight({{T::Body, 2, 2}, {T::Block, 1, 2}, {T::Block, 3, 2}, {T::Track, 1, 1}, {T::Wheel, 3, 1}});
  struct Side {
    TruckManager* record;
    int layer;
    float forwardX;
  };
  for (const Side& side : {Side{PlayerRecord(), 19, 1}, Side{EnemyRecord(), 20, -1}}) {
    SCOPED_TRACE(side.layer);
    ASSERT_FALSE(side.record->WheelControllers().empty());
    for (const auto& controller : side.record->WheelControllers()) {
      ASSERT_FALSE(controller->GetWheelColliders().empty());
      // A track's physics wheels ride on its part's layer.
      const bool track = controller->GetComponent<GameItem>()->Type == T::Track;
      const int layer = track ? side.layer - 13 : side.layer;
      for (const auto& wheel : controller->GetWheelColliders()) {
        EXPECT_TRUE(wheel->enabled());
        EXPECT_EQ(wheel->gameObject()->layer(), layer);
        EXPECT_NEAR((wheel->transform()->rotation() * Vector3::forward()).x, side.forwardX, 0.02f);  // trucks sit a little tilted
      }
    }
  }
  eng::Rigidbody* player = Body(PlayerRecord());
  const float start = player->position().x;
  HoldJoystick(1);
  Seconds(1);
  EXPECT_TRUE(TruckShapeManager::GetPlayerTruckShape()->IsOnGround);
  EXPECT_GT(player->position().x - start, 1.5f);
  EXPECT_LT(Tilt(*player), 30);
}

TEST_F(TruckDriveTest, UnderTheOlderMovementNeitherTruckIsDrivenWithoutAFingerDown) {
  StartFight(kSixParts);
  TruckInputAI* ai = dynamic_cast<TruckInputAI*>(EnemyRecord()->GetTruckController()->GetInput());
  ASSERT_NE(ai, nullptr);
  ai->SetEnabled(false);  // holds its throttle
  ai->horizontalInput = 1;
  auto torques = [] {
    float sum = 0;
    for (const TruckManager* record : {PlayerRecord(), EnemyRecord()})
      for (const auto& controller : record->WheelControllers())
        for (const auto& wheel : controller->GetWheelColliders()) sum += std::fabs(wheel->motorTorque()) + wheel->brakeTorque();
    return sum;
  };
  auto clear = [] {
    for (const TruckManager* record : {PlayerRecord(), EnemyRecord()})
      for (const auto& controller : record->WheelControllers())
        for (const auto& wheel : controller->GetWheelColliders()) {
          wheel->SetMotorTorque(0);
          wheel->SetBrakeTorque(0);
        }
  };
  TruckPhysicsSettings::SetOldMovementSystem(true);
  TruckPhysicsSettings::Instance()->Set_ApplyForceToWheel(true);
  TruckPhysicsSettings::Instance()->Set_MotorTorque(100);
  Vornik::VornInput::InputSystem::IsTouch = false;
  clear();
  Steps(10);
  EXPECT_FLOAT_EQ(torques(), 0);
  TruckPhysicsSettings::SetOldMovementSystem(false);
  Steps(1);
  EXPECT_GT(torques(), 0);
}

// ---- the drive formulas at 50 Hz

TEST_F(TruckDriveTest, TheBodyPushChangesTheBodysVelocityByTheHandComputedStep) {
  StartFight(kSixParts);
  const auto& options = Vornik::DeveloperOptions::Value();
  // k = bodyRbForce · 1000 · dt; an acceleration, so Δv = direction · k · dt.
  const float k = 100 * 1000 * kDt;
  const float fly = options.GetFlyForcePercentValue * 0.01f;
  struct Case {
    const char* name;
    int wheels;
    bool inverse;
    bool shapeOffGround;
    float v;
    float scale;  // of the push
    float sign;   // of its x as the body sees the throttle
  };
  const Case cases[] = {
      {"on wheels", 1, false, false, 0.5f, 1, 1},
      {"inverted truck", 1, true, false, 0.5f, 1, -1},
      {"no wheels left", 0, false, false, -1, 1.0f / 3, 1},
      {"in the air", 2, false, true, 1, fly, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig = FreeRig(c.wheels, c.inverse);
    if (c.shapeOffGround) {
      auto* shape = world->CreateObject("Rig Shape")->AddComponent<TruckShape>();
      shape->IsOnGround = false;
      rig.movement->SetTruckShapeReference(shape);
    }
    const float bodyInput = c.inverse ? -c.v : c.v;
    const Vector3 dv = DriveOnce(rig.body, rig.movement, bodyInput, c.v, [this](int n) { Steps(n); });
    EXPECT_NEAR(dv.x, c.sign * options.BodyForceDirectionX * c.v * k * kDt * c.scale, 1e-4f);
    EXPECT_NEAR(dv.y, options.BodyForceDirectionY * k * kDt * c.scale, 1e-4f);
  }

  // Throttle 0: no push at all, whatever the options.
  Rig idle = FreeRig(1, false);
  EXPECT_NEAR(DriveOnce(idle.body, idle.movement, 0, 0, [this](int n) { Steps(n); }).magnitude(), 0, 1e-6f);

  // A wheel on ice takes the whole truck's push away.
  Rig icy = FreeRig(2, false);
  icy.record->WheelControllers()[1]->OnIce = true;
  EXPECT_NEAR(DriveOnce(icy.body, icy.movement, 1, 1, [this](int n) { Steps(n); }).magnitude(), 0, 1e-6f);
}

TEST_F(TruckDriveTest, MotorAndBrakeTorquesReachThePlayersGroundedWheels) {
  StartFight(kSixParts);
  TruckManager* record = PlayerRecord();
  TruckController* controller = record->GetTruckController();
  TruckMovement* movement = controller->GetMovement();
  controller->movement.Reset(nullptr);  // the test drives
  Seconds(1);
  std::vector<eng::WheelCollider*> wheels;
  for (const auto& w : record->WheelControllers())
    for (const auto& c : w->GetWheelColliders()) wheels.push_back(c.Get());
  ASSERT_EQ(wheels.size(), 2u);
  for (eng::WheelCollider* w : wheels) ASSERT_TRUE(w->isGrounded());

  // Motor: T = motorTorque · v · 1000 · dt on every grounded wheel, its brake released, heavy.
  movement->CheckVelocityDirectionWithInput(0.5f);
  movement->Engine(0.5f);
  for (eng::WheelCollider* w : wheels) {
    EXPECT_FLOAT_EQ(w->motorTorque(), 1000 * 0.5f * 1000 * kDt);
    EXPECT_FLOAT_EQ(w->brakeTorque(), 0);
    EXPECT_FLOAT_EQ(w->mass(), 2000);
  }

  // Released at a near stop: brake B · part speed with the light wheels, motor off.
  Steps(1);
  movement->Engine(0);
  for (const auto& handle : record->WheelControllers()) {
    const float speed = handle->rb->velocity().magnitude();
    for (const auto& c : handle->GetWheelColliders()) {
      EXPECT_FLOAT_EQ(c->motorTorque(), 0);
      EXPECT_NEAR(c->brakeTorque(), 3000 * 1000 * kDt * speed, 1e-2f);
      EXPECT_FLOAT_EQ(c->mass(), 20);
    }
  }

  // Against the motion (body moving +x at 3): pushed and driven, then braked in the same step;
  // a grounded wheel's part loses 2·dt of its x velocity.
  for (const auto& part : record->Items()) part->Rb->SetVelocity(Vector3(3, 0, 0));
  const eng::Rigidbody* wheelPart = record->WheelControllers()[0]->rb.Get();
  const float before = wheelPart->velocity().x;
  movement->CheckVelocityDirectionWithInput(-1);
  EXPECT_FALSE(movement->inSameDirectionWithInput);
  movement->Engine(-1);
  EXPECT_NEAR(wheelPart->velocity().x, before * (1 - 2 * kDt), 1e-4f);
  for (eng::WheelCollider* w : wheels) {
    EXPECT_FLOAT_EQ(w->motorTorque(), 0);
    EXPECT_GT(w->brakeTorque(), 0);
    EXPECT_FLOAT_EQ(w->mass(), 2000);
  }

  // On ice: a tenth of the torque, and no brake.
  WheelController* icy = record->WheelControllers()[0].Get();
  icy->OnIce = true;
  movement->CheckVelocityDirectionWithInput(1);
  movement->Engine(1);
  for (const auto& c : icy->GetWheelColliders()) EXPECT_FLOAT_EQ(c->motorTorque(), 0.1f * 1000 * 1000 * kDt);
  for (auto& c : icy->GetWheelColliders()) c->SetMotorTorque(7);
  movement->Engine(0);
  for (const auto& c : icy->GetWheelColliders()) EXPECT_FLOAT_EQ(c->motorTorque(), 7) << "ice never brakes";
}

TEST_F(TruckDriveTest, UnderTheOlderSuspensionTheWheelsTakeMassAndSuspensionFromTheSettingsWhenTheyChange) {
  StartFight(kSixParts);
  WheelController* controller = PlayerRecord()->WheelControllers()[0].Get();
  eng::WheelCollider* wheel = controller->GetWheelColliders()[0].Get();
  const eng::JointSpring own = wheel->suspensionSpring();
  TruckPhysicsSettings::SetWheelSuspensionSystem(false);
  Frames(1);
  EXPECT_FLOAT_EQ(wheel->suspensionSpring().spring, own.spring) << "the newer suspension keeps the template's";

  TruckPhysicsSettings::SetWheelSuspensionSystem(true);
  Frames(1);
  const auto& settings = TruckPhysicsSettings::GetPhysicsSettings();
  EXPECT_FLOAT_EQ(wheel->suspensionDistance(), settings.WheelSuspensionDistance);
  EXPECT_FLOAT_EQ(wheel->suspensionSpring().spring, settings.WheelSuspensionSpring);
  EXPECT_FLOAT_EQ(wheel->suspensionSpring().damper, settings.WheelSuspensionDamper);
  EXPECT_FLOAT_EQ(wheel->suspensionSpring().targetPosition, own.targetPosition);
  EXPECT_FLOAT_EQ(controller->currentWheelMass, settings.WheelMass);

  // Unchanged settings are not copied again; a changed one copies all four.
  wheel->SetSuspensionDistance(0.1f);
  Frames(1);
  EXPECT_FLOAT_EQ(wheel->suspensionDistance(), 0.1f);
  TruckPhysicsSettings::Instance()->Set_WheelSuspensionSpring(settings.WheelSuspensionSpring + 1);
  Frames(1);
  EXPECT_FLOAT_EQ(wheel->suspensionDistance(), settings.WheelSuspensionDistance);
  EXPECT_FLOAT_EQ(wheel->suspensionSpring().spring, settings.WheelSuspensionSpring);
}

// ---- what a truck without its parts does

TEST_F(TruckDriveTest, ATruckMissingItsBodyInputOrWheelsSkipsTheStep) {
  StartFight(kSixParts);
  // No body: neither the direction check nor the push has anything to act on.
  Rig rig = FreeRig(1, false);
  rig.record->SetReference(static_cast<GameItem*>(nullptr));
  rig.movement->inSameDirectionWithInput = false;
  rig.movement->CheckVelocityDirectionWithInput(1);
  rig.movement->Engine(1);
  rig.movement->Engine(0);
  EXPECT_FALSE(rig.movement->inSameDirectionWithInput);

  // A wheel part without physics wheels brakes as one in the air, and the others still brake.
  WheelController* bare = world->CreateObject("Bare Wheel")->AddComponent<WheelController>();
  int forces = 0;
  bare->OnForce.AddListener([&forces] { ++forces; });
  TruckManager* record = PlayerRecord();
  std::vector<eng::Handle<WheelController>> wheels{eng::Handle<WheelController>(bare)};
  for (const auto& w : record->WheelControllers()) wheels.push_back(w);
  record->SetReference(wheels);
  TruckController* controller = record->GetTruckController();
  controller->GetMovement()->Engine(0);
  EXPECT_EQ(forces, 1);
  for (const auto& w : record->WheelControllers())
    for (const auto& c : w->GetWheelColliders()) EXPECT_GE(c->brakeTorque(), 0);

  // A controller without input does not drive; the enemy's driving without a body stands still.
  controller->input.Reset(nullptr);
  Steps(5);
  TruckInputAI* ai = dynamic_cast<TruckInputAI*>(EnemyRecord()->GetTruckController()->GetInput());
  ASSERT_NE(ai, nullptr);
  ai->horizontalInput = 0.7f;
  ai->inputChangeTime = 0;
  PlayerRecord()->SetReference(static_cast<GameItem*>(nullptr));
  ai->Run();
  EXPECT_FLOAT_EQ(ai->horizontalInput, 0);
}

// ---- the enemy's driving

TEST_F(TruckDriveTest, TheEnemysThrottleIsDrawnFromTheRangeWhereTheTrucksStand) {
  StartFight(kSixParts, 5);
  TruckInputAI* ai = dynamic_cast<TruckInputAI*>(EnemyRecord()->GetTruckController()->GetInput());
  ASSERT_NE(ai, nullptr);
  ai->gameObject()->GetComponent<TruckController>()->SetEnabled(false);  // the test runs it
  // Stand-ins for both bodies, at x the test chooses.
  GameItem* playerBody = MakePart(T::Body);
  GameItem* enemyBody = MakePart(T::Body);
  for (GameItem* b : {playerBody, enemyBody}) {
    auto* rb = b->gameObject()->AddComponent<eng::Rigidbody>();
    rb->SetIsKinematic(true);
    b->Rb.Reset(rb);
  }
  PlayerRecord()->SetReference(playerBody);
  EnemyRecord()->SetReference(enemyBody);
  Steps(1);

  struct Case {
    const char* name;
    float p, e;
    std::optional<float> remote;  // aggressiveness sent from afar
    int level;
    float u;  // the close range's coin
    float lo, hi, hold;
  };
  const Case cases[] = {
      {"far, no remote values", 0, 6, std::nullopt, 5, 0, 0.2f, 1, 2},
      {"level with the player", 3, 3, 0.4f, 5, 0, -1, -0.4f, 1},
      {"passed the player", 5, 2, 0.4f, 5, 0, -1, -0.4f, 1},
      {"close, coin above a half", 0, 4, 0.4f, 5, 0.6f, -0.4f, 1, 1.5f},
      {"close, coin at a half", 0, 4, 0.4f, 5, 0.5f, -1, 0.4f, 1},
      {"early level: a quarter", 0, 6, std::nullopt, 4, 0, 0.05f, 0.25f, 2},
      {"remote above 1 held to 1", 0, 6, 3.0f, 5, 0, 1, 1, 2},
      {"remote below 0 held to 0", 0, 6, -2.0f, 5, 0, 0, 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetLevel(c.level);
    VornFirebaseManager::EnemyHPResponse.reset();
    if (c.remote) {
      VornFirebaseManager::EnemyHPResponse.emplace();
      VornFirebaseManager::EnemyHPResponse->enemyAgressiveValue = *c.remote;
    }
    playerBody->Rb->transform()->SetPosition(Vector3(c.p, 60, 0));
    enemyBody->Rb->transform()->SetPosition(Vector3(c.e, 60, 0));
    Steps(1);
    ASSERT_NEAR(enemyBody->Rb->position().x - playerBody->Rb->position().x, c.e - c.p, 1e-4f);
    for (uint64_t seed = 1; seed <= 40; ++seed) {
      // The close range tosses a coin before its draw: find a seed that gives this case's coin.
      eng::Random::InitState(seed);
      if (c.p < c.e && c.e - c.p <= 5) {
        const float u = eng::Random::Range(0.0f, 1.0f);
        if ((u > 0.5f) != (c.u > 0.5f)) continue;
      }
      eng::Random::InitState(seed);
      ai->inputChangeTime = 0;
      ai->Run();
      const float now = eng::Time::time();
      EXPECT_NEAR(ai->inputChangeTime, now + c.hold, 1e-4f);
      EXPECT_GE(ai->horizontalInput, c.lo - 1e-5f);
      EXPECT_LE(ai->horizontalInput, c.hi + 1e-5f);
      const float held = ai->horizontalInput;
      ai->Run();  // within the hold nothing changes
      EXPECT_FLOAT_EQ(ai->horizontalInput, held);
    }
  }

  // Disabled: 0 and the timer kept; enabled again, it rolls once the old time has passed.
  ai->inputChangeTime = eng::Time::time() + 0.5f;
  const float until = ai->inputChangeTime;
  ai->Disable();
  ai->Run();
  EXPECT_FLOAT_EQ(ai->horizontalInput, 0);
  EXPECT_FLOAT_EQ(ai->inputChangeTime, until);
  ai->Enable();
  Seconds(0.6);
  ai->Run();
  EXPECT_GT(ai->inputChangeTime, until);
}

}  // namespace
