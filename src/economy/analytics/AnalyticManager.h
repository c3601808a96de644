#pragma once
// AnalyticManager: named game events with their parameters, sent off the main thread to
// the engine's analytics service and, once it has initialised, the social SDK's app-event
// log (platform/analytics). Events enter only through CustomEvent; the game's code names no
// events, designers do (ActionDispatchAnalyticsEvent, MatchAnalytics). Every event gets
// "event_timestamp": Unix milliseconds (int64) at the moment CustomEvent was called.
//
// Parameters are kept per event name and never removed: one given once to a name goes with
// every later event of that name, with its latest value. Each queued event carries the
// parameters its name held when it was queued, so a name queued twice before the worker
// runs is delivered twice, each with its own values.
//
// Threads: the main thread queues (one lock, a timestamp, the name's parameter changes and a
// queue append, about 0.1 us, bench/analytics.cpp; it never waits for a receiver).
// The worker, a background task started when the manager is created, sleeps on a condition
// variable while the queue is empty, takes the whole queue under the lock and sends outside
// it. An error while sending one event is logged and the worker goes on with the next.
// When the manager goes (its scene unloads) the worker sends what is still queued and is
// joined, so no event is lost at a scene change; CustomEvent after that only queues.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/analytics/AnalyticsEvent.h"
#include "platform/engine/Routine.h"
#include "platform/task/BackgroundTask.h"
#include "services/LazySingleton.h"

namespace cantoss {

namespace analytics {
class SocialSdk;
}

class AnalyticManager : public LazySingleton<AnalyticManager> {
 public:
  using Value = analytics::Value;
  using Parameters = analytics::Parameters;
  static constexpr std::string_view kTimestampParameter = "event_timestamp";

  AnalyticManager();
  ~AnalyticManager() override;

  // Queues one event of that name with the name's parameters and a fresh timestamp.
  void CustomEvent(const std::string& eventName);
  // Sets the parameters in order, then queues, under one lock.
  void CustomEvent(const std::string& eventName, const std::vector<std::pair<std::string, Value>>& parameters);
  // Sets or replaces one parameter of an event name.
  void AddEventParameter(const std::string& eventName, const std::string& parameterName, Value value);
  // Delivers one event to the receivers; the worker's, never the main thread's.
  void SendEvent(const std::string& eventName, const Parameters& parameters);
  // The social SDK's initialisation callback (main thread).
  void OnInitComplete();

  // The parameters an event name holds now.
  Parameters ParametersOf(const std::string& eventName) const;
  size_t pendingCount() const;
  // Waits until the worker has handed on (or given up on) every event queued so far; false
  // when timeoutSeconds passed first or no worker runs. For tests and tools: the game never
  // waits for the worker.
  bool WaitUntilDelivered(double timeoutSeconds = 5.0);
  bool isSocialInitialized() const { return _isSocialInitialized.load(std::memory_order_acquire); }
  // True once the social SDK's object has been taken: events then reach it too.
  bool hasSocialSdk() const { return _socialSdk.load(std::memory_order_acquire) != nullptr; }
  bool working() const { return _working.load(std::memory_order_acquire); }

  void Awake() override;
  void OnDestroy() override;

 private:
  using Changes = std::vector<std::pair<std::string, Value>>;
  // One event waiting for the worker: the parameter changes made to its name since the
  // name's previous event was queued, in order, and its timestamp. The worker keeps its own
  // copy of every name's parameters and applies the changes in queue order, so each event
  // goes out with exactly what its name held when it was queued, and the main thread never
  // copies a map.
  struct Pending {
    std::string name;
    Changes changes;
    int64_t timestamp = 0;
  };
  struct NameParameters {
    Parameters parameters;  // what the name holds now, but for its timestamp
    Changes unsent;         // changes the next queued event of the name carries
    int64_t lastTimestamp = 0;
  };

  void SetLocked(NameParameters& entry, const std::string& parameterName, const Value& value);
  void QueueLocked(const std::string& eventName, NameParameters& entry);
  void Work();
  // Sends what is queued, then ends and joins the worker; once.
  void StopWorker();
  Routine TakeSocialSdkWhenReady();

  mutable std::mutex _lock;  // guards _parametersDictionary and pendingEvents
  std::condition_variable _wake;
  std::condition_variable _delivered;
  uint64_t _queuedCount = 0, _deliveredCount = 0;  // under _lock
  std::unordered_map<std::string, NameParameters> _parametersDictionary;
  std::vector<Pending> pendingEvents;
  // The worker's own copy of each name's parameters; touched by the worker alone.
  std::unordered_map<std::string, Parameters> _sentParameters;
  std::atomic<bool> _working{false};
  task::BackgroundTask _workingThread{"analytics"};
  std::atomic<analytics::SocialSdk*> _socialSdk{nullptr};
  std::atomic<bool> _isSocialInitialized{false};
};

}  // namespace cantoss
