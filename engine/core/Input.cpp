/*
 * Turns raw finger, key, mouse and wheel events into the per-frame state that the game polls.
 * Events wait in a queue, where lines of a loaded input script join them, and change nothing until
 * Input::BeginFrame applies them in order. That call first clears what belonged to the last frame,
 * then applies events until the queue is empty or one has to wait, and finally rebuilds the touch
 * lists and eases the key axes. The state sits in one InputState reached through S(), so the query
 * methods only read what the last BeginFrame left there.
 */
#include "engine/core/Input.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <deque>
#include <set>
#include <sstream>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/Files.hpp"
#include "engine/core/Log.hpp"

namespace eng {

// ---------------------------------------------------------------- key names

namespace {

// Indexed by the numeric value of KeyCode, so the names must stand in exactly the order of the
// enum. A name too many fails to compile, but one too few only leaves an empty name at the end.
constexpr std::array<std::string_view, static_cast<size_t>(KeyCode::Count)> kKeyNames = {
    "None",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S",
    "T", "U", "V", "W", "X", "Y", "Z",
    "Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4", "Alpha5", "Alpha6", "Alpha7", "Alpha8", "Alpha9",
    "Space", "Return", "Escape", "Backspace", "Tab", "Delete",
    "LeftArrow", "RightArrow", "UpArrow", "DownArrow",
    "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
    "Plus", "Minus", "Comma", "Period", "Slash",
};

}  // namespace

// A value outside the table reads as "None" instead of indexing past its end.
std::string_view KeyCodeName(KeyCode key) {
  const auto i = static_cast<size_t>(key);
  return i < kKeyNames.size() ? kKeyNames[i] : "None";
}

// The search starts at 1, so "None" itself gets the same answer as an unknown name and a script
// line cannot use it as a key. The match is exact, case included.
KeyCode KeyCodeFromName(std::string_view name) {
  for (size_t i = 1; i < kKeyNames.size(); ++i)
    if (kKeyNames[i] == name) return static_cast<KeyCode>(i);
  return KeyCode::None;
}

// ---------------------------------------------------------------- scripts

namespace {

// The whole word must be consumed, so "12px" fails although from_chars reads the 12. from_chars
// also accepts "inf" and "nan", which the isfinite test refuses before they can reach a position.
bool ParseNumber(const std::string& s, float& out) {
  const char* b = s.data();
  const char* e = b + s.size();
  auto r = std::from_chars(b, e, out);
  return r.ec == std::errc() && r.ptr == e && std::isfinite(out);
}

bool ParseInt(const std::string& s, long long& out) {
  const char* b = s.data();
  const char* e = b + s.size();
  auto r = std::from_chars(b, e, out);
  return r.ec == std::errc() && r.ptr == e;
}

// One line into an event; the reason in `error` when it is not one.
bool ParseLine(const std::vector<std::string>& w, InputScript::Timed& out, std::string& error) {
  using K = InputEvent::Kind;
  // Guards the reads of w[0] to w[2] below; longer forms check their own length before reading
  // further.
  if (w.size() < 3) {
    error = "expected '<frame> <device> <action> ...'";
    return false;
  }
  if (!ParseInt(w[0], out.frame) || out.frame < 0) {
    error = "bad frame number '" + w[0] + "'";
    return false;
  }
  const std::string& dev = w[1];
  const std::string& act = w[2];
  InputEvent& e = out.event;
  // Takes the two words from index `at` as x and y and insists that they are the last ones. "10
  // touch down 1 200 300" has six words and is read with at = 4; a seventh word would make the
  // line an error.
  auto position = [&](size_t at) {
    if (w.size() != at + 2 || !ParseNumber(w[at], e.position.x) || !ParseNumber(w[at + 1], e.position.y)) {
      error = "expected x and y in pixels";
      return false;
    }
    return true;
  };
  if (dev == "touch") {
    if (act == "down") e.kind = K::FingerDown;
    else if (act == "move") e.kind = K::FingerMove;
    else if (act == "up") e.kind = K::FingerUp;
    else if (act == "cancel") e.kind = K::FingerCancel;
    else {
      error = "touch action must be down, move, up or cancel";
      return false;
    }
    long long id = 0;
    if (w.size() < 4 || !ParseInt(w[3], id)) {
      error = "expected a finger number";
      return false;
    }
    e.id = id;
    return position(4);
  }
  if (dev == "key") {
    if (act == "down") e.kind = K::KeyDown;
    else if (act == "up") e.kind = K::KeyUp;
    else {
      error = "key action must be down or up";
      return false;
    }
    // The length test comes first, so w[3] is read only when it exists; the key is stored in the
    // event by the same condition that checks it.
    if (w.size() != 4 || (e.key = KeyCodeFromName(w[3])) == KeyCode::None) {
      error = "unknown key name";
      return false;
    }
    return true;
  }
  if (dev == "mouse") {
    if (act == "move") {
      e.kind = K::MouseMove;
      return position(3);
    }
    if (act == "down") e.kind = K::MouseDown;
    else if (act == "up") e.kind = K::MouseUp;
    else {
      error = "mouse action must be down, up or move";
      return false;
    }
    long long button = 0;
    if (w.size() < 4 || !ParseInt(w[3], button) || button < 0 || button > 2) {
      error = "mouse button must be 0, 1 or 2";
      return false;
    }
    e.id = button;
    return position(4);
  }
  error = "device must be touch, key or mouse";
  return false;
}

}  // namespace

// A bad line costs only itself: it is logged with its source and line number, and the rest of the
// script still runs.
InputScript InputScript::Parse(std::string_view text, const std::string& sourceName) {
  InputScript script;
  // Lines may be listed in any order: gathered first and sorted once, stable, so lines of one
  // frame keep the order they were written in.
  std::vector<Timed> parsed;
  std::istringstream in{std::string(text)};
  std::string line;
  int lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    // Everything from the first '#' is cut off, so a comment may follow an event on its line. The
    // line was counted already, which keeps logged numbers true to the text even past blank and
    // comment lines.
    if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string s; words >> s;) w.push_back(s);
    if (w.empty()) continue;
    Timed t;
    std::string error;
    if (ParseLine(w, t, error))
      parsed.push_back(t);
    else
      Log::Error(sourceName + ":" + std::to_string(lineNo) + ": " + error + "; line skipped");
  }
  std::stable_sort(parsed.begin(), parsed.end(), [](const Timed& a, const Timed& b) { return a.frame < b.frame; });
  script.events_ = std::move(parsed);
  return script;
}

