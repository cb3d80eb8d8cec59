// The stage's trap templates and the trap sets of the default level database: every variant a set
// may name exists, only ramps and the spring's pad are solid, the other kinds act through triggers,
// and the authored sets fit the stage.
#include <map>

#include "engine/core/Content.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/render/Renderer.hpp"
#include "foundation/SharedTypes.hpp"
#include "progression/MapManager.hpp"
#include "tests/opponents/TrapFixture.hpp"

namespace {

using TE = TrapEnumType;

// Variants per type that the trap sets may name (the generated ones draw from exactly these).
const std::map<TE, int> kVariants = {{TE::Ramp, 4}, {TE::Rocket, 1}, {TE::Spring, 1},
                                     {TE::Spike, 1}, {TE::Ice, 2},    {TE::Mud, 3}};

using TrapTemplatesTest = trucktest::TruckFixture;

// Type and id are walked together: the ids of a type run from 0 up to its number in kVariants, so
// count ends at 4+1+1+1+2+3 = 12. A new variant has to be entered in kVariants as well, or the
// size check at the end fails.
TEST_F(TrapTemplatesTest, EveryVariantIsATemplateCarryingItsTypeAndVariant) {
  TrapTemplates::RegisterAll();
  size_t count = 0;
  for (const auto& [type, variants] : kVariants) {
    for (int id = 0; id < variants; ++id, ++count) {
      const std::string name = TrapTemplates::TemplateName(type, id);
      bool listed = false;
      // Name, type and id must match in one and the same entry; a template listed under the right
      // name but with another id does not count.
      for (const TrapPrefab& prefab : TrapTemplates::All())
        listed = listed || (prefab.TemplateName == name && prefab.TrapType == type && prefab.ID == id);
      EXPECT_TRUE(listed) << name;
      eng::Object* trap = world->Instantiate(name);
      ASSERT_NE(trap, nullptr) << name;
      auto* base = trap->GetComponent<TrapBase>();
      ASSERT_NE(base, nullptr) << name;
      EXPECT_EQ(base->TrapType, type) << name;
      EXPECT_EQ(base->ID, id) << name;
      EXPECT_FALSE(trap->GetComponentsInChildren<eng::MeshRenderer>(true).empty()) << name << " is seen";

      const auto colliders = trap->GetComponentsInChildren<eng::Collider>(true);
      // A ramp has to block: its single collider is solid and the ramp lies on the ground layer,
      // which is also the layer the slope test casts its rays against.
      if (type == TE::Ramp) {
        ASSERT_EQ(colliders.size(), 1u) << name;
        EXPECT_FALSE(colliders[0]->isTrigger()) << name;
        EXPECT_EQ(trap->layer(), Vornik::Layers::GroundLayer) << name;
      } else if (type == TE::Ice || type == TE::Mud || type == TE::Rocket) {
        ASSERT_EQ(colliders.size(), 1u) << name;
        EXPECT_TRUE(colliders[0]->isTrigger()) << name << " would block the trucks";
      } else if (type == TE::Spring || type == TE::Spike) {
        // Triggers, and the spring's low pad, which trucks drive over as over the ground.
        EXPECT_FALSE(colliders.empty()) << name;
        // A solid collider passes only on a spring, and there only on the ground layer. For a
        // spike the type test is false, so one solid collider is enough to fail.
        for (const eng::Collider* c : colliders) {
          if (!c->isTrigger()) {
            EXPECT_TRUE(type == TE::Spring && c->gameObject()->layer() == Vornik::Layers::GroundLayer) << name;
          }
        }
      } else {
        EXPECT_TRUE(colliders.empty()) << name << " would block the trucks";
      }
    }
  }
  // The loop has found each expected variant, so an equal size means that no template is left over
  // or listed twice.
  EXPECT_EQ(TrapTemplates::All().size(), count);
}

// Two rays from above probe each ramp, one at the middle and one 0.9 to its right; their heights
// and the surface normal show the slope.
TEST_F(TrapTemplatesTest, ARampIsASlopeRisingFromTheGround) {
  TrapTemplates::RegisterAll();
  for (int id = 0; id < kVariants.at(TE::Ramp); ++id) {
    eng::Object* ramp = world->Instantiate(TrapTemplates::TemplateName(TE::Ramp, id));
    // The ramps stand 40 apart, at x = 0, 40, 80 and 120, so a ray meant for one does not meet its
    // neighbour.
    ramp->transform().SetPosition(eng::Vector3(40.0f * static_cast<float>(id), 0, 0));
    Frames(1);
    const float x = ramp->transform().position().x;
    // The mask is the ground layer's bit, so colliders on other layers do not stop the rays.
    const int ground = 1 << Vornik::Layers::GroundLayer;
    eng::RaycastHit middle, foot;
    // The ray starts at height 5 and reaches 10 down, to -5. Flat ground at height 0 would be a
    // hit too, which the lower bound of 0.2 rules out.
    ASSERT_TRUE(eng::Physics::Raycast({x, 5, 0}, eng::Vector3::down(), middle, 10, ground)) << id;
    EXPECT_GT(middle.point.y, 0.2f) << id;
    EXPECT_LT(middle.point.y, 1.0f) << id << ": a truck's bottom row must still get over it";
    ASSERT_TRUE(eng::Physics::Raycast({x + 0.9f, 5, 0}, eng::Vector3::down(), foot, 10, ground)) << id;
    EXPECT_LT(foot.point.y, middle.point.y) << id << ": it slopes down towards its ends";
    // A level surface has a normal with x = 0; a positive x means the face leans to the right,
    // away from the middle.
    EXPECT_GT(foot.normal.x, 0.05f) << id;
  }
}

// The trap sets authored in the default level database.
TEST_F(TrapTemplatesTest, TheAuthoredTrapSetsFitTheStage) {
  LevelScriptable database;
  ASSERT_TRUE(eng::Content::Load("Databases/LevelDatabase", database));
  int sets = 0, noWalls = 0;
  for (const ChapterData& chapter : database.Chapters) {
    for (const SpecialLevelData& set : chapter.SpecialLevelsData) {
      ++sets;
      const int n = set.SpecialLevelNo;
      // A chapter spans ten levels: with an entry level of 11, its sets may name levels 11 to 20.
      EXPECT_GE(n, chapter.EntryLevelNo) << chapter.ChapterName;
      EXPECT_LE(n, chapter.EntryLevelNo + 9) << chapter.ChapterName;
      EXPECT_NE(n % 10, 5) << n << ": bonus levels are trap-free";
      // The play scripts' levels stay plain, so they meet what they were written for.
      for (int kept : {1, 2, 3, 4, 12}) EXPECT_NE(n, kept);
      if (set.SpecialLevelType == SpecialLevelEnumType::NoWalls) ++noWalls;
      int random = 0;
      // Generic, so it takes any list whose records have ID, IsRandomPos and Pos. random is
      // captured by reference, so the six calls add up to one total for the set: two random ramps
      // and one random mud give 3.
      auto check = [&](TE type, const auto& records) {
        for (const auto& record : records) {
          // Ids count from 0, so a mud record may hold 0, 1 or 2.
          EXPECT_LT(record.ID, kVariants.at(type)) << n << " " << TrapEnumTypeName(type);
          EXPECT_GE(record.ID, 0) << n;
          if (record.IsRandomPos) {
            ++random;
          } else {
            EXPECT_LT(std::abs(record.Pos.x), 14.5f) << n << ": inside the walls";
            EXPECT_EQ(record.Pos.y, 0) << n << ": on the ground";
          }
        }
      };
      check(TE::Ramp, set.RampDataList);
      check(TE::Rocket, set.RocketDataList);
      check(TE::Spring, set.SpringDataList);
      check(TE::Spike, set.SpikeDataList);
      check(TE::Ice, set.IceDataList);
      check(TE::Mud, set.MudDataList);
      EXPECT_LE(random, MapManager::kMaxGeneratedTraps) << n << ": no more random traps than a generated set, so each gets a point";
    }
  }
  // Counted over the whole database, so a chapter with two sets passes if another has four; 8
  // chapters need at least 24 sets.
  EXPECT_GE(sets, static_cast<int>(database.Chapters.size()) * 3) << "a handful of levels per chapter";
  EXPECT_GE(noWalls, 1);
}

}  // namespace
