// The length of a clip read from its WAV chunk headers, without a sound library.
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>

#include "platform/audio/detail/WavLength.h"

namespace cantoss::audio::detail {
namespace {

// Builds small WAV files in memory and checks the length in seconds that WavLength reads from
// them, or the reason it gives for refusing. The helpers nest: little-endian numbers go into
// chunks, chunks into a RIFF container, so a case can leave out, reorder or falsify one part and
// keep the rest well formed. A table of such files then runs through one loop.
std::string Le32(uint32_t v) { return {char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; }
std::string Le16(uint16_t v) { return {char(v), char(v >> 8)}; }
// UINT32_MAX stands for "claim the real size"; another value lets the header lie about the body.
// An odd-sized body gets a padding byte that the claimed size leaves out, as RIFF requires, so a
// reader has to skip it too.
std::string Chunk(const std::string& id, const std::string& body, uint32_t claimed = UINT32_MAX) {
  std::string c = id + Le32(claimed == UINT32_MAX ? uint32_t(body.size()) : claimed) + body;
  if (body.size() % 2 == 1) c += '\0';
  return c;
}
std::string Fmt(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits) {
  // For 16-bit stereo this is 2 * 16 / 8 = 4 bytes a frame. The 4-bit mono cases come out as 0, so
  // no length can be worked out from their byte rate.
  const uint16_t align = uint16_t(channels * bits / 8);
  return Chunk("fmt ", Le16(format) + Le16(channels) + Le32(rate) + Le32(rate * align) + Le16(align) + Le16(bits));
}
// The RIFF size counts the four letters of "WAVE" as well as the chunks.
std::string Riff(const std::string& chunks) { return "RIFF" + Le32(uint32_t(4 + chunks.size())) + "WAVE" + chunks; }

TEST(WavLength, ReadsTheLengthFromTheHeadersOrSaysWhatIsWrong) {
  const std::string second16Stereo(44100 * 4, '\0');
  struct Case {
    const char* what;
    std::string bytes;
    double seconds;       // -1: refused
    const char* error;    // part of the reason
  };
  // PCM length is data bytes over bytes a second: 4000 / 8000 = 0.5. The data claiming 1 << 30
  // bytes counts as the 1000 present, 1000 / 2000 = 0.5, whereas another chunk reaching past the
  // end is refused. A fact chunk gives samples, 11025 / 22050 = 0.5; compressed data without one
  // yields 0, which is not a refusal.
  const Case cases[] = {
      {"16-bit stereo PCM", Riff(Fmt(1, 2, 44100, 16) + Chunk("data", second16Stereo)), 1.0, ""},
      {"a chunk before fmt and an odd-sized one skipped",
       Riff(Chunk("LIST", "abc") + Fmt(1, 1, 8000, 8) + Chunk("data", std::string(4000, '\x80'))), 0.5, ""},
      {"data claiming more than the file holds counts what is there",
       Riff(Fmt(1, 1, 1000, 16) + Chunk("data", std::string(1000, '\0'), 1u << 30)), 0.5, ""},
      {"compressed, with a fact chunk",
       Riff(Fmt(2, 1, 22050, 4) + Chunk("fact", Le32(11025)) + Chunk("data", std::string(100, '\0'))), 0.5, ""},
      {"compressed, without a fact chunk", Riff(Fmt(2, 1, 22050, 4) + Chunk("data", std::string(100, '\0'))), 0.0,
       ""},
      {"not RIFF", "OggS" + std::string(40, '\0'), -1, "RIFF/WAVE"},
      {"empty", "", -1, "RIFF/WAVE"},
      {"no data chunk", Riff(Fmt(1, 2, 44100, 16)), -1, "no \"data\""},
      {"data before fmt", Riff(Chunk("data", "xx") + Fmt(1, 2, 44100, 16)), -1, "before"},
      {"no channels", Riff(Fmt(1, 0, 44100, 16) + Chunk("data", "xxxx")), -1, "no channels"},
      {"no sample rate", Riff(Fmt(1, 2, 0, 16) + Chunk("data", "xxxx")), -1, "sample rate"},
      {"fmt too short", Riff(Chunk("fmt ", "abcd") + Chunk("data", "xxxx")), -1, "too short"},
      {"a chunk past the end", Riff(Chunk("LIST", "ab", 5000)), -1, "past the end"},
      {"cut inside a chunk header", Riff(Fmt(1, 2, 44100, 16)).substr(0, 20), -1, ""},
  };
  for (const Case& c : cases) {
    std::istringstream in(c.bytes);
    std::string error;
    const double seconds = WavLength(in, c.bytes.size(), error);
    if (c.seconds < 0) {
      EXPECT_LT(seconds, 0) << c.what;
      EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
      // An empty expected text is found in any string, so this check is what makes sure that a
      // reason was given at all.
      EXPECT_FALSE(error.empty()) << c.what;
    } else {
      EXPECT_NEAR(seconds, c.seconds, 1e-9) << c.what << ": " << error;
    }
  }
}

}  // namespace
}  // namespace cantoss::audio::detail
