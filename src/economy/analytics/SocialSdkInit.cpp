/*
 * Two independent components whose Awake hands over to an SDK's own start call; they keep no state
 * and are registered as component types.
 */
#include "economy/analytics/SocialSdkInit.h"

#include "platform/analytics/AnalyticsService.h"
#include "platform/analytics/SocialSdk.h"
#include "platform/engine/Registration.h"

namespace cantoss {

void SocialSdkInit::Awake() { analytics::SocialSdk::Instance().Init(); }

void AnalyticsSdkInit::Awake() { analytics::AnalyticsSdk::Init(); }

CANTOSS_TYPE(SocialSdkInit) { t.Base<Component>(); }

CANTOSS_TYPE(AnalyticsSdkInit) { t.Base<Component>(); }

}  // namespace cantoss