// None means the file could not be read. A file whose lines are all bad still gives a script, one
// without events.
std::optional<InputScript> InputScript::Load(const std::string& path) {
  std::optional<std::string> text = ReadWholeFile(path);
  if (!text) {
    Log::Error("Input script '" + path + "' could not be read");
    return std::nullopt;
  }
  return Parse(*text, path);
}

// Searches only the events not yet taken, since an insertion before next_ would shift them and
// make Take hand one out twice. upper_bound puts the new event behind those of its own frame: with
// 5, 8, 8 waiting, an 8 goes last. An event for a frame already past lands at next_ and comes out
// with the next Take.
void InputScript::Add(long long frame, InputEvent e) {
  auto at = std::upper_bound(events_.begin() + static_cast<long>(next_), events_.end(), frame,
                             [](long long f, const Timed& t) { return f < t.frame; });
  events_.insert(at, Timed{frame, e});
}

// Takes events up to and including the frame, so those of a skipped frame arrive late rather than
// get lost. Taken events stay in the vector; next_ only moves past them.
std::vector<InputEvent> InputScript::Take(long long frame) {
  std::vector<InputEvent> out;
  while (next_ < events_.size() && events_[next_].frame <= frame) out.push_back(events_[next_++].event);
  return out;
}

// ---------------------------------------------------------------- the state

