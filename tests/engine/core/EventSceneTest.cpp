/*
 * Tests event lists, random numbers, and how a World switches scenes, builds objects from
 * templates and reports that there is no World. Scenes and templates are functions that fill a
 * World or an object; SceneTest registers two scenes before each test, and the tests load them at
 * once, at the end of a frame or in the background. Small components note whether Awake found a
 * sibling and whether delayed work still ran. The scene registry belongs to no single World, so it
 * is cleared on both sides of a test.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "WorldFixture.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Time.hpp"

namespace eng::test {
namespace {

TEST(Event, RemovalWhileRaisingIsSafeAndKeyedAddLeavesOneListener) {
  Event<int> e;
  std::vector<std::string> log;
  // Declared ahead of the first listener, which captures it by reference; it gets its real id
  // before Invoke runs.
  ListenerId second = 0;
  e.AddListener([&](int v) {
    log.push_back("first " + std::to_string(v));
    e.RemoveListener(second);  // removes a later listener mid-raise
  });
  second = e.AddListener([&](int) { log.push_back("second"); });
  e.AddListener([&](int) { log.push_back("third"); });
  e.Invoke(1);
  EXPECT_EQ(log, (std::vector<std::string>{"first 1", "third"}));

  // Only the address of owner matters: it is the key under which listeners are added and removed.
  // Three rounds of remove and add therefore leave one listener.
  int owner = 0;
  Event<> n;
  int calls = 0;
  for (int i = 0; i < 3; ++i) {
    n.RemoveListeners(&owner);
    n.AddListener(&owner, [&] { ++calls; });
  }
  n.Invoke();
  EXPECT_EQ(calls, 1);

  Event<> wired;
  int persistent = 0, runtime = 0;
  wired.AddPersistentListener([&] { ++persistent; });
  wired.AddListener([&] { ++runtime; });
  wired.RemoveAllListeners();
  wired.Invoke();
  EXPECT_EQ(persistent, 1);
  EXPECT_EQ(runtime, 0);
}

TEST(Random, RangesAndRepeatability) {
  Random::InitState(42);
  std::vector<int> a;
  for (int i = 0; i < 1000; ++i) {
    // For whole numbers the upper bound is left out, so Range(0, 3) gives 0, 1 or 2 and Range(0,
    // 1) can only give 0. The float form may return either end.
    const int v = Random::Range(0, 3);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 3);
    a.push_back(v);
    EXPECT_EQ(Random::Range(0, 1), 0);
    const float f = Random::Range(-1.0f, 1.0f);
    ASSERT_GE(f, -1.0f);
    ASSERT_LE(f, 1.0f);
  }
  Random::InitState(42);
  for (int i = 0; i < 1000; ++i) {
    ASSERT_EQ(Random::Range(0, 3), a[i]);
    // The results are dropped, but the draws must be repeated in the same order so that both
    // passes use the generator alike.
    Random::Range(0, 1);
    Random::Range(-1.0f, 1.0f);
  }
  EXPECT_EQ(Random::Range(5, 5), 5);
}

class Counter : public Component {
 public:
  static int awakes;
  void Awake() override { ++awakes; }
};
int Counter::awakes = 0;

// The scene and the template add this before the Counter, so found becomes true only if Awake
// waits until the object has all its components.
class LooksUpSibling : public Component {
 public:
  bool found = false;
  void Awake() override { found = GetComponent<Counter>() != nullptr; }
};

struct SceneTest : ::testing::Test {
  WorldFixture f;
  void SetUp() override {
    World::ClearSceneRegistry();
    Counter::awakes = 0;
    World::RegisterScene("Loading", 0, [](World& w) {
      w.CreateObject("loading")->AddComponent<Counter>();
      Object* keep = w.CreateObject("keeper");
      keep->AddComponent<Counter>();
      w.DontDestroyOnLoad(keep);
    });
    World::RegisterScene("Game", 1, [](World& w) {
      Object* o = w.CreateObject("game");
      o->AddComponent<LooksUpSibling>();
      o->AddComponent<Counter>();
    });
  }
  void TearDown() override { World::ClearSceneRegistry(); }
};

TEST_F(SceneTest, LoadDestroysTheOldSceneButKeepsSurvivors) {
  f.world->LoadSceneNow("Loading");
  EXPECT_EQ(f.world->GetActiveScene().name, "Loading");
  // A handle turns false once its object is destroyed, so it can still be asked after the switch,
  // when a raw pointer could not.
  Handle<Object> loading = f.world->Find("loading");
  Handle<Object> keeper = f.world->Find("keeper");
  std::vector<std::string> changes;
  f.world->activeSceneChanged().AddListener([&](Scene from, Scene to) {
    changes.push_back(from.name + ">" + to.name);
    EXPECT_NE(f.world->Find("game"), nullptr);  // raised after the new scene's creation steps
  });
  f.world->LoadScene(1);
  EXPECT_TRUE(loading);  // the switch happens at the end of the frame
  f.Frames(1);
  EXPECT_FALSE(loading);
  EXPECT_TRUE(keeper);
  EXPECT_EQ(f.world->GetActiveScene().buildIndex, 1);
  EXPECT_EQ(changes, (std::vector<std::string>{"Loading>Game"}));
  // Scene objects are built whole before any Awake, so a sibling is found.
  EXPECT_TRUE(f.world->Find("game")->GetComponent<LooksUpSibling>()->found);
  EXPECT_NEAR(Time::timeSinceLevelLoad(), 0.0f, 1e-6);
}

TEST_F(SceneTest, BackgroundLoadHoldsAtNinetyPercentUntilActivationIsAllowed) {
  f.world->LoadSceneNow("Loading");
  auto op = f.world->LoadSceneAsync("Game");
  // Cleared before the first frame runs, so the load cannot activate the scene early.
  op->allowSceneActivation = false;
  std::vector<float> progress;
  for (int i = 0; i < 6; ++i) {
    f.Frames(1);
    progress.push_back(op->progress);
  }
  EXPECT_FLOAT_EQ(progress.back(), 0.9f);
  EXPECT_FALSE(op->isDone);
  EXPECT_EQ(f.world->GetActiveScene().name, "Loading");
  for (size_t i = 1; i < progress.size(); ++i) EXPECT_GE(progress[i], progress[i - 1]);
  op->allowSceneActivation = true;
  f.Frames(1);
  EXPECT_TRUE(op->isDone);
  EXPECT_EQ(f.world->GetActiveScene().name, "Game");
}

// Queues two pieces of work, a delayed call and a routine, each due one second after Start. The
// counter is borrowed and must outlive the component.
class DelayedHost : public Component {
 public:
  int* fired;
  explicit DelayedHost(int* f) : fired(f) {}
  void Start() override {
    Invoke("later", [this] { ++*fired; }, 1.0f);
    StartCoroutine(Later());
  }
  Routine Later() {
    co_await WaitForSeconds(1.0);
    ++*fired;
  }
};

TEST_F(SceneTest, DelayedWorkOfTheOldSceneIsDropped) {
  // Left in its scene, the host's delayed call and routine both run: the switch is what stops them.
  for (const bool switchScene : {false, true}) {
    SCOPED_TRACE(switchScene ? "scene switched" : "scene kept");
    int fired = 0;
    // Registered again in each round because the function captures that round's own counter.
    World::RegisterScene("Delayed", 2, [&fired](World& w) { w.CreateObject("d")->AddComponent<DelayedHost>(&fired); });
    f.world->LoadSceneNow("Delayed");
    // Start has to run first, so that both waits are pending when the switch comes.
    f.Frames(2);
    if (switchScene) f.world->LoadScene("Game");
    // 120 frames are 2 s, twice the delay, so work that survived would have fired.
    f.Frames(120);
    EXPECT_EQ(fired, switchScene ? 0 : 2);
  }
}

TEST_F(SceneTest, TemplatesAreBuiltWholeBeforeAwake) {
  World::RegisterTemplate("Pair", [](Object& root) {
    root.AddComponent<LooksUpSibling>();
    root.AddComponent<Counter>();
    root.world().CreateObject("child", &root.transform());
  });
  Object* parent = f.world->CreateObject("parent");
  // The parent is moved off the origin so that a copy placed under it without a position of its
  // own can be told apart: it must appear at (5, 0, 0).
  parent->transform().SetPosition({5, 0, 0});
  Object* a = f.world->Instantiate("Pair", Vector3(1, 2, 0), Quaternion::identity(), nullptr);
  ASSERT_NE(a, nullptr);
  EXPECT_TRUE(a->GetComponent<LooksUpSibling>()->found);
  EXPECT_EQ(a->transform().position(), Vector3(1, 2, 0));
  Object* b = f.world->Instantiate("Pair", &parent->transform());
  EXPECT_EQ(b->transform().position(), Vector3(5, 0, 0));
  EXPECT_EQ(b->transform().childCount(), 1);
  EXPECT_EQ(f.world->Instantiate("Nope"), nullptr);
}

TEST(World, AskingForTheWorldWhenThereIsNoneIsAnErrorNamingThePlace) {
  ASSERT_EQ(World::CurrentOrNull(), nullptr);
  std::vector<std::string> lines;
  const int id = Log::AddListener([&](LogLevel, const std::string& line) { lines.push_back(line); });
  std::string message;
  // Two lines below this one is the CreateObject call, whose place the message must name. The
  // offset has to change if lines are put in between.
  const int line = __LINE__ + 2;
  try {
    CreateObject("orphan");
  } catch (const std::logic_error& e) {
    message = e.what();
  }
  Log::RemoveListener(id);
  EXPECT_NE(message.find("EventSceneTest.cpp:" + std::to_string(line)), std::string::npos) << message;
  // The failure is both thrown and logged, and logged just once.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find(message), std::string::npos);
  EXPECT_EQ(World::CurrentOrNull(), nullptr) << "no World is made up";
}

}  // namespace
}  // namespace eng::test
