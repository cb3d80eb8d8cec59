/*
 * Keeps the edited string in text_ and turns key presses into changes of it while focused_ is set.
 * A click or selection sets the focus when the field is interactable; deselection, Return, Escape,
 * disabling or losing interactability clears it and raises onEndEdit. Update builds a candidate
 * string from the frame's keys and hands it to SetText, which filters, stores and shows it and
 * raises onValueChanged.
 */
#include "engine/ui/InputField.hpp"

#include <utility>

#include "engine/core/Input.hpp"
#include "engine/ui/Graphic.hpp"

namespace eng::ui {

namespace {

// The character a key types, or 0.
char KeyChar(KeyCode k, bool shift) {
  if (k >= KeyCode::A && k <= KeyCode::Z)
    return static_cast<char>((shift ? 'A' : 'a') + (static_cast<int>(k) - static_cast<int>(KeyCode::A)));
  if (k >= KeyCode::Alpha0 && k <= KeyCode::Alpha9)
    return static_cast<char>('0' + (static_cast<int>(k) - static_cast<int>(KeyCode::Alpha0)));
  switch (k) {
    case KeyCode::Space: return ' ';
    case KeyCode::Period: return '.';
    case KeyCode::Comma: return ',';
    case KeyCode::Minus: return '-';
    case KeyCode::Plus: return '+';
    case KeyCode::Slash: return '/';
    default: return 0;
  }
}

}  // namespace

InputField::InputField() { wantsUpdate_ = true; }

std::string InputField::Filter(const std::string& in) const {
  std::string out;
  bool dot = false;
  for (char c : in) {
    // Counts accepted characters, so rejected ones use up none of the limit.
    if (characterLimit > 0 && static_cast<int>(out.size()) >= characterLimit) break;
    switch (contentType) {
      case ContentType::Standard: out.push_back(c); break;
      case ContentType::IntegerNumber:
        if ((c >= '0' && c <= '9') || (c == '-' && out.empty())) out.push_back(c);
        break;
      case ContentType::DecimalNumber:
        // A comma is stored as a dot and later separators are dropped: "1,5.2" becomes "1.52". A
        // minus passes only as the first character.
        if ((c >= '0' && c <= '9') || (c == '-' && out.empty())) out.push_back(c);
        else if ((c == '.' || c == ',') && !dot) {
          dot = true;
          out.push_back('.');
        }
        break;
    }
  }
  return out;
}

void InputField::SetText(std::string t) {
  std::string f = Filter(t);
  // Compared after filtering, so a key the filter rejects raises no event.
  if (f == text_) return;
  text_ = std::move(f);
  Show();
  onValueChanged.Invoke(text_);
}

void InputField::SetTextWithoutNotify(std::string t) {
  text_ = Filter(t);
  Show();
}

void InputField::Show() {
  if (Text* t = textComponent.Get()) t->text = text_;
  if (Text* p = placeholder.Get(); p && p->enabled() != text_.empty()) p->SetEnabled(text_.empty());
}

void InputField::ActivateInputField() {
  if (!IsInteractable()) return;
  focused_ = true;
  if (EventSystem::selected() != gameObject()) EventSystem::SetSelected(gameObject());
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  // Cleared before the event, so a nested call returns early and an edit ends once.
  focused_ = false;
  onEndEdit.Invoke(text_);
}

void InputField::OnPointerClick(PointerEventData&) { ActivateInputField(); }
void InputField::OnSelect() { ActivateInputField(); }
void InputField::OnDeselect() { DeactivateInputField(); }

void InputField::OnDisable() {
  Selectable::OnDisable();
  DeactivateInputField();
}

void InputField::Update() {
  if (!focused_) return;
  if (!IsInteractable()) {
    DeactivateInputField();
    return;
  }
  if (Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::Escape)) {
    // Ends the edit before deselecting: an OnDeselect that follows finds focused_ false. The
    // selection is left alone if an onEndEdit listener has already moved it.
    DeactivateInputField();
    if (EventSystem::selected() == gameObject()) EventSystem::SetSelected(nullptr);
    return;
  }
  std::string next = text_;
  // Backspace goes first, so a key pressed in the same frame can take the freed place at the
  // limit.
  if (Input::GetKeyDown(KeyCode::Backspace) && !next.empty()) next.pop_back();
  const bool shift = Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift);
  for (int k = 1; k < static_cast<int>(KeyCode::Count); ++k)
    if (Input::GetKeyDown(static_cast<KeyCode>(k)))
      if (char c = KeyChar(static_cast<KeyCode>(k), shift)) next.push_back(c);
  if (next != text_) SetText(std::move(next));
}

void InputField::LateUpdate() {
  Show();
  ApplyTint();
}

}  // namespace eng::ui