namespace {

constexpr int64_t kMouseFinger = INT64_MIN;  // the source id the mouse uses as a finger
constexpr float kAxisSensitivity = 3;        // units per second towards the pressed keys

struct Finger {
  // The id the event came with, which can be any number; the small id the game sees is
  // touch.fingerId, given out by TakeId.
  int64_t sourceId;
  Touch touch;
  bool underCover = false;  // touched down under another app's view: the view's, not the game's
};

// The fingers in the order they went down, with look-ups that keep many fingers in one frame
// cheap: the live finger of each source, the sources that changed this frame and the game's
// finger ids that are free again.
struct Fingers {
  std::vector<Finger> list;
  std::unordered_map<int64_t, size_t> live;  // source id -> index in list, while down
  std::unordered_set<int64_t> changed;       // sources that began, ended or cancelled this frame
  std::set<int> freeIds;                     // below nextId and not in use
  int nextId = 0;

  // Gives the lowest free id, as the set is ordered: with 0, 1 and 2 in use and 0 lifted, the next
  // finger becomes 0 again, not 3.
  int TakeId() {
    if (freeIds.empty()) return nextId++;
    const int id = *freeIds.begin();
    freeIds.erase(freeIds.begin());
    return id;
  }
  // Drops the fingers that were lifted in the last frame and starts a new one.
  void NewFrame(float deltaTime) {
    // Closes the gaps in place, with w as the next slot to fill. Of A, B, C with B ended, C moves
    // from index 2 to 1, which is why live is rebuilt afterwards. An id is freed here, not at the
    // lift, so no new finger can carry it in the frame that still shows the old one ending.
    size_t w = 0;
    for (Finger& f : list) {
      if (f.touch.phase == TouchPhase::Ended || f.touch.phase == TouchPhase::Canceled) {
        freeIds.insert(f.touch.fingerId);
        continue;
      }
      f.touch.phase = TouchPhase::Stationary;
      f.touch.deltaPosition = Vector2::zero();
      f.touch.deltaTime = deltaTime;
      list[w++] = f;
    }
    list.resize(w);
    live.clear();
    for (size_t i = 0; i < list.size(); ++i) live[list[i].sourceId] = i;
    changed.clear();
  }
};

// held and mouseHeld last across frames; the down, up and changed arrays describe one frame and
// are cleared at its start. A changed entry marks a key or button that has used up its one change
// for the frame.
struct InputState {
  Fingers fingers;
  std::vector<Touch> touches;  // what the game reads, rebuilt each frame
  std::vector<Touch> coverTouches;
  bool covered = false;
  bool cancelDue = false;  // a view came up since the last frame: the game's fingers are cancelled
  std::deque<InputEvent> queue;
  std::optional<InputScript> script;
  std::array<bool, static_cast<size_t>(KeyCode::Count)> held{}, down{}, up{}, changed{};
  std::array<bool, 3> mouseHeld{}, mouseDown{}, mouseUp{}, mouseChanged{};
  Vector2 mouse, mouseDelta, scroll;
  bool mouseAsTouch = true;
  float horizontal = 0, vertical = 0;
  std::set<std::string, std::less<>> unknownAxes;
};

InputState& S() {
  static InputState s;
  return s;
}

size_t Key(KeyCode k) { return static_cast<size_t>(k); }

// The pointer goes into fingers.list, so it is good only until that vector grows or is compacted.
Finger* FindFinger(InputState& s, int64_t sourceId) {
  const auto it = s.fingers.live.find(sourceId);
  return it == s.fingers.live.end() ? nullptr : &s.fingers.list[it->second];
}

// Defer means the event was not applied and must be offered again, so whoever returns it must have
// changed nothing yet.
enum class Applied { Done, Defer };

// A second change of one finger, key or button within a frame waits for the next frame, so a
// tap that goes down and up between two frames is still seen as began and then ended.
Applied ApplyFinger(InputState& s, const InputEvent& e, int64_t sourceId) {
  using K = InputEvent::Kind;
  Finger* f = FindFinger(s, sourceId);
  if (e.kind == K::FingerDown) {
    if (f) {  // already down: a move
      InputEvent move = e;
      move.kind = K::FingerMove;
      return ApplyFinger(s, move, sourceId);
    }
    Fingers& fs = s.fingers;
    // The source was lifted or cancelled earlier in this frame, so its new touch waits. Down, up,
    // down queued together thus spread over three frames: began, ended, began.
    if (fs.changed.count(sourceId)) return Applied::Defer;
    // Whose finger it is gets settled here for its whole life; it does not change hands when the
    // cover comes or goes later.
    Finger nf{sourceId, Touch{}, s.covered};
    nf.touch.fingerId = fs.TakeId();
    nf.touch.position = e.position;
    nf.touch.phase = TouchPhase::Began;
    fs.live[sourceId] = fs.list.size();
    fs.changed.insert(sourceId);
    fs.list.push_back(nf);
    return Applied::Done;
  }
  if (!f) return Applied::Done;  // a move or lift of a finger we never saw go down
  if (e.kind == K::FingerMove) {
    if (e.position == f->touch.position) return Applied::Done;
    // A finger that began this frame stays Began and just takes the new position, so its start is
    // not hidden by a move. Otherwise moves add up: x going from 10 to 13 to 20 within one frame
    // gives a delta of 7 + 3 = 10.
    if (f->touch.phase != TouchPhase::Began) {
      f->touch.deltaPosition += e.position - f->touch.position;
      f->touch.phase = TouchPhase::Moved;
    }
    f->touch.position = e.position;
    return Applied::Done;
  }
  // Up or cancel.
  if (s.fingers.changed.count(sourceId)) return Applied::Defer;
  if (f->touch.phase != TouchPhase::Began) f->touch.deltaPosition += e.position - f->touch.position;
  f->touch.position = e.position;
  f->touch.phase = e.kind == K::FingerUp ? TouchPhase::Ended : TouchPhase::Canceled;
  s.fingers.changed.insert(sourceId);
  // The entry stays in list so the game sees the end this frame, but later moves of this source no
  // longer find it.
  s.fingers.live.erase(sourceId);  // f is not used past here
  return Applied::Done;
}

Applied Apply(InputState& s, const InputEvent& e) {
  using K = InputEvent::Kind;
  switch (e.kind) {
    case K::FingerDown:
    case K::FingerMove:
    case K::FingerUp:
    case K::FingerCancel:
      return ApplyFinger(s, e, e.id);
    case K::KeyDown:
    case K::KeyUp: {
      const size_t k = Key(e.key);
      // Index 0 is KeyCode::None; it and values beyond the arrays are dropped.
      if (k == 0 || k >= s.held.size()) return Applied::Done;
      const bool press = e.kind == K::KeyDown;
      // Repeated downs of a held key end here, so GetKeyDown is true only in the frame of the real
      // press.
      if (s.held[k] == press) return Applied::Done;
      if (s.changed[k]) return Applied::Defer;
      s.held[k] = press;
      (press ? s.down : s.up)[k] = true;
      s.changed[k] = true;
      return Applied::Done;
    }
    case K::MouseDown:
    case K::MouseUp: {
      if (e.id < 0 || e.id > 2) return Applied::Done;
      const auto b = static_cast<size_t>(e.id);
      const bool press = e.kind == K::MouseDown;
      if (s.mouseHeld[b] == press) return Applied::Done;
      if (s.mouseChanged[b]) return Applied::Defer;
      // The left button also acts as a finger. The finger goes first because it may defer, and
      // then the mouse state must still be untouched for the retry.
      if (b == 0 && s.mouseAsTouch) {
        InputEvent finger{press ? K::FingerDown : K::FingerUp, kMouseFinger, e.position, KeyCode::None};
        if (ApplyFinger(s, finger, kMouseFinger) == Applied::Defer) return Applied::Defer;
      }
      // Measured from the last known position, so a click somewhere new counts as mouse movement
      // too.
      s.mouseDelta += e.position - s.mouse;
      s.mouse = e.position;
      s.mouseHeld[b] = press;
      (press ? s.mouseDown : s.mouseUp)[b] = true;
      s.mouseChanged[b] = true;
      return Applied::Done;
    }
    case K::MouseMove:
      s.mouseDelta += e.position - s.mouse;
      s.mouse = e.position;
      // The result can be ignored, as ApplyFinger never defers a move.
      if (s.mouseHeld[0] && s.mouseAsTouch)
        ApplyFinger(s, InputEvent{K::FingerMove, kMouseFinger, e.position, KeyCode::None}, kMouseFinger);
      return Applied::Done;
    case K::Scroll:
      // A scroll event carries its amount in position; several in one frame add up.
      s.scroll += e.position;
      return Applied::Done;
  }
  return Applied::Done;
}

// Opposite keys cancel out to 0, and two keys for the same direction still count as one.
float RawAxis(const InputState& s, KeyCode neg1, KeyCode neg2, KeyCode pos1, KeyCode pos2) {
  float v = 0;
  if (s.held[Key(neg1)] || s.held[Key(neg2)]) v -= 1;
  if (s.held[Key(pos1)] || s.held[Key(pos2)]) v += 1;
  return v;
}

// At dt = 0.1 the step is 3 * 0.1 = 0.3, so going from rest to full takes about a third of a
// second. On a reversal, 0.8 with raw -1 gives a negative product, so the value drops to 0 and
// moves on from there in the same call.
void EaseAxis(float& value, float raw, float dt) {
  if (raw != 0 && value * raw < 0) value = 0;  // reversal starts from rest
  const float step = kAxisSensitivity * dt;
  value = Mathf::MoveTowards(value, raw, step);
}

}  // namespace

