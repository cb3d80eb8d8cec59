#pragma once
// Sound in the scene: audio sources on objects, the listener's pause and volume switch, and the
// audio system that times every playing voice. Voices run on real (unscaled) time: slow motion
// and a time scale of 0 do not stretch or hold a sound, the listener's pause does.
#include <memory>
#include <string>

#include "engine/audio/AudioBackend.hpp"
#include "engine/audio/AudioClip.hpp"
#include "engine/core/Object.hpp"

namespace eng {

// One sound emitter. Play runs the source's clip (looping or once); PlayOneShot layers further
// clips over whatever the source plays. Stop and Pause act on all of the source's voices.
// Changes to volume and mute reach playing voices on the next frame; clip, loop and pitch are
// read when a voice starts.
class AudioSource : public Component {
 public:
  AudioSource();

  ClipRef clip;
  bool loop = false;
  float volume = 1;         // 0..1
  float pitch = 1;          // playback speed, kept within 0.05..4
  bool playOnAwake = true;  // play the clip whenever the source becomes enabled
  bool mute = false;

  void Play();  // restarts the clip from its beginning; one-shots carry on
  void Stop();
  void Pause();
  void UnPause();
  bool isPlaying() const;  // some voice of this source sounds (a paused one does not)
  // Once, at volume x volumeScale, overlapping what already plays; nothing for no clip.
  void PlayOneShot(const ClipRef& oneShot, float volumeScale = 1);
  float time() const;  // seconds into the clip started by Play; 0 when it is not playing

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
};

// The ear of the scene: a master pause and volume over every source.
class AudioListener {
 public:
  static void SetPause(bool paused);  // holds every voice where it is, and starts new ones held
  static bool pause();
  static void SetVolume(float volume);  // 0..1
  static float volume();
};

class AudioSystem {
 public:
  // Replaces the backend; whatever was playing is stopped. Returns the new backend.
  static AudioBackend& SetBackend(std::unique_ptr<AudioBackend> backend);
  static AudioBackend& backend();  // a NullAudioBackend until one is set
  static int activeVoiceCount();
  // Stops every voice and restores the listener's defaults; tests call it between cases.
  static void ResetForTests();
};

}  // namespace eng
