#pragma once
// A fresh World with the input and render modules on the null backend, and the drawing layer's
// global settings back at their defaults.
#include <gtest/gtest.h>

#include "engine/core/Input.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/Quality.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/Screen.hpp"
#include "tests/engine/core/WorldFixture.hpp"

namespace eng::test {

class RenderFixture : public ::testing::Test {
 protected:
  RenderFixture() {
    Input::Reset();
    Screen::Reset();
    QualitySettings::Reset();
    RenderSettings::Reset();
    FpsOverlay::SetEnabled(false);
    RenderSystem::SetBackend(nullptr);
    w.world->AddModule(&input);
    w.world->AddModule(&render);
  }
  ~RenderFixture() override { Input::Reset(); }

  World& world() { return *w.world; }
  void Frames(int n) { w.Frames(n); }

  WorldFixture w;
  InputModule input{*w.world};
  RenderModule render{*w.world};
};

}  // namespace eng::test
