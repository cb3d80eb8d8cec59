#pragma once
// The game's one entry for analytics: each send turns the game's values into the parameters of a
// named event for the publisher layer. For now it sends the level start; the other events come
// with the services.
#include <string>

#include "engine/core/Handle.hpp"
#include "engine/core/Object.hpp"

class AnalyticsManager : public eng::Component {
 public:
  AnalyticsManager() { wantsUpdate_ = wantsLateUpdate_ = wantsFixedUpdate_ = false; }

  // The live manager; the first one survives scene loads and a later one destroys its object.
  static AnalyticsManager* instance() { return instance_.Get(); }

  bool AnalyticsEnabled = true;

  // "level_start" with the level id, the pilot and skin ids and the game type ("quest" in a
  // battle quest), asking the layer to measure the frame rate.
  static void SendLevelStart(const std::string& _currPilotID, const std::string& _currSkinID, bool isQuest);

  // "battle_start" with the level id.
  static void SendBattleStart(const std::string& level_id);

  void Awake() override;

 private:
  static inline eng::Handle<AnalyticsManager> instance_;
};
