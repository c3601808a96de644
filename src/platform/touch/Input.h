#pragma once
// Finger input of one engine. Every source takes the same path: the window host turns SDL
// mouse and touch events into PointerDown / PointerMove / PointerUp (the mouse is finger 0,
// touches take ids from 1), and synthetic fingers (SyntheticFinger.h: tests and the autoplay
// bot) queue the same calls one step per frame.
//
// Timing: calls made between frames (or during one) are applied at the start of the next
// frame, in OnFrameBegin, before scene loads, Start and physics. A finger that goes down and
// up between two frames is still down for one frame: the second change of a finger waits
// for the following frame. A move of a finger that is not down (a hovering mouse) is
// ignored.
//
// Events of one frame, in this order: onFingerDown for each finger that went down;
// onFingerUpdate for each finger touching or lifted this frame; onFingerUp, then onFingerTap
// or onFingerSwipe, for each lifted one; onGesture once with the touching fingers (when any
// touch); onUpdate always, last. Listeners may add or remove listeners (the change applies
// from the next dispatch). Main thread only.
//
// Screen positions are pixels from the bottom-left corner, y up, as the main camera's
// screen space (camera::CameraRig, 1080 x 1920 headless).
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/engine/EngineSystem.h"
#include "platform/engine/Event.h"
#include "platform/math/Math.h"
#include "platform/touch/Finger.h"

namespace cantoss::touch {

inline constexpr int kMouseFinger = 0;

class Input final : public EngineSystem {
 public:
  // The input of the running engine (created on first use).
  static Input& Current();

  // --- the host's way in (applied at the next frame's start) ---
  static void PointerDown(int id, Vector2 screenPosition);
  static void PointerMove(int id, Vector2 screenPosition);
  static void PointerUp(int id);
  // Lifts a finger the system took away (a touch cancelled by the OS): up as usual, but
  // never a tap or a swipe.
  static void PointerCancel(int id);
  // Cancels every finger (the window lost focus, the app was paused).
  static void PointerCancelAll();

  // A test of whether a screen point is over user interface that blocks rays; the UI
  // toolkit sets it. Fingers that go down where it says true are marked startedOverGui and
  // do not select world objects. Empty: nothing blocks.
  using PointerOverUiTest = std::function<bool(Vector2 screenPosition)>;
  void SetPointerOverUiTest(PointerOverUiTest test) { _overUi = std::move(test); }
  bool IsPointerOverUi(Vector2 screenPosition) const { return _overUi && _overUi(screenPosition); }

  // --- this frame's fingers ---
  // Touching and lifted-this-frame fingers, in the order they went down.
  const std::vector<Finger*>& fingers() const { return _view; }
  // Touching fingers only, optionally without those that went down over user interface.
  std::vector<Finger*> GetFingers(bool ignoreStartedOverGui = false) const;
  Finger* FindFinger(int id) const;
  // Any finger touching (the "any key, button or touch held" test).
  bool anyFingerDown() const;
  // Any finger went down this frame.
  bool anyFingerWentDown() const;

  // Longest press, seconds of unscaled time, that still counts as a tap or swipe.
  float tapThreshold = 0.2f;
  // Pixels a quick press must move to count as a swipe rather than a tap.
  float swipeThreshold = 100.0f;

  Event<Finger*> onFingerDown;
  Event<Finger*> onFingerUpdate;
  Event<Finger*> onFingerUp;
  Event<Finger*> onFingerTap;
  Event<Finger*> onFingerSwipe;
  Event<const std::vector<Finger*>&> onGesture;
  Event<> onUpdate;

  // --- gesture maths over a set of fingers (empty sets give zero) ---
  static Vector2 GetScreenCenter(const std::vector<Finger*>& fingers);
  static Vector2 GetLastScreenCenter(const std::vector<Finger*>& fingers);
  // Movement of the centre since the last frame, pixels.
  static Vector2 GetScreenDelta(const std::vector<Finger*>& fingers);
  // How far the fingers turned about their centre since the last frame, degrees, clockwise
  // positive as seen on screen; 0 for fewer than two fingers.
  static float GetTwistDegrees(const std::vector<Finger*>& fingers);

  // --- synthetic fingers (see SyntheticFinger.h) ---
  enum class StepKind { Down, Move, Up, Wait };
  struct ScriptStep {
    StepKind kind = StepKind::Wait;
    Vector2 position;
  };
  void AppendScriptStep(int id, ScriptStep step);
  // Steps still to play for finger id (one per frame).
  int PendingScriptSteps(int id) const;
  // Where the script of finger id leaves the finger once every queued step has played.
  Vector2 ScriptEndPosition(int id) const;

  int order() const override { return -100; }
  void OnFrameBegin() override;

 private:
  enum class EventKind { Down, Move, Up, Cancel };
  struct PointerEvent {
    EventKind kind;
    int id;
    Vector2 position;
  };
  void Queue(PointerEvent e) { _queue.push_back(e); }
  void PlayScripts();
  void ApplyQueue();
  Finger* Live(int id) const;
  void RebuildView();

  std::vector<std::unique_ptr<Finger>> _fingers;
  std::vector<Finger*> _view;
  std::vector<PointerEvent> _queue;
  // Buffers OnFrameBegin reuses frame after frame: the queue being applied, the copy of the
  // view the finger events walk, the touching fingers of onGesture.
  std::vector<PointerEvent> _applying;
  std::vector<Finger*> _viewCopy, _touching;
  struct Script {
    std::deque<ScriptStep> steps;
    Vector2 endPosition;
  };
  std::map<int, Script> _scripts;
  PointerOverUiTest _overUi;
};

}  // namespace cantoss::touch
