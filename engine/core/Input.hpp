#pragma once
// Touches, keys, mouse and named axes, read through static accessors as the game expects.
//
// The state changes only at the start of a frame (InputModule, in the OnInput slot): platform
// events and scripted events queued since the last frame are applied then, so every component
// sees the same touches for the whole frame. Positions are screen pixels with the origin at the
// bottom-left corner, y upward.
//
// Where events come from:
//  - the SDL platform pushes finger, mouse and key events (PushEvent);
//  - a scripted source (InputScript, from `--input FILE` or a test) hands out its events at the
//    frames they are timed for.
// The mouse's left button acts as one finger unless SetMouseAsTouch(false).
//
// While another app's view covers the game (World::SetCovered), the fingers then on the screen
// are cancelled at the next frame and a finger that touches down under the view belongs to the
// view until it lifts: touches() leaves it out, coverTouches() lists it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/core/World.hpp"

namespace eng {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;  // small and stable while the finger is down; freed ids are reused
  Vector2 position;
  Vector2 deltaPosition;  // since the previous frame
  float deltaTime = 0;    // since the previous frame
  int tapCount = 1;
  TouchPhase phase = TouchPhase::Began;
};

// The developer keys; names match KeyCodeName/KeyCodeFromName ("A", "Space", "LeftArrow"...).
enum class KeyCode {
  None,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  Space, Return, Escape, Backspace, Tab, Delete,
  LeftArrow, RightArrow, UpArrow, DownArrow,
  LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Plus, Minus, Comma, Period, Slash,
  Count
};
std::string_view KeyCodeName(KeyCode key);
KeyCode KeyCodeFromName(std::string_view name);  // None when unknown

// One raw event from a platform or a script. For fingers, `id` is the source's own finger id
// (any 64-bit value); for mouse buttons it is the button (0 left, 1 right, 2 middle).
struct InputEvent {
  enum class Kind { FingerDown, FingerMove, FingerUp, FingerCancel, KeyDown, KeyUp, MouseDown, MouseUp, MouseMove, Scroll };
  Kind kind = Kind::MouseMove;
  int64_t id = 0;
  Vector2 position;  // pixels, bottom-left origin; for Scroll, the wheel amounts
  KeyCode key = KeyCode::None;
};

// A list of timed events: touches, keys and mouse, each at a frame number (Time.frameCount).
// Text form, one event a line, '#' starts a comment:
//   <frame> touch down|move|up|cancel <finger> <x> <y>
//   <frame> key down|up <KeyName>
//   <frame> mouse down|up <button> <x> <y>
//   <frame> mouse move <x> <y>
// A finger that stays down reads as stationary on the frames between its events.
class InputScript {
 public:
  struct Timed {
    long long frame = 0;
    InputEvent event;
  };
  // Bad lines are logged with their line number and skipped.
  static InputScript Parse(std::string_view text, const std::string& sourceName = "input");
  // Empty script (and an error line) when the file cannot be read.
  static std::optional<InputScript> Load(const std::string& path);

  void Add(long long frame, InputEvent e);
  // Hands out, in order, the events timed at or before `frame` that were not handed out yet.
  std::vector<InputEvent> Take(long long frame);
  bool finished() const { return next_ >= events_.size(); }
  const std::vector<Timed>& events() const { return events_; }

 private:
  std::vector<Timed> events_;  // sorted by frame, stable
  size_t next_ = 0;
};

class Input {
 public:
  static int touchCount();
  // A copy; an index out of range gives a default touch and an error line.
  static Touch GetTouch(int index);
  static const std::vector<Touch>& touches();
  static bool touchSupported() { return true; }
  // The fingers that touched down while another app's view covered the game.
  static const std::vector<Touch>& coverTouches();

  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);  // pressed this frame
  static bool GetKeyUp(KeyCode key);    // released this frame
  static bool anyKey();
  static bool anyKeyDown();

  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static Vector3 mousePosition();
  static Vector2 mouseScrollDelta();

  // "Horizontal" (left/right arrows, A/D), "Vertical" (down/up arrows, S/W), "Mouse X",
  // "Mouse Y". GetAxis eases towards the keys at 3 units a second and snaps to 0 on reversal;
  // GetAxisRaw is -1, 0 or 1. An unknown name gives 0 and one error line.
  static float GetAxis(std::string_view name);
  static float GetAxisRaw(std::string_view name);

  // ---- feeding
  static void PushEvent(const InputEvent& e);
  static void SetMouseAsTouch(bool on);
  static bool mouseAsTouch();
  static void SetScript(InputScript script);
  static bool hasScript();
  // Another app's view comes up over the game (true) or goes (false); World::SetCovered says so.
  static void SetCovered(bool covered);
  // Applies the queued and scripted events for this frame. InputModule calls it in OnInput.
  static void BeginFrame(long long frame, float unscaledDeltaTime);
  // Forgets every touch, key, queued event and script (tests, scene-independent restarts).
  static void Reset();
};

// Plugs the input state into a World's frame: add it with World::AddModule.
class InputModule : public FrameModule {
 public:
  explicit InputModule(World& world) : world_(world) {}
  void OnInput() override;

 private:
  World& world_;
};

}  // namespace eng
