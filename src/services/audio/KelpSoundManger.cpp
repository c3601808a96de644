/*
 * Plays clips by name, by enumerator or by index. Awake builds the name-to-clip dictionary and
 * finds the pooler and the manager's own source, so it has to run before any play request.
 * One-shots share that one source, while each looped name gets a pooled source, remembered in a
 * second dictionary so that it can be stopped and reused. The enumerator overloads turn into names
 * and join the text path.
 */
#include "services/audio/KelpSoundManger.h"

#include "platform/engine/Registration.h"
#include "platform/engine/Log.h"
#include "services/pools/ObjectPooler.h"

namespace cantoss {

// The text returned is the dictionary key, so an audio's audioName must equal it, case included,
// to be found by enumerator.
std::string AudioClipName(AudioClips clip) {
  switch (clip) {
    case AudioClips::Jump: return "Jump";
    case AudioClips::Land: return "Land";
    case AudioClips::Dead: return "Dead";
    case AudioClips::UI: return "UI";
    case AudioClips::ChangeColor: return "ChangeColor";
    case AudioClips::MusicGamePlay: return "MusicGamePlay";
  }
  // A value without a case gives its number as text, for example "9", which then goes through the
  // normal name look-up.
  return std::to_string(static_cast<int>(clip));
}

void KelpSoundManger::Awake() {
  // A missing pooler is accepted here and reported once a new loop is asked for; one-shots do not
  // need it.
  objectPooler = Ref<ObjectPooler>(ObjectPooler::Instance());
  audioSource = Ref<audio::AudioSource>(gameObject().GetComponent<audio::AudioSource>());
  for (const Audio& audio : audios) {
    // A second clip of one name is a configuration error; like a failed dictionary build,
    // it leaves that clip and every one after it out.
    if (!soundDictionary.try_emplace(audio.audioName, audio.clip).second) {
      Debug::LogError("Sound manager on '" + gameObject().name() + "': two audios are named \"" + audio.audioName +
                      "\"; the clips from the second one on are left out");
      break;
    }
  }
}

// Looks the clip up before touching the source, so an unknown name is logged and whatever the
// source was playing goes on.
void KelpSoundManger::PlayOnSource(std::string_view clipName, audio::AudioSource& source, float volume) {
  auto it = soundDictionary.find(clipName);
  if (it == soundDictionary.end()) {
    Debug::LogError("audio clip does not exist");
    return;
  }
  source.volume = volume;
  source.clip = it->second;
  source.Play();
}

void KelpSoundManger::playSound(AudioClips clipName) { PlaySound(AudioClipName(clipName)); }

void KelpSoundManger::PlaySound(std::string_view clipName) {
  // A manager without a source of its own has nothing to play one-shots on.
  if (audio::AudioSource* source = audioSource.get()) PlayOnSource(clipName, *source, 1.0f);
}

// Reads the audios list directly, not the dictionary, so it also reaches clips left out as
// duplicates. The source's volume is not set here and stays at its last value, while playing by
// name sets it to 1.
void KelpSoundManger::playSound(int32_t index) {
  if (index < 0 || static_cast<size_t>(index) >= audios.size()) {
    Debug::LogError("Sound manager on '" + gameObject().name() + "': no audio at index " + std::to_string(index) +
                    " (it has " + std::to_string(audios.size()) + ")");
    return;
  }
  audio::AudioSource* source = audioSource.get();
  if (source == nullptr) return;
  source->clip = audios[static_cast<size_t>(index)].clip;
  source->Play();
}

void KelpSoundManger::PlayLoopSound(AudioClips clipName, float volume) { PlayLoopSound(AudioClipName(clipName), volume); }

// The first request for a name takes a source from the pool; later ones reuse it, restarting the
// clip at the new volume.
void KelpSoundManger::PlayLoopSound(std::string_view audioName, float volume) {
  auto it = loopAudioSourceDictionary.find(audioName);
  if (it == loopAudioSourceDictionary.end()) {
    ObjectPooler* pooler = objectPooler.get();
    if (pooler == nullptr) {
      Debug::LogError("Sound manager on '" + gameObject().name() + "': no object pooler in the scene to loop \"" +
                      std::string(audioName) + "\" on");
      return;
    }
    // A pool that is missing has logged already; an exhausted one assigns nothing, so the
    // next request tries again.
    GameObject* copy = pooler->GetPooledObject(ObjectPoolItems::LoopAudioSource, true);
    if (copy == nullptr) return;
    it = loopAudioSourceDictionary.emplace(std::string(audioName), Ref<audio::AudioSource>(copy->GetComponent<audio::AudioSource>())).first;
  }
  audio::AudioSource* source = it->second.get();
  if (source == nullptr) return;
  // StopLoopSound switches the object off, so a reused source must be active again before Play.
  source->gameObject().SetActive(true);
  source->loop = true;
  PlayOnSource(audioName, *source, volume);
}

void KelpSoundManger::StopLoopSound(AudioClips clipName) { StopLoopSound(AudioClipName(clipName)); }

// The dictionary entry stays after stopping, which lets the next PlayLoopSound of this name pick
// up the same source. A name that was never looped is ignored.
void KelpSoundManger::StopLoopSound(std::string_view audioName) {
  auto it = loopAudioSourceDictionary.find(audioName);
  if (it == loopAudioSourceDictionary.end()) return;
  audio::AudioSource* source = it->second.get();
  if (source == nullptr) return;
  source->Stop();
  source->gameObject().SetActive(false);
}

CANTOSS_TYPE(Audio) {
  t.Field("audioName", &Audio::audioName);
  t.Field("clip", &Audio::clip);
}

CANTOSS_TYPE(KelpSoundManger) {
  t.Base<Component>();
  // The same six names as in AudioClipName; a new clip has to be added in both places.
  t.Enum<AudioClips>({{"Jump", 0}, {"Land", 1}, {"Dead", 2}, {"UI", 3}, {"ChangeColor", 4}, {"MusicGamePlay", 5}});
  t.Field("audios", &KelpSoundManger::audios);
  t.Method("PlaySound", &KelpSoundManger::PlaySound);
  // playSound and StopLoopSound are overloaded, so the cast selects which version is registered;
  // the bare name would be ambiguous.
  t.Method("playSound", static_cast<void (KelpSoundManger::*)(int32_t)>(&KelpSoundManger::playSound));
  t.Method("StopLoopSound", static_cast<void (KelpSoundManger::*)(std::string_view)>(&KelpSoundManger::StopLoopSound));
}

}  // namespace cantoss
