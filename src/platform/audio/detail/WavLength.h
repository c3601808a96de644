#pragma once
// How long a WAV file sounds, from its chunk headers alone: the silent backend needs a
// clip's length headless, where no sound library is loaded, and the samples are never read.
#include <cstdint>
#include <istream>
#include <string>

namespace cantoss::audio::detail {

// Seconds of sound of the RIFF/WAVE stream in (fileBytes long), or -1 with the reason in
// error when it is not a WAV file this game can play: no RIFF/WAVE header, no "fmt " chunk
// before the "data" chunk, no channels or no sample rate, or a chunk cut short. A "data"
// chunk that claims more than the file holds counts what is there, as the mixer plays it.
// Compressed formats take their length from the "fact" chunk (0 without one).
double WavLength(std::istream& in, uint64_t fileBytes, std::string& error);

}  // namespace cantoss::audio::detail
