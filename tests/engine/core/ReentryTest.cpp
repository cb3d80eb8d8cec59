// Game callbacks that destroy, deactivate or re-parent while the engine is in the middle of the
// same operation.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "WorldFixture.hpp"
#include "engine/core/Random.hpp"

namespace eng::test {
namespace {

// Runs a chosen action at one moment, once, and records its own moments.
class Hook : public Recorder {
 public:
  using Recorder::Recorder;
  std::function<void(Hook&)> onEnable, onDisable, onDestroy;
  void OnEnable() override {
    Recorder::OnEnable();
    Fire(onEnable);
  }
  void OnDisable() override {
    Recorder::OnDisable();
    Fire(onDisable);
  }
  void OnDestroy() override {
    Recorder::OnDestroy();
    Fire(onDestroy);
  }

 private:
  void Fire(std::function<void(Hook&)>& fn) {
    if (!fn) return;
    auto once = std::move(fn);
    fn = nullptr;
    once(*this);
  }
};

TEST(Reentry, DestroyImmediateFromOnDestroyOrOnDisableRunsEachMomentOnce) {
  struct Case {
    const char* name;
    bool fromDisable;
    bool destroysObject;  // else the component itself
  };
  for (const Case& k : {Case{"disable-object", true, true}, Case{"destroy-object", false, true},
                        Case{"disable-self", true, false}, Case{"destroy-self", false, false}}) {
    SCOPED_TRACE(k.name);
    WorldFixture f;
    Object* o = f.world->CreateObject("o");
    auto* a = o->AddComponent<Hook>(&f.log, "a");
    o->AddComponent<Hook>(&f.log, "b");
    auto act = [&k](Hook& h) {
      if (k.destroysObject)
        DestroyImmediate(h.gameObject());
      else
        World::Current().DestroyImmediate(&h);
    };
    (k.fromDisable ? a->onDisable : a->onDestroy) = act;
    Handle<Object> ho = o;
    f.Frames(1);
    f.log.clear();
    DestroyImmediate(o);
    EXPECT_FALSE(ho);
    EXPECT_EQ(f.log, (std::vector<std::string>{"a:OnDisable", "b:OnDisable", "a:OnDestroy", "b:OnDestroy"}));
    f.Frames(1);
  }
}

// Turning the object back on from its own OnDisable (or off from OnEnable) must leave the whole
// hierarchy in the state asked for last.
TEST(Reentry, SetActiveFlippedInsideOnEnableOrOnDisableWins) {
  for (bool flipOnDisable : {true, false}) {
    SCOPED_TRACE(flipOnDisable ? "re-enabled in OnDisable" : "disabled in OnEnable");
    WorldFixture f;
    Object* p = f.world->CreateObject("p");
    Object* c = f.world->CreateObject("c", &p->transform());
    auto* h = p->AddComponent<Hook>(&f.log, "p");
    auto* kid = c->AddComponent<Hook>(&f.log, "c");
    f.Frames(1);
    if (flipOnDisable) {
      h->onDisable = [](Hook& self) { self.gameObject()->SetActive(true); };
      p->SetActive(false);
    } else {
      p->SetActive(false);
      h->onEnable = [](Hook& self) { self.gameObject()->SetActive(false); };
      p->SetActive(true);
    }
    const bool want = flipOnDisable;
    EXPECT_EQ(p->activeSelf(), want);
    EXPECT_EQ(p->activeInHierarchy(), want);
    EXPECT_EQ(c->activeInHierarchy(), want);
    EXPECT_EQ(h->isActiveAndEnabled(), want);
    EXPECT_EQ(kid->isActiveAndEnabled(), want);
  }
}

TEST(Reentry, AComponentDestroyedInItsOnEnableDoesNotSkipItsSibling) {
  WorldFixture f;
  Object* o = f.world->CreateObject("o");
  auto* a = o->AddComponent<Hook>(&f.log, "a");
  auto* b = o->AddComponent<Hook>(&f.log, "b");
  o->SetActive(false);
  a->onEnable = [](Hook& self) { World::Current().DestroyImmediate(&self); };
  o->SetActive(true);
  EXPECT_TRUE(b->isActiveAndEnabled());
}

// Children made or adopted by a dying object's OnDestroy go with it rather than keep a parent
// whose memory is freed.
TEST(Reentry, ChildAddedDuringOnDestroyGoesWithItsParent) {
  WorldFixture f;
  Object* o = f.world->CreateObject("o");
  Object* other = f.world->CreateObject("other");
  Handle<Object> made, adopted = other;
  auto* h = o->AddComponent<Hook>(&f.log, "o");
  h->onDestroy = [&](Hook& self) {
    made = World::Current().CreateObject("made", self.transform());
    other->transform().SetParent(self.transform());
  };
  Destroy(o);
  f.Frames(2);
  EXPECT_FALSE(made);
  EXPECT_FALSE(adopted);
}

// A scene switch frees the old scene at once; a deferred destroy asked for by its OnDestroy must
// not reach the freed objects in the next frame.
TEST(Reentry, DestroyAskedDuringASceneSwitchIsSafe) {
  static std::vector<std::string> sink;
  World::RegisterScene("Old", 0, [](World& w) {
    Object* spawner = w.CreateObject("spawner");
    Object* effect = w.CreateObject("effect");
    auto* h = spawner->AddComponent<Hook>(&sink, "s");
    Handle<Object> e = effect;
    h->onDestroy = [e](Hook&) { Destroy(e.Get()); };
    effect->AddComponent<Hook>(&sink, "e")->onDestroy = [](Hook& self) { Destroy(&self); };
  });
  World::RegisterScene("New", 1, [](World& w) { w.CreateObject("n"); });
  {
    WorldFixture f;
    f.world->LoadSceneNow("Old");
    f.Frames(1);
    f.world->LoadScene("New");
    f.Frames(3);
    EXPECT_NE(f.world->Find("n"), nullptr);
  }
  World::ClearSceneRegistry();
}

// Loading a scene at once from Update frees nothing the rest of the frame still walks over.
TEST(Reentry, LoadSceneNowFromUpdate) {
  class Loader : public Component {
    void Update() override { World::Current().LoadSceneNow("Next"); }
  };
  World::RegisterScene("Next", 1, [](World& w) { w.CreateObject("next"); });
  {
    WorldFixture f;
    for (int i = 0; i < 3; ++i) f.world->CreateObject("old")->AddComponent<Recorder>(&f.log, "old");
    f.world->CreateObject("loader")->AddComponent<Loader>();
    for (int i = 0; i < 3; ++i) f.world->CreateObject("old")->AddComponent<Recorder>(&f.log, "later");
    f.Frames(1);
    EXPECT_EQ(std::count(f.log.begin(), f.log.end(), "later:Update"), 0);
    EXPECT_NE(f.world->Find("next"), nullptr);
    EXPECT_EQ(f.world->Find("old"), nullptr);
    f.Frames(1);
  }
  World::ClearSceneRegistry();
}

// value() reaches 1 once in about 2^24 draws; min + (max - min) * 1 may round past max.
TEST(Reentry, FloatRangeAtItsTopDrawStaysInside) {
  const auto topDraw = [] { Random::InitState(19333426); };  // its first draw is exactly 1
  topDraw();
  ASSERT_EQ(Random::value(), 1.0f);
  for (auto [a, b] : {std::pair{-5.0f, -0.7f}, std::pair{-0.7f, -5.0f}}) {
    topDraw();
    const float v = Random::Range(a, b);
    EXPECT_TRUE(v >= -5.0f && v <= -0.7f) << a << ".." << b << " gave " << v;
  }
}

}  // namespace
}  // namespace eng::test
