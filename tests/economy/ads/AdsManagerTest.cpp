// The ads facade with no network connected: the ads-removed flag, and each request's caller
// contract.
#include <gtest/gtest.h>

#include "economy/ads/AdsManager.h"
#include "platform/device/Reachability.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/settings/Settings.h"
#include "support/EngineFixture.h"

namespace cantoss {
namespace {

using settings::Settings;

// Gives each test a scene whose one object carries the ads component, on top of the
// stored-settings fixture.
class AdsManagerTest : public testing::StoredSettingsTest {
 protected:
  // The fields are spliced as raw JSON straight after the type, so a non-empty string must begin
  // with a comma.
  AdsManager& Load(const std::string& fields = "") {
    LoadScene(R"({"objects": [{"name": "Ads", "components": [{"type": "AdsManager")" + fields + "}]}]}");
    AdsManager* ads = AdsManager::Instance();
    // An ASSERT cannot be used here, because it returns void and this method returns a reference.
    EXPECT_NE(ads, nullptr);
    return *ads;
  }
};

TEST_F(AdsManagerTest, OnlyNoAdsHoldingOneCountsAsRemoved) {
  AdsManager& ads = Load();
  EXPECT_FALSE(ads.IsAdRemoved()) << "absent";
  // The stored number must equal 1: other non-zero values such as 2 and -1 leave the ads in place.
  const struct {
    int32_t stored;
    bool removed;
  } cases[] = {{0, false}, {1, true}, {2, false}, {-1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    Settings::SetInt("NoAds", c.stored);
    EXPECT_EQ(ads.IsAdRemoved(), c.removed);
  }
  Settings::SetString("NoAds", "1");
  EXPECT_FALSE(ads.IsAdRemoved()) << "a text is not the number 1";

  ads.SetIsAdRemoved(true);
  // The default of -5 tells a stored 0 from a missing or unreadable entry.
  EXPECT_EQ(Settings::GetInt("NoAds", -5), 1);
  ads.SetIsAdRemoved(false);
  EXPECT_EQ(Settings::GetInt("NoAds", -5), 0);
  ads.RemoveAds();
  EXPECT_TRUE(ads.IsAdRemoved());
}

// One manager serves every row, so the clock and the stored flag carry over. Each row therefore
// sets both the removal flag and the veto again before it asks for an ad.
TEST_F(AdsManagerTest, AnInterstitialAlwaysClosesExactlyOnceAtOnce) {
  AdsManager& ads = Load();
  const struct {
    const char* name;
    bool removed;
    bool vetoed;
    float seconds;  // of real time before the request
  } cases[] = {
      {"at start-up", false, false, 0.0f},
      {"within 25 s", false, false, 10.0f},
      {"after 25 s", false, false, 30.0f},
      {"ads removed", true, false, 30.0f},
      {"vetoed", false, true, 30.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ads.SetIsAdRemoved(c.removed);
    // The first arm names std::function so that both arms share a type; nullptr then becomes an
    // empty function, meaning no validation is set.
    ads.displayAd.externalShowValidation = c.vetoed ? std::function<bool()>([] { return false; }) : nullptr;
    StepSeconds(c.seconds);
    int closed = 0;
    ads.ShowDisplayAd("Next_Level_Unlocked", [&] { ++closed; });
    EXPECT_EQ(closed, 1);
    // The callback has already run by now; the extra frames would expose a second, delayed call.
    engine().StepFrames(3);
    EXPECT_EQ(closed, 1);
  }
  // An empty callback must be accepted too; calling an empty std::function would throw.
  ads.ShowDisplayAd("no callback", {});
}

// The callback reports that a banner was shown, so the count stays 0 unless a banner is loaded and
// nothing vetoes it.
TEST_F(AdsManagerTest, ABannerIsNeverShownWhileNoneHasLoaded) {
  AdsManager& ads = Load();
  const struct {
    const char* name;
    bool loaded;
    int validation;  // -1 none, 0 veto, 1 allow
    int shown;
  } cases[] = {
      {"not loaded", false, -1, 0},
      {"not loaded, allowed", false, 1, 0},
      {"loaded but vetoed", true, 0, 0},
      {"loaded", true, -1, 1},  // only a network would set alreadyLoaded
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ads.bannerAd.alreadyLoaded = c.loaded;
    // The flag is copied into the lambda, so the stored function does not refer back to the table
    // row.
    ads.bannerAd.externalShowValidation =
        c.validation < 0 ? std::function<bool()>() : [v = c.validation == 1] { return v; };
    int shown = 0;
    ads.ShowBannerAd([&] { ++shown; });
    EXPECT_EQ(shown, c.shown);
  }
  ads.HideBannerAd();
}

// Being online makes no difference, and a request calls neither the reward callback nor the other
// one, even some frames later.
TEST_F(AdsManagerTest, RewardedVideosAreNeverAvailableAndRequestsCallNothing) {
  AdsManager& ads = Load();
  for (auto reach : {device::NetworkReachability::NotReachable, device::NetworkReachability::ReachableViaLocalAreaNetwork}) {
    device::SetReachabilityOverride(reach);
    EXPECT_FALSE(AdsManager::RewardedVideoAvailable());
  }
  // The override is global state; clearing it keeps the last value from reaching later tests.
  device::SetReachabilityOverride(std::nullopt);
  int called = 0;
  ads.ShowRewardedAd([&] { ++called; }, [&] { ++called; }, RewardedVideoName::Free_Money);
  // The overload taking the video's name as text must behave like the enum one.
  ads.ShowRewardedAd([&] { ++called; }, [&] { ++called; }, std::string("Free_Money"));
  engine().StepFrames(3);
  EXPECT_EQ(called, 0);
  EXPECT_FALSE(AdsManager::IsShowingVideoAd);
  EXPECT_EQ(ads.InterstitialShowDelayAfterVideoReward(), 25.0f);
}

TEST(RewardedVideoName, EveryMemberReadsAsItsName) {
  const std::pair<RewardedVideoName, const char*> names[] = {
      {RewardedVideoName::DefaultRewardedVideo, "DefaultRewardedVideo"},
      {RewardedVideoName::Skip_Level, "Skip_Level"},
      {RewardedVideoName::End_level_Winnings, "End_level_Winnings"},
      {RewardedVideoName::Desk_Unlock, "Desk_Unlock"},
      {RewardedVideoName::Double_Salary, "Double_Salary"},
      {RewardedVideoName::Unlock_Skin, "Unlock_Skin"},
      {RewardedVideoName::Extra_Unit, "Extra_Unit"},
      {RewardedVideoName::Upgrade_Speed, "Upgrade_Speed"},
      {RewardedVideoName::Extra_Officer, "Extra_Officer"},
      {RewardedVideoName::Free_Money, "Free_Money"},
      {RewardedVideoName::Double_Offline_Earnings, "Double_Offline_Earnings"},
      {RewardedVideoName::Play_Boss, "Play_Boss"},
      {RewardedVideoName::Play_Boss_Double_Reward, "Play_Boss_Double_Reward"},
      {RewardedVideoName::Outfit_Unlock, "Outfit_Unlock"},
  };
  for (const auto& [value, name] : names) EXPECT_EQ(RewardedVideoNameText(value), name);
  // A value outside the enum falls back to its number instead of an empty or wrong name.
  EXPECT_EQ(RewardedVideoNameText(static_cast<RewardedVideoName>(99)), "99");
}

// Checks that scene fields reach the members and that methods can be called by their text name, as
// scene data needs.
TEST_F(AdsManagerTest, SceneWiringReachesTheFacadeByName) {
  Load(R"(, "interstitialInitialDelay": 5, "displayAd": {"placementID": "inter", "adFrequency": 2},
          "bannerAd": {"placementID": "banner", "alreadyLoaded": false})");
  AdsManager& ads = *AdsManager::Instance();
  EXPECT_EQ(ads.interstitialInitialDelay, 5);
  EXPECT_EQ(ads.displayAd.placementID, "inter");
  EXPECT_EQ(ads.displayAd.adFrequency, 2);
  // Neither this flag nor testMode is in the scene above, so these are the defaults.
  EXPECT_TRUE(ads.displayAd.useFrequency);
  EXPECT_TRUE(ads.testMode);
  EXPECT_TRUE(CallMethod(ads, "ShowDisplayAd", std::string("Next_Level_Unlocked")));
  EXPECT_TRUE(CallMethod(ads, "RemoveAds"));
  // The effect on the stored flag shows that the named call really ran the method.
  EXPECT_EQ(Settings::GetInt("NoAds", 0), 1);
}

}  // namespace
}  // namespace cantoss
