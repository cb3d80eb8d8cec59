/*
 * Ties each option's value to a storage key, to optional widgets and to listeners. Load brings the
 * stored value in, hooks the widgets up and notifies the listeners; a later edit is written to
 * storage first, then to the value, then passed on. Both directions go through Prepare first,
 * which settles the name and key once. The code here sets widgets without notification, so its own
 * updates do not come back as edits.
 */
#include "foundation/OptionValues.hpp"

#include <charconv>
#include <cmath>
#include <system_error>

#include "engine/core/Log.hpp"
#include "engine/core/Storage.hpp"
#include "engine/core/World.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/InputField.hpp"
#include "engine/ui/Selectable.hpp"

namespace Vornik {

// "Music Volume" gives "Music_Volume_Key". Objects with the same name get the same key and so
// share one stored value.
std::string BaseOptionValue::KeyFor(std::string_view objectName) {
  std::string key(objectName);
  for (char& c : key)
    if (c == ' ') c = '_';
  return key + "_Key";
}

void BaseOptionValue::Prepare() {
  if (prepared_) return;
  prepared_ = true;
  // Asked before the search below fills the handles, so that it tells only of widgets set
  // beforehand.
  const bool fromScene = HasWidgets();
  if (!fromScene) FindWidgetsInChildren();
  // A scene that set a widget but left the new-control name or key would make its controls share
  // "Player Prefs Save Key"; those get the object's name too.
  if (!fromScene || _name == kNewName) _name = name() + ":";
  if (!fromScene || playerPrefsKey == kNewKey) playerPrefsKey = KeyFor(name());
}

// ---- BoolOptionValue -------------------------------------------------------------------------

void BoolOptionValue::FindWidgetsInChildren() {
  if (!toggle) toggle.Reset(GetComponentInChildren<eng::ui::Toggle>(true));
}

void BoolOptionValue::Load() {
  Prepare();
  FindWidgetsInChildren();  // a panel may have added them after the creation step
  // Only a stored 1 reads as on; any other stored number is off, whatever the default.
  value = eng::Storage::GetInt(playerPrefsKey, defaultValue ? 1 : 0) == 1;
  if (eng::ui::Toggle* t = toggle.Get()) {
    t->SetIsOnWithoutNotify(value);
    // Removing this option's listener first keeps a repeated Load from handling one click twice.
    // The handle in the new listener makes the call do nothing once the option is gone.
    t->onValueChanged.RemoveListeners(this);
    t->onValueChanged.AddListener(this, [self = eng::Handle<BoolOptionValue>(this)](bool on) {
      if (self) self->OnValueChanged(on);
    });
  }
  OnValueUpdate.Invoke(value);
}

void BoolOptionValue::OnValueChanged(bool _value) {
  Prepare();
  eng::Storage::SetInt(playerPrefsKey, _value ? 1 : 0);
  value = _value;
  OnValueUpdate.Invoke(value);
}

// The toggle is moved silently, since its event would lead back to OnValueChanged and write and
// notify a second time.
void BoolOptionValue::OnValueChanged(bool _value, bool changeToggleWithoutNotification) {
  OnValueChanged(_value);
  if (changeToggleWithoutNotification)
    if (eng::ui::Toggle* t = toggle.Get()) t->SetIsOnWithoutNotify(_value);
}

BoolOptionValue* BoolOptionValue::Create(eng::Transform& parent, const std::string& objectName, bool _defaultValue,
                                         std::function<void(bool)> onValueUpdate) {
  eng::Object* o = parent.gameObject()->world().CreateObject(objectName, &parent);
  auto* option = o->AddComponent<BoolOptionValue>();
  option->defaultValue = _defaultValue;
  option->value = _defaultValue;
  option->OnValueUpdate.AddPersistentListener(std::move(onValueUpdate));
  return option;
}

// ---- FloatOptionValue ------------------------------------------------------------------------

void FloatOptionValue::FindWidgetsInChildren() {
  // Only the widgets the scene left unset: a panel may give a slider without a label.
  if (!tmp_Info) tmp_Info.Reset(GetComponentInChildren<eng::ui::Text>(true));
  if (!tmp_InputField) tmp_InputField.Reset(GetComponentInChildren<eng::ui::InputField>(true));
  if (!slider) slider.Reset(GetComponentInChildren<eng::ui::Slider>(true));
}

float FloatOptionValue::StoredValue() {
  Prepare();
  const float stored = eng::Storage::GetFloat(playerPrefsKey, defaultValue);
  // A NaN or infinity is replaced for this read only; the stored value stays until the next edit
  // overwrites it.
  if (std::isfinite(stored)) return stored;
  eng::Log::Warning("VORN| The developer option " + playerPrefsKey + " holds no number; it reads its default");
  return defaultValue;
}

void FloatOptionValue::Load() {
  value = StoredValue();
  FindWidgetsInChildren();  // a panel may have added them after the creation step
  const eng::Handle<FloatOptionValue> self(this);
  if (eng::ui::InputField* field = tmp_InputField.Get()) {
    field->onEndEdit.RemoveListeners(this);
    field->onEndEdit.AddListener(this, [self](const std::string& text) {
      if (self) self->OnEndEdit(text);
    });
  }
  if (eng::ui::Slider* s = slider.Get()) {
    s->onValueChanged.RemoveListeners(this);
    s->onValueChanged.AddListener(this, [self](float v) {
      if (self) self->OnSliderChanged(v);
    });
  }
  OnValueUpdate.Invoke(value);
  Refresh();
}

// Accepts the text only when all of it, apart from surrounding blanks, is one finite number: "
// +1.5 " gives 1.5, while "12abc" and "1,5" give none.
std::optional<float> FloatOptionValue::ParseNumber(std::string_view text) {
  constexpr std::string_view blanks = " \t\n\r\f\v";
  const size_t first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos) return std::nullopt;
  text = text.substr(first, text.find_last_not_of(blanks) - first + 1);
  // from_chars does not take a leading plus, so it is stripped here. A second sign must then be
  // refused, or "+-3" would read as -3.
  if (text.front() == '+') {
    text.remove_prefix(1);
    if (text.empty() || text.front() == '-' || text.front() == '+') return std::nullopt;
  }
  float parsed = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
  // from_chars stops quietly at the first character it cannot use, hence the end check, and it
  // accepts "inf" and "nan", hence the finite check.
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(parsed)) return std::nullopt;
  return parsed;
}

