#pragma once
// The identifiers of the UI machine's states and transitions (UIStateManager.h). Only the
// all-closed and popup-open states exist; the others are kept for screens that may claim
// the UI later, so that their numbers stay put in authored data.
#include <cstdint>

namespace cantoss {

enum class UIStateId : int32_t { ALLCLOSED = 0, POPUPOPEN = 1, OTHERUPGRADESOPEN = 2, SPINWHEEL = 3 };

enum class UIStateTransition : int32_t {
  OPENING_POPUP = 0,
  CLOSING_POPUP = 1,
  OPENING_OTHERUPGRADES = 2,
  CLOSING_OTHERUPGRADES = 3,
  OPENING_SPINWHEEL = 4,
  CLOSING_SPINWHEEL = 5,
};

}  // namespace cantoss
