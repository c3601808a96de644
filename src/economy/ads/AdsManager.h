#pragma once
// AdsManager: the game's one way to advertising (interstitials, a banner, rewarded videos
// that pay the player) and the ads-removed flag, "NoAds" in the stored settings (removed
// only when it holds 1). No ad network is connected: every request resolves at once or not
// at all, by the contract the callers rely on:
//   - ShowDisplayAd calls OnClosed exactly once, at once, whatever the flags say;
//   - ShowBannerAd calls shown only when a banner is actually shown: never, since none loads;
//   - ShowRewardedAd calls neither callback: RewardedVideoAvailable is false, so callers
//     keep their watch-video buttons disabled and make no request.
// The static notifications are never raised while no network is connected.
//
// Scene wiring reaches "ShowDisplayAd" (the placement text as its argument, nothing to call
// back), "ShowBannerAd", "HideBannerAd" and "RemoveAds" by name. Main thread.
#include <cstdint>
#include <functional>
#include <string>

#include "economy/ads/Ad.h"
#include "economy/ads/RewardedVideoName.h"
#include "platform/engine/Event.h"
#include "services/LazySingleton.h"

namespace cantoss {

class AdsManager : public LazySingleton<AdsManager> {
 public:
  static constexpr const char* kNoAdsKey = "NoAds";
  // Seconds after a rewarded video during which no interstitial is shown.
  static constexpr float kInterstitialShowDelayAfterVideoReward = 25.0f;

  // --- process-wide ---
  static inline Event<> OnAnyAdClosed;
  static inline Event<> OnBannerHidden;
  static inline Event<bool> OnVideoAvailableStateChanged;
  static inline bool IsShowingVideoAd = false;
  // A rewarded video is loaded and the device reaches a network; never while no ad network
  // is connected.
  static bool RewardedVideoAvailable();

  // --- an ad network's configuration (scene data) ---
  bool _initialized = false;
  std::string iosGameId, AndroidGameId;
  // Seconds since start-up of the last rewarded video; nothing writes it without a network.
  float lastVideoRewardShowTime = 0.0f;
  std::string gameId;
  bool testMode = true;
  bool autoInitialize = false;
  int32_t interstitialInitialDelay = 20;  // seconds
  Ad displayAd, bannerAd, rewardedAd;

  // "NoAds" = 1; writing stores 1 for true and 0 for false.
  bool IsAdRemoved() const;
  void SetIsAdRemoved(bool removed);
  float InterstitialShowDelayAfterVideoReward() const { return kInterstitialShowDelayAfterVideoReward; }

  void ShowDisplayAd(const std::string& placementID, const std::function<void()>& OnClosed);
  void ShowBannerAd(const std::function<void()>& shown);
  void HideBannerAd();
  void ShowRewardedAd(const std::function<void()>& success, const std::function<void()>& closedAction,
                      RewardedVideoName analyticPlacementID);
  void ShowRewardedAd(const std::function<void()>& success, const std::function<void()>& closedAction,
                      const std::string& analyticPlacementID);

  // Scene-wiring forms.
  void ShowDisplayAdFromScene(const std::string& placementID) { ShowDisplayAd(placementID, {}); }
  void ShowBannerAdFromScene() { ShowBannerAd({}); }
  void RemoveAds() { SetIsAdRemoved(true); }

 private:
  static inline bool _rewardedVideoAvailable = false;
};

}  // namespace cantoss
