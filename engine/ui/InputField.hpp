#pragma once
// A one-line text entry. Pressing it selects it and starts editing; typed keys (letters, digits,
// space, '.', ',', '-', '+', '/'; Shift for capitals) go in, Backspace takes the last character
// out, Return or selecting anything else ends the edit, which raises onEndEdit with the text.
// The content type filters what may be typed: whole numbers or decimal numbers.
#include <string>

#include "engine/core/Event.hpp"
#include "engine/core/Handle.hpp"
#include "engine/ui/Selectable.hpp"

namespace eng::ui {

class Text;

class InputField : public Selectable, public IPointerClickHandler, public ISelectHandler {
 public:
  enum class ContentType { Standard, IntegerNumber, DecimalNumber };
  InputField();

  Handle<Text> textComponent;  // shows the text
  Handle<Text> placeholder;    // shown while the text is empty
  ContentType contentType = ContentType::Standard;
  int characterLimit = 0;  // 0: no limit
  Event<const std::string&> onValueChanged;
  Event<const std::string&> onEndEdit;

  const std::string& text() const { return text_; }
  void SetText(std::string text);  // filtered and limited; raises onValueChanged on change
  void SetTextWithoutNotify(std::string text);
  bool isFocused() const { return focused_; }
  void ActivateInputField();
  void DeactivateInputField();  // ends the edit (onEndEdit) when editing

  void Update() override;
  void LateUpdate() override;
  void OnPointerClick(PointerEventData& e) override;
  void OnSelect() override;
  void OnDeselect() override;
  void OnDisable() override;

 private:
  std::string Filter(const std::string& text) const;
  void Show();
  std::string text_;
  bool focused_ = false;
};

}  // namespace eng::ui
