#pragma once
// A World with input, the interface and drawing on the null backend, a 1080 x 2340 screen and
// one screen canvas at scale 1, plus helpers that touch the screen.
#include <gtest/gtest.h>

#include "engine/core/Input.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/Screen.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/RectTransform.hpp"
#include "tests/engine/core/WorldFixture.hpp"

namespace eng::test {

class UiFixture : public ::testing::Test {
 protected:
  UiFixture() {
    Input::Reset();
    Screen::Reset();
    RenderSystem::SetBackend(nullptr);
    ui::EventSystem::Reset();
    w.world->AddModule(&input);  // input first: the interface hands out this frame's touches
    w.world->AddModule(&render);
    Object* c = w.world->CreateObject("Canvas");
    canvas = c->AddComponent<ui::Canvas>();
    scaler = c->AddComponent<ui::CanvasScaler>();
    root = c->GetComponent<ui::RectTransform>();
    Frames(1);
  }
  ~UiFixture() override { Input::Reset(); }

  World& world() { return *w.world; }
  void Frames(int n, double dt = 1.0 / 60.0) { w.Frames(n, dt); }

  // A rectangle at (x, y) (its centre, screen pixels from the bottom-left) of the given size.
  ui::RectTransform* Box(const std::string& name, float x, float y, float width, float height,
                          Transform* parent = nullptr) {
    ui::RectTransform* r = ui::CreateRect(name, parent ? parent : root->transform());
    r->SetAnchors(Vector2::zero(), Vector2::zero());
    r->SetSizeDelta({width, height});
    r->SetAnchoredPosition({x, y});
    return r;
  }
  template <class T>
  T* Widget(const std::string& name, float x, float y, float width, float height, Transform* parent = nullptr) {
    return Box(name, x, y, width, height, parent)->gameObject()->template AddComponent<T>();
  }

  void Touch(InputEvent::Kind kind, Vector2 at, int finger = 0) {
    InputEvent e;
    e.kind = kind;
    e.id = finger;
    e.position = at;
    Input::PushEvent(e);
    Frames(1);
  }
  void Down(Vector2 at, int finger = 0) { Touch(InputEvent::Kind::FingerDown, at, finger); }
  void MoveTo(Vector2 at, int finger = 0) { Touch(InputEvent::Kind::FingerMove, at, finger); }
  void Up(Vector2 at, int finger = 0) { Touch(InputEvent::Kind::FingerUp, at, finger); }
  void Tap(Vector2 at, int finger = 0) {
    Down(at, finger);
    Up(at, finger);
  }
  void Key(KeyCode key) {
    InputEvent e;
    e.kind = InputEvent::Kind::KeyDown;
    e.key = key;
    Input::PushEvent(e);
    e.kind = InputEvent::Kind::KeyUp;
    Input::PushEvent(e);
    Frames(2);
  }

  WorldFixture w;
  InputModule input{*w.world};
  RenderModule render{*w.world};
  ui::Canvas* canvas = nullptr;
  ui::CanvasScaler* scaler = nullptr;
  ui::RectTransform* root = nullptr;
};

}  // namespace eng::test
