#pragma once
// Touches on the interface. Each finger (the mouse acts as one) is followed from its touch-down:
//  - down: the topmost touchable graphic under it is found; the nearest object from it upward
//    that takes pointer-down gets it, and becomes the press; the nearest that takes drags is
//    remembered;
//  - moved past the drag threshold: that object gets begin-drag, then drag on every move;
//  - up: the press gets pointer-up, and a click when the finger rose over an object whose click
//    taker is the press (and no drag took the press over); a dragging object gets end-drag.
// Handlers are components that derive from the handler interfaces below (a widget or an
// EventTrigger). A touch that lands on any touchable graphic stays with the interface:
// IsPointerOverWidget tells the game's own touch input to leave it alone.
#include <functional>
#include <vector>

#include "engine/core/Event.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"

namespace eng::ui {

class Graphic;

struct PointerEventData {
  int pointerId = 0;         // the finger id of the touch
  Vector2 position;          // screen pixels
  Vector2 delta;             // since the last event of this pointer
  Vector2 pressPosition;
  Handle<Object> pointerEnter;  // the topmost touchable object under the pointer
  Handle<Object> pointerPress;  // the object that took the press
  Handle<Object> pointerDrag;   // the object that takes the drag
  bool dragging = false;
  bool useDragThreshold = true;  // a drag taker may clear it (see IInitializePotentialDragHandler)
  bool eligibleForClick = false;
  int clickCount = 0;
  float clickTime = 0;  // real seconds
  bool used = false;
};

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& e) = 0;
};
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& e) = 0;
};
// Told at touch-down that it may get the drag; controls that follow the finger at once (a
// joystick, a slider) clear useDragThreshold there.
class IInitializePotentialDragHandler {
 public:
  virtual ~IInitializePotentialDragHandler() = default;
  virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& e) = 0;
};
// Selection: the pressed selectable becomes the selected object (input fields edit while they are).
class ISelectHandler {
 public:
  virtual ~ISelectHandler() = default;
  virtual void OnSelect() = 0;
  virtual void OnDeselect() = 0;
};

enum class EventTriggerType { PointerDown, PointerUp, PointerClick, BeginDrag, Drag, EndDrag };

// Calls listeners per pointer event kind; entries are added and cleared at run time.
class EventTrigger : public Component,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler {
 public:
  struct Entry {
    EventTriggerType eventID = EventTriggerType::PointerDown;
    Event<PointerEventData&> callback;
  };
  EventTrigger();

  std::vector<Entry> triggers;
  // A new entry with one listener; returns the listener's id in the entry's event.
  ListenerId Add(EventTriggerType type, std::function<void(PointerEventData&)> fn);
  void Clear() { triggers.clear(); }

  void OnPointerDown(PointerEventData& e) override { Raise(EventTriggerType::PointerDown, e); }
  void OnPointerUp(PointerEventData& e) override { Raise(EventTriggerType::PointerUp, e); }
  void OnPointerClick(PointerEventData& e) override { Raise(EventTriggerType::PointerClick, e); }
  void OnBeginDrag(PointerEventData& e) override { Raise(EventTriggerType::BeginDrag, e); }
  void OnDrag(PointerEventData& e) override { Raise(EventTriggerType::Drag, e); }
  void OnEndDrag(PointerEventData& e) override { Raise(EventTriggerType::EndDrag, e); }

 private:
  void Raise(EventTriggerType type, PointerEventData& e);
};

class EventSystem {
 public:
  // Pixels a finger moves from its press before a drag begins.
  static float dragThreshold();
  static void SetDragThreshold(float pixels);

  // The topmost touchable graphic's object at a screen point (current World), or none.
  static Object* Raycast(Vector2 screenPoint);
  // Every touchable graphic's object under the point, topmost first.
  static std::vector<Object*> RaycastAll(Vector2 screenPoint);
  static bool IsPointOverWidget(Vector2 screenPoint) { return Raycast(screenPoint) != nullptr; }
  // The finger went down on the interface (and is still down), so the game should ignore it.
  // -1 asks about any finger down.
  static bool IsPointerOverWidget(int fingerId = -1);

  // Sends one pointer event to the nearest handler of its kind at or above `target`. A begin-drag
  // handed to another object this way also hands it the rest of the drag of that pointer (a
  // scroll view taking over a drag that began on a card). Returns the object that took it.
  static Object* Execute(Object* target, EventTriggerType type, PointerEventData& data);

  static Object* selected();
  static void SetSelected(Object* object);

  // Hands out this frame's touches now (the frame does this after input; tests may call it).
  static void ProcessTouches();
  // Whether handing out this frame's touches looks at the widgets: a finger that went down,
  // lifted, moved or vanished does; one held still does not.
  static bool TouchesLookAtWidgets();
  // Forgets every pointer and the selection.
  static void Reset();
};

// The nearest active object at or above `object` with an enabled component of kind T.
template <class T>
Object* HandlerObject(Object* object) {
  for (Object* o = object; o; o = o->transform().parent() ? o->transform().parent()->gameObject() : nullptr) {
    if (!o->activeInHierarchy()) continue;
    for (auto& c : o->components())
      if (c->enabled() && !c->IsDestroying() && dynamic_cast<T*>(c.get())) return o;
  }
  return nullptr;
}

// Calls fn on every enabled component of kind T on `object` (a button and an event trigger on one
// object both hear a press); false when there was none.
template <class T, class F>
bool ExecuteOn(Object* object, F&& fn) {
  if (!object || !object->activeInHierarchy()) return false;
  Handle<Object> alive(object);
  std::vector<Handle<Component>> found;
  for (auto& c : object->components())
    if (c->enabled() && !c->IsDestroying() && dynamic_cast<T*>(c.get())) found.emplace_back(c.get());
  for (auto& h : found) {
    if (!alive || !h) continue;  // an earlier handler may destroy the object or this component
    if (auto* t = dynamic_cast<T*>(h.Get())) fn(*t);
  }
  return !found.empty();
}

}  // namespace eng::ui
