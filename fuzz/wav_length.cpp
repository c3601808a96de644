// Reads arbitrary bytes as a WAV file's headers for a clip's length. Whatever the bytes, it
// must not crash nor read past them; it gives a length of 0 or more, or a reason.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "platform/audio/detail/WavLength.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  std::string error;
  const double seconds = cantoss::audio::detail::WavLength(in, size, error);
  if (seconds < 0 ? error.empty() : !std::isfinite(seconds)) std::abort();
  return 0;
}