void FloatOptionValue::OnEndEdit(std::string_view text) {
  const std::optional<float> typed = ParseNumber(text);
  // Refused text changes neither the value nor the storage, and no listener is called.
  if (!typed) return;
  Take(*typed);
}

void FloatOptionValue::OnSliderChanged(float v) {
  if (!std::isfinite(v)) return;
  Take(v);
}

void FloatOptionValue::Take(float v) {
  Prepare();
  eng::Storage::SetFloat(playerPrefsKey, v);
  value = v;
  OnValueUpdate.Invoke(value);
  // Comes after the listeners, so if one of them changes the value again, the widgets end up
  // showing the latest one.
  Refresh();
}

std::string FloatOptionValue::DisplayText() const {
  char digits[64];
  // Two decimals are for display only: 1.256 shows as 1.26 while the value keeps its precision.
  // The largest float needs 39 digits before the point, so 64 characters are enough.
  const auto written = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 2);
  return _name + std::string(digits, written.ptr);
}

void FloatOptionValue::Refresh() {
  if (eng::ui::Text* label = tmp_Info.Get()) label->text = DisplayText();
  // The field is emptied after each accepted entry, as the label carries the current number.
  if (eng::ui::InputField* field = tmp_InputField.Get()) field->SetTextWithoutNotify("");
  if (eng::ui::Slider* s = slider.Get()) s->SetValueWithoutNotify(value);
}

FloatOptionValue* FloatOptionValue::Create(eng::Transform& parent, const std::string& objectName, float _defaultValue,
                                           std::function<void(float)> onValueUpdate) {
  eng::Object* o = parent.gameObject()->world().CreateObject(objectName, &parent);
  auto* option = o->AddComponent<FloatOptionValue>();
  option->defaultValue = _defaultValue;
  // The default goes straight into the field rather than through Take, so this step neither stores
  // it nor calls a listener.
  option->value = _defaultValue;
  option->OnValueUpdate.AddPersistentListener(std::move(onValueUpdate));
  return option;
}

}  // namespace Vornik
