#include "economy/analytics/AnalyticManager.h"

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

void AnalyticManager::AddEventParameterLocked(const std::string& eventName, const std::string& parameterName,
                                              Value value) {
  _parametersDictionary[eventName].insert_or_assign(parameterName, std::move(value));
}

void AnalyticManager::AddEventParameter(const std::string& eventName, const std::string& parameterName, Value value) {
  std::lock_guard lock(_lock);
  AddEventParameterLocked(eventName, parameterName, std::move(value));
}

void AnalyticManager::QueueLocked(const std::string& eventName) {
  AddEventParameterLocked(eventName, std::string(kTimestampParameter), analytics::UnixTimeMilliseconds());
  pendingEvents.push_back(Pending{eventName, _parametersDictionary[eventName]});
}

void AnalyticManager::CustomEvent(const std::string& eventName) {
  {
    std::lock_guard lock(_lock);
    QueueLocked(eventName);
  }
  _wake.notify_one();
}

void AnalyticManager::CustomEvent(const std::string& eventName,
                                  const std::vector<std::pair<std::string, Value>>& parameters) {
  {
    std::lock_guard lock(_lock);
    for (const auto& [name, value] : parameters) AddEventParameterLocked(eventName, name, value);
    QueueLocked(eventName);
  }
  _wake.notify_one();
}

AnalyticManager::Parameters AnalyticManager::ParametersOf(const std::string& eventName) const {
  std::lock_guard lock(_lock);
  auto it = _parametersDictionary.find(eventName);
  return it == _parametersDictionary.end() ? Parameters{} : it->second;
}

size_t AnalyticManager::pendingCount() const {
  std::lock_guard lock(_lock);
  return pendingEvents.size();
}

void AnalyticManager::SendEvent(const std::string& eventName, const Parameters& parameters) {
  analytics::AnalyticsService::CustomEvent(eventName, parameters);
  analytics::SocialSdk* sdk = _socialSdk.load(std::memory_order_acquire);
  if (sdk == nullptr || !sdk->IsInitialized()) return;
  Debug::Log("Analytics: sending " + eventName + " to the social SDK");
  try {
    sdk->LogAppEvent(eventName, std::nullopt, parameters);
  } catch (const std::exception& e) {
    Debug::LogError(std::string("Social SDK refused ") + eventName + ": " + e.what());
    throw;
  }
}

void AnalyticManager::Work() {
  std::deque<Pending> batch;
  for (;;) {
    {
      std::unique_lock lock(_lock);
      _wake.wait(lock, [this] { return !pendingEvents.empty() || !_working.load(std::memory_order_acquire); });
      // Stopping still sends what was queued first.
      if (pendingEvents.empty()) return;
      batch.swap(pendingEvents);
    }
    for (const Pending& event : batch) {
      try {
        SendEvent(event.name, event.parameters);
      } catch (const std::exception& e) {
        Debug::LogError("Analytics event " + event.name + " not sent: " + e.what());
      } catch (...) {
        Debug::LogError("Analytics event " + event.name + " not sent: unknown error");
      }
    }
    batch.clear();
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
