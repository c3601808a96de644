#pragma once
// Where haptic requests end up: a device's vibration motor, or nowhere. Haptics (Haptics.h)
// owns one backend and calls it on the main thread for every request it lets through; the
// backend decides the pattern and duration of each kind.
#include <memory>

#include "platform/haptics/HapticTypes.h"

namespace cantoss::haptics {

class HapticsBackend {
 public:
  virtual ~HapticsBackend() = default;
  // Plays one feedback of that kind now. Must not block the frame.
  virtual void Play(HapticTypes type) = 0;
  // "null", "android", ...: shown in the log when the backend is installed.
  virtual const char* name() const = 0;
};

// A desktop or headless run has no motor: this backend accepts every request and does
// nothing with it.
std::unique_ptr<HapticsBackend> MakeNullHapticsBackend();

}  // namespace cantoss::haptics
