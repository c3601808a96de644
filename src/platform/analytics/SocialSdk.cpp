/*
 * Simulates an SDK start-up that takes a number of frames, then accepts app events. Init queues
 * the callback and sets the countdown, the pump calls AdvanceFrame at the start of each engine
 * frame, and the frame that ends the countdown marks the SDK initialised and runs the callbacks.
 * The mutex guards the shared state, while the two atomics allow quick checks without it.
 * Callbacks and receivers run outside the lock.
 */
#include "platform/analytics/SocialSdk.h"

#include <atomic>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/EngineSystem.h"
#include "platform/engine/Log.h"

namespace cantoss::analytics {

struct SocialSdk::State {
  std::mutex mutex;
  std::atomic<bool> initialized{false};
  // Read without the lock by the frame pump, which has nothing to do on almost every frame.
  std::atomic<bool> pending{false};
  int initFrames = kDefaultInitFrames;
  int framesLeft = 0;
  std::vector<std::function<void()>> callbacks;
  std::shared_ptr<AnalyticsReceiver> receiver;
};

namespace detail {

// Drives a pending initialisation from the engine's frames.
class SocialSdkPump final : public EngineSystem {
 public:
  void OnFrameBegin() override { SocialSdk::Instance().AdvanceFrame(); }
};

}  // namespace detail

SocialSdk::SocialSdk() : _state(std::make_unique<State>()) {}

SocialSdk& SocialSdk::Instance() {
  static SocialSdk sdk;
  return sdk;
}

void SocialSdk::Init(std::function<void()> onInitComplete) {
  if (IsInitialized()) {
    if (onInitComplete) onInitComplete();
    return;
  }
  {
    std::lock_guard lock(_state->mutex);
    if (onInitComplete) _state->callbacks.push_back(std::move(onInitComplete));
    if (!_state->pending) {
      _state->pending = true;
      // The countdown is copied here, so SetInitFrames during a running initialisation affects the
      // next one alone.
      _state->framesLeft = _state->initFrames;
    }
  }
  // Asking for the pump is what ties the countdown to the engine's frames; without a current
  // engine the request just stays pending.
  if (Engine* engine = Engine::TryCurrent()) engine->GetSystem<detail::SocialSdkPump>();
}

void SocialSdk::AdvanceFrame() {
  if (!_state->pending.load(std::memory_order_acquire)) return;
  std::vector<std::function<void()>> callbacks;
  {
    std::lock_guard lock(_state->mutex);
    // Tested again under the lock, as Reset may have cleared it since the first look.
    if (!_state->pending) return;
    // The value before the decrement is tested: with initFrames 2, two calls return here and the
    // third completes; with 0 the first call does.
    if (_state->framesLeft-- > 0) return;
    _state->pending = false;
    _state->initialized.store(true, std::memory_order_release);
    // Moved out so the callbacks run unlocked; one that calls LogAppEvent would otherwise deadlock
    // on this mutex.
    callbacks.swap(_state->callbacks);
  }
  Debug::LogVerbose("Social SDK initialised");
  for (auto& callback : callbacks) callback();
}

bool SocialSdk::IsInitialized() const { return _state->initialized.load(std::memory_order_acquire); }

void SocialSdk::LogAppEvent(const std::string& name, std::optional<float> valueToSum, const Parameters& parameters) {
  if (!IsInitialized()) throw std::runtime_error("the social SDK is not initialised; app event " + name + " refused");
  Debug::LogVerbose("Social SDK app event " + EventToJsonLine(name, parameters) +
             (valueToSum ? " value " + std::to_string(*valueToSum) : std::string()));
  std::shared_ptr<AnalyticsReceiver> receiver;
  {
    std::lock_guard lock(_state->mutex);
    receiver = _state->receiver;
  }
  // Called on the caller's thread, with the copied pointer keeping the receiver alive if it is
  // replaced meanwhile.
  if (receiver) receiver->Receive(name, parameters);
}

void SocialSdk::SetInitFrames(int frames) {
  std::lock_guard lock(_state->mutex);
  _state->initFrames = frames < 0 ? 0 : frames;
}

int SocialSdk::initFrames() const {
  std::lock_guard lock(_state->mutex);
  return _state->initFrames;
}

void SocialSdk::SetReceiver(std::shared_ptr<AnalyticsReceiver> receiver) {
  std::lock_guard lock(_state->mutex);
  _state->receiver = std::move(receiver);
}

void SocialSdk::Reset() {
  std::lock_guard lock(_state->mutex);
  _state->initialized.store(false);
  _state->pending = false;
  _state->framesLeft = 0;
  _state->initFrames = kDefaultInitFrames;
  _state->callbacks.clear();
  _state->receiver.reset();
}

}  // namespace cantoss::analytics
