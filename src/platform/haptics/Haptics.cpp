/*
 * Turns haptic requests into calls on one backend while keeping a bounded record of the latest
 * ones. Request checks the kind, then the switch, and only then counts, records, logs and plays.
 * The history methods read the ring that Request fills through _head and _count, so code that
 * changes the ring must keep those two in step with it.
 */
#include "platform/haptics/Haptics.h"

#include <array>
#include <cstdio>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

namespace cantoss::haptics {

namespace {

constexpr std::array<std::string_view, kHapticTypeCount> kNames = {
    "Warning", "Failure", "Success", "LightImpact", "MediumImpact", "HeavyImpact", "Default", "Vibrate", "Selection",
};

}  // namespace

std::string_view HapticTypeName(HapticTypes type) {
  // A negative value becomes a huge size_t, so the single bound check rejects it along with values
  // past 8.
  const auto index = static_cast<size_t>(type);
  return index < kNames.size() ? kNames[index] : std::string_view("Unknown");
}

std::optional<HapticTypes> ParseHapticType(std::string_view name) {
  for (size_t i = 0; i < kNames.size(); ++i) {
    if (kNames[i] == name) return static_cast<HapticTypes>(i);
  }
  return std::nullopt;
}

Haptics::Haptics() : _backend(MakeNullHapticsBackend()) {}

Haptics::~Haptics() = default;

Haptics& Haptics::Current() { return Engine::Current().GetSystem<Haptics>(); }

void Haptics::Request(HapticTypes type) {
  const auto index = static_cast<size_t>(type);
  if (index >= kNames.size()) {
    Debug::LogError("Haptic request of unknown kind " + std::to_string(static_cast<int32_t>(type)) + " ignored");
    return;
  }
  if (!_enabled) {
    ++_dropped;
    Debug::LogVerbose("Haptic " + std::string(HapticTypeName(type)) + " dropped: haptics are switched off");
    return;
  }
  ++_played;
  HapticRequest request{type, Time::frameCount(), Time::realtimeSinceStartup()};
  // The slots are allocated at the first request let through; from then on the ring's size equals
  // _capacity, so wrapping on either gives the same slot.
  if (_ring.size() < _capacity) _ring.resize(_capacity);
  if (_count < _capacity) {
    _ring[(_head + _count) % _capacity] = request;
    ++_count;
  } else {
    // Full: the oldest slot is overwritten and the head steps on. With capacity 4 and head 3, slot
    // 3 is replaced and the head wraps to 0.
    _ring[_head] = request;
    _head = (_head + 1) % _capacity;
  }
  // Built on the stack: a can rolling over the tapes requests one per tape, mid-frame.
  char line[32];
  const std::string_view name = HapticTypeName(type);
  std::snprintf(line, sizeof line, "Haptic %.*s", static_cast<int>(name.size()), name.data());
  Debug::LogVerbose(line);
  _backend->Play(type);
}

void Haptics::SetEnabled(bool on) {
  if (on == _enabled) return;
  _enabled = on;
  Debug::LogVerbose(on ? "Haptics switched on" : "Haptics switched off");
}

void Haptics::SetBackend(std::unique_ptr<HapticsBackend> backend) {
  _backend = backend != nullptr ? std::move(backend) : MakeNullHapticsBackend();
  Debug::LogVerbose(std::string("Haptics backend: ") + _backend->name());
}

std::vector<HapticRequest> Haptics::history() const {
  std::vector<HapticRequest> out;
  out.reserve(_count);
  for (size_t i = 0; i < _count; ++i) out.push_back(_ring[(_head + i) % _ring.size()]);
  return out;
}

const HapticRequest* Haptics::last() const {
  if (_count == 0) return nullptr;
  return &_ring[(_head + _count - 1) % _ring.size()];
}

void Haptics::SetHistoryCapacity(size_t capacity) {
  if (capacity == 0) capacity = 1;
  // Unrolls the ring oldest first so that it can restart at head 0. Going from 64 kept requests to
  // 16 erases the first 48.
  std::vector<HapticRequest> kept = history();
  if (kept.size() > capacity) kept.erase(kept.begin(), kept.end() - static_cast<std::ptrdiff_t>(capacity));
  _capacity = capacity;
  _count = kept.size();
  _head = 0;
  kept.resize(capacity);
  _ring = std::move(kept);
}

void Haptics::ClearHistory() {
  _head = 0;
  _count = 0;
}

}  // namespace cantoss::haptics