void Input::BeginFrame(long long frame, float unscaledDeltaTime) {
  InputState& s = S();
  // Lifted fingers are gone one frame after their end; the rest hold still until events say
  // otherwise.
  s.fingers.NewFrame(unscaledDeltaTime);
  s.down.fill(false);
  s.up.fill(false);
  s.changed.fill(false);
  s.mouseDown.fill(false);
  s.mouseUp.fill(false);
  s.mouseChanged.fill(false);
  s.mouseDelta = Vector2::zero();
  s.scroll = Vector2::zero();

  // As a phone does when another app takes the screen: every finger of the game ends cancelled,
  // and what that finger does afterwards is nobody's.
  if (s.cancelDue) {
    // Must come after NewFrame, which would drop the cancelled fingers before the game saw them,
    // and before the queue, so that waiting moves and lifts find no live finger.
    s.cancelDue = false;
    for (Finger& f : s.fingers.list) {
      if (f.underCover) continue;
      f.touch.phase = TouchPhase::Canceled;
      s.fingers.changed.insert(f.sourceId);
      s.fingers.live.erase(f.sourceId);
    }
  }

  // Script events join behind those already queued and take the same path, deferring included.
  if (s.script)
    for (const InputEvent& e : s.script->Take(frame)) s.queue.push_back(e);
  // A deferred event stays at the front, with everything after it in order, for the next frame.
  while (!s.queue.empty() && Apply(s, s.queue.front()) == Applied::Done) s.queue.pop_front();

  // Rebuilt only once the events are applied, so the game sees one unchanging list for the whole
  // frame.
  s.touches.clear();
  s.coverTouches.clear();
  for (const Finger& f : s.fingers.list) (f.underCover ? s.coverTouches : s.touches).push_back(f.touch);

  // Eased after the events, so a key pressed this frame already moves its axis.
  EaseAxis(s.horizontal, RawAxis(s, KeyCode::LeftArrow, KeyCode::A, KeyCode::RightArrow, KeyCode::D),
           unscaledDeltaTime);
  EaseAxis(s.vertical, RawAxis(s, KeyCode::DownArrow, KeyCode::S, KeyCode::UpArrow, KeyCode::W),
           unscaledDeltaTime);
}

