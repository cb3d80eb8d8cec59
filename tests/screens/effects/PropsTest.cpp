/*
 * Checks the life of debris from request to last shrunk piece, and that the templates and lookup
 * tables behind it agree. The fixture steps a private world by hand: each frame advances the
 * virtual clock, runs the world and then records props not seen before, so spawn times and order
 * can be compared. Requests go through a queue and a delay that PropsManager keeps in static
 * members; these outlive a world, so the fixture resets them at teardown. The tests after the
 * fixture's own need no spawner and work on lookup tables, piece selection and the registered
 * templates directly.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Clock.hpp"
#include "engine/core/Content.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "foundation/PhysicsLayers.hpp"
#include "foundation/SharedTypes.hpp"
#include "screens/effects/EffectLookups.hpp"
#include "screens/effects/EffectTemplates.hpp"
#include "screens/effects/PropItem.hpp"
#include "screens/effects/PropsManager.hpp"
#include "truck/parts/GameDatabase.hpp"
#include "truck/parts/PartTemplates.hpp"

namespace {

using Vornik::Props::PhysicsProp;
using Vornik::Props::PropItem;
using Vornik::Props::PropsManager;

constexpr const char* kFivePieces = "Test Prop Of Five Pieces";
// Has a PropItem whose physicsProp is never set, while kNotAProp has no PropItem at all; only the
// latter is expected to log "not a prop template".
constexpr const char* kNoPieces = "Test Prop Without Its Pieces";
constexpr const char* kNotAProp = "Test Object That Is No Prop";

// Lays five kinematic pieces along x from 0 to 0.8 as children of the root. The rigidbody and
// collider lists run in parallel: entry i of both belongs to the same piece.
void BuildFivePieces(eng::Object& root) {
  auto* physics = root.AddComponent<PhysicsProp>();
  for (int i = 0; i < 5; ++i) {
    eng::Object* piece = eng::World::Current().CreateObject("Test Piece", &root.transform());
    piece->transform().SetLocalPosition(eng::Vector3(static_cast<float>(i) * 0.2f, 0, 0));
    auto* box = piece->AddComponent<eng::BoxCollider>();
    auto* rb = piece->AddComponent<eng::Rigidbody>();
    rb->SetIsKinematic(true);
    physics->rigidbodies.emplace_back(rb);
    physics->colliders.emplace_back(box);
  }
  root.AddComponent<PropItem>()->physicsProp.Reset(physics);
}

// The debris spawner in a world of its own, on a virtual clock with short frames, so a spawn's
// time reads to 5 ms.
class Spawner : public ::testing::Test {
 protected:
  // Four frames fit into the 0.02 s between two queued spawns, so neighbouring props turn up in
  // different frames.
  static constexpr double kFrame = 0.005;

  Spawner() {
    world->SetClock(clock);
    Vornik::PhysicsLayers::Apply();
    Vornik::Props::RegisterAll();
    eng::World::RegisterTemplate(kFivePieces, BuildFivePieces);
    eng::World::RegisterTemplate(kNoPieces, [](eng::Object& root) { root.AddComponent<PropItem>(); });
    eng::World::RegisterTemplate(kNotAProp, [](eng::Object&) {});
    // Added after the registrations, so the log holds only lines written from here on. The lambda
    // captures this, so it must be removed before the fixture's members go.
    logId = eng::Log::AddListener([this](eng::LogLevel, const std::string& line) { log.push_back(line); });
  }
  // The world goes first, while the listener and the log it writes to still exist. The static
  // queue and delay are cleared last, so nothing done while the world is torn down can leave a
  // request for the next test.
  ~Spawner() override {
    world.reset();
    eng::Log::RemoveListener(logId);
    PropsManager::instanceDatas.clear();
    PropsManager::currentTime = 0;
  }

  // The frame run here completes the spawner's start, which empties the queue and zeroes the
  // delay; a request made before it would be lost.
  void AddSpawner() {
    manager = world->CreateObject("Props Manager")->AddComponent<PropsManager>();
    Frames(1);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      clock->Advance(kFrame);
      world->Frame(kFrame);
      Watch();
    }
  }
  // Adding 0.5 rounds to the nearest frame; a plain cast could lose one when the division lands
  // just below a whole number.
  void Seconds(double s) { Frames(static_cast<int>(s / kFrame + 0.5)); }
  // The x position doubles as a tag: tests read it back from Seen to tell which request a prop
  // came from.
  static void Request(const std::string& prefab, float x = 0) {
    PropsManager::CreateInstance({prefab, eng::Vector3(x, 0, 0), eng::Quaternion::identity()});
  }
  // Every prop seen, in the order they came, with the game time they came at.
  struct Seen {
    // A handle, so the record may outlive its prop; tests check that it has gone empty.
    eng::Handle<PropItem> prop;
    double at;
    float x;
  };
  // Records are added and never removed, so seen.size() counts the props found at the end of some
  // frame, including those destroyed since. Objects without a PropItem never appear here.
  void Watch() {
    for (PropItem* prop : world->FindObjectsOfType<PropItem>()) {
      bool known = false;
      for (const Seen& s : seen) known = known || s.prop.Get() == prop;
      if (!known) seen.push_back({eng::Handle<PropItem>(prop), eng::Time::timeAsDouble(), prop->transform()->position().x});
    }
  }
  int LinesWith(const std::string& part) const {
    int n = 0;
    for (const auto& line : log) n += line.find(part) != std::string::npos;
    return n;
  }
  // Skips objects already marked for destruction, which can still be in the world's list.
  int ObjectsNamed(const std::string& name) const {
    int n = 0;
    for (const eng::Object* o : world->objects()) n += !o->IsDestroying() && o->name == name;
    return n;
  }

  std::shared_ptr<eng::VirtualClock> clock = std::make_shared<eng::VirtualClock>();
  std::unique_ptr<eng::World> world = std::make_unique<eng::World>();
  PropsManager* manager = nullptr;
  std::vector<Seen> seen;
  std::vector<std::string> log;
  int logId = 0;
};

TEST_F(Spawner, TwentyFiveDeathsInOneFrameSpawnTwentyPropsTwoHundredthsApartAndDropTheRest) {
  AddSpawner();
  const double asked = eng::Time::timeAsDouble();
  for (int i = 0; i < 25; ++i) Request(Vornik::Props::DebrisTemplateName(GameItemTypeEnum::Block), static_cast<float>(i));
  // No frame has run since the requests, so the count rises when a request is accepted, not when
  // its prop spawns.
  EXPECT_EQ(manager->currentInstanceCount, 20);
  EXPECT_EQ(LinesWith("dropped: 20 props already"), 5);
  Seconds(0.5);
  ASSERT_EQ(seen.size(), 20u);
  for (size_t n = 0; n < seen.size(); ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(seen[n].x, static_cast<float>(n)) << "oldest first";
    // Request 7, for example, is due 0.14 s after the asking and must be seen by 0.145 s, one
    // frame later at most. The last, number 19, is due at 0.38 s, within the half second run
    // above.
    EXPECT_GE(seen[n].at - asked, 0.02 * static_cast<double>(n) - 1e-6);
    EXPECT_LE(seen[n].at - asked, 0.02 * static_cast<double>(n) + kFrame + 1e-6);
  }
  EXPECT_EQ(LinesWith("spawned"), 20);
}

TEST_F(Spawner, TheDelayGrowsWhilePropsLiveAtMostToOneSecondAndStartsAgainOnceTheLastHasGone) {
  AddSpawner();
  // Lifts the limit of 20, so that all 63 requests are accepted and the delay can reach its cap.
  manager->maxInstanceCount = 100;
  for (int i = 0; i < 3; ++i) Request(kFivePieces);
  EXPECT_FLOAT_EQ(PropsManager::currentTime, 0.06f);
  for (int i = 0; i < 60; ++i) Request(kFivePieces);
  // 63 steps of 0.02 s would make 1.26 s; the delay stops at 1.
  EXPECT_FLOAT_EQ(PropsManager::currentTime, 1);
  Seconds(7.5);  // every prop flew 3 to 5 s after its spawn (at most 1 s) and shrank
  EXPECT_EQ(manager->currentInstanceCount, 0);
  EXPECT_EQ(PropsManager::currentTime, 0);
  EXPECT_EQ(seen.size(), 63u);
  EXPECT_EQ(ObjectsNamed("Test Piece"), 0);
}

TEST_F(Spawner, AFivePiecePropReportsItselfGoneOnceAfterItsLastPieceHasShrunkAndLeavesNothing) {
  AddSpawner();
  Request(kFivePieces);
  Frames(2);
  ASSERT_EQ(seen.size(), 1u);
  PropItem* prop = seen[0].prop.Get();
  // Handles are taken now because the raw prop pointer must not be used once the prop is
  // destroyed.
  const eng::Handle<eng::Object> root(prop->gameObject());
  const eng::Handle<PhysicsProp> pieces = prop->physicsProp;
  ASSERT_TRUE(pieces);
  int gone = 0, shrunk = 0;
  prop->OnDestroyed.AddListener([&gone, &shrunk, pieces] {
    ++gone;
    // Read inside the callback to catch the count at the moment of the report; -1 would mean the
    // pieces' component had already gone.
    shrunk = pieces ? pieces->destroyedPropCount : -1;
  });
  for (const auto& rb : pieces->rigidbodies) {
    EXPECT_FALSE(rb->isKinematic()) << "burst apart";
    // A detached piece does not go with the root, which is why leftover pieces are counted
    // separately below.
    EXPECT_EQ(rb->transform()->parent(), nullptr);
  }
  Seconds(2.9);
  EXPECT_EQ(gone, 0) << "no shrink before 3 s";
  // Brings the total to about 5.2 s, past the longest flight of 5 s with time left for the shrink.
  Seconds(2.3);
  EXPECT_EQ(gone, 1);
  EXPECT_EQ(shrunk, 5) << "after the fifth shrink";
  Frames(1);
  EXPECT_FALSE(root);
  EXPECT_EQ(ObjectsNamed("Test Piece"), 0);
  // Runs on to show that the report does not come a second time.
  Seconds(1);
  EXPECT_EQ(gone, 1);
  EXPECT_EQ(manager->currentInstanceCount, 0);
}

// Requests of a scene that was left (its spawner went with it mid-burst) are not this scene's
// debris: the new scene's spawner starts with no queue and no delay.
TEST_F(Spawner, EachSceneStartsWithNoWaitingRequestAndNoDelay) {
  // Put straight into the queue, since no spawner exists yet. If this leftover were spawned, it
  // would log the "not a prop template" line that is checked for at the end.
  PropsManager::instanceDatas.push_back({kNotAProp, eng::Vector3(99, 0, 0), eng::Quaternion::identity()});
  PropsManager::currentTime = 0.5f;
  AddSpawner();
  EXPECT_TRUE(PropsManager::instanceDatas.empty());
  EXPECT_EQ(PropsManager::currentTime, 0);
  Request(kFivePieces, 3);
  Frames(2);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].x, 3) << "this scene's own debris, at once";
  EXPECT_EQ(LinesWith("not a prop template"), 0);
}

// A prop that cannot shrink, or a template that is no prop at all, still counts as gone, so the
// limit never fills with props that are no longer there.
TEST_F(Spawner, PropsThatCannotShrinkStillCountAsGoneAndTheLimitEmptiesAgain) {
  AddSpawner();
  // Odd numbers have no pieces and even ones are no prop, ten of each, which fills the limit
  // exactly.
  for (int i = 0; i < 20; ++i) Request(i % 2 ? kNoPieces : kNotAProp);
  EXPECT_EQ(manager->currentInstanceCount, 20);
  Seconds(6.5);
  EXPECT_EQ(manager->currentInstanceCount, 0);
  EXPECT_EQ(PropsManager::currentTime, 0);
  EXPECT_EQ(LinesWith("not a prop template"), 10);
  // Covers only the props without pieces, as Watch cannot see the other kind.
  for (const Seen& s : seen) EXPECT_FALSE(s.prop) << "a prop without pieces goes too";
  Request(kFivePieces);
  EXPECT_EQ(manager->currentInstanceCount, 1);
  EXPECT_EQ(LinesWith("dropped: 20 props already"), 0);
}

// A lookup without a matching row gives an empty string, and of duplicate rows the earliest
// counts.
TEST(EffectLookups, AnUnlistedTypeOrKindHasNoTemplateAndTheFirstRowWins) {
  using Vornik::Props::ParticleFXType;
  Vornik::Props::PropsScriptable props;
  props.propPrefabs = {{GameItemTypeEnum::Wheel, "first"}, {GameItemTypeEnum::Wheel, "second"}};
  EXPECT_EQ(props.GetPropPrefab(GameItemTypeEnum::Wheel), "first");
  EXPECT_EQ(props.GetPropPrefab(GameItemTypeEnum::Block), "");
  Vornik::Props::ParticlFXScriptable fx;
  EXPECT_EQ(fx.GetFXPrefab(ParticleFXType::Explosion), "");
  fx.fxList = {{ParticleFXType::None, "none"}, {ParticleFXType::Explosion, "boom"}, {ParticleFXType::Explosion, "later"}};
  EXPECT_EQ(fx.GetFXPrefab(ParticleFXType::Explosion), "boom");
}

TEST(DebrisPieces, ADesignBreaksIntoThreeToSixOfItsBiggestPieces) {
  using PartTemplates::Paint;
  using PartTemplates::Piece;
  // Makes a cube whose size is also its scale.x, so a piece can be recognised by that one number
  // after the selection.
  const auto piece = [](float size) { return Piece{eng::PrimitiveType::Box, {size, 0, 0}, {size, size, size}, {}, Paint::Tier}; };
  struct Case {
    const char* name;
    std::vector<Piece> pieces;
    size_t expected;
  };
  // Fewer than three pieces still give three, four stay four, and eight are cut to six.
  const Case cases[] = {
      {"no pieces: its box", {}, 3},
      {"one piece", {piece(0.9f)}, 3},
      {"two pieces", {piece(0.9f), piece(0.3f)}, 3},
      {"four pieces", {piece(0.5f), piece(0.4f), piece(0.3f), piece(0.2f)}, 4},
      {"eight pieces", {piece(0.1f), piece(0.8f), piece(0.2f), piece(0.7f), piece(0.3f), piece(0.6f), piece(0.4f), piece(0.5f)}, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PartTemplates::PartDesign design;
    design.pieces = c.pieces;
    const std::vector<Piece> out = Vornik::Props::DebrisPieces(design);
    EXPECT_EQ(out.size(), c.expected);
  }
  // The two smallest of eight go; the rest keep their order.
  PartTemplates::PartDesign eight;
  // Index 4 is the eight-piece case, so a row inserted before it would change what is tested here.
  // Of its sizes, 0.1 and 0.2 are dropped and 0.8 stays in front of 0.7, with no sorting by size.
  eight.pieces = cases[4].pieces;
  std::vector<float> kept;
  for (const Piece& p : Vornik::Props::DebrisPieces(eight)) kept.push_back(p.scale.x);
  EXPECT_EQ(kept, (std::vector<float>{0.8f, 0.7f, 0.3f, 0.6f, 0.4f, 0.5f}));
}

TEST(DebrisTemplates, EveryPartTypeHasAPropOfThreeToSixLoosePiecesThatMeetOnlyTheGround) {
  eng::World world;
  Vornik::PhysicsLayers::Apply();
  PartTemplates::RegisterAll();
  Vornik::Props::RegisterAll();
  // The shipped tables link every type to its debris and the explosion to its effect.
  eng::Content::SetRoot(std::string(QV_SOURCE_DIR) + "/content");
  Vornik::Database::GameDatabase database;
  EXPECT_TRUE(database.Load());
  // The content root is shared state, so it is set back as soon as the tables are loaded.
  eng::Content::SetRoot("content");
  EXPECT_EQ(database.fxPrefabDatabase.GetFXPrefab(Vornik::Props::ParticleFXType::Explosion), Vornik::Props::kExplosionTemplate);
  for (GameItemTypeEnum type : AllGameItemTypes()) {
    SCOPED_TRACE(GameItemTypeName(type));
    const std::string name = Vornik::Props::DebrisTemplateName(type);
    // The name is held twice, in the loaded table and in code; a rename in just one of them fails
    // here.
    EXPECT_EQ(database.propsDatabase.GetPropPrefab(type), name);
    ASSERT_TRUE(eng::World::HasTemplate(name));
    eng::Object* prop = world.Instantiate(name);
    ASSERT_NE(prop, nullptr);
    const PropItem* item = prop->GetComponent<PropItem>();
    ASSERT_NE(item, nullptr);
    const PhysicsProp* pieces = item->physicsProp.Get();
    ASSERT_NE(pieces, nullptr);
    EXPECT_GE(pieces->rigidbodies.size(), 3u);
    EXPECT_LE(pieces->rigidbodies.size(), 6u);
    EXPECT_EQ(pieces->colliders.size(), pieces->rigidbodies.size());
    for (const auto& rb : pieces->rigidbodies) {
      EXPECT_TRUE(rb->isKinematic()) << "held together until the burst";
      EXPECT_TRUE(rb->useGravity());
      EXPECT_EQ(rb->gameObject()->layer(), Vornik::Layers::CollideWithJustGroundLayer);
    }
    // Removed at once, so each type's prop is checked without those of earlier types in the world.
    world.DestroyImmediate(prop);
  }
  // Goes through all 32 layers, the debris layer itself included, so pieces must ignore each other
  // as well as everything else but the ground.
  for (int layer = 0; layer < 32; ++layer)
    EXPECT_EQ(eng::Physics::GetIgnoreLayerCollision(Vornik::Layers::CollideWithJustGroundLayer, layer),
              layer != Vornik::Layers::GroundLayer)
        << "layer " << layer;
  ASSERT_TRUE(eng::World::HasTemplate(Vornik::Props::kExplosionTemplate));
}

}  // namespace
