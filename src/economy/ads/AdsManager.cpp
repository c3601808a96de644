/*
 * Settles ad requests on the spot, from the placement's veto callback, the stored ads-removed flag
 * and the time since the last rewarded video. A display request picks a reason for the log and
 * then calls back whatever that reason is; a banner request calls back only after passing both its
 * veto and its loaded flag; a rewarded request ends in an empty body. The registration blocks at
 * the end bind fields and methods to the text names that scene data and wiring use.
 */
#include "economy/ads/AdsManager.h"

#include <array>
#include <string_view>

#include "platform/device/Reachability.h"
#include "platform/engine/Log.h"
#include "platform/engine/Registration.h"
#include "platform/engine/Time.h"
#include "platform/settings/Settings.h"

namespace cantoss {

namespace {

// Indexed by the enum's numeric value, so the order must match RewardedVideoName: entry 1 is
// "Skip_Level". A new member needs its text here and a higher count; a forgotten text would still
// compile and read as empty.
constexpr std::array<std::string_view, kRewardedVideoNameCount> kRewardedVideoNames = {
    "DefaultRewardedVideo", "Skip_Level",    "End_level_Winnings", "Desk_Unlock",  "Double_Salary",
    "Unlock_Skin",          "Extra_Unit",    "Upgrade_Speed",      "Extra_Officer", "Free_Money",
    "Double_Offline_Earnings", "Play_Boss", "Play_Boss_Double_Reward", "Outfit_Unlock",
};

}  // namespace

std::string RewardedVideoNameText(RewardedVideoName name) {
  const auto index = static_cast<int32_t>(name);
  // Both ends are tested before the cast to size_t, since a negative value would turn into a huge
  // index. 13 gives "Outfit_Unlock", 14 gives "14" and -1 gives "-1".
  if (index >= 0 && index < kRewardedVideoNameCount) return std::string(kRewardedVideoNames[static_cast<size_t>(index)]);
  return std::to_string(index);
}

bool AdsManager::RewardedVideoAvailable() {
  // Reachability is asked only when a video could be shown: it costs a system call.
  return _rewardedVideoAvailable && device::InternetReachability() != device::NetworkReachability::NotReachable;
}

// A key not yet stored reads as 0, so ads count as present until the flag is set.
bool AdsManager::IsAdRemoved() const { return settings::Settings::GetInt(kNoAdsKey, 0) == 1; }

void AdsManager::SetIsAdRemoved(bool removed) { settings::Settings::SetInt(kNoAdsKey, removed ? 1 : 0); }

void AdsManager::ShowDisplayAd(const std::string& placementID, const std::function<void()>& OnClosed) {
  // Why nothing is shown goes to the debug log: the one trace of a request with no network.
  const char* why = "vetoed by its placement";
  // An unset validation means no veto. It is tested first because calling an empty std::function
  // throws.
  if (!displayAd.externalShowValidation || displayAd.externalShowValidation()) {
    // The last show time starts at 0, so start-up counts like a video: a request at 20 s is too
    // early. After a video at 100 s, 124 s is still too early and 125 s passes.
    if (Time::realtimeSinceStartup() - lastVideoRewardShowTime < kInterstitialShowDelayAfterVideoReward) {
      why = "within 25 s of start-up or the last rewarded video";
    } else {
      // An interstitial would be shown here when ads are not removed; with no network
      // connected nothing is.
      why = IsAdRemoved() ? "ads removed" : "no ad network";
    }
  }
  Debug::LogVerbose("Interstitial " + placementID + " not shown: " + why);
  // Kept outside the branches so that a caller waiting to go on is released on every path. The
  // scene form passes an empty function, hence the test.
  if (OnClosed) OnClosed();
}

void AdsManager::ShowBannerAd(const std::function<void()>& shown) {
  // A veto returns without calling back, unlike ShowDisplayAd, so callers must not wait on shown.
  if (bannerAd.externalShowValidation && !bannerAd.externalShowValidation()) return;
  if (!bannerAd.alreadyLoaded) {
    (void)IsAdRemoved();
    return;
  }
  if (shown) shown();
}

void AdsManager::HideBannerAd() {}

void AdsManager::ShowRewardedAd(const std::function<void()>& success, const std::function<void()>& closedAction,
                                RewardedVideoName analyticPlacementID) {
  // Turns the enum into text and forwards, so both overloads share one behaviour.
  ShowRewardedAd(success, closedAction, RewardedVideoNameText(analyticPlacementID));
}

void AdsManager::ShowRewardedAd(const std::function<void()>&, const std::function<void()>&, const std::string&) {}

// These texts are the keys of the stored data: renaming a member is harmless, but changing its
// text loses the match with existing scenes.
CANTOSS_TYPE(Ad) {
  t.Field("placementID", &Ad::placementID);
  t.Field("analyticPlacementID", &Ad::analyticPlacementID);
  t.Field("useFrequency", &Ad::useFrequency);
  t.Field("adFrequency", &Ad::adFrequency);
  t.Field("delay", &Ad::delay);
  t.Field("callCount", &Ad::callCount);
  t.Field("success", &Ad::success);
  t.Field("closed", &Ad::closed);
  t.Field("shouldReward", &Ad::shouldReward);
  t.Field("alreadyClosed", &Ad::alreadyClosed);
  t.Field("alreadyLoaded", &Ad::alreadyLoaded);
}

CANTOSS_TYPE(AdsManager) {
  t.Base<Component>();
  t.Field("_initialized", &AdsManager::_initialized);
  t.Field("iosGameId", &AdsManager::iosGameId);
  t.Field("AndroidGameId", &AdsManager::AndroidGameId);
  t.Field("lastVideoRewardShowTime", &AdsManager::lastVideoRewardShowTime);
  t.Field("gameId", &AdsManager::gameId);
  t.Field("testMode", &AdsManager::testMode);
  t.Field("autoInitialize", &AdsManager::autoInitialize);
  t.Field("interstitialInitialDelay", &AdsManager::interstitialInitialDelay);
  t.Field("displayAd", &AdsManager::displayAd);
  t.Field("bannerAd", &AdsManager::bannerAd);
  t.Field("rewardedAd", &AdsManager::rewardedAd);
  // Bound to the FromScene form because wiring has no callback to hand over; the scene still uses
  // the shorter name.
  t.Method("ShowDisplayAd", &AdsManager::ShowDisplayAdFromScene);
  t.Method("ShowBannerAd", &AdsManager::ShowBannerAdFromScene);
  t.Method("HideBannerAd", &AdsManager::HideBannerAd);
  t.Method("RemoveAds", &AdsManager::RemoveAds);
}

}  // namespace cantoss
