#pragma once
// The engine's analytics service, as the game reaches it: CustomEvent(name, parameters)
// hands one event to the receiver in use. Process-wide, since the managers that send come
// and go with their scenes while the receiver (the file in the data folder) stays.
//
// The receiver is the null one until SetReceiver names another: tests keep it or put a
// MemoryReceiver in, the game puts an NdjsonFileReceiver on analytics.ndjson in the data
// folder. Safe from any thread; CustomEvent runs the receiver on the caller's thread (the
// analytics worker's), outside the service's own lock.
#include <memory>
#include <string>

#include "platform/analytics/AnalyticsReceiver.h"

namespace cantoss::analytics {

namespace AnalyticsService {

void CustomEvent(const std::string& name, const Parameters& parameters);
// nullptr puts the null receiver back.
void SetReceiver(std::shared_ptr<AnalyticsReceiver> receiver);
std::shared_ptr<AnalyticsReceiver> receiver();

}  // namespace AnalyticsService

// The analytics SDK's start-up: nothing of the game sends to it; Init logs
// "Analytics SDK initialised" the first time.
namespace AnalyticsSdk {
void Init();
bool IsInitialized();
}  // namespace AnalyticsSdk

}  // namespace cantoss::analytics
