/*
 * Turns each frame's touches into pointer events on widgets. A touch-down creates a record per
 * finger that remembers the press and drag takers; later moves and the lift are sent from that
 * record, not from a new search, except that a click also checks what lies under the finger at the
 * end. All state sits in one static object tied to the current World, so entry points that use the
 * pointers or the selection first check that the World is still the same. Handlers run in the
 * middle of these steps and may change the state, which is why many values are stored before a
 * call and read again after it.
 */
#include "engine/ui/EventSystem.hpp"

#include <algorithm>
#include <map>

#include "engine/core/Input.hpp"
#include "engine/core/World.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/UiTree.hpp"

namespace eng::ui {

namespace {

struct Pointer {
  PointerEventData data;
  bool overWidget = false;  // went down on a touchable graphic
  bool seen = false;        // in this frame's touch list
};

struct State {
  World* world = nullptr;
  std::weak_ptr<const void> worldLife;
  // A map keeps its entries in place when other fingers come and go, so a reference to one entry
  // outlasts changes to the others.
  std::map<int, Pointer> pointers;
  Handle<Object> selected;
  float dragThreshold = 10;
};

State& S() {
  static State s;
  return s;
}

// The pointers belong to one World; a new World (or a new one at the same address) starts clean.
void FollowWorld() {
  State& s = S();
  World* w = World::CurrentOrNull();
  // The token catches a new World that reuses the old address. Without a World this never returns
  // early, so the state is cleared on each call.
  if (w == s.world && !s.worldLife.expired() && w) return;
  s.pointers.clear();
  s.selected.Reset();
  s.world = w;
  s.worldLife = w ? w->LifeToken() : std::weak_ptr<const void>();
}

Pointer* Live(int id) {
  auto it = S().pointers.find(id);
  return it == S().pointers.end() ? nullptr : &it->second;
}

// Goes to the press object itself without searching upward; with no press it does nothing.
void SendUp(PointerEventData& d) {
  ExecuteOn<IPointerUpHandler>(d.pointerPress.Get(), [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
}

// Makes `target` the drag taker of this pointer. The record is changed before OnBeginDrag runs, so
// a handler that passes the drag on through Execute overwrites it and the later drag events follow
// the new taker. If the press is the target itself it stays set and still gets its pointer-up at
// the lift, but the click is off in both cases.
void BeginDragOn(Object* target, PointerEventData& d) {
  d.dragging = true;
  d.pointerDrag.Reset(target);
  if (d.pointerPress.Get() != target && d.pointerPress) {
    // The drag takes the press over: no click will follow.
    SendUp(d);
    d.pointerPress.Reset();
  }
  d.eligibleForClick = false;
  ExecuteOn<IBeginDragHandler>(target, [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
}

void Down(int id, Vector2 pos) {
  Pointer& p = S().pointers[id];
  p = Pointer{};
  // Without this the sweep at the end of ProcessTouches would cancel the new pointer in the same
  // frame.
  p.seen = true;
  PointerEventData& d = p.data;
  d.pointerId = id;
  d.position = d.pressPosition = pos;
  Object* hit = EventSystem::Raycast(pos);
  d.pointerEnter.Reset(hit);
  p.overWidget = hit != nullptr;
  // A touch on empty space drops the selection but stays on record, with no press or drag taker,
  // until it lifts.
  if (!hit) {
    EventSystem::SetSelected(nullptr);
    return;
  }
  Object* press = HandlerObject<IPointerDownHandler>(hit);
  Object* click = HandlerObject<IPointerClickHandler>(hit);
  Object* drag = HandlerObject<IDragHandler>(hit);
  // An object may take the start of a drag without taking the moves.
  if (!drag) drag = HandlerObject<IBeginDragHandler>(hit);
  // When nothing here can be selected this passes null, which clears the selection.
  EventSystem::SetSelected(HandlerObject<ISelectHandler>(hit));
  // With no pointer-down taker the click taker becomes the press, so that Up can match it for a
  // click.
  d.pointerPress.Reset(press ? press : click);
  d.pointerDrag.Reset(drag);
  d.eligibleForClick = true;
  // Sent before any move, so a taker that clears useDragThreshold has its drag start on the first
  // movement.
  if (drag)
    ExecuteOn<IInitializePotentialDragHandler>(drag, [&](IInitializePotentialDragHandler& h) {
      h.OnInitializePotentialDrag(d);
    });
  if (press) ExecuteOn<IPointerDownHandler>(press, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
}

void Move(Pointer& p, Vector2 pos) {
  PointerEventData& d = p.data;
  // A finger held still points at what it pointed at; the widgets are asked again when it moves.
  if (pos == d.position) {
    d.delta = Vector2::zero();
    return;
  }
  d.delta = pos - d.position;
  d.position = pos;
  d.pointerEnter.Reset(EventSystem::Raycast(pos));
  const float threshold = d.useDragThreshold ? S().dragThreshold : 0.0f;
  // Measured from the press position, so slow movement adds up: with a threshold of 10, a finger
  // now 6 right and 8 up of its press starts the drag. The same move then goes on to send the
  // first OnDrag, to whatever pointerDrag holds after OnBeginDrag.
  if (!d.dragging && d.pointerDrag && (pos - d.pressPosition).magnitude() >= threshold)
    BeginDragOn(d.pointerDrag.Get(), d);
  if (d.dragging && d.pointerDrag && d.delta.sqrMagnitude() > 0)
    ExecuteOn<IDragHandler>(d.pointerDrag.Get(), [&](IDragHandler& h) { h.OnDrag(d); });
}

void Up(int id, Vector2 pos, bool cancelled) {
  Pointer* p = Live(id);
  if (!p) return;
  Pointer gone = *p;  // handlers may start new pointers; work on a copy
  // Erased before any handler runs, so a handler that looks up this finger finds it already gone.
  S().pointers.erase(id);
  PointerEventData& d = gone.data;
  d.delta = pos - d.position;
  d.position = pos;
  Object* over = EventSystem::Raycast(pos);
  d.pointerEnter.Reset(over);
  Object* press = d.pointerPress.Get();
  SendUp(d);
  // A cancel drops the click alone; pointer-up and end-drag are still sent, so the widgets hear
  // that the touch is over.
  if (!cancelled && press && d.eligibleForClick && HandlerObject<IPointerClickHandler>(over) == press) {
    d.clickCount = 1;
    if (World* w = World::CurrentOrNull()) d.clickTime = static_cast<float>(w->time().unscaledTime);
    ExecuteOn<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
  }
  if (d.dragging && d.pointerDrag)
    ExecuteOn<IEndDragHandler>(d.pointerDrag.Get(), [&](IEndDragHandler& h) { h.OnEndDrag(d); });
}

}  // namespace

// ---------------------------------------------------------------- event trigger

EventTrigger::EventTrigger() { wantsUpdate_ = wantsLateUpdate_ = wantsFixedUpdate_ = false; }

ListenerId EventTrigger::Add(EventTriggerType type, std::function<void(PointerEventData&)> fn) {
  // A type that is already present gets a further entry; Raise calls them in the order they were
  // added.
  triggers.push_back(Entry{type, {}});
  return triggers.back().callback.AddListener(std::move(fn));
}

void EventTrigger::Raise(EventTriggerType type, PointerEventData& e) {
  // Listeners may clear or add entries while they run: raise a copy of the matching events.
  std::vector<Event<PointerEventData&>> matching;
  for (auto& entry : triggers)
    if (entry.eventID == type) matching.push_back(entry.callback);
  Handle<Component> self(this);
  for (auto& ev : matching) {
    // A listener may destroy this trigger; the remaining ones are then skipped.
    if (!self) return;
    ev.Invoke(e);
  }
}

// ---------------------------------------------------------------- event system

float EventSystem::dragThreshold() { return S().dragThreshold; }
void EventSystem::SetDragThreshold(float pixels) { S().dragThreshold = std::max(0.0f, pixels); }

std::vector<Object*> EventSystem::RaycastAll(Vector2 point) {
  std::vector<Object*> hits;
  auto canvases = Canvas::RootCanvases();
  // Both lists are walked from the back, which puts the topmost hit first in the result.
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    std::vector<Touchable> touchables;
    CollectTouchables((*it)->gameObject(), GroupState{}, false, Rect(), touchables);
    for (auto t = touchables.rbegin(); t != touchables.rend(); ++t) {
      Graphic* g = t->graphic.Get();
      if (!g) continue;
      // Points exactly on the edge of the clip rectangle count as inside.
      if (t->clipped && !(point.x >= t->clip.xMin() && point.x <= t->clip.xMax() && point.y >= t->clip.yMin() &&
                          point.y <= t->clip.yMax()))
        continue;
      if (g->HitTest(point)) hits.push_back(g->gameObject());
    }
  }
  return hits;
}

Object* EventSystem::Raycast(Vector2 point) {
  // Builds the full list to take its head, so one query costs as much as RaycastAll.
  const std::vector<Object*> hits = RaycastAll(point);
  return hits.empty() ? nullptr : hits.front();
}

bool EventSystem::IsPointerOverWidget(int fingerId) {
  FollowWorld();
  // overWidget is set at touch-down and not updated: a finger that slides off a widget still
  // counts, one that slides onto a widget does not.
  for (auto& [id, p] : S().pointers)
    if ((fingerId < 0 || id == fingerId) && p.overWidget) return true;
  return false;
}

Object* EventSystem::Execute(Object* target, EventTriggerType type, PointerEventData& data) {
  FollowWorld();
  Pointer* live = Live(data.pointerId);
  // Handlers get the live record when the finger is still down, so what they change lasts even if
  // the caller passed a copy.
  PointerEventData& d = live ? live->data : data;
  Object* taker = nullptr;
  switch (type) {
    case EventTriggerType::PointerDown:
      taker = HandlerObject<IPointerDownHandler>(target);
      ExecuteOn<IPointerDownHandler>(taker, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
      break;
    case EventTriggerType::PointerUp:
      taker = HandlerObject<IPointerUpHandler>(target);
      ExecuteOn<IPointerUpHandler>(taker, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
      break;
    case EventTriggerType::PointerClick:
      taker = HandlerObject<IPointerClickHandler>(target);
      ExecuteOn<IPointerClickHandler>(taker, [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
      break;
    case EventTriggerType::BeginDrag:
      taker = HandlerObject<IBeginDragHandler>(target);
      // Goes through BeginDragOn to move the pointer's drag to the taker; the other kinds call
      // handlers and leave the choice of press and drag takers alone. A null taker has to be kept
      // out here, as it would mark a drag with no target.
      if (taker) BeginDragOn(taker, d);
      break;
    case EventTriggerType::Drag:
      taker = HandlerObject<IDragHandler>(target);
      ExecuteOn<IDragHandler>(taker, [&](IDragHandler& h) { h.OnDrag(d); });
      break;
    case EventTriggerType::EndDrag:
      taker = HandlerObject<IEndDragHandler>(target);
      ExecuteOn<IEndDragHandler>(taker, [&](IEndDragHandler& h) { h.OnEndDrag(d); });
      break;
  }
  if (live && &data != &live->data) data = live->data;
  return taker;
}

Object* EventSystem::selected() {
  FollowWorld();
  return S().selected.Get();
}

void EventSystem::SetSelected(Object* object) {
  FollowWorld();
  State& s = S();
  if (s.selected.Get() == object) return;
  Handle<Object> old = s.selected;
  // Stored before OnDeselect, so the old object's handler already sees the new selection.
  s.selected.Reset(object);
  ExecuteOn<ISelectHandler>(old.Get(), [](ISelectHandler& h) { h.OnDeselect(); });
  // OnDeselect may have selected something else or destroyed the object; OnSelect is then left
  // out.
  if (s.selected.Get() == object)
    ExecuteOn<ISelectHandler>(object, [](ISelectHandler& h) { h.OnSelect(); });
}

void EventSystem::ProcessTouches() {
  FollowWorld();
  State& s = S();
  for (auto& [id, p] : s.pointers) p.seen = false;
  for (const Touch& t : Input::touches()) {
    switch (t.phase) {
      case TouchPhase::Began:
        // A finger id that begins again while still on record is first ended as a cancel, so its
        // widgets get their pointer-up.
        if (Live(t.fingerId)) Up(t.fingerId, t.position, true);
        Down(t.fingerId, t.position);
        break;
      case TouchPhase::Moved:
      case TouchPhase::Stationary:
        // A touch with no record, such as one that began before the World changed, is ignored
        // until it begins anew.
        if (Pointer* p = Live(t.fingerId)) {
          p->seen = true;
          Move(*p, t.position);
        }
        break;
      case TouchPhase::Ended:
      case TouchPhase::Canceled:
        Up(t.fingerId, t.position, t.phase == TouchPhase::Canceled);
        break;
    }
  }
  // A finger that vanished without lifting (input reset) ends as a cancel.
  std::vector<std::pair<int, Vector2>> vanished;
  // Collected first because Up erases from the map being walked.
  for (auto& [id, p] : s.pointers)
    if (!p.seen) vanished.emplace_back(id, p.data.position);
  for (auto& [id, pos] : vanished) Up(id, pos, true);
}

bool EventSystem::TouchesLookAtWidgets() {
  FollowWorld();
  State& s = S();
  size_t held = 0;
  for (const Touch& t : Input::touches()) {
    if (t.phase != TouchPhase::Moved && t.phase != TouchPhase::Stationary) return true;
    const Pointer* p = Live(t.fingerId);
    if (!p) continue;  // not ours: ignored
    // The same test as in Move, which asks the widgets again when the position differs.
    if (p->data.position != t.position) return true;
    ++held;
  }
  // With two pointers on record and one touch held still, held is 1 and the answer is true.
  return held != s.pointers.size();  // a pointer without its touch ends
}

// Sends no pointer-up, end-drag or OnDeselect. The drag threshold is kept.
void EventSystem::Reset() {
  S().pointers.clear();
  S().selected.Reset();
}

}  // namespace eng::ui
