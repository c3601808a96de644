// Frames of the match scene, headless, played by the autoplay bot (match_session.h sorts
// them into setup, rolling, resting and waiting): time and heap allocations per frame, and
// the callgrind target of bench/match_instructions.sh.
//
//   bench_match_frame                      the Google benchmarks: time per frame of whole
//                                          matches, and heap allocations per steady frame
//   bench_match_frame --session [N]        one warm-up match, then N measured matches (2 by
//                                          default): the frames of each throw (rolling and
//                                          resting) are stepped inside MeasuredThrowFrame,
//                                          the waiting frames inside MeasuredTurnFrame, so
//                                          callgrind --toggle-collect can count either; prints
//                                          the frame counts and the allocation table
//   bench_match_frame --where [N]          the same, and where the allocations made in steady
//                                          frames come from (call stacks, most frequent first)
//
// Allocations are counted inside Engine::Step only: the bot's own work between frames is
// the stand-in for a person and not part of the frame.
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <execinfo.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cerrno>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "match_session.h"

// Allocation count, and on request the call stacks of the allocations. malloc itself is
// replaced (forwarding to glibc's own), so that every heap allocation counts: operator new's,
// and those of the C libraries underneath (Bullet's, SQLite's) which never pass through it.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#error "bench_match_frame replaces malloc, as sanitizers do: build the benchmarks without them"
#endif
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#error "bench_match_frame replaces malloc, as sanitizers do: build the benchmarks without them"
#endif
#endif
extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* p, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void __libc_free(void* p);
}

namespace {
size_t gAllocations = 0;

constexpr int kStackDepth = 18;
constexpr size_t kMaxStacks = 1 << 16;
struct Stack {
  std::array<void*, kStackDepth> frames{};
  int depth = 0;
  size_t bytes = 0;
};
bool gRecordStacks = false;
bool gInRecord = false;
std::array<Stack, kMaxStacks> gStacks;
size_t gStackCount = 0;

void Count(size_t n) {
  ++gAllocations;
  if (!gRecordStacks || gInRecord || gStackCount == kMaxStacks) return;
  gInRecord = true;  // backtrace() allocates the first time it runs
  Stack& s = gStacks[gStackCount++];
  s.depth = backtrace(s.frames.data(), kStackDepth);
  s.bytes = n;
  gInRecord = false;
}
}  // namespace

extern "C" {
void* malloc(size_t size) {
  Count(size);
  return __libc_malloc(size);
}
void* calloc(size_t count, size_t size) {
  Count(count * size);
  return __libc_calloc(count, size);
}
void* realloc(void* p, size_t size) {
  if (size != 0) Count(size);
  return __libc_realloc(p, size);
}
void* memalign(size_t alignment, size_t size) {
  Count(size);
  return __libc_memalign(alignment, size);
}
void* aligned_alloc(size_t alignment, size_t size) {
  Count(size);
  return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, size_t alignment, size_t size) {
  Count(size);
  void* p = __libc_memalign(alignment, size);
  if (p == nullptr) return ENOMEM;
  *out = p;
  return 0;
}
void free(void* p) { __libc_free(p); }
}

namespace {

using match_session::kPhases;
using match_session::MatchState;
using match_session::Phase;

// callgrind --toggle-collect names these: only the frames stepped inside them count.
__attribute__((noipa)) void MeasuredThrowFrame(cantoss::Engine& engine) { engine.Step(); }
__attribute__((noipa)) void MeasuredTurnFrame(cantoss::Engine& engine) { engine.Step(); }

// Per phase: frames, steady frames, allocations in steady frames, steady frames that allocated.
struct Tally {
  int64_t frames[kPhases] = {};
  int64_t steady[kPhases] = {};
  int64_t steadyAllocations[kPhases] = {};
  int64_t steadyFramesAllocating[kPhases] = {};
  int64_t allocations[kPhases] = {};

  void Add(Phase phase, bool isSteady, size_t allocations_) {
    const int p = static_cast<int>(phase);
    ++frames[p];
    allocations[p] += static_cast<int64_t>(allocations_);
    if (isSteady) {
      ++steady[p];
      steadyAllocations[p] += static_cast<int64_t>(allocations_);
      steadyFramesAllocating[p] += allocations_ != 0 ? 1 : 0;
    }
  }

