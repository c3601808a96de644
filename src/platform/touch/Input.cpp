/*
 * Collects pointer events in one queue and turns them into per-frame finger states and events. The
 * static Pointer calls only append to that queue; OnFrameBegin drops the fingers lifted last
 * frame, lets each script add its next step, applies the queue, rebuilds the view and then calls
 * the listeners. _fingers owns the Finger objects, and the view and the lists handed out hold
 * plain pointers into it, so a pointer to a lifted finger must not be kept past the next
 * OnFrameBegin. At most one finger per id exists at a time.
 */
#include "platform/touch/Input.h"

#include <algorithm>
#include <set>
#include <utility>

#include "platform/camera/CameraRig.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"

namespace cantoss::touch {

// --- Finger ------------------------------------------------------------------

bool Finger::isOverGui() const {
  // FindSystem may give null, unlike Input::Current(), which creates the system; without an input
  // the answer is simply false.
  const Input* input = Engine::Current().FindSystem<Input>();
  return input != nullptr && input->IsPointerOverUi(_current);
}

Vector3 Finger::GetWorldPosition(float distance) const {
  return camera::CameraRig::Main().ScreenToWorldPoint(Vector3(_current, distance));
}
// The start position goes through the camera as it stands now, so the result shifts if the camera
// has moved since the press.
Vector3 Finger::GetStartWorldPosition(float distance) const {
  return camera::CameraRig::Main().ScreenToWorldPoint(Vector3(_start, distance));
}
Ray Finger::GetRay() const { return camera::CameraRig::Main().ScreenPointToRay(_current); }
Ray Finger::GetStartRay() const { return camera::CameraRig::Main().ScreenPointToRay(_start); }

// --- Input -------------------------------------------------------------------

Input& Input::Current() { return Engine::Current().GetSystem<Input>(); }

void Input::PointerDown(int id, Vector2 screenPosition) { Current().Queue({EventKind::Down, id, screenPosition}); }
void Input::PointerMove(int id, Vector2 screenPosition) { Current().Queue({EventKind::Move, id, screenPosition}); }
void Input::PointerUp(int id) { Current().Queue({EventKind::Up, id, {}}); }
void Input::PointerCancel(int id) { Current().Queue({EventKind::Cancel, id, {}}); }

void Input::PointerCancelAll() {
  Input& input = Current();
  // Fingers down now, and those whose down is still waiting in the queue.
  std::set<int> ids;
  // The set keeps one cancel per id, even for a finger that is down and also has a down queued.
  // The cancels land behind the queued downs, so such a down is still seen for one frame before it
  // is cancelled.
  for (const auto& f : input._fingers) {
    if (f->_isDown) ids.insert(f->_index);
  }
  for (const PointerEvent& e : input._queue) {
    if (e.kind == EventKind::Down) ids.insert(e.id);
  }
  for (int id : ids) input.Queue({EventKind::Cancel, id, {}});
}

std::vector<Finger*> Input::GetFingers(bool ignoreStartedOverGui) const {
  std::vector<Finger*> out;
  for (Finger* f : _view) {
    if (!f->_isDown) continue;
    if (ignoreStartedOverGui && f->_startedOverGui) continue;
    out.push_back(f);
  }
  return out;
}

// Also finds a finger during the frame in which it was lifted, since the view keeps it until the
// next frame; check isDown() where that matters.
Finger* Input::FindFinger(int id) const {
  for (Finger* f : _view) {
    if (f->_index == id) return f;
  }
  return nullptr;
}

bool Input::anyFingerDown() const {
  return std::any_of(_view.begin(), _view.end(), [](const Finger* f) { return f->_isDown; });
}

bool Input::anyFingerWentDown() const {
  return std::any_of(_view.begin(), _view.end(), [](const Finger* f) { return f->_down; });
}

// Skips fingers lifted this frame, so a second up or a late move for the same id finds nothing to
// change.
Finger* Input::Live(int id) const {
  for (const auto& f : _fingers) {
    if (f->_index == id && f->_isDown) return f.get();
  }
  return nullptr;
}

void Input::RebuildView() {
  _view.clear();
  for (const auto& f : _fingers) _view.push_back(f.get());
}

void Input::AppendScriptStep(int id, ScriptStep step) {
  auto [it, fresh] = _scripts.try_emplace(id);
  Script& s = it->second;
  // A new script starts from where the finger is now. Only Down and Move shift the end position
  // afterwards; Up and Wait leave it alone, so later moves can be planned before any step has
  // played.
  if (fresh) {
    if (const Finger* f = Live(id)) s.endPosition = f->_current;
  }
  if (step.kind == StepKind::Down || step.kind == StepKind::Move) s.endPosition = step.position;
  s.steps.push_back(step);
}

int Input::PendingScriptSteps(int id) const {
  auto it = _scripts.find(id);
  return it == _scripts.end() ? 0 : static_cast<int>(it->second.steps.size());
}

Vector2 Input::ScriptEndPosition(int id) const {
  auto it = _scripts.find(id);
  if (it != _scripts.end()) return it->second.endPosition;
  const Finger* f = Live(id);
  return f != nullptr ? f->_current : Vector2();
}

// Takes one step per finger and puts it behind the events the host has already queued. A Wait uses
// up the frame without queuing anything.
void Input::PlayScripts() {
  for (auto& [id, script] : _scripts) {
    if (script.steps.empty()) continue;
    const ScriptStep step = script.steps.front();
    script.steps.pop_front();
    switch (step.kind) {
      case StepKind::Down: Queue({EventKind::Down, id, step.position}); break;
      case StepKind::Move: Queue({EventKind::Move, id, step.position}); break;
      case StepKind::Up: Queue({EventKind::Up, id, {}}); break;
      case StepKind::Wait: break;
    }
  }
  // Erasing has to wait until the loop over the map is done. A script goes in the same frame as
  // its last step, so the pending count is already 0 when listeners run.
  std::erase_if(_scripts, [](const auto& entry) { return entry.second.steps.empty(); });
}

void Input::ApplyQueue() {
  std::vector<PointerEvent> later;
  std::set<int> changed;  // went down or up this frame
  std::set<int> held;     // has an event waiting for the next frame: keep its order
  // The events are taken into the buffer kept for this (a finger held down queues one a
  // frame: swapping buffers allocates nothing).
  std::vector<PointerEvent> queue = std::move(_applying);
  queue.clear();
  queue.swap(_queue);
  for (const PointerEvent& e : queue) {
    // A finger may change state once per frame, while moves pass freely until one of its events is
    // held back; from then on everything for that id waits. Down, Move, Up queued together gives
    // Down and Move this frame and Up the next. Down, Up, Down takes three frames.
    if (held.count(e.id) != 0 || (e.kind != EventKind::Move && changed.count(e.id) != 0)) {
      later.push_back(e);
      held.insert(e.id);
      continue;
    }
    Finger* live = Live(e.id);
    switch (e.kind) {
      case EventKind::Down: {
        // Start position and age stay those of the first press, and the id is not marked as
        // changed, so an up later in the queue still applies this frame.
        if (live != nullptr) {  // a repeated down: only the position is news
          live->_current = e.position;
          break;
        }
        auto finger = std::unique_ptr<Finger>(new Finger(e.id));
        finger->_isDown = true;
        finger->_down = true;
        finger->_start = finger->_last = finger->_current = e.position;
        // Tested once at the press and kept for the finger's life; sliding on or off the interface
        // later does not alter it.
        finger->_startedOverGui = IsPointerOverUi(e.position);
        _fingers.push_back(std::move(finger));
        changed.insert(e.id);
        break;
      }
      case EventKind::Move:
        if (live != nullptr) live->_current = e.position;
        break;
      case EventKind::Up:
      case EventKind::Cancel: {
        if (live == nullptr) break;
        // The finger stays in _fingers with _up set, so listeners can still read it; the next
        // OnFrameBegin removes it.
        live->_isDown = false;
        live->_up = true;
        // Both limits are inclusive. With the defaults, a release at 0.15 s is a tap after 40
        // pixels and a swipe from 100 pixels on; at 0.3 s it is neither. An up carries no
        // position, so the last down or move decides the distance.
        const bool quick = e.kind == EventKind::Up && live->_age <= tapThreshold;
        const bool far = live->swipeScreenDelta().magnitude() >= swipeThreshold;
        live->_tap = quick && !far;
        live->_swipe = quick && far;
        changed.insert(e.id);
        break;
      }
    }
  }
  // What listeners queue during this frame's events lands behind these.
  _queue.assign(later.begin(), later.end());
  queue.clear();
  _applying = std::move(queue);
}

void Input::OnFrameBegin() {
  // Must run before the queue is applied: a down held back for the same id then creates a new
  // finger without meeting the old one.
  std::erase_if(_fingers, [](const std::unique_ptr<Finger>& f) { return f->_up; });
  const float dt = Time::unscaledDeltaTime();
  for (const auto& f : _fingers) {
    f->_down = false;
    // Taken before this frame's moves, so current minus last is the movement of this frame alone.
    // Age also grows here, so the frame that brings the up counts towards the tap time.
    f->_last = f->_current;
    f->_age += dt;
  }
  PlayScripts();
  ApplyQueue();
  RebuildView();

  // Listeners may queue input or change listeners; the fingers stay put until next frame.
  // The copies live in buffers kept between frames (a finger held down is no reason to
  // allocate); a listener that asks for a frame of its own would find them taken.
  std::vector<Finger*> view = std::move(_viewCopy);
  view.assign(_view.begin(), _view.end());
  for (Finger* f : view) {
    if (f->_down) onFingerDown.Invoke(f);
  }
  for (Finger* f : view) onFingerUpdate.Invoke(f);
  for (Finger* f : view) {
    if (!f->_up) continue;
    onFingerUp.Invoke(f);
    if (f->_tap) onFingerTap.Invoke(f);
    if (f->_swipe) onFingerSwipe.Invoke(f);
  }
  view.clear();
  _viewCopy = std::move(view);
  std::vector<Finger*> touching = std::move(_touching);
  touching.clear();
  for (Finger* f : _view) {
    if (f->_isDown) touching.push_back(f);
  }
  // Lifted fingers are left out, so a gesture listener gets no call in the frame the last finger
  // goes up.
  if (!touching.empty()) onGesture.Invoke(touching);
  touching.clear();
  _touching = std::move(touching);
  onUpdate.Invoke();
}

// --- gesture maths -----------------------------------------------------------

Vector2 Input::GetScreenCenter(const std::vector<Finger*>& fingers) {
  if (fingers.empty()) return {};
  Vector2 sum;
  for (const Finger* f : fingers) sum += f->screenPosition();
  return sum / static_cast<float>(fingers.size());
}

Vector2 Input::GetLastScreenCenter(const std::vector<Finger*>& fingers) {
  if (fingers.empty()) return {};
  Vector2 sum;
  for (const Finger* f : fingers) sum += f->lastScreenPosition();
  return sum / static_cast<float>(fingers.size());
}

// Both centres use the same set of fingers, so a finger joining does not make the centre jump: its
// last position equals its current one in the frame it goes down. If one of two fingers moves 10
// pixels, the result is 5.
Vector2 Input::GetScreenDelta(const std::vector<Finger*>& fingers) {
  return GetScreenCenter(fingers) - GetLastScreenCenter(fingers);
}

float Input::GetTwistDegrees(const std::vector<Finger*>& fingers) {
  if (fingers.size() < 2) return 0;
  const Vector2 centre = GetScreenCenter(fingers);
  const Vector2 lastCentre = GetLastScreenCenter(fingers);
  float sum = 0;
  int counted = 0;
  for (const Finger* f : fingers) {
    // Each position is taken relative to the centre of its own frame, which removes a shared pan
    // and leaves the turn. Two fingers that each turn 10 degrees clockwise give -10 each from
    // SignedAngle, +10 after the sign change, and a mean of 10.
    const Vector2 from = f->lastScreenPosition() - lastCentre;
    const Vector2 to = f->screenPosition() - centre;
    // A finger on the centre has no direction to turn.
    if (from.sqrMagnitude() < 1e-6f || to.sqrMagnitude() < 1e-6f) continue;
    sum += -Vector2::SignedAngle(from, to);  // SignedAngle is counter-clockwise positive
    ++counted;
  }
  return counted > 0 ? sum / static_cast<float>(counted) : 0.0f;
}

}  // namespace cantoss::touch
