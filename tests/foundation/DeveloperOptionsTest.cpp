// The tuning options: the option controls' keys and stored values, the run's asset in the game
// scene with the overrides the developer panel stored, and the asset when its content is bad.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Content.hpp"
#include "engine/core/Storage.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/ui/Selectable.hpp"
#include "foundation/DeveloperOptions.hpp"
#include "tests/foundation/GameFixture.hpp"
#include "truck/driving/CollisionManager.hpp"
#include "truck/driving/TruckManager.hpp"
#include "truck/driving/TruckPhysicsSettings.hpp"

namespace {

using Vornik::BoolOptionValue;
using Vornik::DeveloperOptions;
using Vornik::FloatOptionValue;
using Vornik::OptionsValueScriptable;

class OptionControls : public ::testing::Test {
 protected:
  qvtest::GameFixture f;
  eng::Object* holder = f.world->CreateObject("Panel");

  BoolOptionValue* Bool(const std::string& name, bool defaultValue, std::vector<bool>* raised = nullptr) {
    return BoolOptionValue::Create(holder->transform(), name, defaultValue, [raised](bool v) {
      if (raised) raised->push_back(v);
    });
  }
  FloatOptionValue* Float(const std::string& name, float defaultValue, std::vector<float>* raised = nullptr) {
    return FloatOptionValue::Create(holder->transform(), name, defaultValue, [raised](float v) {
      if (raised) raised->push_back(v);
    });
  }
};

// A bool option reads the integer under its key: only 1 is on; a text, or nothing, gives its default.
TEST_F(OptionControls, ABoolOptionLoadsItsStoredIntegerAndStoresItsChanges) {
  struct Case {
    const char* what;
    std::optional<int> storedInt;
    const char* storedText;
    bool defaultValue, expected;
  };
  const Case cases[] = {
      {"1", 1, nullptr, false, true},          {"0", 0, nullptr, true, false},
      {"2", 2, nullptr, true, false},          {"nothing, default on", std::nullopt, nullptr, true, true},
      {"nothing, default off", std::nullopt, nullptr, false, false},
      {"a text", std::nullopt, "yes", true, true},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string name = "Bool Option " + std::to_string(n++);
    const std::string key = BoolOptionValue::KeyFor(name);
    if (c.storedInt) eng::Storage::SetInt(key, *c.storedInt);
    if (c.storedText) eng::Storage::SetString(key, c.storedText);
    std::vector<bool> raised;
    BoolOptionValue* option = Bool(name, c.defaultValue, &raised);
    f.Frames(1);
    option->Load();
    EXPECT_EQ(option->Value(), c.expected);
    EXPECT_EQ(raised, std::vector<bool>{c.expected});
  }

  std::vector<bool> raised;
  BoolOptionValue* option = Bool("Round Trip", false, &raised);
  f.Frames(1);
  option->OnValueChanged(true);
  EXPECT_EQ(eng::Storage::GetInt("Round_Trip_Key", -1), 1);
  option->OnValueChanged(false);
  EXPECT_EQ(eng::Storage::GetInt("Round_Trip_Key", -1), 0);
  option->OnValueChanged(true);
  BoolOptionValue* again = Bool("Round Trip", false);
  f.Frames(1);
  again->Load();
  EXPECT_TRUE(again->Value());
  EXPECT_EQ(raised, (std::vector<bool>{true, false, true}));
}

// A float option reads the float under its key (its default for nothing, a text or an integer),
// and a typed number counts only when the whole text is one finite number.
TEST_F(OptionControls, AFloatOptionLoadsItsStoredFloatAndTakesOnlyWholeNumbers) {
  std::vector<float> raised;
  FloatOptionValue* option = Float("Max Force Limit", 7.5f, &raised);
  f.Frames(1);
  option->Load();
  EXPECT_EQ(option->Value(), 7.5f);
  EXPECT_EQ(raised, std::vector<float>{7.5f});
  EXPECT_EQ(option->DisplayText(), "Max Force Limit:7.50");

  struct Typed {
    const char* text;
    std::optional<float> taken;
  };
  const Typed typed[] = {{"2.5", 2.5f},      {" -3 ", -3.0f},   {"+4", 4.0f},       {"1e3", 1000.0f},
                         {"", std::nullopt}, {"  ", std::nullopt}, {"abc", std::nullopt},
                         {"2.5abc", std::nullopt}, {"2,5", std::nullopt}, {"nan", std::nullopt},
                         {"inf", std::nullopt}, {"-infinity", std::nullopt}, {"1e999", std::nullopt},
                         {"+-1", std::nullopt}, {"1 2", std::nullopt}};
  for (const Typed& t : typed) {
    SCOPED_TRACE(std::string("typed \"") + t.text + "\"");
    const float before = option->Value();
    const float storedBefore = eng::Storage::GetFloat("Max_Force_Limit_Key", -1);
    raised.clear();
    option->OnEndEdit(t.text);
    EXPECT_EQ(option->Value(), t.taken.value_or(before));
    EXPECT_EQ(eng::Storage::GetFloat("Max_Force_Limit_Key", -1), t.taken.value_or(storedBefore));
    EXPECT_EQ(raised.size(), t.taken ? 1u : 0u);
  }
  option->OnSliderChanged(12.345f);
  EXPECT_EQ(option->DisplayText(), "Max Force Limit:12.35");

  // What was stored is what a new control of that name loads.
  FloatOptionValue* again = Float("Max Force Limit", 0);
  f.Frames(1);
  again->Load();
  EXPECT_EQ(again->Value(), 12.345f);

  for (const char* stored : {"text", "int"}) {
    SCOPED_TRACE(stored);
    const std::string name = std::string("Bad ") + stored;
    if (std::string(stored) == "text") eng::Storage::SetString(BoolOptionValue::KeyFor(name), "12.5");
    else eng::Storage::SetInt(BoolOptionValue::KeyFor(name), 12);
    FloatOptionValue* bad = Float(name, 3.0f);
    f.Frames(1);
    bad->Load();
    EXPECT_EQ(bad->Value(), 3.0f);
  }
}

// Controls made after the manager that loads them still load under their own keys: the keys are
// formed when the controls are made, not at their first frame.
TEST_F(OptionControls, ControlsLoadUnderTheirOwnKeysWhateverTheFirstFrameOrder) {
  eng::Storage::SetFloat("Gun_Damage_Force_Key", 11);
  eng::Storage::SetFloat("Rocket_Damage_Force_Key", 22);
  eng::Storage::SetInt("Body_Stable_Key", 1);
  auto* options = f.world->CreateObject("Developer Options")->AddComponent<DeveloperOptions>();
  options->optionsValueDatabase = std::make_shared<OptionsValueScriptable>();
  const eng::Handle<DeveloperOptions> self(options);
  options->optionValues.emplace_back(Float("Gun Damage Force", 0, nullptr));
  options->optionValues.emplace_back(Float("Rocket Damage Force", 0, nullptr));
  options->optionValues.emplace_back(Bool("Body Stable", false, nullptr));
  static_cast<FloatOptionValue*>(options->optionValues[0].Get())->OnValueUpdate.AddListener([self](float v) {
    self->Set_GunDamageForce(v);
  });
  static_cast<FloatOptionValue*>(options->optionValues[1].Get())->OnValueUpdate.AddListener([self](float v) {
    self->Set_RocketDamageForce(v);
  });
  static_cast<BoolOptionValue*>(options->optionValues[2].Get())->OnValueUpdate.AddListener([self](bool v) {
    self->Set_BodyStable(v);
  });
  f.Frames(1);
  EXPECT_EQ(options->optionsValueDatabase->GunDamageForce, 11);
  EXPECT_EQ(options->optionsValueDatabase->RocketDamageForce, 22);
  EXPECT_TRUE(options->optionsValueDatabase->IsBodyStable);
  EXPECT_EQ(options->optionValues[0]->GetName(), "Gun Damage Force:");
  EXPECT_FALSE(eng::Storage::HasKey(BoolOptionValue::kNewKey));
}

// A panel's widgets: found among the control's children, or set by the scene with its own key
// (kept) or without one (formed from the name, so panels never share the new-control key); the
// name is always the object's.
TEST_F(OptionControls, WidgetsAreFoundOrSetAndDriveTheControl) {
  f.world->BeginBuild();  // as a scene builder does: the creation steps run after it
  BoolOptionValue* found = Bool("Found Toggle", false);
  auto* childToggle = f.world->CreateObject("Toggle", found->transform())->AddComponent<eng::ui::Toggle>();
  auto* sceneKey = f.world->CreateObject("Scene Key")->AddComponent<BoolOptionValue>();
  sceneKey->toggle.Reset(f.world->CreateObject("Toggle 2")->AddComponent<eng::ui::Toggle>());
  sceneKey->playerPrefsKey = "my_own_key";
  auto* noKey = f.world->CreateObject("No Key")->AddComponent<BoolOptionValue>();
  noKey->toggle.Reset(f.world->CreateObject("Toggle 3")->AddComponent<eng::ui::Toggle>());
  f.world->EndBuild();
  f.Frames(1);

  EXPECT_TRUE(found->toggle == childToggle);
  EXPECT_EQ(found->playerPrefsKey, "Found_Toggle_Key");
  EXPECT_EQ(sceneKey->playerPrefsKey, "my_own_key");
  EXPECT_EQ(sceneKey->GetName(), "Scene Key:");
  EXPECT_EQ(noKey->playerPrefsKey, "No_Key_Key");

  found->Load();
  childToggle->SetIsOn(true);
  EXPECT_TRUE(found->Value());
  EXPECT_EQ(eng::Storage::GetInt("Found_Toggle_Key", -1), 1);
  found->OnValueChanged(false, true);
  EXPECT_FALSE(childToggle->isOn());

  // A control made outside a build (its creation step at once) finds widgets added later at Load.
  FloatOptionValue* late = Float("Late Slider", 1);
  auto* slider = f.world->CreateObject("Slider", late->transform())->AddComponent<eng::ui::Slider>();
  slider->maxValue = 10;
  late->Load();
  EXPECT_EQ(slider->value(), 1);
  slider->SetValue(4);
  EXPECT_EQ(late->Value(), 4);
  EXPECT_EQ(eng::Storage::GetFloat("Late_Slider_Key", -1), 4);
}

// Every field of an asset as numbers, in field order.
struct Numbers {
  std::vector<double> values;
  template <class T>
  void operator()(const char*, const T& v) {
    values.push_back(static_cast<double>(v));
  }
};
std::vector<double> Fields(const OptionsValueScriptable& asset) {
  Numbers n;
  QvFields(asset, n);
  return n.values;
}
// What the game scene's controls write: the asset's fields, then the player's drive and the
// truck-impact push.
std::vector<double> ControlledFields() {
  std::vector<double> values = Fields(DeveloperOptions::Value());
  const Vornik::QV::Truck::MovementData& drive = *DeveloperOptions::Instance()->movementData;
  for (const float v : {drive.bodyRbForce, drive.motorTorque, drive.brakeTorque, drive.maxSpeed, drive.wheelMassMax})
    values.push_back(v);
  const CollisionManager& impacts = *CollisionManager::Instance();
  for (const float v : {impacts.maxPower, impacts.forceLimit.x, impacts.forceLimit.y}) values.push_back(v);
  return values;
}

class DeveloperOptionsScene : public ::testing::Test {
 protected:
  DeveloperOptionsScene() { eng::Content::SetRoot(std::string(QV_SOURCE_DIR) + "/content"); }
  ~DeveloperOptionsScene() override { eng::Content::SetRoot(root); }
  const std::string root = eng::Content::Root();
  qvtest::GameFixture f;
  void StartGameScene() {
    Vornik::RegisterGameScenes();
    f.world->LoadSceneNow(Vornik::kGameSceneName);
    f.Frames(3);
  }
};

// The game scene's asset is the shipped one with the stored overrides written in; it is the run's
// one asset, so what the setters wrote outlives a scene reload. The drive and impact overrides
// reach the player's drive asset and the impact push.
TEST_F(DeveloperOptionsScene, TheSceneAppliesStoredOverridesToTheRunsAsset) {
  const std::shared_ptr<OptionsValueScriptable> shipped = DeveloperOptions::Load();
  eng::Storage::SetFloat("Max_Force_Limit_Key", 1234);
  eng::Storage::SetInt("Thorns_Enable_Key", 0);
  eng::Storage::SetFloat("Motor_Torque_Key", 777);
  eng::Storage::SetFloat("Wheel_Mass_Key", 55);
  eng::Storage::SetFloat("Max_Impact_Limit_X_Key", 3);
  StartGameScene();
  const OptionsValueScriptable& value = DeveloperOptions::Value();
  EXPECT_EQ(value.MaxForceLimit, 1234);
  EXPECT_FALSE(value.IsThornsEnable);
  EXPECT_EQ(value.GunDamageForce, shipped->GunDamageForce);
  EXPECT_TRUE(value.IsBodyStable);
  EXPECT_FLOAT_EQ(DeveloperOptions::GetMissile_HittedItemPercent(), shipped->MissileHittedItemForcePercent * 0.01f);

  // The player's drive and the truck-impact push take theirs too; what nothing overrides keeps
  // the scene's value.
  const Vornik::QV::Truck::MovementData& drive = *DeveloperOptions::Instance()->movementData;
  EXPECT_EQ(drive.motorTorque, 777);
  EXPECT_EQ(drive.wheelMassMax, 55);
  EXPECT_EQ(drive.brakeTorque, Vornik::QV::Truck::MovementData{}.brakeTorque);
  EXPECT_EQ(CollisionManager::Instance()->forceLimit.x, 3);
  EXPECT_FLOAT_EQ(CollisionManager::Instance()->maxPower, 0.1f);

  DeveloperOptions::Instance()->Set_GunDamageForce(77);
  f.world->LoadSceneNow(Vornik::kGameSceneName);
  f.Frames(2);
  EXPECT_EQ(DeveloperOptions::Value().GunDamageForce, 77);
  EXPECT_EQ(DeveloperOptions::Value().MaxForceLimit, 1234);
}

// Each control of the scene writes a field of its own: moving every control to a different value
// leaves every value in exactly one field.
TEST_F(DeveloperOptionsScene, EachControlOfTheSceneWritesAFieldOfItsOwn) {
  StartGameScene();
  DeveloperOptions* options = DeveloperOptions::Instance();
  ASSERT_NE(options, nullptr);
  std::set<std::string> keys;
  double next = 1000;
  std::vector<double> expected;
  const std::vector<double> before = ControlledFields();
  for (const auto& control : options->optionValues) {
    ASSERT_TRUE(control);
    keys.insert(control->playerPrefsKey);
    if (auto* f32 = dynamic_cast<FloatOptionValue*>(control.Get())) {
      f32->OnSliderChanged(static_cast<float>(next));
      expected.push_back(next++);
    } else if (auto* b = dynamic_cast<BoolOptionValue*>(control.Get())) {
      b->OnValueChanged(!b->Value());
    }
  }
  EXPECT_EQ(keys.size(), options->optionValues.size());
  EXPECT_EQ(options->optionValues.size(), before.size());
  std::vector<double> after = ControlledFields();
  for (size_t i = 0; i < after.size(); ++i) EXPECT_NE(after[i], before[i]) << "field " << i << " was not written";
  std::multiset<double> written(after.begin(), after.end());
  for (double v : expected) EXPECT_EQ(written.count(v), 1u) << v;
}

// A missing or unreadable tuning asset is logged and every option reads off.
TEST(TuningAsset, MissingOrCorruptContentGivesANewAssetAndALogLine) {
  qvtest::GameFixture f;
  const std::string shippedRoot = eng::Content::Root();
  const std::filesystem::path root = f.folder / "content";
  std::filesystem::create_directories(root / "Options");
  eng::Content::SetRoot(root.string());
  for (const char* text : {static_cast<const char*>(nullptr), "{\"IsThornsEnable\": tru", "[1, 2]"}) {
    SCOPED_TRACE(text ? text : "missing");
    f.log.clear();
    if (text) std::ofstream(root / "Options" / "OptionsValue.json") << text;
    const auto asset = DeveloperOptions::Load();
    ASSERT_NE(asset, nullptr);
    EXPECT_EQ(Fields(*asset), Fields(OptionsValueScriptable{}));
    for (double v : Fields(*asset)) EXPECT_EQ(v, 0);
    EXPECT_TRUE(f.Logged("The tuning options Options/OptionsValue cannot be read"));
  }
  // An empty object reads, but not silently: the asset is named with the keys it lacks.
  f.log.clear();
  std::ofstream(root / "Options" / "OptionsValue.json") << "{}";
  EXPECT_EQ(Fields(*DeveloperOptions::Load()), Fields(OptionsValueScriptable{}));
  EXPECT_TRUE(f.Logged("Content asset \"Options/OptionsValue\" lacks the keys IsBodyStable, IsWeaponsStuckEnable"));
  eng::Content::SetRoot(shippedRoot);
}

// Gravity follows the option only under the newer part dynamics, and only in y.
TEST(TuningGravity, UpdatePhysicsGravityChangesOnlyYAndNothingUnderTheOlderDynamics) {
  qvtest::GameFixture f;
  auto* settings = f.world->CreateObject("Settings")->AddComponent<Vornik::QV::Truck::TruckPhysicsSettings>();
  settings->physicsSettings = std::make_shared<Vornik::QV::Truck::QVPhysicsSettingsValuesScriptable>();
  f.Frames(1);
  eng::Physics::SetGravity({1, -9.81f, 2});
  DeveloperOptions::UpdatePhysicsGravity(-20);
  EXPECT_EQ(eng::Physics::gravity(), eng::Vector3(1, -20, 2));

  settings->Set_Gravity(-5);  // the newer dynamics: the asset only
  EXPECT_EQ(settings->physicsSettings->Gravity, -5);
  EXPECT_EQ(eng::Physics::gravity(), eng::Vector3(1, -20, 2));
  settings->Set_UseOldPhysicsDynamicSystem(true);  // takes the asset's gravity at once
  EXPECT_EQ(eng::Physics::gravity(), eng::Vector3(1, -5, 2));
  DeveloperOptions::UpdatePhysicsGravity(-30);
  EXPECT_EQ(eng::Physics::gravity(), eng::Vector3(1, -5, 2));
  settings->Set_Gravity(-7);
  EXPECT_EQ(eng::Physics::gravity(), eng::Vector3(1, -7, 2));
}

}  // namespace