  void Print() const {
    std::printf("%-8s %8s %8s %12s %14s %16s\n", "phase", "frames", "steady", "allocs/frame", "allocs/steady", "steady allocating");
    for (int p = 0; p < kPhases; ++p) {
      const double perFrame = frames[p] != 0 ? static_cast<double>(allocations[p]) / static_cast<double>(frames[p]) : 0;
      const double perSteady =
          steady[p] != 0 ? static_cast<double>(steadyAllocations[p]) / static_cast<double>(steady[p]) : 0;
      std::printf("%-8s %8lld %8lld %12.3f %14.3f %16lld\n", match_session::PhaseName(static_cast<Phase>(p)),
                  static_cast<long long>(frames[p]), static_cast<long long>(steady[p]), perFrame, perSteady,
                  static_cast<long long>(steadyFramesAllocating[p]));
    }
  }
};

// The frame callback of a session: the first match is the warm-up; the frames of the others
// are stepped inside the Measured functions and counted under their phase. A match's last
// frame (its outcome, windows and payout) is known only when the next match begins, so
// each frame's count waits for the next frame; Finish counts the very last one.
class Recorder {
 public:
  // callgrind: step measured frames inside MeasuredThrowFrame / MeasuredTurnFrame;
  // stacks: record the call stacks of allocations in steady frames.
  Recorder(bool callgrind, bool stacks) : _callgrind(callgrind), _stacks(stacks) {}

  void Frame(const MatchState& state, cantoss::Engine& engine) {
    const bool newMatch = state.phase == Phase::Setup && !_lastWasSetup;
    _lastWasSetup = state.phase == Phase::Setup;
    if (_pending.valid) Count(newMatch);
    if (newMatch) ++_match;
    if (_match == 0) {
      engine.Step();
      return;
    }
    const size_t stacksBefore = gStackCount;
    gRecordStacks = _stacks && state.phase != Phase::Setup;
    const size_t before = gAllocations;
    if (!_callgrind || state.phase == Phase::Setup) {
      engine.Step();
    } else if (state.phase == Phase::Waiting) {
      MeasuredTurnFrame(engine);
    } else {
      MeasuredThrowFrame(engine);
    }
    const size_t allocations = gAllocations - before;
    gRecordStacks = false;
    const bool unchanged = match_session::ReadState() == state;
    if (!unchanged) gStackCount = stacksBefore;  // not a steady frame: forget its stacks
    _pending = {true, state.phase, unchanged, allocations, stacksBefore};
    if (state.phase == Phase::Rolling || state.phase == Phase::Resting) ++throwFrames;
    if (state.phase == Phase::Waiting) ++turnFrames;
  }

  void Finish() {
    if (_pending.valid) Count(true);
  }

  Tally tally;
  int64_t throwFrames = 0, turnFrames = 0;

 private:
  void Count(bool lastOfMatch) {
    if (lastOfMatch) gStackCount = _pending.stacks;
    tally.Add(_pending.phase, _pending.unchanged && !lastOfMatch, _pending.allocations);
    _pending.valid = false;
  }

  struct Pending {
    bool valid = false;
    Phase phase = Phase::Setup;
    bool unchanged = false;
    size_t allocations = 0;
    size_t stacks = 0;  // gStackCount before the frame
  };
  bool _callgrind, _stacks;
  Pending _pending;
  int _match = 0;
  bool _lastWasSetup = true;
};

// Function and source line of each return address, through addr2line (one run per module;
// inlined frames are listed innermost first).
std::map<void*, std::string> Symbolize(const std::vector<void*>& addresses) {
  std::map<std::string, std::vector<std::pair<void*, uintptr_t>>> byModule;
  std::map<void*, std::string> out;
  for (void* a : addresses) {
    Dl_info info;
    if (dladdr(a, &info) == 0 || info.dli_fname == nullptr) {
      out.emplace(a, std::string(1, '?'));
      continue;
    }
    // A return address points past the call: look up the byte before it.
    const uintptr_t offset = reinterpret_cast<uintptr_t>(a) - reinterpret_cast<uintptr_t>(info.dli_fbase) - 1;
    byModule[info.dli_fname].emplace_back(a, offset);
  }
  for (const auto& [module, list] : byModule) {
    std::string command = "addr2line -f -i -C -p -e '" + module + "'";
    for (const auto& [a, offset] : list) {
      char buf[32];
      std::snprintf(buf, sizeof buf, " 0x%zx", static_cast<size_t>(offset));
      command += buf;
    }
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) continue;
    // One line per address, plus one line starting "(inlined by)" per inlined caller.
    std::string text;
    char line[1024];
    size_t next = 0;
    while (std::fgets(line, sizeof line, pipe) != nullptr) {
      std::string l(line);
      if (!l.empty() && l.back() == '\n') l.pop_back();
      if (l.size() > 200) l = l.substr(0, 197) + "...";
      if (l.rfind(" (inlined by)", 0) == 0) {
        if (next > 0) out[list[next - 1].first] += "\n      " + l;
        continue;
      }
      if (next < list.size()) out[list[next++].first] = l;
    }
    pclose(pipe);
  }
  return out;
}