// Drops the script, waiting events, held keys and the cover along with the rest; only mouseAsTouch
// survives, being a setting rather than input.
void Input::Reset() {
  InputState& s = S();
  const bool mouseAsTouch = s.mouseAsTouch;
  s = InputState{};
  s.mouseAsTouch = mouseAsTouch;
}

void Input::PushEvent(const InputEvent& e) { S().queue.push_back(e); }
void Input::SetMouseAsTouch(bool on) { S().mouseAsTouch = on; }
bool Input::mouseAsTouch() { return S().mouseAsTouch; }
// Replaces the earlier script with whatever it had left, but events already moved to the queue
// stay there. hasScript stays true even after the last event was taken.
void Input::SetScript(InputScript script) { S().script = std::move(script); }
bool Input::hasScript() { return S().script.has_value(); }

// Only the change from uncovered to covered asks for a cancel, so repeated calls do no harm.
// Uncovering before the next frame does not withdraw it: even a brief cover cancels the game's
// fingers.
void Input::SetCovered(bool covered) {
  InputState& s = S();
  if (covered && !s.covered) s.cancelDue = true;
  s.covered = covered;
}

int Input::touchCount() { return static_cast<int>(S().touches.size()); }
// A reference to the live list, whose contents change with the next BeginFrame; copy it to keep
// touches longer.
const std::vector<Touch>& Input::touches() { return S().touches; }
const std::vector<Touch>& Input::coverTouches() { return S().coverTouches; }

