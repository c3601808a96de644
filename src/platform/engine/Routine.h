#pragma once
// Routines: C++20 coroutines that wait across frames, started on a component.
//
//   Routine Blink(Renderer* r) {
//     for (;;) {
//       co_await WaitForSeconds(0.5f);          // scaled game time
//       co_await WaitForSecondsRealtime(0.5f);  // real time, goes on at time scale 0
//       co_await NextFrame();                   // the routine phase of the next frame
//       co_await WaitForEndOfFrame();           // after this frame's render
//       co_await WaitUntil([&] { return ready; });
//       int skip = co_await OtherRoutine();     // runs it to its end; its last co_yield
//       co_yield 2;                             // records 2 and waits one frame
//     }
//   }
//   handle = component.StartCoroutine(Blink(renderer));
//
// A routine runs at once up to its first wait (inside StartCoroutine), then resumes in the
// routine phase of a frame (after Update) or at the end of the frame, as its wait says.
// Awaiting another Routine runs it as part of this one and yields the integer it yielded
// last (0 when it never yielded one). Stopping a routine destroys its frame and every
// routine it awaits, running their destructors. A routine must not capture references to
// locals of its caller that end before it does: pass values or Refs.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace cantoss {

struct RoutineHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  friend bool operator==(const RoutineHandle&, const RoutineHandle&) = default;
};

namespace detail {

enum class WaitKind : uint8_t { None, NextFrame, ScaledSeconds, RealSeconds, EndOfFrame, Until, FixedStep };

struct Wait {
  Wait() = default;
  explicit Wait(WaitKind k) : kind(k) {}
  WaitKind kind = WaitKind::None;
  double until = 0;          // clock value to reach, for the timed waits
  int64_t frame = 0;         // frame the wait began in
  std::function<bool()> condition;
};

struct RoutineEntry;
// The entry being resumed right now; waits record their coroutine here as its leaf.
RoutineEntry*& CurrentRoutineEntry();
void SetLeafWait(std::coroutine_handle<> leaf, Wait wait);

}  // namespace detail

class [[nodiscard]] Routine {
 public:
  struct promise_type {
    int lastYield = 0;
    std::coroutine_handle<> continuation;
    detail::RoutineEntry* entry = nullptr;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
        auto cont = h.promise().continuation;
        return cont ? cont : std::noop_coroutine();
      }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
    std::suspend_always yield_value(int value);
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : _h(h) {}
  Routine(Routine&& o) noexcept : _h(std::exchange(o._h, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Reset();
      _h = std::exchange(o._h, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  bool valid() const { return static_cast<bool>(_h); }
  // Gives up ownership of the coroutine frame (the scheduler takes it).
  Handle Release() { return std::exchange(_h, {}); }

  // co_await on a Routine: run it as part of the awaiting routine.
  bool await_ready() const noexcept { return !_h || _h.done(); }
  std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent) noexcept {
    _h.promise().continuation = parent;
    return _h;
  }
  int await_resume() const noexcept { return _h ? _h.promise().lastYield : 0; }

 private:
  void Reset() {
    if (_h) _h.destroy();
    _h = {};
  }
  Handle _h;
};

// --- waits -------------------------------------------------------------------

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h) const;
  void await_resume() const noexcept {}
};

struct WaitForEndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h) const;
  void await_resume() const noexcept {}
};

// Resumes at the first routine phase whose physics steps have all run (after the next step).
struct WaitForFixedUpdate {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h) const;
  void await_resume() const noexcept {}
};

// Seconds of scaled game time; stands still while the time scale is 0.
struct WaitForSeconds {
  explicit WaitForSeconds(float s) : seconds(s) {}
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h) const;
  void await_resume() const noexcept {}
};

// Seconds of real time since start-up; goes on whatever the time scale.
struct WaitForSecondsRealtime {
  explicit WaitForSecondsRealtime(float s) : seconds(s) {}
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h) const;
  void await_resume() const noexcept {}
};

namespace detail {
// Conditions of WaitUntil / WaitWhile are parked here, so the awaiters themselves stay
// trivially destructible: GCC 12 destroys a temporary awaiter in co_await twice, which
// would free a std::function member twice.
uint32_t ParkCondition(std::function<bool()> condition);
const std::function<bool()>& ParkedCondition(uint32_t slot);
std::function<bool()> TakeParkedCondition(uint32_t slot);
}  // namespace detail

// Checked in each routine phase, first in the frame after the wait began (and once at
// once: a condition that already holds does not wait).
struct WaitUntil {
  explicit WaitUntil(std::function<bool()> c) : slot(detail::ParkCondition(std::move(c))) {}
  uint32_t slot;
  bool await_ready() const;
  void await_suspend(std::coroutine_handle<> h) const;
  void await_resume() const noexcept {}
};

struct WaitWhile {
  explicit WaitWhile(std::function<bool()> c) : slot(detail::ParkCondition(std::move(c))) {}
  uint32_t slot;
  bool await_ready() const;
  void await_suspend(std::coroutine_handle<> h) const;
  void await_resume() const noexcept {}
};

}  // namespace cantoss
