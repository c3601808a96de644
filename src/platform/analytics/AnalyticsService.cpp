/*
 * Holds the process-wide receiver and hands events to it. A mutex guards just the pointer:
 * CustomEvent copies it out and calls the receiver unlocked. With no receiver set, the event is
 * dropped.
 */
#include "platform/analytics/AnalyticsService.h"

#include <atomic>
#include <mutex>

#include "platform/engine/Log.h"

namespace cantoss::analytics {

namespace {

struct ServiceState {
  std::mutex mutex;
  std::shared_ptr<AnalyticsReceiver> receiver;
};

ServiceState& State() {
  static ServiceState state;
  return state;
}

std::atomic<bool> gAnalyticsSdkInitialized{false};

}  // namespace

void AnalyticsService::CustomEvent(const std::string& name, const Parameters& parameters) {
  // The shared_ptr copy keeps the receiver alive through the call even if another thread replaces
  // it meanwhile.
  std::shared_ptr<AnalyticsReceiver> to = receiver();
  if (to) to->Receive(name, parameters);
}

void AnalyticsService::SetReceiver(std::shared_ptr<AnalyticsReceiver> receiver) {
  ServiceState& s = State();
  std::lock_guard lock(s.mutex);
  s.receiver = std::move(receiver);
}

std::shared_ptr<AnalyticsReceiver> AnalyticsService::receiver() {
  ServiceState& s = State();
  std::lock_guard lock(s.mutex);
  return s.receiver;
}

void AnalyticsSdk::Init() {
  // exchange returns the previous value, so one caller alone logs even when several arrive
  // together.
  if (!gAnalyticsSdkInitialized.exchange(true)) Debug::Log("Analytics SDK initialised");
}

bool AnalyticsSdk::IsInitialized() { return gAnalyticsSdkInitialized.load(); }

}  // namespace cantoss::analytics
