#pragma once
// An audio clip: a sound file under assets/ (WAV; OGG too where the mixer has it), named
// by a data asset so that scene data can refer to it by path:
//   assets/audio/coin.json  {"type": "AudioClip", "file": "audio/coin.wav"}
// The samples are read when the clip first plays. Shared, loaded once.
#include <string>
#include <string_view>

#include "platform/engine/Application.h"
#include "platform/engine/Resources.h"

namespace cantoss::audio {

class AudioClip : public DataAsset {
 public:
  // The sound file, relative to assets/ (or absolute).
  std::string file;

  // "audio/<name>.json" if it exists, else a clip made for "audio/<name>.wav" (then .ogg)
  // if that file exists; nullptr (and a log line naming what was looked for) otherwise.
  static AudioClip* Find(std::string_view name);

  // Seconds of sound, read from the file on first use; 0 when the file cannot be read as
  // WAV (an OGG clip's length is known only to the mixer).
  float length() const;
  // The file with the assets folder in front when it is relative. Inline: the display
  // module's mixer calls it in programs (tests) that do not load the audio library.
  std::string resolvedPath() const {
    if (!file.empty() && file[0] == '/') return file;
    return Application::assetsPath() + "/" + file;
  }

 private:
  mutable float _length = -1;
};

}  // namespace cantoss::audio
