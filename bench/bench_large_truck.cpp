// What a truck of very many parts costs, against its part count: the attachment walk over a chain
// of parts each welded to the one before it (the first is the body), a physics step of that many
// wheels on as many bodies right after a part came and went, which has every wheel share its
// body's mass out again (most of that step is Bullet's own ray casts), and an enemy record of that many parts cut down to what a grid holds. Each should grow
// linearly (the reported complexity should read N, not N^2).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/WheelCollider.hpp"
#include "opponents/EnemyManager.hpp"
#include "truck/parts/ConnectionsManager.hpp"
#include "truck/parts/GameItem.hpp"

namespace {

constexpr float kDt = 0.02f;

void BM_AttachmentWalk(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  eng::World world;
  ConnectionController chain;
  for (int i = 0; i < n; ++i) {
    auto* part = world.CreateObject("Part")->AddComponent<GameItem>();
    part->Type = i == 0 ? GameItemTypeEnum::Body : GameItemTypeEnum::Block;
    part->ConnectionID = i;
    if (i > 0) {
      ConnectedJointsData record;
      record.idItemA = i;
      record.idItemB = i - 1;
      part->ConnectedJointsList.push_back(record);
    }
    chain.SpecialItems.emplace_back(part);
  }
  for (auto _ : state) {
    ConnectionsManager::CheckItemsForCorrectConnection(chain);
    benchmark::DoNotOptimize(chain.DestroyedItems.size());
  }
  if (!chain.DestroyedItems.empty()) state.SkipWithError("a part of the chain was judged cut off");
  state.SetComplexityN(n);
}
BENCHMARK(BM_AttachmentWalk)->RangeMultiplier(2)->Range(1250, 10000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_WheelsAfterAChange(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  eng::World world;
  eng::PhysicsWorld& physics = eng::PhysicsWorld::For(world);
  eng::Object* ground = world.CreateObject("Ground");
  ground->transform().SetPosition({0, -0.5f, 0});
  ground->AddComponent<eng::BoxCollider>()->SetSize({4.0f * static_cast<float>(n) + 10, 1, 10});
  for (int i = 0; i < n; ++i) {
    eng::Object* o = world.CreateObject("Wheel");
    o->transform().SetPosition({4.0f * static_cast<float>(i), 0.8f, 0});
    o->AddComponent<eng::SphereCollider>()->SetRadius(0.3f);
    o->AddComponent<eng::Rigidbody>()->SetMass(40);
    o->AddComponent<eng::WheelCollider>()->SetRadius(0.5f);
  }
  // A part far off that leaves and comes back before each step, as a part shot off a truck does:
  // every wheel's share is stale after it.
  eng::Object* spare = world.CreateObject("Spare");
  spare->transform().SetPosition({0, 50, 50});
  auto* spareBody = spare->AddComponent<eng::Rigidbody>();
  spareBody->SetIsKinematic(true);
  physics.Step(kDt);
  for (auto _ : state) {
    spareBody->SetEnabled(false);
    spareBody->SetEnabled(true);
    physics.Step(kDt);
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_WheelsAfterAChange)->RangeMultiplier(2)->Range(1250, 10000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_EnemyRecordCutToTheGrid(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  EnemyData record;
  for (int i = 0; i < n; ++i) {
    EnemyGameItemData entry;
    entry.ItemType = i == 0 ? GameItemTypeEnum::Body : GameItemTypeEnum::Block;
    entry.GridPoint = eng::Vector3(0.5f + static_cast<float>(i % 100), 0.5f + static_cast<float>(i / 100), 0);
    record.PrefabData.EnemyGameItems.push_back(entry);
  }
  eng::Log::SetConsole(false, false);
  for (auto _ : state) {
    EnemyData copy = record;
    Vornik::QV::Manager::EnemyManager::KeepPartsOnTheGrid(copy);
    benchmark::DoNotOptimize(copy.PrefabData.EnemyGameItems.size());
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_EnemyRecordCutToTheGrid)->RangeMultiplier(2)->Range(1250, 10000)->Unit(benchmark::kMicrosecond)->Complexity();

}  // namespace