void PrintStacks() {
  // Frames 0 and 1 are Count and malloc (then, often, operator new).
  std::map<std::vector<void*>, std::pair<int, size_t>> groups;
  std::vector<void*> addresses;
  for (size_t i = 0; i < gStackCount; ++i) {
    const Stack& s = gStacks[i];
    std::vector<void*> key(s.frames.begin() + std::min(2, s.depth), s.frames.begin() + s.depth);
    auto& g = groups[key];
    if (g.first == 0) addresses.insert(addresses.end(), key.begin(), key.end());
    ++g.first;
    g.second += s.bytes;
  }
  std::sort(addresses.begin(), addresses.end());
  addresses.erase(std::unique(addresses.begin(), addresses.end()), addresses.end());
  const std::map<void*, std::string> names = Symbolize(addresses);
  std::vector<std::pair<std::vector<void*>, std::pair<int, size_t>>> sorted(groups.begin(), groups.end());
  std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.second.first > b.second.first; });
  std::printf("\nallocations in steady frames by call stack (%zu recorded%s):\n", gStackCount,
              gStackCount == kMaxStacks ? ", the first ones only" : "");
  for (const auto& [frames, count] : sorted) {
    std::printf("\n%d allocations, %zu bytes:\n", count.first, count.second);
    for (void* f : frames) {
      const std::string& name = names.at(f);
      std::printf("    %s\n", name.c_str());
      if (name.find("Engine::Frame(") != std::string::npos) break;  // the rest is the benchmark's own
    }
  }
}

int Session(int measuredMatches, bool where) {
  Recorder recorder(true, where);
  const int64_t frames = match_session::PlayMatches(
      1 + measuredMatches, 1, [&](const MatchState& s, cantoss::Engine& e) { recorder.Frame(s, e); });
  recorder.Finish();
  if (frames < 0) return 1;
  std::printf("matches %d throw_frames %lld turn_frames %lld\n", measuredMatches,
              static_cast<long long>(recorder.throwFrames), static_cast<long long>(recorder.turnFrames));
  recorder.tally.Print();
  if (where) PrintStacks();
  return 0;
}

// Whole matches, one per iteration, on a fresh engine each (a scene load per match, as in
// the autoplay run); the figure is the time per frame.
void BM_MatchFrames(benchmark::State& state) {
  match_session::PlayMatches(1, 1, [](const MatchState&, cantoss::Engine& e) { e.Step(); });  // warm caches
  int64_t frames = 0;
  uint32_t seed = 1;
  for (auto _ : state) {
    const int64_t f = match_session::PlayMatches(1, seed++, [](const MatchState&, cantoss::Engine& e) { e.Step(); });
    if (f < 0) {
      state.SkipWithError("a match did not end");
      return;
    }
    frames += f;
  }
  state.counters["frames_per_match"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
  state.counters["fps"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MatchFrames)->Unit(benchmark::kMillisecond);

// Heap allocations per steady frame of each phase, over a warm-up match and a measured one.
void BM_MatchSteadyAllocations(benchmark::State& state) {
  Tally tally;
  for (auto _ : state) {
    Recorder recorder(false, false);
    match_session::PlayMatches(2, 1, [&](const MatchState& s, cantoss::Engine& e) { recorder.Frame(s, e); });
    recorder.Finish();
    tally = recorder.tally;
  }
  for (int p = 0; p < kPhases; ++p) {
    const double steady = static_cast<double>(std::max<int64_t>(tally.steady[p], 1));
    state.counters[std::string("allocs_per_steady_") + match_session::PhaseName(static_cast<Phase>(p))] =
        static_cast<double>(tally.steadyAllocations[p]) / steady;
  }
}
BENCHMARK(BM_MatchSteadyAllocations)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && (std::strcmp(argv[1], "--session") == 0 || std::strcmp(argv[1], "--where") == 0)) {
    const int matches = argc > 2 ? std::atoi(argv[2]) : 2;
    if (matches < 1) {
      std::fprintf(stderr, "%s needs a number of measured matches from 1 up\n", argv[1]);
      return 2;
    }
    return Session(matches, std::strcmp(argv[1], "--where") == 0);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
