#include "economy/analytics/AnalyticManager.h"

#include <chrono>
#include <exception>

#include "platform/analytics/AnalyticsService.h"
#include "platform/analytics/SocialSdk.h"
#include "platform/engine/Log.h"
#include "platform/engine/Registration.h"

namespace cantoss {

AnalyticManager::AnalyticManager() = default;

AnalyticManager::~AnalyticManager() { StopWorker(); }

void AnalyticManager::Awake() {
  Ref<AnalyticManager> self(this);
  analytics::SocialSdk::Instance().Init([self] {
    if (AnalyticManager* m = self.get()) m->OnInitComplete();
  });
  StartCoroutine(TakeSocialSdkWhenReady());

  _working.store(true, std::memory_order_release);
  _workingThread.Start([this](std::stop_token) { Work(); },
                       [](const std::string& message) { Debug::LogError("Analytics worker stopped: " + message); });
}

void AnalyticManager::OnDestroy() { StopWorker(); }

Routine AnalyticManager::TakeSocialSdkWhenReady() {
  while (!isSocialInitialized()) co_await NextFrame();
  _socialSdk.store(&analytics::SocialSdk::Instance(), std::memory_order_release);
}

void AnalyticManager::OnInitComplete() { _isSocialInitialized.store(true, std::memory_order_release); }

void AnalyticManager::SetLocked(NameParameters& entry, const std::string& parameterName, const Value& value) {
  entry.parameters.insert_or_assign(parameterName, value);
  // One change per parameter is enough: the next event carries the latest value.
  for (auto& [name, v] : entry.unsent) {
    if (name == parameterName) {
      v = value;
      return;
    }
  }
  entry.unsent.emplace_back(parameterName, value);
}

void AnalyticManager::AddEventParameter(const std::string& eventName, const std::string& parameterName, Value value) {
  std::lock_guard lock(_lock);
  SetLocked(_parametersDictionary[eventName], parameterName, value);
}

void AnalyticManager::QueueLocked(const std::string& eventName, NameParameters& entry) {
  // The timestamp changes with every event: it is kept beside the map, not in it.
  entry.lastTimestamp = analytics::UnixTimeMilliseconds();
  pendingEvents.push_back(Pending{eventName, std::move(entry.unsent), entry.lastTimestamp});
  entry.unsent.clear();
  ++_queuedCount;
}

void AnalyticManager::CustomEvent(const std::string& eventName) {
  bool wasEmpty = false;
  {
    std::lock_guard lock(_lock);
    wasEmpty = pendingEvents.empty();
    QueueLocked(eventName, _parametersDictionary[eventName]);
  }
  // The worker takes the whole queue at once: only the first event of a batch wakes it.
  if (wasEmpty) _wake.notify_one();
}

void AnalyticManager::CustomEvent(const std::string& eventName,
                                  const std::vector<std::pair<std::string, Value>>& parameters) {
  bool wasEmpty = false;
  {
    std::lock_guard lock(_lock);
    NameParameters& entry = _parametersDictionary[eventName];
    for (const auto& [name, value] : parameters) SetLocked(entry, name, value);
    wasEmpty = pendingEvents.empty();
    QueueLocked(eventName, entry);
  }
  if (wasEmpty) _wake.notify_one();
}

AnalyticManager::Parameters AnalyticManager::ParametersOf(const std::string& eventName) const {
  std::lock_guard lock(_lock);
  auto it = _parametersDictionary.find(eventName);
  if (it == _parametersDictionary.end()) return {};
  Parameters out = it->second.parameters;
  if (it->second.lastTimestamp != 0) out.insert_or_assign(std::string(kTimestampParameter), it->second.lastTimestamp);
  return out;
}

size_t AnalyticManager::pendingCount() const {
  std::lock_guard lock(_lock);
  return pendingEvents.size();
}

bool AnalyticManager::WaitUntilDelivered(double timeoutSeconds) {
  std::unique_lock lock(_lock);
  return _delivered.wait_for(lock, std::chrono::duration<double>(timeoutSeconds), [this] {
    return _deliveredCount == _queuedCount || !_working.load(std::memory_order_acquire);
  }) && _deliveredCount == _queuedCount;
}

void AnalyticManager::SendEvent(const std::string& eventName, const Parameters& parameters) {
  analytics::AnalyticsService::CustomEvent(eventName, parameters);
  analytics::SocialSdk* sdk = _socialSdk.load(std::memory_order_acquire);
  if (sdk == nullptr || !sdk->IsInitialized()) return;
  Debug::LogVerbose("Analytics: sending " + eventName + " to the social SDK");
  try {
    sdk->LogAppEvent(eventName, std::nullopt, parameters);
  } catch (const std::exception& e) {
    Debug::LogError(std::string("Social SDK refused ") + eventName + ": " + e.what());
    throw;
  }
}

void AnalyticManager::Work() {
  // A phone's SDKs need this thread attached to the application's virtual machine; the
  // desktop has none, and the local receivers need nothing of the kind.
  std::vector<Pending> batch;
  for (;;) {
    {
      std::unique_lock lock(_lock);
      _wake.wait(lock, [this] { return !pendingEvents.empty() || !_working.load(std::memory_order_acquire); });
      // Stopping still sends what was queued first.
      if (pendingEvents.empty()) return;
      // The main thread gets the emptied batch back, with its room: queueing allocates
      // nothing once the two have grown.
      batch.swap(pendingEvents);
    }
    for (Pending& event : batch) {
      try {
        Parameters& parameters = _sentParameters[event.name];
        for (auto& [name, value] : event.changes) parameters.insert_or_assign(std::move(name), std::move(value));
        parameters.insert_or_assign(std::string(kTimestampParameter), event.timestamp);
        SendEvent(event.name, parameters);
      } catch (const std::exception& e) {
        Debug::LogError("Analytics event " + event.name + " not sent: " + e.what());
      } catch (...) {
        Debug::LogError("Analytics event " + event.name + " not sent: unknown error");
      }
    }
    const size_t sent = batch.size();
    batch.clear();
    {
      std::lock_guard lock(_lock);
      _deliveredCount += sent;
    }
    _delivered.notify_all();
  }
}

void AnalyticManager::StopWorker() {
  {
    // Under the lock, so the worker cannot miss the change between its test and its sleep.
    std::lock_guard lock(_lock);
    if (!_working.exchange(false, std::memory_order_acq_rel)) return;
  }
  _wake.notify_all();
  _workingThread.Join();
}

CANTOSS_TYPE(AnalyticManager) {
  t.Base<Component>();
  t.Method("CustomEvent", static_cast<void (AnalyticManager::*)(const std::string&)>(&AnalyticManager::CustomEvent));
}

}  // namespace cantoss
