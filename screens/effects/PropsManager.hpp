#pragma once
// The spawner of debris props. A dead part hands in a request (its type's prop template, its world
// position and rotation); at most maxInstanceCount props wait or live at once, and a burst of
// deaths is spread out: each accepted request waits 0.02 s of game time more than the one before
// (1 s at most), the delay starting at 0 again once no prop is left. Requests spawn oldest first.
//
// The queue and the delay belong to the class, but each game scene's spawner starts them empty:
// the requests of a scene that was left are not this scene's debris.
#include <deque>
#include <string>

#include "engine/core/Math.hpp"
#include "foundation/Singleton.hpp"

namespace Vornik::Props {

class PropsManager : public Vornik::Singleton<PropsManager> {
 public:
  struct InstanceData {
    std::string Prefab;  // prop template
    eng::Vector3 Position;
    eng::Quaternion Rotation;
  };

  PropsManager() { wantsUpdate_ = wantsLateUpdate_ = wantsFixedUpdate_ = false; }

  static inline std::deque<InstanceData> instanceDatas;  // waiting for their spawn
  static inline float timeInterval = 0.02f;              // seconds added to the delay per request
  static inline float currentTime = 0;                   // delay of the next accepted request
  int currentInstanceCount = 0;                          // props waiting or alive
  int maxInstanceCount = 20;

  // A spawn request; dropped (and logged) at the limit or without a spawner.
  static void CreateInstance(InstanceData instanceData);
  // Spawns the oldest waiting request.
  static void Instantiate();
  // A prop has gone.
  static void PropInstance_OnDestroyed();

 protected:
  void Awake() override;
};

}  // namespace Vornik::Props
