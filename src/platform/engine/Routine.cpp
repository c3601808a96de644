/*
 * Connects suspended coroutines to the entry that tracks them. Each awaiter describes its wait and
 * passes it to SetLeafWait, which stores it, with the handle of the innermost coroutine, on the
 * current RoutineEntry; that entry must therefore be set while a routine runs. Conditions take a
 * detour: they sit in a shared slot table from the moment the awaiter is made, and are taken out
 * by await_ready when the wait is over at once, or else by await_suspend.
 */
#include "platform/engine/Routine.h"

#include <exception>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/detail/RoutineEntry.h"

namespace cantoss {

namespace detail {

RoutineEntry*& CurrentRoutineEntry() {
  static RoutineEntry* current = nullptr;
  return current;
}

void SetLeafWait(std::coroutine_handle<> leaf, Wait wait) {
  RoutineEntry* entry = CurrentRoutineEntry();
  if (entry == nullptr) {
    // A routine awaited outside StartCoroutine: nobody would ever resume it.
    Debug::LogError("A routine waited without being started on a component; it will not resume");
    return;
  }
  const Engine::Clock& clock = Engine::Current().clock();
  // Stamped here for each kind of wait, so awaiters leave the frame unset; a value passed in would
  // be overwritten.
  wait.frame = clock.frameCount;
  entry->leaf = leaf;
  entry->wait = std::move(wait);
}

}  // namespace detail

void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Debug::LogError(std::string("Exception in a routine: ") + e.what());
  } catch (...) {
    Debug::LogError("Exception in a routine");
  }
  // The exception ends here and does not reach the code that resumed the routine. Routines
  // awaiting this one share its entry, so the mark covers the whole chain.
  if (auto* entry = detail::CurrentRoutineEntry()) entry->stopped = true;
}

std::suspend_always Routine::promise_type::yield_value(int value) {
  // Kept in the promise, so an awaiting routine can read it after this one ends: co_yield 2 and
  // then co_yield 5 hands back 5.
  lastYield = value;
  detail::SetLeafWait(std::coroutine_handle<promise_type>::from_promise(*this), detail::Wait{detail::WaitKind::NextFrame});
  return {};
}

namespace {
detail::Wait MakeWait(detail::WaitKind kind) {
  detail::Wait w;
  w.kind = kind;
  return w;
}
}  // namespace

using detail::SetLeafWait;
using detail::Wait;
using detail::WaitKind;

void NextFrame::await_suspend(std::coroutine_handle<> h) const { SetLeafWait(h, MakeWait(WaitKind::NextFrame)); }
void WaitForEndOfFrame::await_suspend(std::coroutine_handle<> h) const { SetLeafWait(h, MakeWait(WaitKind::EndOfFrame)); }
void WaitForFixedUpdate::await_suspend(std::coroutine_handle<> h) const { SetLeafWait(h, MakeWait(WaitKind::FixedStep)); }

void WaitForSeconds::await_suspend(std::coroutine_handle<> h) const {
  Wait w{WaitKind::ScaledSeconds};
  // A deadline on the scaled clock: 0.5 seconds asked for at time 12.0 gives 12.5.
  w.until = Engine::Current().clock().time + seconds;
  SetLeafWait(h, std::move(w));
}

void WaitForSecondsRealtime::await_suspend(std::coroutine_handle<> h) const {
  Wait w{WaitKind::RealSeconds};
  w.until = Engine::Current().clock().realtime + seconds;
  SetLeafWait(h, std::move(w));
}

namespace detail {
namespace {
struct ParkedConditions {
  std::vector<std::function<bool()>> slots;
  std::vector<uint32_t> free;
};
ParkedConditions& Parked() {
  static ParkedConditions parked;
  return parked;
}
}  // namespace

// Reuses the slot freed last before growing the table: with slots 0 to 2 in use, taking 1 makes
// the next call return 1, not 3.
uint32_t ParkCondition(std::function<bool()> condition) {
  ParkedConditions& p = Parked();
  if (!p.free.empty()) {
    const uint32_t slot = p.free.back();
    p.free.pop_back();
    p.slots[slot] = std::move(condition);
    return slot;
  }
  p.slots.push_back(std::move(condition));
  return static_cast<uint32_t>(p.slots.size() - 1);
}

const std::function<bool()>& ParkedCondition(uint32_t slot) { return Parked().slots[slot]; }

std::function<bool()> TakeParkedCondition(uint32_t slot) {
  ParkedConditions& p = Parked();
  std::function<bool()> out = std::move(p.slots[slot]);
  // A moved-from std::function may still hold something, so the slot is emptied explicitly before
  // it is offered for reuse.
  p.slots[slot] = nullptr;
  p.free.push_back(slot);
  return out;
}
}  // namespace detail

// A condition that holds at once is used up by await_ready; otherwise await_suspend hands
// it to the routine's wait.
bool WaitUntil::await_ready() const {
  if (!detail::ParkedCondition(slot)()) return false;
  detail::TakeParkedCondition(slot);
  return true;
}

void WaitUntil::await_suspend(std::coroutine_handle<> h) const {
  Wait w(WaitKind::Until);
  w.condition = detail::TakeParkedCondition(slot);
  SetLeafWait(h, std::move(w));
}

bool WaitWhile::await_ready() const {
  if (detail::ParkedCondition(slot)()) return false;
  detail::TakeParkedCondition(slot);
  return true;
}

void WaitWhile::await_suspend(std::coroutine_handle<> h) const {
  Wait w(WaitKind::Until);
  auto c = detail::TakeParkedCondition(slot);
  // Until waits for true, so the condition is negated and both awaiters can share one wait kind.
  w.condition = [c] { return !c(); };
  SetLeafWait(h, std::move(w));
}

}  // namespace cantoss
