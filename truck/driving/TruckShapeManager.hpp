#pragma once
// The two fight trucks' shapes, made once per fight for each side and fitted every physics step
// of a live fight to their trucks' boxes.
#include "engine/core/Handle.hpp"
#include "engine/core/Object.hpp"
#include "foundation/Singleton.hpp"
#include "truck/driving/TruckShape.hpp"

class TruckShapeManager : public Vornik::Singleton<TruckShapeManager> {
 public:
  static constexpr const char* kPlayerShapeName = "Player Truck Shape";
  static constexpr const char* kEnemyShapeName = "Enemy Truck Shape";

  void CreateTruckShapeForPlayer();
  // Only when the enemy's record has a truck controller.
  void CreateTruckShapeForEnemy();
  static TruckShape* GetPlayerTruckShape();
  static TruckShape* GetEnemyTruckShape();

  void FixedUpdate() override;

 private:
  TruckShape* MakeShape(const char* name);
  eng::Handle<TruckShape> playerTruckShape_;
  eng::Handle<TruckShape> enemyTruckShape_;
};
