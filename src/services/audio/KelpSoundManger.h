#pragma once
// The scene's sounds by name: one-shots on the manager's own audio source, loops on audio
// sources borrowed from the object pool "LoopAudioSource". Designers list the clips in
// `audios`; code and scene wiring play them by name ("UI", "MusicGamePlay", ...).
//
//   {"type": "KelpSoundManger", "audios": [{"audioName": "UI", "clip": "audio/button.json"}]}
//
// The own source plays one sound at a time: a new one-shot cuts off the previous one.
// Main thread only.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Component.h"
#include "services/events/StringHash.h"

namespace cantoss {

class ObjectPooler;

// Clip names known to code; a request by member plays the clip named like the member.
enum class AudioClips { Jump = 0, Land = 1, Dead = 2, UI = 3, ChangeColor = 4, MusicGamePlay = 5 };

// "UI", "MusicGamePlay", ...; the number as text for a value that names no member.
std::string AudioClipName(AudioClips clip);

// One entry of the manager's clip list.
struct Audio {
  using CantossSerializable = void;
  std::string audioName;
  Ref<audio::AudioClip> clip;
};

class KelpSoundManger : public Component {
 public:
  // The clips, as designers list them; names must be unique.
  std::vector<Audio> audios;
  // The source for one-shots: the AudioSource on this object, taken when created.
  Ref<audio::AudioSource> audioSource;
  // The scene's pooler, found when created; the loops borrow their sources from it.
  Ref<ObjectPooler> objectPooler;
  // audios by name, built when created.
  StringMap<Ref<audio::AudioClip>> soundDictionary;
  // The looping source each name was given; an entry stays for the manager's life, so a
  // stopped loop resumes on the same source.
  StringMap<Ref<audio::AudioSource>> loopAudioSourceDictionary;

  // One-shot at volume 1 on the own source.
  void playSound(AudioClips clipName);
  void PlaySound(std::string_view clipName);
  // The clip of audios[index] on the own source, at the volume the source has. An index
  // outside audios is logged and plays nothing.
  void playSound(int32_t index);

  // Loops the clip on the source assigned to the name (assigned from the pool on first use)
  // at volume 0..1, restarting it when it already plays.
  void PlayLoopSound(AudioClips clipName, float volume);
  void PlayLoopSound(std::string_view audioName, float volume);
  // Stops the name's loop and switches its pooled source off (free in its pool again).
  void StopLoopSound(AudioClips clipName);
  void StopLoopSound(std::string_view audioName);

 public:
  void Awake() override;

 protected:
  // Sets the volume and the clip of source and starts it; an unknown name logs "audio clip
  // does not exist" and plays nothing.
  void PlayOnSource(std::string_view clipName, audio::AudioSource& source, float volume);
};

}  // namespace cantoss
