// The truck physics settings: the older systems switched off by level at the start of a game
// scene, the gravity that the part-dynamics switch hands on, and the asset when its content is bad.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "tests/truck/LogLines.hpp"
#include "tests/truck/TruckFixture.hpp"
#include "engine/core/Json.hpp"
#include "engine/physics/Physics.hpp"
#include "foundation/GameSetup.hpp"
#include "truck/driving/TruckPhysicsSettings.hpp"

namespace {

using Vornik::BoolOptionValue;
using Vornik::FloatOptionValue;
using Vornik::QV::Truck::QVPhysicsSettingsValuesScriptable;
using Vornik::QV::Truck::TruckPhysicsSettings;
using trucktest::TruckFixture;

constexpr const char* kMovementKey = "Use_Old_Movement_System_Key";
constexpr const char* kSuspensionKey = "Use_Old_Suspension_System_Key";
constexpr const char* kDynamicsKey = "Use_Old_Physics_Dynamic_System_Key";

class PhysicsSettingsTest : public TruckFixture {
 protected:
  // A new game scene's settings (a fresh World), as the scene builder makes them.
  TruckPhysicsSettings* NewScene() {
    world.reset();
    world = std::make_unique<eng::World>();
    world->SetClock(clock);
    world->BeginBuild();
    TruckPhysicsSettings* settings = Vornik::QV::Truck::AddTruckPhysicsSettings(*world);
    world->EndBuild();
    return settings;
  }
  void StoreOldSystemsOn() {
    for (const char* key : {kMovementKey, kSuspensionKey, kDynamicsKey}) eng::Storage::SetInt(key, 1);
  }
  const QVPhysicsSettingsValuesScriptable& Settings() const { return TruckPhysicsSettings::GetPhysicsSettings(); }
};

// With all three older systems stored on, the level decides which are switched off; an "off" is
// stored, so it holds at the next start too.
TEST_F(PhysicsSettingsTest, TheLevelSwitchesTheOlderSystemsOff) {
  struct Case {
    int level;
    bool movement, suspension, dynamics;  // still on
  };
  const Case cases[] = {{0, true, true, true},    {5, true, true, true},     {6, false, true, true},
                        {7, false, true, true},   {8, false, false, true},   {9, false, false, true},
                        {10, false, false, false}, {31, false, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    eng::Storage::ResetForTests();
    TruckPhysicsSettings::ResetForTests();
    StoreOldSystemsOn();
    SetLevel(c.level);
    NewScene();
    Frames(2);
    EXPECT_EQ(Settings().UseOldMovementSystem, c.movement);
    EXPECT_EQ(Settings().UseOldSuspensionSystem, c.suspension);
    EXPECT_EQ(Settings().UseOldPhysicsDynamicSystem, c.dynamics);
    EXPECT_EQ(eng::Storage::GetInt(kMovementKey), c.movement ? 1 : 0);
    EXPECT_EQ(eng::Storage::GetInt(kSuspensionKey), c.suspension ? 1 : 0);
    EXPECT_EQ(eng::Storage::GetInt(kDynamicsKey), c.dynamics ? 1 : 0);
  }
}

// The switch waits for the saved game's current level, then runs once.
TEST_F(PhysicsSettingsTest, TheSwitchWaitsForTheCurrentLevel) {
  StoreOldSystemsOn();
  Game().CurrentLevelData.reset();
  NewScene();
  Frames(5);
  EXPECT_TRUE(Settings().UseOldMovementSystem);
  SetLevel(12);
  Frames(2);
  EXPECT_FALSE(Settings().UseOldMovementSystem);
  EXPECT_FALSE(Settings().UseOldPhysicsDynamicSystem);
}

// At level 10 gravity takes the gravity option's stored value even when the option has not
// loaded it yet, its default when nothing is stored, and the asset's Gravity when there is no
// option.
TEST_F(PhysicsSettingsTest, TheDynamicsSwitchHandsOnTheGravityOptionsStoredValue) {
  struct Case {
    const char* what;
    bool option;
    bool stored;
    float expected;
  };
  const Case cases[] = {{"stored, not loaded", true, true, -20},
                        {"nothing stored", true, false, -12},
                        {"no option", false, false, -15}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    eng::Storage::ResetForTests();
    SetLevel(10);
    world.reset();
    world = std::make_unique<eng::World>();
    world->SetClock(clock);
    world->BeginBuild();
    auto* settings = world->CreateObject("Settings")->AddComponent<TruckPhysicsSettings>();
    settings->physicsSettings = std::make_shared<QVPhysicsSettingsValuesScriptable>();
    settings->physicsSettings->Gravity = -15;
    if (c.option) {
      // Not in optionValues: nothing loads it before the switch reads it.
      settings->gravityOption.Reset(FloatOptionValue::Create(settings->gameObject()->transform(), "Gravity", -12, {}));
      if (c.stored) eng::Storage::SetFloat("Gravity_Key", -20);
    }
    world->EndBuild();
    eng::Physics::SetGravity({0, -9.81f, 0});
    Frames(2);
    EXPECT_EQ(eng::Physics::gravity(), eng::Vector3(0, c.expected, 0));
  }
}

// A developer who turns the older movement on at level 8 keeps it for the rest of that game
// scene; the next game scene switches it off again.
TEST_F(PhysicsSettingsTest, ADeveloperTurningTheOldMovementOnKeepsItUntilTheNextGameScene) {
  SetLevel(8);
  Vornik::RegisterGameScenes();
  world->LoadSceneNow(Vornik::kGameSceneName);
  Frames(3);
  TruckPhysicsSettings* settings = TruckPhysicsSettings::Instance();
  ASSERT_NE(settings, nullptr);
  EXPECT_FALSE(Settings().UseOldMovementSystem);
  settings->oldMovementSystem->OnValueChanged(true);  // the panel's toggle
  Frames(120);
  EXPECT_TRUE(Settings().UseOldMovementSystem);
  EXPECT_EQ(eng::Storage::GetInt(kMovementKey), 1);

  world->LoadSceneNow(Vornik::kGameSceneName);
  Frames(3);
  EXPECT_FALSE(Settings().UseOldMovementSystem);
  EXPECT_EQ(eng::Storage::GetInt(kMovementKey), 0);
  EXPECT_EQ(eng::Physics::gravity(), eng::Vector3(0, -9.81f, 0));  // level 8 leaves gravity alone
}

// A missing or unreadable asset is logged and gives a new asset's values.
TEST_F(PhysicsSettingsTest, MissingOrCorruptContentGivesANewAssetAndALogLine) {
  const std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("qv-physics-content-" + std::to_string(::getpid()));
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root / "Options");
  eng::Content::SetRoot(root.string());
  const std::string fresh = eng::ToJson(QVPhysicsSettingsValuesScriptable{});
  for (const char* text : {static_cast<const char*>(nullptr), "{\"Gravity\": ", "\"Gravity\""}) {
    SCOPED_TRACE(text ? text : "missing");
    trucktest::LogLines log;
    if (text) std::ofstream(root / "Options" / "PhysicsSettings.json") << text;
    const auto asset = TruckPhysicsSettings::Load();
    ASSERT_NE(asset, nullptr);
    EXPECT_EQ(eng::ToJson(*asset), fresh);
    EXPECT_EQ(log.With("The truck physics settings Options/PhysicsSettings cannot be read").size(), 1u);
  }
  eng::Content::SetRoot(std::string(QV_SOURCE_DIR) + "/content");
  std::error_code ignored;
  std::filesystem::remove_all(root, ignored);
}

}  // namespace
