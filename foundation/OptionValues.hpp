#pragma once
// The developer options' controls. Each keeps one value under its own per-user key and hands it,
// on Load and on every change, to its OnValueUpdate listeners, which the scene binds to one
// setter of the tuning or physics-settings asset. A control works without widgets; a developer
// panel shows it by setting its widget references before the scene's creation step, or by making
// the widgets children of the control's object.
//
// The key is formed in the creation step, before anyone can Load: from the object's name ("Body
// Return Force" keeps its value under "Body_Return_Force_Key") unless the scene set a widget
// reference and a key of its own. So no two controls share a key, whatever order their first
// frames run in.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Event.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/Object.hpp"

namespace eng::ui {
class Toggle;
class Slider;
class InputField;
class Text;
}  // namespace eng::ui

namespace Vornik {

class BaseOptionValue : public eng::Component {
 public:
  static constexpr const char* kNewName = "Options Name";
  static constexpr const char* kNewKey = "Player Prefs Save Key";

  BaseOptionValue() { wantsUpdate_ = wantsLateUpdate_ = wantsFixedUpdate_ = false; }

  std::string playerPrefsKey = kNewKey;

  const std::string& GetName() const { return _name; }
  // Reads the stored value (or the default), shows it and hands it to the listeners.
  virtual void Load() = 0;

  // The key a control on an object of this name keeps its value under.
  static std::string KeyFor(std::string_view objectName);

 protected:
  std::string _name = kNewName;

  void Awake() override { Prepare(); }
  // Forms name and key once, finding the widgets among the children when the scene set none.
  void Prepare();
  virtual bool HasWidgets() const = 0;
  virtual void FindWidgetsInChildren() = 0;

 private:
  bool prepared_ = false;
};

class BoolOptionValue : public BaseOptionValue {
 public:
  eng::Handle<eng::ui::Toggle> toggle;
  bool defaultValue = false;
  bool value = false;
  eng::Event<bool> OnValueUpdate;

  bool Value() const { return value; }
  bool GetDefaultValue() const { return defaultValue; }

  // Stored as the integer 1 for on; anything else stored reads as off.
  void Load() override;
  // The toggle's listener: stores, remembers and hands on the value.
  void OnValueChanged(bool _value);
  // The same, then moves the toggle without raising its change event when asked.
  void OnValueChanged(bool _value, bool changeToggleWithoutNotification);

  // A control on a new child object of parent named objectName, its update bound to onValueUpdate.
  static BoolOptionValue* Create(eng::Transform& parent, const std::string& objectName, bool _defaultValue,
                                 std::function<void(bool)> onValueUpdate);

 protected:
  bool HasWidgets() const override { return static_cast<bool>(toggle); }
  void FindWidgetsInChildren() override;
};

class FloatOptionValue : public BaseOptionValue {
 public:
  eng::Handle<eng::ui::Text> tmp_Info;
  eng::Handle<eng::ui::InputField> tmp_InputField;
  eng::Handle<eng::ui::Slider> slider;
  float defaultValue = 0;
  float value = 0;
  eng::Event<float> OnValueUpdate;

  float Value() const { return value; }
  float GetDefaultValue() const { return defaultValue; }

  void Load() override;
  // The stored value, or the default when nothing usable is stored; changes nothing.
  float StoredValue();
  // A typed number: empty, blank or anything but one finite number is ignored.
  void OnEndEdit(std::string_view text);
  void OnSliderChanged(float v);

  // The whole text as one finite number in the C locale, surrounding blanks allowed; none for
  // anything else (trailing text, NaN, infinity, out of range).
  static std::optional<float> ParseNumber(std::string_view text);
  // "<name><value with two decimals>", the label's text.
  std::string DisplayText() const;

  static FloatOptionValue* Create(eng::Transform& parent, const std::string& objectName, float _defaultValue,
                                  std::function<void(float)> onValueUpdate);

 protected:
  bool HasWidgets() const override { return static_cast<bool>(tmp_Info); }
  void FindWidgetsInChildren() override;

 private:
  void Take(float v);
  void Refresh();
};

}  // namespace Vornik
