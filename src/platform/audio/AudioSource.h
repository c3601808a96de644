#pragma once
// AudioSource: plays clips from its object. Play() starts `clip` from the beginning (cutting
// off what this source was playing), looping when `loop`; PlayOneShot adds a sound beside
// it. Volume and mute apply at once, also to sounds already playing (checked each frame),
// times the listener's master volume. Disabling the component or its object stops it.
//
//   {"type": "AudioSource", "clip": "audio/music_gameplay.json", "loop": true, "volume": 0.7}
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/engine/Component.h"

namespace cantoss::audio {

class AudioSystem;

class AudioSource : public Component {
 public:
  Ref<AudioClip> clip;
  float volume = 1.0f;  // 0..1
  bool loop = false;
  bool mute = false;
  // Starts `clip` when the source is enabled (each time), like a music source in a scene.
  bool playOnAwake = true;

  void Play();
  void Stop();
  void Pause();
  void UnPause();
  // Plays c once at volume * volumeScale without touching `clip` or what is playing.
  void PlayOneShot(AudioClip* c, float volumeScale = 1.0f);
  // The clip started by Play is sounding (a paused source is not playing).
  bool isPlaying() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class audio::AudioSystem;
  float EffectiveVolume(float scale) const;

  int _voice = 0;                  // the Play() sound, 0 for none
  std::vector<std::pair<int, float>> _oneShots;  // voice, volume scale
  bool _paused = false;
  float _appliedVolume = -1;
};

}  // namespace cantoss::audio
