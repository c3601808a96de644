/*
 * Turns match events and state into widgets on three windows. Start subscribes to every tape's
 * claim event and to the starting can's stop event, and sizes the hint list to the tapes. From
 * then on bubbles and bars are driven by those events, while the slot hints are polled in Update
 * until setup has concluded. Each path returns quietly if its window or the object it would point
 * at is absent.
 */
#include "match/controller/TableFeedback.h"

#include "match/can/Throwable.h"
#include "match/controller/CanThrowGameManager.h"
#include "match/slots/PrizeSlot.h"
#include "match/slots/TapeBump.h"
#include "platform/engine/Registration.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Sprite.h"
#include "ui/widgets/BubbleImageData.h"
#include "ui/widgets/CircularBarData.h"
#include "ui/windows/WindowBubbleImages.h"
#include "ui/windows/WindowCircularBars.h"
#include "ui/windows/WindowUISprites.h"

namespace cantoss {

void TableFeedback::Start() {
  CanThrowGameManager* manager = CanThrowGameManager::Instance();
  if (manager == nullptr) return;
  // The listeners are not removed again, so each holds Refs and tests them before use instead of
  // capturing bare pointers.
  const Ref<TableFeedback> self(this);
  for (const Ref<TapeBump>& tape : manager->tapes) {
    if (TapeBump* t = tape.get()) {
      t->claimPrizeEvent.AddListener([self, tape](Prize*) {
        if (self && tape) self->OnPrizeClaimed(*tape);
      });
    }
  }
  if (Throwable* can = manager->startingThrowable.get()) {
    can->onCanStop.AddListener([self] {
      if (self) self->OnCanStop();
    });
  }
  // Index i here belongs to tape i of the controller, so the order of the tapes must not change
  // after Start.
  _slotHints.resize(manager->tapes.size());
}

void TableFeedback::Open(WindowBase* window) {
  // Hidden by the window manager at registration; each is opened when it first has
  // something to show, so that a scene start pays for none of them.
  if (window != nullptr && !window->IsOpen()) window->Open();
}

void TableFeedback::Update() { UpdateSlotHints(); }

void TableFeedback::UpdateSlotHints() {
  if (_setupOver) return;
  CanThrowGameManager* manager = CanThrowGameManager::Instance();
  WindowUISprites* window = uiSprites.get();
  if (manager == nullptr || window == nullptr) return;
  // Stored before the loop on purpose: in the frame setup ends, every slot becomes unwanted and
  // its hint is hidden, and from the next frame on the early return above skips the work.
  _setupOver = manager->HasConcludedRewardsSetup();
  for (size_t i = 0; i < _slotHints.size() && i < manager->tapes.size(); ++i) {
    const TapeBump* tape = manager->tapes[i].get();
    PrizeSlot* slot = tape != nullptr ? tape->PrizeSlot.get() : nullptr;
    const bool wanted = !_setupOver && slot != nullptr && !slot->PrizePopulated();
    GameObject* hint = _slotHints[i].get();
    // Read from the object itself, so a hint that was switched off elsewhere is requested anew
    // while its slot is still empty.
    const bool showing = hint != nullptr && hint->activeSelf();
    if (wanted && !showing) {
      Open(window);
      _slotHints[i] = window->AddImageAtWorldPosition(slotHintSprite, slotHintColor, &slot->transform());
    } else if (!wanted && showing) {
      hint->SetActive(false);  // back to the window's pool
      // The pool may hand the object out again; a kept reference would then take another user's
      // image for this slot's hint.
      _slotHints[i] = nullptr;
    }
  }
}

void TableFeedback::OnPrizeClaimed(TapeBump& tape) {
  WindowBubbleImages* window = bubbleImages.get();
  PrizeSlot* slot = tape.PrizeSlot.get();
  if (window == nullptr || slot == nullptr) return;
  const CanThrowGameManager* manager = CanThrowGameManager::Instance();
  BubbleImageData data;
  data.targetImageSprite = prizeIcon;
  data.lifeTime = bubbleLifeTime;
  data.v2_offset = bubbleOffset;
  // The side is read from whose turn it is when the prize is claimed; without a controller the
  // player's colour is used.
  data.bubbleImageColor = manager == nullptr || manager->IsPlayerTurn() ? playerBubbleColor : enemyBubbleColor;
  data.TargetPosition = &slot->transform();
  Open(window);
  window->AddBubbleImageElement(data);
}

// Adds one bar each time the can stops. The bar follows the can's transform and asks Progress for
// its fill.
void TableFeedback::OnCanStop() {
  WindowCircularBars* window = circularBars.get();
  const CanThrowGameManager* manager = CanThrowGameManager::Instance();
  Throwable* can = manager != nullptr ? manager->startingThrowable.get() : nullptr;
  if (window == nullptr || can == nullptr) return;
  // Copied into the closure, so a bar already running keeps its duration and needs neither this
  // component nor the controller.
  const float wait = manager->reviveWaitTime;
  const float stoppedAt = Time::time();
  CircularBarData data;
  data.TargetPosition = &can->transform();
  // With a wait of 2 seconds and a stop at time 10, time 11 gives 0.5 and time 12 gives 1. It is
  // not clamped and grows past 1 afterwards. A wait of zero or less reads as full at once, which
  // avoids the division.
  data.Progress = [wait, stoppedAt] { return wait > 0.0f ? (Time::time() - stoppedAt) / wait : 1.0f; };
  // The fill starts at 0 and rises, so zero is the start of this bar and not its end.
  data.EndsOnZero = false;
  Open(window);
  window->AddCircularBar(data);
}

namespace {
std::string CheckFeedback(const TableFeedback& f) {
  // Written as a negated range so that NaN, which fails both comparisons, is rejected too; 0 and
  // 60 themselves pass.
  if (!(f.bubbleLifeTime >= 0.0f && f.bubbleLifeTime <= 60.0f)) {
    return "bubbleLifeTime: must be 0 to 60 seconds, got " + std::to_string(f.bubbleLifeTime);
  }
  return "";
}
}  // namespace

struct TableFeedback::Registration {
  static void Describe(TypeBuilder<TableFeedback>& t) {
    t.Base<Component>();
    t.Field("circularBars", &TableFeedback::circularBars);
    t.Field("bubbleImages", &TableFeedback::bubbleImages);
    t.Field("uiSprites", &TableFeedback::uiSprites);
    t.Field("prizeIcon", &TableFeedback::prizeIcon);
    t.Field("playerBubbleColor", &TableFeedback::playerBubbleColor);
    t.Field("enemyBubbleColor", &TableFeedback::enemyBubbleColor);
    t.Field("bubbleLifeTime", &TableFeedback::bubbleLifeTime);
    t.Field("bubbleOffset", &TableFeedback::bubbleOffset);
    t.Field("slotHintSprite", &TableFeedback::slotHintSprite);
    t.Field("slotHintColor", &TableFeedback::slotHintColor);
    t.Check(&CheckFeedback);
  }
};

CANTOSS_TYPE(TableFeedback) { TableFeedback::Registration::Describe(t); }

}  // namespace cantoss
