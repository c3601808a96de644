#pragma once
// Haptics: the game's way to the device's haptic feedback, with the global on/off switch.
//
//   haptics::Haptics::Current().Request(haptics::HapticTypes::LightImpact);
//
// The switch is on when the engine starts and is not stored anywhere: whoever owns the
// player's preference sets it (the visual scripting package's toggle action does). While it
// is off every request is dropped: not played, not recorded. While it is on a request is
// played by the backend at once, written to the log at debug level ("Haptic LightImpact"),
// and kept in a ring of the most recent requests that tests and a debug overlay read.
//
// One per engine (an engine system with no frame phases), so the switch and the history
// live as long as the running game. Main thread only.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/EngineSystem.h"
#include "platform/haptics/HapticTypes.h"
#include "platform/haptics/HapticsBackend.h"

namespace cantoss::haptics {

// One request that was let through.
struct HapticRequest {
  HapticTypes type = HapticTypes::Default;
  int64_t frame = 0;     // Time::frameCount() when it was made
  float realtime = 0;    // Time::realtimeSinceStartup(), seconds
};

class Haptics final : public EngineSystem {
 public:
  // Requests kept by default; the oldest goes first once the ring is full.
  static constexpr size_t kDefaultHistoryCapacity = 64;

  Haptics();
  ~Haptics() override;

  // The haptics of the running engine (made on first use, with the null backend).
  static Haptics& Current();

  // Plays the kind now when the switch is on; drops it when off.
  void Request(HapticTypes type);

  bool enabled() const { return _enabled; }
  void SetEnabled(bool on);

  // Replaces the backend (nullptr puts the null one back).
  void SetBackend(std::unique_ptr<HapticsBackend> backend);
  HapticsBackend& backend() const { return *_backend; }

  // The kept requests, oldest first.
  std::vector<HapticRequest> history() const;
  // The most recent request kept, or nullptr when none.
  const HapticRequest* last() const;
  // Changes how many are kept (at least 1); the newest ones stay.
  void SetHistoryCapacity(size_t capacity);
  size_t historyCapacity() const { return _capacity; }
  void ClearHistory();

  // Counted since the engine started, ClearHistory notwithstanding.
  uint64_t playedCount() const { return _played; }
  uint64_t droppedCount() const { return _dropped; }

 private:
  std::unique_ptr<HapticsBackend> _backend;
  bool _enabled = true;
  // Ring: _ring[(_head + i) % _ring.size()] for i < _count, oldest first.
  std::vector<HapticRequest> _ring;
  size_t _capacity = kDefaultHistoryCapacity;
  size_t _head = 0;
  size_t _count = 0;
  uint64_t _played = 0;
  uint64_t _dropped = 0;
};

}  // namespace cantoss::haptics
