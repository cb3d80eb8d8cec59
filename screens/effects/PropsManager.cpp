/*
 * Paces the spawning of debris props. CreateInstance takes a place in the count, queues the
 * request and starts one delayed routine for it; the routine calls Instantiate, which takes the
 * front of the queue, and the prop's OnDestroyed event gives the place back.
 */
#include "screens/effects/PropsManager.hpp"

#include <algorithm>
#include <cstdio>

#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "foundation/VornExtensions.hpp"
#include "screens/effects/PropItem.hpp"

namespace Vornik::Props {

namespace {

constexpr float kLongestDelay = 1;  // seconds

// A headless fight is read from its log: each debris prop says whether it came or was dropped.
void LogProp(const std::string& prefab, const std::string& what) {
  char at[32];
  std::snprintf(at, sizeof at, "%.2f", eng::Time::timeSinceLevelLoad());
  eng::Log::Info("VORN| Debris \"" + prefab + "\" " + what + " at " + at + " s");
}

}  // namespace

void PropsManager::Awake() {
  Singleton<PropsManager>::Awake();
  // A spawner that is not the current instance must leave the shared queue and delay alone.
  if (Instance() != this) return;
  instanceDatas.clear();
  currentTime = 0;
}

void PropsManager::CreateInstance(InstanceData instanceData) {
  PropsManager* manager = Instance();
  if (!manager) {
    LogProp(instanceData.Prefab, "dropped: no spawner in the scene");
    return;
  }
  if (manager->currentInstanceCount >= manager->maxInstanceCount) {
    LogProp(instanceData.Prefab, "dropped: " + std::to_string(manager->currentInstanceCount) + " props already");
    return;
  }
  // The place is taken on acceptance, not at the spawn, so waiting requests count towards the
  // limit.
  manager->currentInstanceCount += 1;
  instanceDatas.push_back(std::move(instanceData));
  // The routine carries no request of its own. Delays do not shrink while any request waits, so
  // taking the front matches the order of acceptance: the first three wait 0, 0.02 and 0.04 s.
  manager->StartCoroutine(VornExtensions::EventRoutine(eng::WaitForSeconds(currentTime), [] { Instantiate(); }));
  currentTime = std::min(currentTime + timeInterval, kLongestDelay);
}

void PropsManager::Instantiate() {
  if (instanceDatas.empty()) return;
  const InstanceData request = std::move(instanceDatas.front());
  instanceDatas.pop_front();
  eng::Object* prop = nullptr;
  if (eng::World::HasTemplate(request.Prefab))
    prop = eng::World::Current().Instantiate(request.Prefab, request.Position, request.Rotation);
  PropItem* item = prop ? prop->GetComponent<PropItem>() : nullptr;
  if (!item) {
    // Nothing will ever report this one gone: it counts as gone now.
    LogProp(request.Prefab, "dropped: not a prop template");
    if (prop) eng::Destroy(prop);
    // Gives back the place taken in CreateInstance; otherwise each failed spawn would lower the
    // limit for good.
    PropInstance_OnDestroyed();
    return;
  }
  item->OnDestroyed.AddListener([] { PropInstance_OnDestroyed(); });
  const PropsManager* manager = Instance();
  LogProp(request.Prefab, "spawned (" + std::to_string(manager ? manager->currentInstanceCount : 0) + " of " +
                              std::to_string(manager ? manager->maxInstanceCount : 0) + ")");
}

void PropsManager::PropInstance_OnDestroyed() {
  PropsManager* manager = Instance();
  if (!manager) return;
  // Kept at 0 or above, since a negative count would let more than maxInstanceCount props in.
  manager->currentInstanceCount = std::max(0, manager->currentInstanceCount - 1);
  if (manager->currentInstanceCount == 0) currentTime = 0;
}

}  // namespace Vornik::Props
