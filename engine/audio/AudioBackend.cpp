/*
 * Logs the calls in calls_ and keeps a second list, live_, of voices started and not yet stopped.
 * Play adds to both, and the later calls look the id up in live_ to put the clip's name beside it
 * in the log. Nothing here ends a voice by time, so one leaves live_ only through Stop.
 */
#include "engine/audio/AudioBackend.hpp"

#include <algorithm>

namespace eng {

bool RecordingAudioBackend::Play(VoiceId id, const VoiceStart& start) {
  const std::string clip = start.clip ? start.clip->name() : std::string();
  calls_.push_back({Kind::Play, id, clip, start.gain, start.pitch, start.loop});
  live_.push_back({id, clip});
  return true;
}

// A stop for an id that is not live adds nothing to calls_, while SetPaused and SetGain log theirs
// with an empty clip name.
void RecordingAudioBackend::Stop(VoiceId id) {
  auto it = std::find_if(live_.begin(), live_.end(), [id](const Live& l) { return l.id == id; });
  if (it == live_.end()) return;  // already over
  calls_.push_back({Kind::Stop, id, it->clip});
  live_.erase(it);
}

void RecordingAudioBackend::SetPaused(VoiceId id, bool paused) {
  auto it = std::find_if(live_.begin(), live_.end(), [id](const Live& l) { return l.id == id; });
  calls_.push_back({paused ? Kind::Pause : Kind::Resume, id, it != live_.end() ? it->clip : std::string()});
}

void RecordingAudioBackend::SetGain(VoiceId id, float gain) {
  auto it = std::find_if(live_.begin(), live_.end(), [id](const Live& l) { return l.id == id; });
  calls_.push_back({Kind::Gain, id, it != live_.end() ? it->clip : std::string(), gain});
}

std::vector<std::string> RecordingAudioBackend::sounding() const {
  std::vector<std::string> names;
  for (const Live& l : live_) names.push_back(l.clip);
  return names;
}

int RecordingAudioBackend::PlayCount(const std::string& clip) const {
  return static_cast<int>(std::count_if(calls_.begin(), calls_.end(),
                                        [&](const Call& c) { return c.kind == Kind::Play && c.clip == clip; }));
}

}  // namespace eng
