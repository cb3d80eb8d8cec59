// From the build grid to the fight truck: the connection check and its marks, the welds, records,
// masses, constraints and layers of an assembled truck, and the welds surviving the physics
// switches and the hanging of the parts under the truck object.
#include <algorithm>
#include <map>

#include "tests/truck/TruckFixture.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Joint.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/Sprite.hpp"
#include "foundation/GameManager.hpp"
#include "foundation/GameSetup.hpp"
#include "foundation/PhysicsLayers.hpp"
#include "foundation/SharedTypes.hpp"
#include "truck/parts/ConnectionsManager.hpp"
#include "truck/parts/GameItemClasses.hpp"
#include "truck/parts/GameItemConnectionCreator.hpp"
#include "truck/build/GridSystem.hpp"
#include "truck/parts/PartTemplates.hpp"
#include "truck/driving/PlayerManager.hpp"
#include "truck/driving/TruckController.hpp"
#include "truck/driving/TruckManager.hpp"
#include "truck/driving/TruckShapeManager.hpp"

namespace {

using eng::Vector3;
using T = GameItemTypeEnum;
using trucktest::TruckFixture;
using Vornik::QV::Manager::PlayerManager;

using trucktest::Cell;

// Drives the real path from a saved build to a fight truck. StartWithBuild has to come first in a
// test: it fills grid, which At and BuildTrucks read without a null check.
class TruckAssemblyTest : public TruckFixture {
 protected:
  // The game scene at level 3 with a saved build of these parts (the body among them).
  void StartWithBuild(const std::vector<Cell>& cells, int level = 3) {
    // The build is saved before the scene loads because the scene restores its grid from that
    // save. Saved any later, the parts would not be on the grid that the test goes on to read.
    SaveBuild(cells, level);
    Vornik::RegisterGameScenes();
    world->LoadSceneNow(Vornik::kGameSceneName);
    Frames(3);
    grid = GridSystem::Instance();
    ASSERT_NE(grid, nullptr);
    Seconds(0.3);  // the restore's connection check
  }
  // Gives null both for a position without cell data and for a cell that holds no part, so callers
  // that need a part must check the result.
  GameItem* At(int x, int y) const {
    const GridData* data = grid->grid->GetValue(x, y);
    return data ? data->Item.Get() : nullptr;
  }
  // One enabled sprite is enough to count as marked. Empty entries in the sprite list are skipped,
  // so a part with no sprites at all reads as unmarked.
  static bool Marked(const GameItem& part) {
    return std::any_of(part.NoConnectionSprites.begin(), part.NoConnectionSprites.end(),
                       [](const auto& s) { return s && s->enabled(); });
  }
  // Runs the truck-building routine on the game manager; true when it completed.
  bool BuildTrucks() {
    bool completed = false, abandoned = false;
    // Both callbacks write to locals of this method by reference, so the routine must have ended
    // within the two frames below, while those locals still exist. The flags must then differ:
    // exactly one of completion and abandonment ran. The check is an EXPECT because a gtest ASSERT
    // cannot be used in a method that returns a value.
    Vornik::GameManager::Instance()->StartCoroutine(
        grid->CreateTruck([&completed] { completed = true; }, [&abandoned] { abandoned = true; }));
    Frames(2);
    EXPECT_NE(completed, abandoned);
    return completed;
  }
  // Finds only the joints that sit on the part's own object. A weld held by the neighbour is not
  // in the list, so adding up the lists of all parts counts each weld once.
  static std::vector<eng::FixedJoint*> Welds(const GameItem& part) {
    return part.gameObject()->GetComponents<eng::FixedJoint>();
  }
  // Null until StartWithBuild runs, and set anew by each call, since every call loads the scene
  // again.
  GridSystem* grid = nullptr;
};

// Body, two wheels and three blocks: every part touches another by a side.
const std::vector<Cell> kSixParts{{T::Body, 2, 2},  {T::Block, 1, 2}, {T::Block, 3, 2},
                                  {T::Block, 2, 1}, {T::Wheel, 1, 1}, {T::Wheel, 3, 1}};

// Each case loads the scene afresh with its own build, then compares the mark on every part with
// the list of loose cells. Parts missing from that list must be unmarked, so a mark too many fails
// as well as one too few.
TEST_F(TruckAssemblyTest, TheConnectionCheckMarksOnlyPartsNoChainJoinsToTheBody) {
  struct Case {
    const char* name;
    std::vector<Cell> cells;
    std::vector<std::pair<int, int>> loose;
  };
  // In the island case the two blocks touch each other and are still both loose: having a
  // neighbour is not enough, the chain must reach the body. In the last case the wheel at 0,1 is
  // joined through the blocks at 0,2 and 1,2 to the body at 2,2, so nothing is marked.
  const std::vector<Case> cases{
      {"connected", kSixParts, {}},
      {"a detached island of two", {{T::Body, 2, 2}, {T::Wheel, 2, 1}, {T::Block, 5, 4}, {T::Block, 5, 5}}, {{5, 4}, {5, 5}}},
      {"touching only diagonally", {{T::Body, 2, 2}, {T::Block, 2, 1}, {T::Block, 3, 3}}, {{3, 3}}},
      {"one cell away", {{T::Body, 2, 2}, {T::Block, 2, 1}, {T::Block, 4, 2}}, {{4, 2}}},
      {"a chain on the left of the body", {{T::Block, 0, 2}, {T::Block, 1, 2}, {T::Body, 2, 2}, {T::Wheel, 0, 1}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartWithBuild(c.cells);
    // Shows that the restore put every saved part on the grid before the marks are judged.
    EXPECT_EQ(grid->GetItemsCount(), static_cast<int>(c.cells.size()));
    for (const Cell& cell : c.cells) {
      const GameItem* part = At(cell.x, cell.y);
      ASSERT_NE(part, nullptr);
      const bool loose = std::find(c.loose.begin(), c.loose.end(), std::make_pair(cell.x, cell.y)) != c.loose.end();
      EXPECT_EQ(Marked(*part), loose) << GameItemTypeName(cell.type) << " at " << cell.x << "," << cell.y;
    }
  }
}

TEST_F(TruckAssemblyTest, FightTurnsTheBuildIntoOneWeldedTruckOfSixParts) {
  StartWithBuild(kSixParts);
  std::map<std::pair<int, int>, GameItem*> parts;
  // The parts are looked up by cell before the build, because the build moves them to the fight
  // point. The map lets the later checks still name a part by the cell it came from.
  for (const Cell& c : kSixParts) parts[{c.x, c.y}] = At(c.x, c.y);
  ASSERT_TRUE(BuildTrucks());

  const auto& items = PlayerManager::PlayerItems();
  ASSERT_EQ(items.size(), 6u);
  eng::Object* truck = eng::World::Current().Find(PlayerManager::kPlayerTruckName);
  ASSERT_NE(truck, nullptr);
  auto* record = PlayerManager::Instance()->_TruckManager.Get();
  EXPECT_EQ(record->GetBody(), parts[std::make_pair(2, 2)]);
  EXPECT_EQ(record->WheelControllers().size(), 2u);
  // The player's truck carries the player input and not the AI one, and the controller must hold
  // that same component, not merely one of the same type.
  EXPECT_NE(truck->GetComponent<Vornik::QV::Truck::TruckInput>(), nullptr);
  EXPECT_EQ(truck->GetComponent<Vornik::QV::Truck::TruckInputAI>(), nullptr);
  EXPECT_EQ(record->GetTruckController()->GetInput(), truck->GetComponent<Vornik::QV::Truck::TruckInput>());

  // Seven touching pairs, one weld each; every non-body part records each neighbour it meets.
  int welds = 0;
  for (const auto& [cell, part] : parts) {
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->transform()->parent(), &truck->transform());
    // Summed over all parts and compared with the number of touching pairs after the loop. A pair
    // welded from both sides would push the sum above it, and a missed pair would leave it below.
    welds += static_cast<int>(Welds(*part).size());
    const eng::Rigidbody* rb = part->Rb.Get();
    // The parts leave the build kinematic, so the finished truck hangs still until
    // MakeItemsPhysicsDynamic is called, as the next test does.
    EXPECT_TRUE(rb->isKinematic());
    EXPECT_EQ(part->gameObject()->layer(), Vornik::Layers::PlayerLayer);
    EXPECT_EQ(part->PlayerTYPE, PlayerType::Player);
    EXPECT_FLOAT_EQ(part->ItemStartHealth, part->Health);
    const bool wheel = part->Type == T::Wheel;
    // These are the level 3 masses, the default level of StartWithBuild. A body weighs 500 at
    // level 5, so another level here would need other numbers.
    EXPECT_FLOAT_EQ(rb->mass(), wheel || part->Type == T::Body ? 2000.f : 500.f) << GameItemTypeName(part->Type);
    // Everything but a wheel is kept in the plane of play: it can move along x and y and turn
    // about z only. Wheels have no constraint of their own.
    EXPECT_EQ(rb->constraints(), wheel ? eng::RigidbodyConstraints::None
                                       : eng::RigidbodyConstraints::FreezePositionZ |
                                             eng::RigidbodyConstraints::FreezeRotationX |
                                             eng::RigidbodyConstraints::FreezeRotationY);
    for (const auto& connector : part->ConnectionPoints) EXPECT_FALSE(connector->gameObject()->activeSelf());
  }
  // The six parts fill a rectangle three wide and two high: two side-by-side pairs in each of two
  // rows make 4, and one stacked pair in each of three columns makes 3.
  EXPECT_EQ(welds, 7);
  EXPECT_TRUE(parts[std::make_pair(2, 2)]->ConnectedJointsList.empty()) << "the body casts no ray";
  const GameItem* corner = parts[std::make_pair(1, 1)];  // a wheel under a block, left of another block
  ASSERT_EQ(corner->ConnectedJointsList.size(), 2u);
  for (const ConnectedJointsData& r : corner->ConnectedJointsList) EXPECT_EQ(r.idItemA, corner->ConnectionID);
  // Ids are the parts' places in the list, column by column.
  for (size_t i = 0; i < items.size(); ++i) EXPECT_EQ(items[i]->ConnectionID, static_cast<int>(i));
  // The truck stands at the fight point, and the grid's cell visuals are gone.
  EXPECT_EQ(parts[std::make_pair(2, 2)]->transform()->position(), grid->PlayerInstancePoint->transform().position() + Vector3(2.5f, 2.5f, 0));
  // The abandoned build further down expects the opposite, so this parent also tells whether the
  // grid was really turned into a truck.
  EXPECT_EQ(grid->gridVisualParent.Get(), nullptr);
  EXPECT_NE(TruckShapeManager::GetPlayerTruckShape(), nullptr);
}

TEST_F(TruckAssemblyTest, TheWeldsHoldOnceThePartsTurnDynamic) {
  StartWithBuild(kSixParts);
  ASSERT_TRUE(BuildTrucks());
  // A copy of the list, so the indexes into offsets keep matching the parts while the physics
  // runs.
  const auto items = PlayerManager::PlayerItems();
  std::vector<Vector3> offsets;
  const GameItem* body = PlayerManager::Instance()->_TruckManager->GetBody();
  // Offsets are taken along the world axes, not the body's own. The comparison after the fall
  // therefore also needs the truck to land level: for a part one unit from the body, a tilt of 3
  // degrees alone shifts the offset by about 0.052, more than the 0.05 allowed.
  for (const auto& part : items) offsets.push_back(part->transform()->position() - body->transform()->position());

  const float startY = body->transform()->position().y;
  PlayerManager::MakeItemsPhysicsDynamic();
  Seconds(1.5);  // dropping from the build's height and landing, under its own weight
  // Comes before the offsets are compared, because a truck that never moved would keep them
  // perfectly and prove nothing about the welds.
  ASSERT_LT(body->transform()->position().y, startY - 0.5f) << "the truck does not fall";
  for (size_t i = 0; i < items.size(); ++i) {
    const Vector3 offset = items[i]->transform()->position() - body->transform()->position();
    EXPECT_LT((offset - offsets[i]).magnitude(), 0.05f) << GameItemTypeName(items[i]->Type);
    EXPECT_FALSE(items[i]->Rb->isKinematic());
  }
}

TEST_F(TruckAssemblyTest, PartsNotJoinedToTheBodyDieAtTheFightAsWrongPlacement) {
  // The wheel at 3,1 does not touch the body by a side but is joined through the wheel at 2,1, so
  // it survives. Only the block at 5,5 has no chain to the body.
  StartWithBuild({{T::Body, 2, 2}, {T::Wheel, 2, 1}, {T::Wheel, 3, 1}, {T::Block, 5, 5}});
  // Taken from the grid before the build, since afterwards the part is not among the player's
  // items and could not be found there.
  GameItem* loose = At(5, 5);
  ASSERT_TRUE(BuildTrucks());
  EXPECT_TRUE(loose->IsDie);
  const auto& items = PlayerManager::PlayerItems();
  EXPECT_EQ(items.size(), 3u);
  EXPECT_TRUE(std::none_of(items.begin(), items.end(), [loose](const auto& h) { return h.Get() == loose; }));
  // Losing a loose part at the start of the fight must not count as losing the fight.
  EXPECT_FALSE(Vornik::GameManager::Instance()->IsGameOver());
}

TEST_F(TruckAssemblyTest, WithOnePartNothingIsBuiltAndTheAbandonRuns) {
  StartWithBuild({{T::Body, 2, 2}});
  // False means that the completion callback did not run. The check inside BuildTrucks then also
  // requires that the abandon callback did.
  EXPECT_FALSE(BuildTrucks());
  EXPECT_TRUE(PlayerManager::PlayerItems().empty());
  EXPECT_EQ(eng::World::Current().Find(PlayerManager::kPlayerTruckName), nullptr);
  // The grid stays in place after an abandoned build, while a completed one removes these visuals.
  EXPECT_NE(grid->gridVisualParent.Get(), nullptr);
}

TEST_F(TruckAssemblyTest, APartStillHeldGoesBackBeforeTheBuild) {
  StartWithBuild({{T::Body, 2, 2}, {T::Wheel, 2, 1}, {T::Block, 3, 2}});
  GameItem* block = At(3, 2);
  // Picked up from its cell and still under the finger when Fight is pressed.
  grid->SetTarget(block);
  // Only the transform is moved here, to a place away from the other two parts. The block can end
  // up in the truck only if the build puts it back first, which the three items and the living
  // block below confirm.
  block->transform()->SetPosition(Vector3(4.5f, 4.5f, -1));
  ASSERT_TRUE(BuildTrucks());
  const auto& items = PlayerManager::PlayerItems();
  EXPECT_EQ(items.size(), 3u);
  EXPECT_FALSE(block->IsDie);
  // The grid must also let go of the held part, or it would still have a part of the fight truck
  // as its target.
  EXPECT_EQ(grid->Target.Get(), nullptr);
}

// Template parts standing in a bare world.
class WeldTest : public TruckFixture {
 protected:
  // Templates must be registered before Part can instantiate one by name. The layer rules are
  // applied here because the last test reads them back from the physics engine.
  void SetUp() override {
    PartTemplates::RegisterAll();
    Vornik::PhysicsLayers::Apply();
  }
  GameItem* Part(T type, Vector3 at) {
    eng::Object* o = world->Instantiate(PartTemplates::TemplateName(type), at, eng::Quaternion::identity());
    return o->GetComponent<GameItem>();
  }
  // The order of the arguments matters: a part's place in the list becomes its connection id, and
  // the earlier of two touching parts holds their weld.
  static SharedGameItemList List(std::initializer_list<GameItem*> parts) {
    auto list = std::make_shared<GameItemList>();
    for (GameItem* p : parts) list->emplace_back(p);
    return list;
  }
};

TEST_F(WeldTest, TwoPartsMeetingEachOtherShareOneWeldAndEachRecordsItsOwnMeeting) {
  GameItem* a = Part(T::Block, {0.5f, 0.5f, 0});
  GameItem* b = Part(T::Block, {1.5f, 0.5f, 0});
  // The centres are one unit apart, so the two blocks touch by a side. With a first in the list it
  // gets id 0 and b gets id 1.
  const auto out = GameItemConnectionCreator::CreateConnection(List({a, b}));
  // A list without a body is accepted: the parts are still welded and the result simply has no
  // body.
  EXPECT_EQ(out.Body.Get(), nullptr);
  ASSERT_EQ(a->ConnectedJointsList.size(), 1u);
  ASSERT_EQ(b->ConnectedJointsList.size(), 1u);
  EXPECT_EQ(a->ConnectedJointsList[0].idItemA, 0);
  EXPECT_EQ(a->ConnectedJointsList[0].idItemB, 1);
  EXPECT_EQ(b->ConnectedJointsList[0].idItemA, 1);
  EXPECT_EQ(a->ConnectedJointsList[0].ConnectedDirection, ConnectionDirection::Right);
  EXPECT_EQ(a->ConnectedJointsList[0].Name, a->gameObject()->name + " + " + b->gameObject()->name);
  ASSERT_EQ(a->gameObject()->GetComponents<eng::FixedJoint>().size(), 1u) << "the earlier part owns the weld";
  EXPECT_EQ(a->gameObject()->GetComponents<eng::FixedJoint>()[0]->connectedBody(), b->Rb.Get());
  EXPECT_TRUE(b->gameObject()->GetComponents<eng::FixedJoint>().empty());
}

TEST_F(WeldTest, OnlyPartsOfTheSameTruckAreMetOrWelded) {
  GameItem* a = Part(T::Block, {0.5f, 0.5f, 0});
  GameItem* stranger = Part(T::Block, {1.5f, 0.5f, 0});  // another truck's part standing alongside
  // The stranger stands exactly where the second block of the previous test was welded. The only
  // difference is that it is not in the list, so the list decides and not the distance.
  GameItemConnectionCreator::CreateConnection(List({a}));
  EXPECT_TRUE(a->ConnectedJointsList.empty());
  EXPECT_TRUE(a->gameObject()->GetComponents<eng::FixedJoint>().empty());
  EXPECT_TRUE(stranger->ConnectedJointsList.empty());
}

TEST_F(WeldTest, SideSetUpPutsCollidersOnTheSideLayerExceptTheNamedOnes) {
  GameItem* body = Part(T::Body, {0.5f, 0.5f, 0});
  auto child = [&](const char* name) {
    eng::Object* o = world->CreateObject(name, body->transform());
    // Layer 3 serves as a marker: a child that still has it after the set-up was left alone, and
    // one with another layer was changed.
    o->SetLayer(3);
    o->AddComponent<eng::BoxCollider>();
    return o;
  };
  eng::Object* capsule = child("Harpoon Capsule");
  eng::Object* physics = child("Body Physics");
  eng::Object* hidden = child("Hidden Collider");
  // Switched off before the set-up runs, so that the set-up meets it inactive. It is expected to
  // keep its marker layer, like the capsule.
  hidden->SetActive(false);
  body->PlayerTYPE = PlayerType::Enemy;  // the enemy builder marks its parts when it makes them
  GameItemConnectionCreator::SetupGameItems(*List({body}), PlayerType::Enemy);
  EXPECT_EQ(body->gameObject()->layer(), Vornik::Layers::EnemyLayer);
  EXPECT_EQ(capsule->layer(), 3);
  EXPECT_EQ(physics->layer(), Vornik::PhysicsLayers::BodyPhysicsLayer);
  EXPECT_EQ(hidden->layer(), 3);
  EXPECT_EQ(body->PlayerTYPE, PlayerType::Enemy);
  EXPECT_GT(body->Health, 0);
  EXPECT_FLOAT_EQ(body->ItemStartHealth, body->Health);
}

TEST_F(WeldTest, MassesFollowTheTypeAndTheBonusLevel) {
  struct Case {
    T type;
    int level;
    float mass;
  };
  // The body is the type whose mass changes between the levels listed: 2000 at level 3 and 500 at
  // level 5. The block and the gun stay at 500.
  const Case cases[] = {{T::Wheel, 3, 2000}, {T::Wheel_2, 3, 2000}, {T::Body, 3, 2000}, {T::Body, 5, 500},
                        {T::Track, 3, 4000}, {T::Block, 3, 500},    {T::BonusBox, 5, 500}, {T::Gun, 15, 500}};
  for (const Case& c : cases) {
    // The level is set before the part is made and weighed, because SetMass is not given it as an
    // argument.
    SetLevel(c.level);
    GameItem* part = Part(c.type, {0.5f, 0.5f, 0});
    GameItemConnectionCreator::SetMass(*part, *part->Rb);
    EXPECT_FLOAT_EQ(part->Rb->mass(), c.mass) << GameItemTypeName(c.type) << " at level " << c.level;
    EXPECT_FLOAT_EQ(part->Rb->drag(), 0);
    EXPECT_FLOAT_EQ(part->Rb->angularDrag(), 0);
    // Each part is made at the same spot, so the last one is removed before the next case.
    eng::Destroy(part->gameObject());
  }
}

TEST_F(WeldTest, AMirroredModelStaysOverThePartsOwnCells) {
  // Leaving rotation aside, a scale of -1 with the model at x = 1 sends a point at p to 1 - p. A
  // span from -0.5 to 1.5 then falls on itself, with its two ends swapped. With the model at 0, a
  // span from -0.5 to 0.5 does the same.
  for (auto [type, middle] : {std::pair{T::Block, 0.0f}, std::pair{T::Track, 1.0f}, std::pair{T::LongCircularSaw, 1.0f}}) {
    GameItem* part = Part(type, {0.5f, 0.5f, 0});
    part->InverseGraphic();
    // Without a model the loop below would check nothing and the test would pass.
    ASSERT_FALSE(part->graphics.empty());
    for (const auto& model : part->graphics) {
      EXPECT_FLOAT_EQ(model->transform().localScale().x, -1) << GameItemTypeName(type);
      EXPECT_FLOAT_EQ(model->transform().localPosition().x, middle) << GameItemTypeName(type);
    }
  }
}

TEST_F(WeldTest, APartNeverMeetsItsOwnSideAndATruckShapeMeetsOnlyTheGround) {
  using L = Vornik::Layers;
  constexpr int thrown = Vornik::PhysicsLayers::ThrownOffLayer;
  struct Pair {
    int a, b;
    bool meets;
  };
  const Pair pairs[] = {
      {L::PlayerLayer, L::PlayerLayer, false},        {L::EnemyLayer, L::EnemyLayer, false},
      {L::PlayerLayer, L::PlayerWheelLayer, false},   {L::EnemyLayer, L::EnemyWheelLayer, false},
      {L::PlayerLayer, L::EnemyLayer, true},          {L::PlayerWheelLayer, L::EnemyLayer, true},
      {L::PlayerLayer, L::GroundLayer, true},         {L::EnemyWheelLayer, L::GroundLayer, true},
      {L::PlayerMissileLayer, L::PlayerLayer, false}, {L::PlayerMissileLayer, L::EnemyLayer, true},
      {L::EnemyMissileLayer, L::PlayerLayer, true},   {L::EnemyMissileLayer, L::EnemyWheelLayer, false},
      {L::PlayerMissileLayer, L::EnemyMissileLayer, false},
      {thrown, L::PlayerLayer, false},                {thrown, L::GroundLayer, true},
  };
  // Each pair is asked in both orders, so the table needs to list it only once. The engine reports
  // whether a collision is ignored, hence the negation to compare it with meets.
  for (const Pair& p : pairs) {
    EXPECT_EQ(!eng::Physics::GetIgnoreLayerCollision(p.a, p.b), p.meets) << p.a << " and " << p.b;
    EXPECT_EQ(!eng::Physics::GetIgnoreLayerCollision(p.b, p.a), p.meets) << p.b << " and " << p.a;
  }
  // Goes through all 32 layers, the shape's own included, so two truck shapes must not meet each
  // other either. A new layer that meets the shape by default would fail here.
  for (int layer = 0; layer < 32; ++layer)
    EXPECT_EQ(!eng::Physics::GetIgnoreLayerCollision(L::CollideWithJustGroundLayer, layer), layer == L::GroundLayer)
        << "layer " << layer;
}

}  // namespace
