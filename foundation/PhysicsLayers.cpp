/*
 * Names the ten game layers and turns one table of rows into the collision matrix. Apply goes
 * through every ordered pair of game layers and lets the two collide when the row of either names
 * the other. A second pass then takes three restricted layers and cuts them off from each of the
 * 32 layers that their own row leaves out.
 */
#include "foundation/PhysicsLayers.hpp"

#include <algorithm>
#include <vector>

#include "engine/physics/Layers.hpp"
#include "engine/physics/Physics.hpp"
#include "foundation/SharedTypes.hpp"

namespace Vornik {

namespace {

constexpr int kPlayer = Layers::PlayerLayer;
constexpr int kEnemy = Layers::EnemyLayer;
constexpr int kThrown = PhysicsLayers::ThrownOffLayer;
constexpr int kGround = Layers::GroundLayer;
constexpr int kBodyPhysics = PhysicsLayers::BodyPhysicsLayer;
constexpr int kPlayerMissile = Layers::PlayerMissileLayer;
constexpr int kEnemyMissile = Layers::EnemyMissileLayer;
constexpr int kShape = Layers::CollideWithJustGroundLayer;
constexpr int kPlayerWheel = Layers::PlayerWheelLayer;
constexpr int kEnemyWheel = Layers::EnemyWheelLayer;

constexpr int kGameLayers[] = {kPlayer, kEnemy, kThrown, kGround, kBodyPhysics, kPlayerMissile,
                               kEnemyMissile, kShape, kPlayerWheel, kEnemyWheel};

// Each game layer with the layers it meets; every other pair of game layers does not. Layers the
// game does not name (the default layer among them) keep meeting the parts, wheels and missiles.
struct Row {
  int layer;
  std::vector<int> meets;
};
// Thrown-off parts are the one layer here that meets itself. As written, the rows mirror each
// other: whatever one row names lists that layer in return.
const std::vector<Row> kMeets = {
    {kPlayer, {kEnemy, kGround, kEnemyMissile, kEnemyWheel}},
    {kEnemy, {kPlayer, kGround, kPlayerMissile, kPlayerWheel}},
    {kPlayerWheel, {kEnemy, kGround, kEnemyMissile, kEnemyWheel}},
    {kEnemyWheel, {kPlayer, kGround, kPlayerMissile, kPlayerWheel}},
    {kPlayerMissile, {kEnemy, kEnemyWheel, kGround}},
    {kEnemyMissile, {kPlayer, kPlayerWheel, kGround}},
    {kThrown, {kThrown, kGround}},
    {kBodyPhysics, {kGround}},
    {kShape, {kGround}},
    {kGround, {kPlayer, kEnemy, kPlayerWheel, kEnemyWheel, kPlayerMissile, kEnemyMissile, kThrown, kBodyPhysics,
               kShape}},
};

// Looks in the row of a alone, so the answer has a direction. A layer without a row meets nothing.
bool Meets(int a, int b) {
  for (const Row& row : kMeets)
    if (row.layer == a && std::find(row.meets.begin(), row.meets.end(), b) != row.meets.end()) return true;
  return false;
}

}  // namespace

void PhysicsLayers::Apply() {
  eng::LayerMask::SetLayerName(kPlayer, "Player");
  eng::LayerMask::SetLayerName(kEnemy, "Enemy");
  eng::LayerMask::SetLayerName(kThrown, "Thrown Off");
  eng::LayerMask::SetLayerName(kGround, "Ground");
  eng::LayerMask::SetLayerName(kBodyPhysics, "Body Physics");
  eng::LayerMask::SetLayerName(kPlayerMissile, "Player Missile");
  eng::LayerMask::SetLayerName(kEnemyMissile, "Enemy Missile");
  eng::LayerMask::SetLayerName(kShape, "Collide With Just Ground");
  eng::LayerMask::SetLayerName(kPlayerWheel, "Player Wheel");
  eng::LayerMask::SetLayerName(kEnemyWheel, "Enemy Wheel");
  // Asking both ways makes one mention enough for most pairs, and the result is negated because
  // the engine is told what to ignore. Layers 6 and 7 name each other, so they collide; 6 and 19
  // do not, so they pass through. The pass after this one asks only the restricted layer's own
  // row, so a partner of kShape, kThrown or kBodyPhysics must be listed there, or the pair is
  // switched off again.
  for (int a : kGameLayers)
    for (int b : kGameLayers) eng::Physics::IgnoreLayerCollision(a, b, !(Meets(a, b) || Meets(b, a)));
  // These meet nothing beyond their rows, not even the layers the game leaves unnamed.
  for (int only : {kShape, kThrown, kBodyPhysics})
    for (int layer = 0; layer < 32; ++layer)
      if (!Meets(only, layer)) eng::Physics::IgnoreLayerCollision(only, layer, true);
}

}  // namespace Vornik
