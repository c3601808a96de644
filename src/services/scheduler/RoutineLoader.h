#pragma once
// Runs parameterless actions later on behalf of anyone: at the end of this frame, in the
// next frame, after a delay, or at an interval; and starts routines for callers that are
// not components. One per scene that uses it (RoutineLoader::Instance()).
//
// Every action is a routine running on this component, so all of them stop when its
// object is deactivated or destroyed. Times are seconds of scaled game time: delayed and
// repeating actions stand still at time scale 0, end-of-frame and next-frame ones do not.
// A delay of zero or less still waits for a later frame.
//
// Delayed and repeating actions may carry a name: scheduling again under a name replaces
// the earlier schedule, and a cancel by name stops it. The two kinds are separate name
// spaces. The scene-object overloads use the object's name at the moment of the call, so
// two objects of one name share one entry. Main thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "services/LazySingleton.h"
#include "services/events/StringHash.h"

namespace cantoss {

class RoutineLoader : public LazySingleton<RoutineLoader> {
 public:
  using Callback = std::function<void()>;

  // A named schedule: the routine that runs it and the ticket that tells this schedule
  // apart from a later one under the same name.
  struct Running {
    RoutineHandle routine;
    uint64_t ticket = 0;
  };
  // Named delayed actions still waiting.
  StringMap<Running> runningRoutineDictionary;
  // Named repeating actions.
  StringMap<Running> runningRepeatingRoutineDictionary;

  // Sets the engine's target frame rate to 60.
  void Awake() override;

  // After this frame has been drawn (the end-of-frame routine phase).
  void LoadEndFrameAction(Callback action);
  // In the routine phase of the next frame.
  void LoadNextFrameAction(Callback action);
  // Once, after time seconds; cannot be cancelled.
  void LoadDelayedAction(Callback action, float time);
  // Once, after time seconds, replacing any delayed action pending under name.
  void LoadDelayedAction(std::string_view name, Callback action, float time);
  void LoadDelayedAction(const GameObject& owner, Callback action, float time);
  // Stops the delayed action pending under name, if any.
  void CancelAction(std::string_view name);
  void CancelAction(const GameObject& owner);
  // Runs the action now (inside this call), then every timeInterval seconds until
  // cancelled, replacing any repeating action under name.
  void LoadRepeatingAction(std::string_view name, Callback action, float timeInterval);
  void LoadRepeatingAction(const GameObject& owner, Callback action, float timeInterval);
  void CancelRepeatingAction(std::string_view name);
  void CancelRepeatingAction(const GameObject& owner);
  // Starts routine on the scheduler and returns at once; not recorded, not cancellable here.
  void LoadAction(Routine routine);

 private:
  void Forget(StringMap<Running>& map, std::string_view name, uint64_t ticket);
  static void Stop(StringMap<Running>& map, std::string_view name);

  static Routine EndOfFrame(Callback action);
  static Routine NextFrameOnce(Callback action);
  static Routine Delayed(Callback action, float time);
  static Routine DelayedNamed(Ref<RoutineLoader> self, std::string name, uint64_t ticket, Callback action, float time);
  static Routine Repeating(Callback action, float timeInterval);

  uint64_t _nextTicket = 0;
};

}  // namespace cantoss
