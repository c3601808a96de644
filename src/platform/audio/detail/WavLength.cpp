/*
 * Walks a WAV stream chunk by chunk, remembering the format and any frame count, until the "data"
 * chunk lets it divide frames by the sample rate. The position is counted by hand beside the
 * stream's own, so chunk sizes can be checked against the file length before seeking.
 */
#include "platform/audio/detail/WavLength.h"

#include <array>
#include <cstring>

namespace cantoss::audio::detail {

namespace {

// Built byte by byte, so the result does not depend on the host's byte order; the casts keep the
// top shift unsigned.
uint32_t Le32(const unsigned char* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
uint16_t Le16(const unsigned char* p) { return uint16_t(p[0] | p[1] << 8); }

constexpr uint16_t kPcm = 1, kFloat = 3, kExtensible = 0xFFFE;

}  // namespace

double WavLength(std::istream& in, uint64_t fileBytes, std::string& error) {
  std::array<unsigned char, 12> riff{};
  if (!in.read(reinterpret_cast<char*>(riff.data()), riff.size()) || std::memcmp(riff.data(), "RIFF", 4) != 0 ||
      std::memcmp(riff.data() + 8, "WAVE", 4) != 0) {
    error = "not a WAV file (no RIFF/WAVE header)";
    return -1;
  }
  uint64_t at = 12;
  bool haveFormat = false;
  uint16_t format = 0, channels = 0, blockAlign = 0;
  uint32_t rate = 0;
  uint64_t factFrames = 0;
  bool haveFact = false;
  for (;;) {
    std::array<unsigned char, 8> header{};
    if (!in.read(reinterpret_cast<char*>(header.data()), header.size())) {
      error = "no \"data\" chunk";
      return -1;
    }
    at += 8;
    const uint32_t size = Le32(header.data() + 4);
    // Guards the unsigned subtraction, which would wrap to a huge number if the position passed
    // the end.
    const uint64_t left = fileBytes > at ? fileBytes - at : 0;
    if (std::memcmp(header.data(), "data", 4) == 0) {
      if (!haveFormat) {
        error = "the \"data\" chunk comes before the \"fmt \" chunk";
        return -1;
      }
      // Handled ahead of the overrun check below, so an oversized "data" chunk is cut to the bytes
      // left instead of rejected.
      const uint64_t bytes = size < left ? size : left;
      uint64_t frames = 0;
      if (format == kPcm || format == kFloat || format == kExtensible) {
        // Block align is the bytes of one frame over all channels: 176400 bytes at 4 per frame are
        // 44100 frames, 1 second at 44100 Hz. A zero block align gives length 0.
        frames = blockAlign > 0 ? bytes / blockAlign : 0;
      } else if (haveFact) {
        frames = factFrames;
      }
      return double(frames) / rate;
    }
    if (size > left) {
      error = "a chunk runs past the end of the file";
      return -1;
    }
    if (std::memcmp(header.data(), "fmt ", 4) == 0 || std::memcmp(header.data(), "fact", 4) == 0) {
      const bool fmt = header[0] == 'f' && header[1] == 'm';
      std::array<unsigned char, 16> body{};
      const uint32_t need = fmt ? 16 : 4;
      if (size < need || !in.read(reinterpret_cast<char*>(body.data()), need)) {
        error = fmt ? "the \"fmt \" chunk is too short" : "the \"fact\" chunk is too short";
        return -1;
      }
      if (fmt) {
        format = Le16(body.data());
        channels = Le16(body.data() + 2);
        rate = Le32(body.data() + 4);
        blockAlign = Le16(body.data() + 12);
        // A zero rate is refused here, which keeps the final division valid, as "data" is accepted
        // only after this has passed.
        if (channels == 0 || rate == 0) {
          error = "no channels or no sample rate";
          return -1;
        }
        haveFormat = true;
      } else {
        factFrames = Le32(body.data());
        haveFact = true;
      }
      // Skips what the fixed part left unread: an 18-byte "fmt " chunk has 2 more bytes.
      in.seekg(std::streamoff(size - need), std::ios::cur);
    } else {
      in.seekg(std::streamoff(size), std::ios::cur);
    }
    // Chunks are padded to an even size.
    const uint64_t padded = uint64_t(size) + (size & 1u);
    if (size & 1u) in.seekg(1, std::ios::cur);
    at += padded;
    if (!in) {
      error = "a chunk runs past the end of the file";
      return -1;
    }
  }
}

}  // namespace cantoss::audio::detail
