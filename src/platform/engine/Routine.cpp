#include "platform/engine/Routine.h"

#include <exception>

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
  if (auto* entry = detail::CurrentRoutineEntry()) entry->stopped = true;
}

std::suspend_always Routine::promise_type::yield_value(int value) {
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
  w.until = Engine::Current().clock().time + seconds;
  SetLeafWait(h, std::move(w));
}

void WaitForSecondsRealtime::await_suspend(std::coroutine_handle<> h) const {
  Wait w{WaitKind::RealSeconds};
  w.until = Engine::Current().clock().realtime + seconds;
  SetLeafWait(h, std::move(w));
}

void WaitUntil::await_suspend(std::coroutine_handle<> h) const {
  Wait w{WaitKind::Until};
  w.condition = condition;
  SetLeafWait(h, std::move(w));
}

void WaitWhile::await_suspend(std::coroutine_handle<> h) const {
  Wait w{WaitKind::Until};
  auto c = condition;
  w.condition = [c] { return !c(); };
  SetLeafWait(h, std::move(w));
}

}  // namespace cantoss
