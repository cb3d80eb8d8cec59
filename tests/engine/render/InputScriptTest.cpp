/*
 * Plays input scripts through the real frame loop and checks what a component sees in its Update.
 * RunScript parses the text, installs it, adds a watcher that records one entry a frame, and
 * returns the entries, which the tests compare with the expected touch phases, positions, finger
 * numbers and key states. The last test only parses, to check how bad lines are reported. Input
 * state is global, so a test that changes a setting puts it back.
 */
#include <gtest/gtest.h>

#include "RenderFixture.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"

namespace eng::test {
namespace {

// What the game sees in Update, frame by frame.
struct Seen {
  long long frame;
  std::vector<Touch> touches;
  bool spaceDown, spaceHeld, spaceUp;
  float horizontalRaw;
};

class TouchWatcher : public Component {
 public:
  explicit TouchWatcher(std::vector<Seen>* out) : out_(out) {}
  void Update() override {
    // Touches and key states are copied here because they hold for this frame only. Down and up
    // would be gone by the time the test looks.
    out_->push_back(Seen{Time::frameCount(), Input::touches(), Input::GetKeyDown(KeyCode::Space),
                         Input::GetKey(KeyCode::Space), Input::GetKeyUp(KeyCode::Space), Input::GetAxisRaw("Horizontal")});
  }

