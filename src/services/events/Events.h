#pragma once
// Identifiers the game raises and hears on the event bus. The value is what is compared:
// OnAllUiClosed holds "OnAllUIClosed".
#include <string_view>

namespace cantoss::Events {

inline constexpr std::string_view OnGameEnded = "OnGameEnded";
inline constexpr std::string_view OnBlobEnteredJar = "OnBlobEnteredJar";
// Raised by the UI state machine on entering its all-closed state; the popup window hears it.
inline constexpr std::string_view OnAllUiClosed = "OnAllUIClosed";
// Heard by the popup window with its all-closed handler; nothing raises it.
inline constexpr std::string_view OnTutorialEnded = "OnTutorialEnded";
inline constexpr std::string_view OnPlayerLose = "OnPlayerLose";

}  // namespace cantoss::Events