Touch Input::GetTouch(int index) {
  const auto& t = S().touches;
  if (index < 0 || index >= static_cast<int>(t.size())) {
    Log::Error("Input::GetTouch: index " + std::to_string(index) + " out of range (" +
               std::to_string(t.size()) + " touches)");
    return Touch{};
  }
  return t[static_cast<size_t>(index)];
}

bool Input::GetKey(KeyCode key) { return Key(key) < S().held.size() && S().held[Key(key)]; }
bool Input::GetKeyDown(KeyCode key) { return Key(key) < S().down.size() && S().down[Key(key)]; }
bool Input::GetKeyUp(KeyCode key) { return Key(key) < S().up.size() && S().up[Key(key)]; }
// Mouse buttons count as keys here and in anyKeyDown.
bool Input::anyKey() {
  const InputState& s = S();
  return std::any_of(s.held.begin(), s.held.end(), [](bool b) { return b; }) ||
         std::any_of(s.mouseHeld.begin(), s.mouseHeld.end(), [](bool b) { return b; });
}
bool Input::anyKeyDown() {
  const InputState& s = S();
  return std::any_of(s.down.begin(), s.down.end(), [](bool b) { return b; }) ||
         std::any_of(s.mouseDown.begin(), s.mouseDown.end(), [](bool b) { return b; });
}

bool Input::GetMouseButton(int b) { return b >= 0 && b < 3 && S().mouseHeld[static_cast<size_t>(b)]; }
bool Input::GetMouseButtonDown(int b) { return b >= 0 && b < 3 && S().mouseDown[static_cast<size_t>(b)]; }
bool Input::GetMouseButtonUp(int b) { return b >= 0 && b < 3 && S().mouseUp[static_cast<size_t>(b)]; }
Vector3 Input::mousePosition() { return Vector3(S().mouse.x, S().mouse.y, 0); }
Vector2 Input::mouseScrollDelta() { return S().scroll; }

float Input::GetAxisRaw(std::string_view name) {
  InputState& s = S();
  if (name == "Horizontal") return RawAxis(s, KeyCode::LeftArrow, KeyCode::A, KeyCode::RightArrow, KeyCode::D);
  if (name == "Vertical") return RawAxis(s, KeyCode::DownArrow, KeyCode::S, KeyCode::UpArrow, KeyCode::W);
  // Mouse axes are this frame's movement scaled by 0.1, so 50 pixels read as 5; they are neither
  // limited to 1 nor eased.
  if (name == "Mouse X") return s.mouseDelta.x * 0.1f;
  if (name == "Mouse Y") return s.mouseDelta.y * 0.1f;
  // insert reports true only for a name not seen before, so a query repeated each frame logs once.
  if (s.unknownAxes.insert(std::string(name)).second)
    Log::Error("Input axis '" + std::string(name) + "' is not set up");
  return 0;
}

// Only the two key axes have an eased value; other names, unknown ones included, get the raw
// answer.
float Input::GetAxis(std::string_view name) {
  if (name == "Horizontal") return S().horizontal;
  if (name == "Vertical") return S().vertical;
  return GetAxisRaw(name);
}

// Script lines are matched against this frameCount, so their frame numbers count on the world's
// clock, not from the moment the script was set.
void InputModule::OnInput() {
  const TimeState& t = world_.time();
  Input::BeginFrame(t.frameCount, t.unscaledDeltaTime);
}

}  // namespace eng
