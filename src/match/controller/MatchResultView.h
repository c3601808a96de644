#pragma once
// MatchResultView: the moment between the end of a match and the next one. The end-of-match
// action lists activate it with the outcome's title and call ShowResult (before the
// payout); it writes what the player won ("+$20"), flies coins from that amount into the
// balance label while the balance counts up to the paid total, and keeps the "unlocked"
// label over the unlock box once the win list shows it. Its skip area and the wait before
// the next match are the lists' (scene data).
//
// Timeline after ShowResult, in seconds of scaled time:
//   0                   the title and the amount show
//   coinsDelay          the first coin leaves the amount; the others follow evenly until
//                       coinsDelay + coinsSpread
//   + coinFlightSeconds each coin lands on coinsTarget: onCoinArrived, and the balance
//                       counts up its share over balanceCountSeconds
// With the defaults the last coin lands 1.6 s in and the balance shows the total at 1.85 s.
//
// The balance label's CurrencyChangeController is held back (disabled) from ShowResult
// until the count-up is over, so that the payout's change does not jump the label to the
// new total before the coins get there; enabling it again writes the stored balance.
#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"
#include "platform/math/Color.h"
#include "platform/math/Math.h"
#include "platform/tween/Tween.h"

namespace cantoss {

class CurrencyChangeController;
class MatchPayout;
}  // namespace cantoss

namespace cantoss::ui {
class Image;
class RectTransform;
class TextLabel;
}  // namespace cantoss::ui

namespace cantoss {

class MatchResultView : public Component {
 public:
  // Gets "+$" and the amount won (FormatNumberOver10K, as the balance): the payout's on a
  // win, 0 otherwise, then in noWinningsColor.
  Ref<ui::TextLabel> amountText;
  Color noWinningsColor{0.78f, 0.8f, 0.86f, 1.0f};
  // What a win pays; empty: the scene's one.
  Ref<MatchPayout> payout;
  // The balance label that the coins fly into and that counts up.
  Ref<CurrencyChangeController> balanceDisplay;
  // Where the coins land (the balance's cash icon); it punches at each landing.
  Ref<ui::RectTransform> coinsTarget;
  // An inactive coin image; each flying coin is a copy of it.
  Ref<ui::Image> coinModel;
  // Shown by the win list on a level that unlocks a prize; it stands over unlockedAnchor
  // (world) raised by unlockedLabelOffset (metres) wherever the camera looks from, moved
  // inside the screen (this object's rect) where it would stick out.
  Ref<ui::RectTransform> unlockedLabel;
  Ref<Transform> unlockedAnchor;
  Vector3 unlockedLabelOffset{0.0f, 0.5f, 0.0f};

  // Seconds; see the timeline above.
  float coinsDelay = 0.45f;
  float coinsSpread = 0.5f;
  float coinFlightSeconds = 0.65f;
  float balanceCountSeconds = 0.25f;
  // Raised as each coin lands (scene wiring: the coin sound).
  Event<> onCoinArrived;

  // Writes the amount and starts the coins. Call it before the payout: the balance it
  // counts up from is the one stored now. A second call does nothing.
  void ShowResult();

  // For tests and the autoplay report.
  bool shown() const { return _shown; }
  int32_t amount() const { return _amount; }
  int coinsLaunched() const { return _coinsLaunched; }
  int coinsLanded() const { return _coinsLanded; }
  // The balance count-up is over and the label is the currency's own again.
  bool balanceSettled() const { return _balanceSettled; }

  struct Registration;

 public:
  void LateUpdate() override;

 private:
  GameObject* MakeCoin(int index);
  void LaunchCoin(GameObject& coin, int index, int count, float delay);
  void OnCoinLanded(int count);
  void CountBalanceTo(int64_t value, bool last);
  void ReleaseBalance();

  bool _shown = false;
  int32_t _amount = 0;
  int64_t _balanceFrom = 0;
  int64_t _balanceShown = 0;
  int _coinsLaunched = 0;
  int _coinsLanded = 0;
  bool _balanceSettled = true;
  bool _balanceHeld = false;
  tween::Tween _balanceTween;
  tween::Tween _targetPunch;
};

}  // namespace cantoss
