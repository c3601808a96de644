// A seeded headless autoplay run pinned by a stored hash: the engine, the physics, the match
// rules and the bot together still play the very same matches.
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "e2e/ProcessRunner.h"
#include "support/EngineFixture.h"

namespace cantoss::testing {
namespace {

uint64_t Fnv1a(uint64_t h, std::string_view bytes) {
  for (const unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
  return h;
}

// The report without its wall time, and every line the run printed for a throw or a match
// (where each can came to rest, to the centimetre, and what it won).
struct GoldenRun {
  ProcessResult process;
  std::string report;
  uint64_t hash = 0;
};

GoldenRun Play(uint32_t seed, int matches) {
  AutoplayRun played = RunAutoplay(seed, matches);
  GoldenRun run;
  run.process = std::move(played.process);
  nlohmann::json report = nlohmann::json::parse(played.report, nullptr, /*allow_exceptions=*/false);
  if (report.is_object()) report.erase("wallSeconds");
  run.report = report.dump();
  uint64_t h = Fnv1a(1469598103934665603ull, run.report);
  std::istringstream lines(run.process.out);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("match ", 0) == 0) h = Fnv1a(h, line + "\n");
  }
  run.hash = h;
  return run;
}

// The stored hash of three matches from seed 1. It moves only when the game plays
// differently: a tuned designer value, a rule change, a physics change, a new bot. When
// that is the intent, check the new run by eye (its printed lines and report below), play
// a few matches in the window, and store the printed hash here with the reason in the
// commit. When it is not, the change broke the game's determinism or its behaviour.
TEST(GoldenRun, ThreeSeededMatchesStillPlayTheSame) {
  constexpr uint64_t kGolden = 0xb1bf3ba30dbe3951ull;
  const GoldenRun run = Play(1, 3);
  ASSERT_EQ(run.process.exitCode, 0) << run.process.err;
  EXPECT_EQ(run.hash, kGolden) << "the run hashed to 0x" << std::hex << run.hash << ", stored 0x" << kGolden
                               << "\nreport: " << run.report << "\nprinted:\n" << run.process.out;
}

}  // namespace
}  // namespace cantoss::testing
