/*
 * Resets both HUDs and fades them with tweens on their canvas groups. Open sets the blank state
 * directly, without a tween. The three Display calls go through CrossFade, which keeps its running
 * sequence in _activeFadeSequence and kills it before building the next; HideHudGroups starts its
 * fades outside that handle. A click on the retry button is passed on as onRetryThrow.
 */
#include "match/hud/WindowCanThrowGameplay.h"

#include "match/hud/GameplayHud.h"
#include "match/hud/SpeedMagnitudeDisplay.h"
#include "platform/engine/Registration.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"

namespace cantoss {

namespace {

// Gives null both when the HUD is gone and when it has no group, so callers need a single check.
ui::CanvasGroup* GroupOf(const Ref<GameplayHud>& hud) {
  GameplayHud* h = hud.get();
  return h != nullptr ? h->CanvasGroup.get() : nullptr;
}

// A fade of the group's opacity; an inactive handle when there is no group.
tween::Tween FadeGroup(ui::CanvasGroup* group, float alpha, float seconds) {
  // This empty handle tests false, which is how CrossFade knows to leave the fade out of its
  // sequence.
  if (group == nullptr) return {};
  return tween::To(
      *group, [](ui::CanvasGroup& g) { return g.alpha; }, [](ui::CanvasGroup& g, float a) { g.alpha = a; }, alpha, seconds);
}

}  // namespace

void WindowCanThrowGameplay::Awake() {
  tween::Init();
  if (ui::Button* retry = retryThrowButton.get()) retry->onClick.AddListener(this, &WindowCanThrowGameplay::OnRetryPressed);
}

void WindowCanThrowGameplay::OnRetryPressed() { onRetryThrow.Invoke(); }

void WindowCanThrowGameplay::Open() {
  WindowBase::Open();
  RestartWindow();
  for (const Ref<GameplayHud>* hud : {&PlayerGameHud, &EnemyGameHud}) {
    if (ui::CanvasGroup* group = GroupOf(*hud)) group->alpha = 0.0f;
  }
  SetRetryButtonShown(false);
}

void WindowCanThrowGameplay::SetRetryButtonShown(bool shown) {
  if (ui::Button* retry = retryThrowButton.get()) retry->gameObject().SetActive(shown);
}

void WindowCanThrowGameplay::RestartWindow() {
  if (GameplayHud* hud = PlayerGameHud.get()) hud->RestartState();
  if (GameplayHud* hud = EnemyGameHud.get()) hud->RestartState();
}

// The returned handles are dropped: these fades run by themselves, and _activeFadeSequence is
// neither read nor changed.
void WindowCanThrowGameplay::HideHudGroups() {
  FadeGroup(GroupOf(PlayerGameHud), 0.0f, transparencyTweenDuration);
  FadeGroup(GroupOf(EnemyGameHud), 0.0f, transparencyTweenDuration);
}

// The last argument is the opacity the other HUD ends at: 0 fades it out, while DisplayBothHud
// passes 1, so there the order of the two HUDs doesn't change where they end.
void WindowCanThrowGameplay::DisplayPlayerHud() { CrossFade(PlayerGameHud.get(), EnemyGameHud.get(), 0.0f); }
void WindowCanThrowGameplay::DisplayEnemyHud() { CrossFade(EnemyGameHud.get(), PlayerGameHud.get(), 0.0f); }
void WindowCanThrowGameplay::DisplayBothHud() { CrossFade(PlayerGameHud.get(), EnemyGameHud.get(), 1.0f); }

void WindowCanThrowGameplay::CrossFade(GameplayHud* shown, GameplayHud* other, float otherAlpha) {
  // Comes before the new fades are built, so that the old sequence doesn't go on writing the same
  // opacities against them.
  _activeFadeSequence.Kill();  // where it stands: no completion, opacities as they are

  ui::CanvasGroup* shownGroup = shown != nullptr ? shown->CanvasGroup.get() : nullptr;
  ui::CanvasGroup* otherGroup = other != nullptr ? other->CanvasGroup.get() : nullptr;
  tween::Sequence sequence = tween::NewSequence();
  sequence.SetTarget(this);
  // Append places the first fade and Join sets the second beside it, so the whole takes one
  // transparencyTweenDuration (0.25 seconds by default), not two.
  if (tween::Tween in = FadeGroup(shownGroup, 1.0f, transparencyTweenDuration)) sequence.Append(in);
  if (tween::Tween out = FadeGroup(otherGroup, otherAlpha, transparencyTweenDuration)) sequence.Join(out);
  // The callback may run after the window is destroyed, so it holds a Ref and checks it rather
  // than capturing this. As a kill raises no completion, a replaced sequence can't clear the
  // handle of its successor.
  sequence.OnComplete([window = Ref<WindowCanThrowGameplay>(this)] {
    if (WindowCanThrowGameplay* w = window.get()) w->_activeFadeSequence = {};
  });
  _activeFadeSequence = sequence;
}

CANTOSS_TYPE(WindowCanThrowGameplay) {
  t.Base<WindowBase>();
  t.Field("speedMagnitudeDisplay", &WindowCanThrowGameplay::speedMagnitudeDisplay);
  t.Field("PlayerGameHud", &WindowCanThrowGameplay::PlayerGameHud);
  t.Field("EnemyGameHud", &WindowCanThrowGameplay::EnemyGameHud);
  t.Field("retryThrowButton", &WindowCanThrowGameplay::retryThrowButton);
  t.Field("transparencyTweenDuration", &WindowCanThrowGameplay::transparencyTweenDuration);
  t.Method("RestartWindow", &WindowCanThrowGameplay::RestartWindow);
  t.Method("HideHudGroups", &WindowCanThrowGameplay::HideHudGroups);
  t.Method("DisplayPlayerHud", &WindowCanThrowGameplay::DisplayPlayerHud);
  t.Method("DisplayEnemyHud", &WindowCanThrowGameplay::DisplayEnemyHud);
  t.Method("DisplayBothHud", &WindowCanThrowGameplay::DisplayBothHud);
  t.Method("SetRetryButtonShown", &WindowCanThrowGameplay::SetRetryButtonShown);
}

}  // namespace cantoss