 private:
  std::vector<Seen>* out_;
};

class RenderInput : public RenderFixture {
 protected:
  std::vector<Seen> RunScript(const std::string& text, int frames) {
    // The script is installed before the first frame runs, so events for frame 1 are not missed.
    // Frames count from 1, which means entry i holds frame i + 1.
    Input::SetScript(InputScript::Parse(text, "test"));
    std::vector<Seen> seen;
    world().CreateObject("watcher")->AddComponent<TouchWatcher>(&seen);
    Frames(frames);
    return seen;
  }
};

TEST_F(RenderInput, ScriptedTouchArrivesAsBeganMovedEndedAtItsFrames) {
  // A touch line reads frame, device, action, the source's id, x and y. A line starting with # is
  // a comment.
  const auto seen = RunScript(
      "# a drag\n"
      "3 touch down 7 100 200\n"
      "5 touch move 7 130 260\n"
      "8 touch up 7 150 270\n",
      10);
  ASSERT_EQ(seen.size(), 10u);
  struct Expect {
    int count;
    TouchPhase phase;
    Vector2 pos, delta;
  };
  // One row a frame. A finger without an event is Stationary with no delta, and the release
  // carries its own last movement: (150, 270) - (130, 260) = (20, 10).
  const Expect table[] = {
      {0, {}, {}, {}},
      {0, {}, {}, {}},
      {1, TouchPhase::Began, {100, 200}, {0, 0}},
      {1, TouchPhase::Stationary, {100, 200}, {0, 0}},
      {1, TouchPhase::Moved, {130, 260}, {30, 60}},
      {1, TouchPhase::Stationary, {130, 260}, {0, 0}},
      {1, TouchPhase::Stationary, {130, 260}, {0, 0}},
      {1, TouchPhase::Ended, {150, 270}, {20, 10}},
      {0, {}, {}, {}},
      {0, {}, {}, {}},
  };
  for (size_t i = 0; i < seen.size(); ++i) {
    SCOPED_TRACE("frame " + std::to_string(seen[i].frame));
    EXPECT_EQ(seen[i].frame, static_cast<long long>(i) + 1);
    ASSERT_EQ(static_cast<int>(seen[i].touches.size()), table[i].count);
    // Without a touch there is no element 0 to read, so the row ends here.
    if (table[i].count == 0) continue;
    const Touch& t = seen[i].touches[0];
    EXPECT_EQ(t.phase, table[i].phase);
    EXPECT_EQ(t.position, table[i].pos);
    EXPECT_EQ(t.deltaPosition, table[i].delta);
    EXPECT_EQ(t.fingerId, 0);  // the source's id 7 becomes the lowest free finger number
  }
}

TEST_F(RenderInput, ATapWithinOneFrameStillShowsBeganThenEnded) {
  const auto seen = RunScript("2 touch down 1 10 10\n2 touch up 1 10 10\n", 4);
  ASSERT_EQ(seen[1].touches.size(), 1u);
  EXPECT_EQ(seen[1].touches[0].phase, TouchPhase::Began);
  // Both events belong to frame 2, but a touch shows one phase a frame, so the end waits until
  // frame 3. Otherwise a game that looks for Began would miss the tap.
  ASSERT_EQ(seen[2].touches.size(), 1u);
  EXPECT_EQ(seen[2].touches[0].phase, TouchPhase::Ended);
  EXPECT_TRUE(seen[3].touches.empty());
}

TEST_F(RenderInput, TwoFingersKeepOrderAndIdsAreReused) {
  const auto seen = RunScript(
      "1 touch down 100 10 10\n"
      "2 touch down 200 20 20\n"
      "3 touch up 100 10 10\n"
      "5 touch down 300 30 30\n",
      5);
  ASSERT_EQ(seen[1].touches.size(), 2u);
  EXPECT_EQ(seen[1].touches[0].fingerId, 0);
  EXPECT_EQ(seen[1].touches[1].fingerId, 1);
  EXPECT_EQ(seen[1].touches[1].phase, TouchPhase::Began);
  // The ended finger is still listed in frame 3 and is gone afterwards, which frees number 0
  // before the new touch in frame 5.
  EXPECT_EQ(seen[2].touches[0].phase, TouchPhase::Ended);
  ASSERT_EQ(seen[4].touches.size(), 2u);
  // List order and finger number are separate: the older finger moves up to the front but keeps
  // number 1, while the newcomer goes last and takes 0.
  EXPECT_EQ(seen[4].touches[0].fingerId, 1);
  EXPECT_EQ(seen[4].touches[1].fingerId, 0);  // freed by the first finger
  EXPECT_EQ(seen[4].touches[1].position, Vector2(30, 30));
}

TEST_F(RenderInput, MouseActsAsOneFingerAndKeysGiveDownHeldUp) {
  // The lines need not be in frame order: the key events of frames 1 and 2 follow a mouse event of
  // frame 3.
  const auto seen = RunScript(
      "1 mouse down 0 50 60\n"
      "2 mouse move 70 60\n"
      "3 mouse up 0 70 60\n"
      "1 key down Space\n"
      "1 key down RightArrow\n"
      "2 key up Space\n",
      4);
  EXPECT_EQ(seen[0].touches.at(0).phase, TouchPhase::Began);
  EXPECT_EQ(seen[1].touches.at(0).phase, TouchPhase::Moved);
  EXPECT_EQ(seen[1].touches.at(0).position, Vector2(70, 60));
  EXPECT_EQ(seen[2].touches.at(0).phase, TouchPhase::Ended);
  EXPECT_TRUE(seen[3].touches.empty());
  EXPECT_TRUE(seen[0].spaceDown && seen[0].spaceHeld && !seen[0].spaceUp);
  // In the frame of its release a key counts as up and no longer as held.
  EXPECT_TRUE(!seen[1].spaceDown && !seen[1].spaceHeld && seen[1].spaceUp);
  // RightArrow is never released, so the raw axis still stands at its full value in frame 4.
  EXPECT_FLOAT_EQ(seen[3].horizontalRaw, 1);
  // The eased axis climbs at 3 units a second: 4 frames of 1/60 s.
  EXPECT_NEAR(Input::GetAxis("Horizontal"), 4 * 3.0f / 60, 1e-4f);

  Input::SetMouseAsTouch(false);
  // The event is queued and takes effect in the next frame. With the switch off, the press reaches
  // the button state but makes no touch.
  Input::PushEvent({InputEvent::Kind::MouseDown, 0, {5, 5}, KeyCode::None});
  Frames(1);
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  Input::SetMouseAsTouch(true);
}

TEST_F(RenderInput, BadScriptLinesAreLoggedAndSkipped) {
  std::vector<std::string> errors;
  const int id = Log::AddListener([&](LogLevel l, const std::string& m) {
    if (l == LogLevel::Error) errors.push_back(m);
  });
  // The four bad lines fail in different ways: a frame that is no number, an unknown action, an
  // unknown key and a missing coordinate. The fifth shows that a comment may follow an event.
  const InputScript s = InputScript::Parse(
      "x touch down 1 2 3\n"
      "4 touch wiggle 1 2 3\n"
      "5 key down NoSuchKey\n"
      "6 touch down 1 2\n"
      "7 touch down 1 2 3   # fine\n",
      "drag.txt");
  Log::RemoveListener(id);
  ASSERT_EQ(s.events().size(), 1u);
  EXPECT_EQ(s.events()[0].frame, 7);
  ASSERT_EQ(errors.size(), 4u);
  // The message gives the name passed to Parse and a line number counted from 1, so the author of
  // a script can find the line.
  EXPECT_NE(errors[0].find("drag.txt:1"), std::string::npos);
  EXPECT_FALSE(InputScript::Load("/nonexistent/input.txt").has_value());
}

}  // namespace
}  // namespace eng::test
