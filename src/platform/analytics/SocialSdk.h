#pragma once
// The social SDK's app-event log, simulated: Init starts an initialisation that completes
// initFrames() frames later on the main thread (the real SDK calls back from the main
// thread too); "Social SDK initialised" is logged then and every completion callback given
// to Init runs, in order. Init once complete calls its callback at once. From then on
// LogAppEvent writes "Social SDK app event NAME {...}" to the log and hands the event to the
// receiver set for tests, if any; before, it is refused (an SDK that is not initialised
// throws, and so does this one).
//
// Process-wide. Init and the frame pump belong to the main thread; IsInitialized and
// LogAppEvent may be called from any thread.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/analytics/AnalyticsReceiver.h"

namespace cantoss::analytics {

class SocialSdk {
 public:
  static constexpr int kDefaultInitFrames = 30;

  static SocialSdk& Instance();

  // Starts the initialisation once (a second Init while it runs only adds its callback).
  // Needs a running engine, whose frames complete it.
  void Init(std::function<void()> onInitComplete = {});
  bool IsInitialized() const;
  // valueToSum is the SDK's optional numeric value of an event.
  void LogAppEvent(const std::string& name, std::optional<float> valueToSum, const Parameters& parameters);

  // Frames between Init and completion (0: the next frame).
  void SetInitFrames(int frames);
  int initFrames() const;
  void SetReceiver(std::shared_ptr<AnalyticsReceiver> receiver);
  // Back to never initialised, no callbacks, no receiver: for tests.
  void Reset();

  // Called once a frame by the engine while an initialisation is pending.
  void AdvanceFrame();

 private:
  SocialSdk();
  struct State;
  std::unique_ptr<State> _state;
};

}  // namespace cantoss::analytics
