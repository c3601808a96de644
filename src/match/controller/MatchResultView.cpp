/*
 * Presents the outcome of a match: the amount won, coins flying to the balance, and a balance
 * label that counts up as they land. ShowResult fixes the amount and the starting balance, then
 * gives each coin its own delayed tween; each landing moves the count on by one share, and the
 * last one hands the label back to its usual controller. The landing counter drives this
 * hand-back, so every launched coin has to report its landing. Separately, LateUpdate keeps a
 * screen label over a point in the world.
 */
#include "match/controller/MatchResultView.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "economy/currency/CurrencyChangeController.h"
#include "economy/currency/CurrencyController.h"
#include "match/controller/CanThrowGameManager.h"
#include "match/controller/MatchPayout.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Registration.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"
#include "platform/ui/TextLabel.h"

namespace cantoss {

namespace {

// A fixed scatter per coin (-1..1), so that the coins fan out without drawing from the
// game's random sequence.
float Scatter(int index, int salt) {
  // The same index and salt give the same value, and unsigned overflow simply wraps. The remainder
  // runs from 0 to 2000, so the result moves in steps of 0.001: a remainder of 500 gives -0.5.
  uint32_t h = static_cast<uint32_t>(index) * 2654435761u + static_cast<uint32_t>(salt) * 40503u;
  h ^= h >> 15;
  h *= 2246822519u;
  h ^= h >> 13;
  return static_cast<float>(h % 2001u) / 1000.0f - 1.0f;
}

// Quadratic curve: u = 0 gives a and u = 1 gives b. The control point bends the path without lying
// on it; halfway, the weights are 0.25, 0.5 and 0.25.
Vector3 Bezier(Vector3 a, Vector3 control, Vector3 b, float u) {
  const float v = 1.0f - u;
  return a * (v * v) + control * (2.0f * u * v) + b * (u * u);
}

}  // namespace

void MatchResultView::ShowResult() {
  if (_shown) return;
  _shown = true;
  tween::Init();

  const CanThrowGameManager* match = CanThrowGameManager::Instance();
  // Equal wealth is a tie and, like a loss, shows an amount of 0.
  const bool won = match != nullptr && match->playerWealth() > match->enemyWealth();
  const MatchPayout* pay = payout ? payout.get() : FindObjectOfType<MatchPayout>();
  _amount = won && pay != nullptr ? pay->PlayerWinnings() : 0;
  if (ui::TextLabel* text = amountText.get()) {
    text->SetText("+" + CurrencyChangeController::MoneyString(_amount));
    if (_amount <= 0) text->color = noWinningsColor;
  }

  CurrencyController* bank = CurrencyController::Instance();
  // Leaving here keeps _balanceSettled at its initial true and the balance display untouched, so
  // whoever waits for the count-up is not held up when no coins fly.
  if (_amount <= 0 || bank == nullptr || !coinModel) return;
  _balanceFrom = _balanceShown = bank->CurrentMoney();
  // A display that was already disabled is not marked as held, so ReleaseBalance will not switch
  // it on later.
  if (CurrencyChangeController* display = balanceDisplay.get(); display != nullptr && display->enabled()) {
    display->SetEnabled(false);
    _balanceHeld = true;
  }
  _balanceSettled = false;
  if (ui::RectTransform* target = coinsTarget.get(); target != nullptr) {
    // One punch serves all landings: with auto-kill off it outlives its first run and can be
    // restarted, and it is paused so that nothing moves before the first coin arrives.
    _targetPunch = tween::PunchScale(target->transform(), Vector3(0.2f, 0.2f, 0.2f), 0.18f, 1, 1).SetAutoKill(false);
    _targetPunch.Pause();
  }

  // At least one coin flies, because it is the last landing that gives the balance label back.
  const int count = std::max(1, bank->GetVisualCoinsQty(_amount));
  for (int i = 0; i < count; ++i) {
    // Spaces the departures evenly: five coins with the default times leave at 0.45, 0.575, 0.7,
    // 0.825 and 0.95 s. A lone coin takes share 0, which also avoids dividing by zero.
    const float share = count > 1 ? static_cast<float>(i) / static_cast<float>(count - 1) : 0.0f;
    if (GameObject* coin = MakeCoin(i)) LaunchCoin(*coin, i, count, coinsDelay + coinsSpread * share);
  }
}

// Builds a coin beside the model, under the same parent, with its layout and look. It takes no
// raycasts, so it cannot block touches, and it stays inactive until its flight first places it.
GameObject* MatchResultView::MakeCoin(int index) {
  ui::Image* model = coinModel.get();
  if (model == nullptr) return nullptr;
  GameObject& coin = GameObject::Create("Coin " + std::to_string(index + 1), model->transform().parent());
  ui::RectTransform& rect = ui::RectTransform::Require(coin);
  const ui::RectTransform& shape = model->rectTransform();
  rect.SetAnchors(shape.anchorMin(), shape.anchorMax());
  rect.SetPivot(shape.pivot());
  rect.SetSizeDelta(shape.sizeDelta());
  ui::Image& image = coin.AddComponent<ui::Image>();
  image.sprite = model->sprite;
  image.color = model->color;
  image.preserveAspect = model->preserveAspect;
  image.raycastTarget = false;
  coin.SetActive(false);
  return &coin;
}

// A single tween runs u from 0 to 1 and places the coin anew at each step. The callbacks hold Refs
// and test them, since the view or the coin may be destroyed in mid-flight.
void MatchResultView::LaunchCoin(GameObject& coin, int index, int count, float delay) {
  ++_coinsLaunched;
  const Ref<MatchResultView> self(this);
  const Ref<GameObject> ref(&coin);
  // Where the coin leaves and how far its arc bows out, fixed per coin; the ends are read
  // live on every step, so the flight follows the layout (a resized window).
  const float spreadX = Scatter(index, 1), spreadY = Scatter(index, 2), bow = Scatter(index, 3);
  tween::FromTo<float>(0.0f, 1.0f, coinFlightSeconds,
                       [self, ref, spreadX, spreadY, bow](float u) {
                         MatchResultView* view = self.get();
                         GameObject* go = ref.get();
                         if (view == nullptr || go == nullptr) return;
                         const ui::TextLabel* from = view->amountText.get();
                         const ui::RectTransform* to = view->coinsTarget.get();
                         // Without both ends the step places nothing, but OnComplete still counts
                         // the landing, so the balance is released all the same.
                         if (from == nullptr || to == nullptr) return;
                         if (!go->activeSelf()) go->SetActive(true);
                         const Vector3 end = to->transform().position();
                         const Vector3 start0 = from->transform().position();
                         const float reach = (end - start0).magnitude();
                         // Offsets are fractions of the flight distance, so the fan keeps its
                         // shape at any screen size. With a reach of 1000, a spreadX of 0.5 shifts
                         // the start by 90, and a bow of -1 moves the control point 350 towards
                         // negative x and 100 up.
                         const Vector3 start = start0 + Vector3(spreadX * 0.18f * reach, spreadY * 0.05f * reach, 0.0f);
                         const Vector3 mid = (start + end) * 0.5f;
                         const Vector3 control = mid + Vector3(bow * 0.35f * reach, 0.1f * reach, 0.0f);
                         go->transform().SetPosition(Bezier(start, control, end, u));
                         const float scale = 1.15f - 0.45f * u;
                         go->transform().SetLocalScale(Vector3(scale, scale, 1.0f));
                       })
      .SetDelay(delay)
      .SetEase(tween::Ease::InQuad)
      .SetTarget(&coin)
      .OnComplete([self, ref, count] {
        if (GameObject* go = ref.get()) go->SetActive(false);
        if (MatchResultView* view = self.get()) view->OnCoinLanded(count);
      });
}

void MatchResultView::OnCoinLanded(int count) {
  ++_coinsLanded;
  _targetPunch.Restart();
  onCoinArrived.Invoke();
  const CurrencyController* bank = CurrencyController::Instance();
  // The stored balance is read again at each landing, because the payout comes after ShowResult;
  // until it has been made, the share stays at the starting balance. Without a currency controller
  // the expected total stands in.
  const int64_t total = bank != nullptr ? bank->CurrentMoney() : _balanceFrom + _amount;
  // Multiplying before dividing makes the last coin hit the total exactly: from 100 to 120 with
  // three coins, the label goes to 106, 113 and 120.
  const int64_t share = _balanceFrom + (total - _balanceFrom) * _coinsLanded / std::max(1, count);
  CountBalanceTo(share, _coinsLanded >= count);
}

void MatchResultView::CountBalanceTo(int64_t value, bool last) {
  // Coins can land faster than a count finishes. The running count is dropped and the new one
  // starts from _balanceShown, the value last written, so the label does not jump.
  _balanceTween.Kill();
  const CurrencyChangeController* display = balanceDisplay.get();
  ui::TextLabel* label = display != nullptr ? display->_moneyText.get() : nullptr;
  if (label == nullptr) {
    _balanceShown = value;
    // With no label to animate there is no tween to wait for, so the last landing releases the
    // balance at once.
    if (last) ReleaseBalance();
    return;
  }
  const Ref<MatchResultView> self(this);
  _balanceTween = tween::FromTo<int32_t>(static_cast<int32_t>(_balanceShown), static_cast<int32_t>(value),
                                         balanceCountSeconds,
                                         [self, l = Ref<ui::TextLabel>(label)](int32_t v) {
                                           if (MatchResultView* view = self.get()) view->_balanceShown = v;
                                           if (ui::TextLabel* text = l.get()) {
                                             text->SetText(CurrencyChangeController::MoneyString(v));
                                           }
                                         })
                      .SetTarget(label);
  if (last) {
    _balanceTween.OnComplete([self] {
      if (MatchResultView* view = self.get()) view->ReleaseBalance();
    });
  }
}

// Ends the count-up. The held flag is cleared so that a further call leaves the display alone,
// while _balanceSettled is set even when nothing was held.
void MatchResultView::ReleaseBalance() {
  if (_balanceHeld) {
    if (CurrencyChangeController* display = balanceDisplay.get()) display->SetEnabled(true);
    _balanceHeld = false;
  }
  _balanceSettled = true;
}

// Projects the anchor afresh on each late update, as its screen point shifts with the camera.
// Nothing is done while the label is hidden.
void MatchResultView::LateUpdate() {
  ui::RectTransform* label = unlockedLabel.get();
  const Transform* anchor = unlockedAnchor.get();
  const render::Camera* camera = render::Camera::main();
  if (label == nullptr || anchor == nullptr || camera == nullptr || !label->gameObject().activeInHierarchy()) return;
  Vector2 at = ui::RectTransformUtility::WorldToScreenPoint(camera, anchor->position() + unlockedLabelOffset);
  if (const ui::RectTransform* screen = ui::RectTransform::Of(gameObject())) {
    Vector3 bounds[4], box[4];
    screen->GetWorldCorners(bounds);
    label->GetWorldCorners(box);
    // Corners 0 and 2 are opposite, so their difference is the label's size in the same space as
    // the screen bounds, with any scaling included.
    const Vector2 size(box[2].x - box[0].x, box[2].y - box[0].y);
    const Vector2 pivot = label->pivot();
    const float margin = 0.02f * (bounds[2].x - bounds[0].x);
    auto keepInside = [](float v, float below, float above, float lo, float hi) {
      // below / above: how far the label reaches on either side of its pivot.
      if (hi - lo < below + above) return lo + below;
      return std::clamp(v, lo + below, hi - above);
    };
    at.x = keepInside(at.x, pivot.x * size.x, (1.0f - pivot.x) * size.x, bounds[0].x + margin, bounds[2].x - margin);
    at.y = keepInside(at.y, pivot.y * size.y, (1.0f - pivot.y) * size.y, bounds[0].y + margin, bounds[2].y - margin);
  }
  Transform& t = label->transform();
  // Only x and y follow the anchor; the label keeps its own z.
  t.SetPosition(Vector3(at.x, at.y, t.position().z));
}

struct MatchResultView::Registration {
  static void Describe(TypeBuilder<MatchResultView>& t) {
    t.Base<Component>();
    t.Field("amountText", &MatchResultView::amountText);
    t.Field("noWinningsColor", &MatchResultView::noWinningsColor);
    t.Field("payout", &MatchResultView::payout);
    t.Field("balanceDisplay", &MatchResultView::balanceDisplay);
    t.Field("coinsTarget", &MatchResultView::coinsTarget);
    t.Field("coinModel", &MatchResultView::coinModel);
    t.Field("unlockedLabel", &MatchResultView::unlockedLabel);
    t.Field("unlockedAnchor", &MatchResultView::unlockedAnchor);
    t.Field("unlockedLabelOffset", &MatchResultView::unlockedLabelOffset);
    t.Field("coinsDelay", &MatchResultView::coinsDelay);
    t.Field("coinsSpread", &MatchResultView::coinsSpread);
    t.Field("coinFlightSeconds", &MatchResultView::coinFlightSeconds);
    t.Field("balanceCountSeconds", &MatchResultView::balanceCountSeconds);
    t.Field("onCoinArrived", &MatchResultView::onCoinArrived);
    // Action lists call the method by this string, so it has to stay in step with the scene data
    // even if the C++ name changes.
    t.Method("ShowResult", &MatchResultView::ShowResult);
  }
};

CANTOSS_TYPE(MatchResultView) { MatchResultView::Registration::Describe(t); }

}  // namespace cantoss
