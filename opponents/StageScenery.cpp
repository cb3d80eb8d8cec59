/*
 * Builds the stage's distant look from primitive meshes at fixed coordinates. Small helpers turn a
 * place and size into a Piece, a function for each chapter gathers pieces and a land colour into a
 * Scenery, and AddChapterBackground makes models of that list under one half-size root, which it
 * leaves inactive. The arena stands and the sea skip this route: they go straight to AddStageModel
 * at full size, under the parent they are given. What stands on the chapter land is placed from
 * kLandTop, and a larger z is farther behind the stage.
 */
#include "opponents/StageScenery.hpp"

#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/core/World.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Renderer.hpp"
#include "opponents/StageBox.hpp"

namespace Vornik::QV::Opponents {

namespace {

using eng::Color;
using eng::PrimitiveType;
using eng::Vector3;

// Scenery keeps to muted colours, lighter with distance, so the trucks in front always read.
// Land behind the stage: its top a little below the ground slab, from just behind the stage out.
constexpr float kLandTop = -2.2f;
constexpr float kLandFront = 4.5f;
constexpr float kLandDepth = 70;
constexpr float kLandWidth = 220;
// AddChapterBackground works out its root offset from this, so another value keeps the land's top
// and front edge in place while the pieces behind move nearer or farther.
constexpr float kSceneryScale = 0.5f;

Piece Box(Vector3 at, Vector3 size, Color color, Vector3 turn = Vector3::zero()) {
  return {PrimitiveType::Box, at, size, color, turn};
}
// A centre at kLandTop leaves the upper half showing, which is how the hills, snow drifts and lava
// pools are made.
Piece Ball(Vector3 at, Vector3 size, Color color) { return {PrimitiveType::Sphere, at, size, color, {}}; }
// A cylinder standing on `base`: the mesh is 2 high, so its y scale is half the height.
Piece Post(Vector3 base, float diameter, float height, Color color) {
  return {PrimitiveType::Cylinder, base + Vector3(0, height / 2, 0), Vector3(diameter, height / 2, diameter), color, {}};
}
// A peak: a box turned 45 degrees about the view axis, its lower half under the land.
Piece Peak(float x, float z, float height, Color color) {
  // With the side at height times the square root of two, half the diagonal equals the height: for
  // 10 the side is 14.14 and the tip stands 10 above the land.
  const float side = height * 1.4142f;
  return {PrimitiveType::Box, Vector3(x, kLandTop, z), Vector3(side, side, 6), color, Vector3(0, 0, 45)};
}
// A block standing on the land.
Piece Block(float x, float z, Vector3 size, Color color) {
  return Box(Vector3(x, kLandTop + size.y / 2, z), size, color);
}

// Places and sizes are in the root's own units, before the halving. The name is a bare pointer, so
// what it points to must outlive the Scenery; a string literal does.
struct Scenery {
  const char* name;
  Color land;
  std::vector<Piece> pieces;
};

Scenery DesertCanyon() {
  const Color rock{0.78f, 0.5f, 0.32f, 1}, far{0.86f, 0.64f, 0.45f, 1}, cactus{0.3f, 0.5f, 0.28f, 1};
  Scenery s{"Desert Canyon", {0.86f, 0.72f, 0.5f, 1}, {}};
  for (const auto& [x, w, h] : std::vector<std::tuple<float, float, float>>{
           {-52, 18, 10}, {-24, 12, 7}, {6, 16, 12}, {34, 20, 8}, {60, 14, 14}})
    s.pieces.push_back(Block(x, 30, Vector3(w, h, 8), far));
  for (const auto& [x, w, h] : std::vector<std::tuple<float, float, float>>{{-36, 8, 4}, {18, 10, 5}, {46, 6, 3}})
    s.pieces.push_back(Block(x, 16, Vector3(w, h, 5), rock));
  for (const float x : {-20.0f, 12.0f, 28.0f}) {
    s.pieces.push_back(Post(Vector3(x, kLandTop, 8), 0.7f, 3.2f, cactus));
    s.pieces.push_back(Box(Vector3(x + 0.6f, kLandTop + 2, 8), Vector3(1.2f, 0.4f, 0.4f), cactus));
    s.pieces.push_back(Post(Vector3(x + 1.1f, kLandTop + 2, 8), 0.4f, 1.2f, cactus));
  }
  s.pieces.push_back(Ball(Vector3(-30, 26, 60), Vector3(9, 9, 1), Color(1, 0.9f, 0.6f, 1)));
  return s;
}

Scenery PineForest() {
  const Color trunk{0.4f, 0.27f, 0.17f, 1}, pine{0.18f, 0.42f, 0.25f, 1}, hill{0.42f, 0.62f, 0.38f, 1};
  Scenery s{"Pine Forest", {0.34f, 0.55f, 0.3f, 1}, {}};
  for (const float x : {-60.0f, -25.0f, 15.0f, 50.0f})
    s.pieces.push_back(Ball(Vector3(x, kLandTop, 40), Vector3(46, 22, 16), hill));
  // Even trees stand at z 18, odd ones at z 12 and 2.5 to the side: x runs -55, -42.5, -35, -22.5,
  // so the back row shows between the front one.
  for (int i = 0; i < 12; ++i) {
    const float x = -55 + static_cast<float>(i) * 10 + (i % 2 ? 2.5f : 0);
    const float z = i % 2 ? 12 : 18;
    const float h = 4.5f + static_cast<float>(i % 3);
    s.pieces.push_back(Post(Vector3(x, kLandTop, z), 0.6f, h, trunk));
    for (int tier = 0; tier < 3; ++tier) {
      // The crown's balls narrow from 3.6 to 1.6 across. They rise by 1.5 but are 2 high, so they
      // overlap and cover the trunk's end.
      const float d = 3.6f - static_cast<float>(tier);
      s.pieces.push_back(Ball(Vector3(x, kLandTop + h * 0.55f + static_cast<float>(tier) * 1.5f, z),
                              Vector3(d, 2, d), pine));
    }
  }
  return s;
}

Scenery CitySkyline() {
  const Color towers[] = {{0.5f, 0.55f, 0.62f, 1}, {0.62f, 0.66f, 0.72f, 1}, {0.44f, 0.48f, 0.56f, 1}};
  const Color window{0.95f, 0.86f, 0.5f, 1};
  Scenery s{"City Skyline", {0.45f, 0.46f, 0.48f, 1}, {}};
  // The loop below indexes this list directly, so it needs an entry for each tower.
  const float heights[] = {12, 20, 9, 26, 15, 18, 8, 22, 13, 17, 10, 24, 14, 19, 11, 16};
  for (int i = 0; i < 16; ++i) {
    const float x = -64 + static_cast<float>(i) * 8.5f;
    const float h = heights[i];
    const float z = i % 2 ? 26 : 32;
    // The window boxes are centred 3.05 before the tower's middle, so their lit side is 0.1 clear
    // of its face at 3. Rows stay below h - 1: a tower of 12 gets windows at 2, 5 and 8, since 11
    // is not below 11.
    s.pieces.push_back(Block(x, z, Vector3(7, h, 6), towers[i % 3]));
    // A lit column of windows facing the stage.
    for (float y = 2; y < h - 1; y += 3)
      s.pieces.push_back(Box(Vector3(x - 1.5f, kLandTop + y, z - 3.05f), Vector3(1.2f, 1.2f, 0.1f), window));
  }
  return s;
}

Scenery SnowyPeaks() {
  const Color rock{0.55f, 0.6f, 0.7f, 1}, far{0.7f, 0.75f, 0.84f, 1}, snow{0.97f, 0.98f, 1, 1};
  Scenery s{"Snowy Peaks", {0.9f, 0.93f, 0.97f, 1}, {}};
  for (const auto& [x, h] : std::vector<std::pair<float, float>>{{-55, 22}, {-18, 30}, {22, 26}, {60, 20}}) {
    s.pieces.push_back(Peak(x, 45, h, far));
    s.pieces.push_back(Peak(x, 44, h * 0.35f, snow));
    // Peak centres its box on the land, so the cap is lifted afterwards. Its tip is 0.35 h above
    // its centre, and 0.65 h more meets the rock's tip: for h 30, centre 19.5 and tip 30. At z 44
    // it stands one in front of the rock and is not buried in it.
    s.pieces.back().at.y = kLandTop + h * 0.65f;
  }
  for (const auto& [x, h] : std::vector<std::pair<float, float>>{{-36, 12}, {4, 14}, {40, 11}})
    s.pieces.push_back(Peak(x, 24, h, rock));
  for (const float x : {-26.0f, -8.0f, 16.0f, 30.0f})
    s.pieces.push_back(Ball(Vector3(x, kLandTop, 10), Vector3(5, 2.4f, 3), snow));
  return s;
}

Scenery Harbour() {
  const Color crane{0.92f, 0.72f, 0.2f, 1};
  const Color boxes[] = {{0.72f, 0.28f, 0.22f, 1}, {0.22f, 0.42f, 0.66f, 1}, {0.3f, 0.56f, 0.36f, 1},
                         {0.8f, 0.55f, 0.25f, 1}};
  Scenery s{"Harbour", {0.5f, 0.5f, 0.52f, 1}, {}};
  for (int i = 0; i < 10; ++i) {
    const float x = -48 + static_cast<float>(i) * 10;
    // The remainder steps through 0, 1, 2, so the piles are 1, 2, 3 and then again 1 container
    // high.
    for (int level = 0; level < 1 + (i * 7) % 3; ++level) {
      Piece container = Block(x, 12, Vector3(6, 2.5f, 2.6f), boxes[(i + level) % 4]);
      container.at.y += static_cast<float>(level) * 2.5f;
      s.pieces.push_back(container);
    }
  }
  for (const float x : {-30.0f, 24.0f}) {
    s.pieces.push_back(Block(x, 24, Vector3(1.2f, 22, 1.2f), crane));
    s.pieces.push_back(Box(Vector3(x + 6, kLandTop + 21, 24), Vector3(18, 1, 1), crane));
    s.pieces.push_back(Box(Vector3(x + 13, kLandTop + 17, 24), Vector3(0.15f, 8, 0.15f), Color(0.3f, 0.3f, 0.3f, 1)));
  }
  s.pieces.push_back(Post(Vector3(58, kLandTop, 20), 3, 16, Color(0.95f, 0.95f, 0.95f, 1)));
  s.pieces.push_back(Post(Vector3(58, kLandTop + 16, 20), 3.4f, 2, Color(0.85f, 0.2f, 0.2f, 1)));
  return s;
}

Scenery Volcano() {
  const Color ash{0.3f, 0.27f, 0.27f, 1}, far{0.42f, 0.36f, 0.35f, 1}, lava{1, 0.42f, 0.12f, 1};
  Scenery s{"Volcano", {0.24f, 0.21f, 0.21f, 1}, {}};
  s.pieces.push_back(Peak(8, 55, 34, far));
  // The peak at z 55 is 6 deep, so its face is at z 52. The lava has to reach in front of that to
  // be seen: the glow is centred on the face near the tip, the stream runs ahead of it at z 50.
  s.pieces.push_back(Ball(Vector3(8, kLandTop + 32, 52), Vector3(10, 5, 4), lava));
  s.pieces.push_back(Box(Vector3(8, kLandTop + 20, 50), Vector3(1.6f, 24, 0.5f), lava, Vector3(0, 0, 8)));
  for (const auto& [x, h] : std::vector<std::pair<float, float>>{{-50, 14}, {-24, 9}, {40, 12}, {62, 16}})
    s.pieces.push_back(Peak(x, 30, h, ash));
  for (const float x : {-34.0f, -6.0f, 22.0f, 48.0f})
    s.pieces.push_back(Ball(Vector3(x, kLandTop, 10), Vector3(6, 1.2f, 2.5f), lava));
  return s;
}

Scenery Farmland() {
  const Color barn{0.7f, 0.22f, 0.18f, 1}, roof{0.35f, 0.3f, 0.3f, 1}, white{0.95f, 0.93f, 0.88f, 1};
  const Color fields[] = {{0.76f, 0.7f, 0.3f, 1}, {0.46f, 0.64f, 0.3f, 1}};
  Scenery s{"Farmland", {0.5f, 0.68f, 0.34f, 1}, {}};
  // Fields are 23 wide and 24 apart, so a strip of land shows between them. Their tops are 0.15
  // above the land, which keeps the two surfaces from flickering through each other.
  for (int i = 0; i < 6; ++i)
    s.pieces.push_back(Box(Vector3(-60 + static_cast<float>(i) * 24, kLandTop + 0.05f, 34), Vector3(23, 0.2f, 40),
                           fields[i % 2]));
  s.pieces.push_back(Block(-22, 18, Vector3(10, 6, 6), barn));
  // The turned square's half diagonal is about 5.1: the gable rises that far above the 6 high
  // walls, and its width of 10.2 just covers the 10 wide barn.
  s.pieces.push_back(Box(Vector3(-22, kLandTop + 6, 18), Vector3(7.2f, 7.2f, 6.2f), roof, Vector3(0, 0, 45)));
  s.pieces.push_back(Box(Vector3(-22, kLandTop + 1.8f, 14.9f), Vector3(3, 3.6f, 0.1f), white));
  s.pieces.push_back(Post(Vector3(26, kLandTop, 22), 2, 13, white));
  // Two bars a quarter turn apart cross into four sails, at z 20.8 to clear the tower's front at z
  // 21.
  for (const float turn : {20.0f, 110.0f})
    s.pieces.push_back(Box(Vector3(26, kLandTop + 13, 20.8f), Vector3(13, 1, 0.2f), Color(0.6f, 0.5f, 0.4f, 1),
                           Vector3(0, 0, turn)));
  for (const float x : {-46.0f, 2.0f, 48.0f})
    s.pieces.push_back(Ball(Vector3(x, kLandTop + 2, 12), Vector3(4, 4, 4), Color(0.3f, 0.5f, 0.26f, 1)));
  return s;
}

Scenery Junkyard() {
  const Color hulls[] = {{0.55f, 0.33f, 0.22f, 1}, {0.4f, 0.45f, 0.5f, 1}, {0.62f, 0.5f, 0.3f, 1},
                         {0.35f, 0.4f, 0.33f, 1}};
  const Color tyre{0.15f, 0.15f, 0.16f, 1};
  Scenery s{"Junkyard", {0.4f, 0.35f, 0.3f, 1}, {}};
  for (int stack = 0; stack < 8; ++stack) {
    const float x = -56 + static_cast<float>(stack) * 16;
    const int height = 2 + stack % 3;
    for (int k = 0; k < height; ++k)
      s.pieces.push_back(Box(Vector3(x + static_cast<float>(k % 2) * 0.8f, kLandTop + 1 + static_cast<float>(k) * 2,
                                     22),
                             Vector3(7, 2, 3.5f), hulls[(stack + k) % 4], Vector3(0, 0, k % 2 ? 3.0f : -2.0f)));
  }
  for (const float x : {-30.0f, -27.5f, 10.0f, 36.0f, 38.5f}) {
    // The quarter turn about x stands the tyre on its edge with its axis along z. The centre is
    // 1.2 up, its radius, so it touches the land.
    Piece t{PrimitiveType::Cylinder, Vector3(x, kLandTop + 1.2f, 9), Vector3(2.4f, 0.4f, 2.4f), tyre,
            Vector3(90, 0, 0)};
    s.pieces.push_back(t);
  }
  s.pieces.push_back(Block(52, 28, Vector3(1, 20, 1), Color(0.8f, 0.6f, 0.15f, 1)));
  s.pieces.push_back(Box(Vector3(46, kLandTop + 19.5f, 28), Vector3(14, 1, 1), Color(0.8f, 0.6f, 0.15f, 1)));
  s.pieces.push_back(Post(Vector3(40, kLandTop + 14, 28), 3, 1, Color(0.25f, 0.25f, 0.28f, 1)));
  return s;
}

// Numbers outside 0 to 7 also give the junkyard, so an unexpected chapter still gets a background.
Scenery ChapterScenery(int chapter) {
  switch (chapter) {
    case 0: return DesertCanyon();
    case 1: return PineForest();
    case 2: return CitySkyline();
    case 3: return SnowyPeaks();
    case 4: return Harbour();
    case 5: return Volcano();
    case 6: return Farmland();
    default: return Junkyard();
  }
}

}  // namespace

eng::Object* AddChapterBackground(eng::World& world, eng::Transform& parent, int chapter) {
  const Scenery scenery = ChapterScenery(chapter);
  eng::Object* root = world.CreateObject("Background " + std::to_string(chapter) + " " + scenery.name, &parent);
  // Authored at twice their size: halved, the land's top and front stay where they were drawn.
  root->transform().SetLocalScale(Vector3(kSceneryScale, kSceneryScale, kSceneryScale));
  // The offset cancels the shrinking for the land's top, -2.2 * 0.5 - 1.1 = -2.2, and for its
  // front, 4.5 * 0.5 + 2.25 = 4.5. A rock at z 30 comes to 17.25.
  root->transform().SetLocalPosition(Vector3(0, kLandTop * (1 - kSceneryScale), kLandFront * (1 - kSceneryScale)));
  AddStageModel(world, root->transform(), "Land",
                Box(Vector3(0, kLandTop - 0.5f, kLandFront + kLandDepth / 2), Vector3(kLandWidth, 1, kLandDepth),
                    scenery.land));
  int n = 0;
  for (const Piece& piece : scenery.pieces) AddStageModel(world, root->transform(), "Piece " + std::to_string(n++), piece);
  root->SetActive(false);
  return root;
}

void AddArenaStands(eng::World& world, eng::Transform& arena) {
  const Color wall{0.28f, 0.3f, 0.36f, 1}, steel{0.55f, 0.58f, 0.62f, 1}, lamp{1, 0.97f, 0.8f, 1};
  const Color crowd[] = {{0.85f, 0.3f, 0.25f, 1}, {0.25f, 0.45f, 0.8f, 1}, {0.95f, 0.8f, 0.3f, 1},
                         {0.35f, 0.7f, 0.4f, 1}};
  AddStageModel(world, arena, "Arena Floor Apron", Box(Vector3(0, -1.2f, 12), Vector3(120, 1, 16), Color(0.36f, 0.34f, 0.32f, 1)));
  AddStageModel(world, arena, "Arena Back Wall", Box(Vector3(0, 2.5f, 8), Vector3(110, 7, 1), wall));
  AddStageModel(world, arena, "Arena Banner", Box(Vector3(0, 4, 7.4f), Vector3(24, 2.2f, 0.1f), Color(0.85f, 0.2f, 0.2f, 1)));
  // Stands rising behind the wall, rows of the crowd on each step.
  for (int row = 0; row < 5; ++row) {
    // The rise of 2.2 and the step back of 3 equal a stand's height and depth, so the rows join
    // without gaps. The first ends at 5.6, hidden by the wall's top at 6.
    const float y = 4.5f + static_cast<float>(row) * 2.2f, z = 11 + static_cast<float>(row) * 3;
    AddStageModel(world, arena, "Stand " + std::to_string(row), Box(Vector3(0, y, z), Vector3(110, 2.2f, 3), steel));
    // Odd rows shift by 2.5, half the seat spacing, to fill the gaps of the row in front. A ball
    // centred 1.6 above the stand's middle sinks 0.2 into its top. Five rows of 22 make 110
    // separate models.
    for (int seat = 0; seat < 22; ++seat)
      AddStageModel(world, arena, "Crowd " + std::to_string(row) + "-" + std::to_string(seat),
                    Ball(Vector3(-52 + static_cast<float>(seat) * 5 + static_cast<float>(row % 2) * 2.5f, y + 1.6f,
                                 z - 0.5f),
                         Vector3(1.4f, 1.4f, 1.4f), crowd[(seat + row) % 4]));
  }
  for (const float x : {-40.0f, 40.0f}) {
    AddStageModel(world, arena, "Floodlight Pole", Post(Vector3(x, -1, 26), 1, 26, steel));
    AddStageModel(world, arena, "Floodlight", Box(Vector3(x, 25.5f, 25), Vector3(6, 3, 0.6f), lamp));
  }
}

// The sea's top lies at -2.7, half a unit under the chapter land, so the land covers it and it
// shows around the edges. Whoever holds the returned material can recolour the sea without finding
// its object.
std::shared_ptr<eng::Material> AddSea(eng::World& world, eng::Transform& parent, eng::Color color) {
  eng::MeshRenderer* sea =
      AddStageModel(world, parent, "Sea", Box(Vector3(0, -2.8f, 40), Vector3(400, 0.2f, 200), color));
  sea->receiveShadows = false;
  return sea->sharedMaterial();
}

}  // namespace Vornik::QV::Opponents
