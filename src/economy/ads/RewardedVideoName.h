#pragma once
// The analytics names of the rewarded-video placements, passed to the ads network as text.
#include <cstdint>
#include <string>

namespace cantoss {

enum class RewardedVideoName : int32_t {
  DefaultRewardedVideo = 0,
  Skip_Level = 1,
  End_level_Winnings = 2,
  Desk_Unlock = 3,
  Double_Salary = 4,
  Unlock_Skin = 5,
  Extra_Unit = 6,
  Upgrade_Speed = 7,
  Extra_Officer = 8,
  Free_Money = 9,
  Double_Offline_Earnings = 10,
  Play_Boss = 11,
  Play_Boss_Double_Reward = 12,
  Outfit_Unlock = 13,
};

inline constexpr int32_t kRewardedVideoNameCount = 14;

// The member's name ("Skip_Level"); a value outside the list reads as its number.
std::string RewardedVideoNameText(RewardedVideoName name);

}  // namespace cantoss
