/*
 * Supplies the silent backend that Haptics starts with and returns to when SetBackend gets
 * nullptr, so _backend stays callable.
 */
#include "platform/haptics/HapticsBackend.h"

namespace cantoss::haptics {

namespace {

class NullHapticsBackend final : public HapticsBackend {
 public:
  void Play(HapticTypes /*type*/) override {}
  const char* name() const override { return "null"; }
};

}  // namespace

std::unique_ptr<HapticsBackend> MakeNullHapticsBackend() { return std::make_unique<NullHapticsBackend>(); }

}  // namespace cantoss::haptics
