/*
 * Checks which copy of a Singleton component becomes Instance, and which copies stay alive, as
 * scenes load. RegisterProbeScene turns a list of IsDontDestroyOnLoad flags into a scene. The
 * tests load such scenes on a GameFixture world, run frames and compare LiveCopies with
 * ProbeManager::Instance(). The two are checked apart because a copy can live on without being the
 * instance.
 */
#include <gtest/gtest.h>

#include "foundation/Singleton.hpp"
#include "tests/foundation/GameFixture.hpp"

namespace {

class ProbeManager : public Vornik::Singleton<ProbeManager> {
 public:
  static inline int made = 0;
  // Counts up over the whole test program, so a later copy has a higher serial even if it lands at
  // the address of a destroyed one.
  int serial = ++made;
};

// Builds one scene of copies, each flagged or not, in creation order.
void RegisterProbeScene(const std::string& name, int index, std::vector<bool> flags) {
  // The flags and name are captured by value, because the builder runs at scene load, after this
  // function has returned.
  eng::World::RegisterScene(name, index, [flags, name](eng::World& w) {
    for (size_t i = 0; i < flags.size(); ++i) {
      auto* copy = w.CreateObject(name + " copy " + std::to_string(i))->AddComponent<ProbeManager>();
      copy->IsDontDestroyOnLoad = flags[i];
    }
  });
}

std::vector<ProbeManager*> LiveCopies(eng::World& w) { return w.FindObjectsOfType<ProbeManager>(); }

TEST(Singleton, InstanceIsNoneBeforeAnyCopy) {
  qvtest::GameFixture f;
  EXPECT_EQ(ProbeManager::Instance(), nullptr);
}

TEST(Singleton, TwoUnflaggedCopiesBothLiveAndTheFirstIsTheInstance) {
  qvtest::GameFixture f;
  RegisterProbeScene("A", 0, {false, false});
  f.world->LoadSceneNow("A");
  f.Frames(1);
  auto copies = LiveCopies(*f.world);
  ASSERT_EQ(copies.size(), 2u);
  EXPECT_EQ(ProbeManager::Instance(), copies[0]);
}

TEST(Singleton, ALaterFlaggedCopyDestroysItsObjectAndTheFirstSurvivesSceneLoads) {
  qvtest::GameFixture f;
  RegisterProbeScene("A", 0, {true, true});
  RegisterProbeScene("B", 1, {true});
  f.world->LoadSceneNow("A");
  f.Frames(1);
  auto copies = LiveCopies(*f.world);
  ASSERT_EQ(copies.size(), 1u);
  ProbeManager* first = ProbeManager::Instance();
  EXPECT_EQ(copies[0], first);
  EXPECT_EQ(first->gameObject()->name, "A copy 0");

  f.world->LoadScene("B");  // its flagged copy meets the survivor and goes
  f.Frames(2);
  copies = LiveCopies(*f.world);
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(ProbeManager::Instance(), first);
}

TEST(Singleton, AReloadedSceneRegistersItsNewCopy) {
  qvtest::GameFixture f;
  RegisterProbeScene("A", 0, {false});
  f.world->LoadSceneNow("A");
  f.Frames(1);
  // The handle, unlike a raw pointer, can be tested after the object is gone, which the check
  // after the reload needs.
  eng::Handle<ProbeManager> old(ProbeManager::Instance());
  ASSERT_TRUE(old);
  const int oldSerial = old->serial;

  f.world->LoadScene("A");
  f.Frames(1);
  EXPECT_FALSE(old);  // destroyed with its scene
  ASSERT_NE(ProbeManager::Instance(), nullptr);
  EXPECT_GT(ProbeManager::Instance()->serial, oldSerial);
}

TEST(Singleton, AnUnflaggedCopyAfterAKeptOneLivesOnUnregistered) {
  qvtest::GameFixture f;
  RegisterProbeScene("A", 0, {true});
  RegisterProbeScene("B", 1, {false});
  f.world->LoadSceneNow("A");
  f.Frames(1);
  // A raw pointer will do here, since the flagged copy is expected to outlive the load of B.
  ProbeManager* kept = ProbeManager::Instance();
  f.world->LoadScene("B");
  f.Frames(1);
  EXPECT_EQ(LiveCopies(*f.world).size(), 2u);
  EXPECT_EQ(ProbeManager::Instance(), kept);
}

}  // namespace
