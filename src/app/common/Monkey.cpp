/*
 * Plays random input into a running engine and ends the run when the game looks stuck. Each pass
 * connects to a newly loaded scene, queues a gesture if the mouse has none left, plays one queued
 * step per finger, steps the engine and then checks the clocks. Gestures leave as window pointer
 * events, so they reach the game only through whoever listens to those. Counts gather in one
 * report; a non-empty stuck text in it stops the loop. A second thread covers what the loop cannot
 * see, a frame that does not return.
 */
#include "app/common/Monkey.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "match/can/Throwable.h"
#include "match/controller/CanThrowGameManager.h"
#include "match/prizes/Prize.h"
#include "match/prizes/PrizeManager.h"
#include "match/slots/PrizeSlot.h"
#include "match/slots/TapeBump.h"
#include "platform/camera/CameraRig.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"
#include "platform/fsm/StateMachine.h"
#include "platform/render/PointerEvents.h"
#include "platform/render/Screen.h"
#include "platform/touch/TouchPlane.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace cantoss::app {

namespace {

using Clock = std::chrono::steady_clock;

// The share of each kind of action, out of their sum. Escape is rare: every press ends the
// match under way, and the watchdog needs matches that run to their end.
enum class Action { Tap, Drag, Button, PrizeDrag, CanPull, SecondFinger, Back };
struct Weight {
  Action action;
  int weight;
};
// The weights add up to 993, so CanPull comes up in about 28% of the rolls and Back in about 0.3%.
// Act sums them itself, so a weight can change alone.
constexpr Weight kActions[] = {
    {Action::Tap, 200},     {Action::Drag, 120},        {Action::Button, 100}, {Action::PrizeDrag, 250},
    {Action::CanPull, 280}, {Action::SecondFinger, 40}, {Action::Back, 3},
};
// Frames between two actions: the monkey is quick but not frantic.
constexpr int kMinPause = 2, kMaxPause = 50;
// The touch finger used beside the mouse.
constexpr int kSecondFinger = 1;

// Works on raw mt19937 output, whose sequence the standard fixes for a seed, and not on the
// standard distributions, whose results may differ between libraries.
class MonkeyRandom {
 public:
  explicit MonkeyRandom(uint32_t seed) : _gen(seed) {}
  // Keeps the top 24 bits, which a float holds exactly, so the largest result is 16777215 /
  // 16777216 and cannot round up to 1.
  float Uniform() { return static_cast<float>(_gen() >> 8) / 16777216.0f; }  // 0 <= u < 1
  float Range(float lo, float hi) { return lo + (hi - lo) * Uniform(); }
  // Int(2, 50) takes the draw modulo 49 and adds 2. With hi equal to lo - 1 the modulo would
  // divide by zero, so hi must not be below lo.
  int Int(int lo, int hi) { return lo + static_cast<int>(_gen() % static_cast<uint32_t>(hi - lo + 1)); }  // lo..hi
  bool Chance(float p) { return Uniform() < p; }
  template <class T>
  T* Pick(const std::vector<T*>& v) {
    // The empty test also keeps the modulo from dividing by zero; no number is drawn in that case.
    return v.empty() ? nullptr : v[_gen() % v.size()];
  }

 private:
  std::mt19937 _gen;
};

// A finger's queued steps, one played per frame through the window's pointer path.
class MonkeyFinger {
 public:
  explicit MonkeyFinger(int id) : _id(id) {}
  bool idle() const { return _steps.empty(); }

  // Only queues the step. _end is where the queue will leave the finger, not where it is now,
  // which lets the calls be chained.
  MonkeyFinger& Press(Vector2 at) {
    _steps.push_back({render::PointerEvent::Phase::Down, at, false});
    _end = at;
    return *this;
  }
  // Moving from x 0 to x 100 in four frames queues 25, 50, 75 and 100. The starting point is not
  // queued, since the step before has already put the finger there. A frame count below 1 becomes
  // 1, so the target is still reached.
  MonkeyFinger& MoveTo(Vector2 to, int frames) {
    frames = std::max(1, frames);
    const Vector2 from = _end;
    for (int i = 1; i <= frames; ++i) {
      const float t = static_cast<float>(i) / static_cast<float>(frames);
      _steps.push_back({render::PointerEvent::Phase::Move, Vector2::LerpUnclamped(from, to, t), false});
    }
    _end = to;
    return *this;
  }
  // Waiting steps send no event and only let frames pass; a count of 0 queues nothing.
  MonkeyFinger& Hold(int frames) {
    for (int i = 0; i < frames; ++i) _steps.push_back({render::PointerEvent::Phase::Move, _end, true});
    return *this;
  }
  MonkeyFinger& Release() {
    _steps.push_back({render::PointerEvent::Phase::Up, _end, false});
    return *this;
  }

  // Plays the next step, if any.
  void Play() {
    if (_steps.empty()) return;
    // A copy, because popping destroys the element at the front.
    const Step step = _steps.front();
    _steps.pop_front();
    if (step.wait) return;
    render::PointerEvent e;
    e.phase = step.phase;
    e.fingerId = _id;
    e.isMouse = _id == 0;
    e.position = step.position;
    // Moves count as pressed, so a gesture has to begin with Press and end with Release.
    e.pressed = step.phase != render::PointerEvent::Phase::Up;
    // Follows what was sent, not what is queued: Lift needs to know whether the game believes the
    // finger is down.
    _down = e.pressed;
    render::PointerEvents::Dispatch(e);
  }
  // Drops what is queued and lifts the finger if it is down (the end of the run).
  void Lift() {
    // With the queue cleared first, the release is its only step, and the single Play sends it at
    // once.
    _steps.clear();
    if (_down) Release().Play();
  }

 private:
  struct Step {
    render::PointerEvent::Phase phase;
    Vector2 position;
    bool wait;
  };
  int _id;
  std::deque<Step> _steps;
  Vector2 _end;
  bool _down = false;
};

// Sees a frame that never ends: the frame loop cannot, as it is stuck in it.
class FrameWatch {
 public:
  FrameWatch() : _thread([this] { Watch(); }) {}
  ~FrameWatch() {
    {
      // Set under the mutex so that the watcher cannot miss it between testing the flag and going
      // to sleep. The join must follow, as destroying a running std::thread ends the program.
      std::lock_guard lock(_mutex);
      _done = true;
    }
    _wake.notify_all();
    _thread.join();
  }
  // Relaxed order is enough: the count is the only thing handed to the watcher, with no other data
  // relying on it.
  void Tick() { _frames.fetch_add(1, std::memory_order_relaxed); }

 private:
  // Looks at the frame count every 250 ms and restarts the timer whenever it has changed. Starting
  // seen at -1 makes the first look count as a change, so the timer begins there.
  void Watch() {
    std::unique_lock lock(_mutex);
    int64_t seen = -1;
    auto since = Clock::now();
    while (!_wake.wait_for(lock, std::chrono::milliseconds(250), [this] { return _done; })) {
      const int64_t now = _frames.load(std::memory_order_relaxed);
      if (now != seen) {
        seen = now;
        since = Clock::now();
      } else if (Clock::now() - since > std::chrono::duration<double>(kFrameStallSeconds)) {
        std::fprintf(stderr, "cantoss: monkey: stuck: no frame has finished for %.0f s of real time (after frame %lld)\n",
                     kFrameStallSeconds, static_cast<long long>(now));
        // _Exit runs no destructors or exit handlers, which suits a main loop that cannot be
        // unwound, but it need not flush streams either, so the message is pushed out first.
        std::fflush(stderr);
        std::_Exit(1);
      }
    }
  }

  std::atomic<int64_t> _frames{0};
  std::mutex _mutex;
  std::condition_variable _wake;
  bool _done = false;
  // Declared last, so that the count, mutex, condition and flag exist before the thread starts to
  // use them.
  std::thread _thread;
};

class Monkey {
 public:
  Monkey(Engine& engine, const MonkeySettings& settings)
      : _engine(engine), _settings(settings), _rng(settings.seed), _mouse(0), _second(kSecondFinger) {}

  MonkeyReport Run();

 private:
  void OnSceneLoaded(Scene& scene);
  void ConnectScene();
  void Act();
  void Watch();
  double GameSeconds() const { return _engine.clock().time; }
  double UnscaledSeconds() const { return _engine.clock().unscaledTime; }
  std::string Where() const;

  Vector2 RandomScreenPoint() {
    return {_rng.Range(0, static_cast<float>(render::Screen::width())), _rng.Range(0, static_cast<float>(render::Screen::height()))};
  }
  static Vector2 ScreenOf(Vector3 world) { return camera::CameraRig::Main().WorldToScreenPoint(world).xy(); }
  bool TapButton();
  bool DragPrize();
  bool PullCan();

  Engine& _engine;
  // Held by reference: the settings must outlive the run.
  const MonkeySettings& _settings;
  MonkeyRandom _rng;
  MonkeyReport _report;
  MonkeyFinger _mouse, _second;
  int _pause = 0;

  // The scene being watched, connected on the frame after its load (its components have
  // started by then).
  int _sceneSerial = 0, _connectedSerial = -1;
  std::string _sceneName;
  Ref<CanThrowGameManager> _gm;
  // Its outcome listeners, taken off when the run ends: the game may step on without us.
  ListenerId _onWon = 0, _onLost = 0, _onTied = 0;
  Ref<fsm::StateMachine> _machine;
  // True from connecting to a scene with a game manager until the match's outcome or the next
  // load; the match time limit applies only in between.
  bool _matchUnderWay = false;
  double _matchStart = 0;
  // Is -1 until Watch has seen a state in this scene, so the first one seen is not counted as a
  // change.
  int _state = -1;
  double _stateSince = 0;
  // The latest game time that was an advance, and the unscaled time at which it was noticed.
  double _lastTime = 0, _timeMovedAt = 0;
};

// Builds the text Run appends to a stuck reason. The seed is in it so that the same draws can be
// asked for again. Each piece goes through one fixed buffer, where snprintf cuts an overlong piece
// short.
std::string Monkey::Where() const {
  char line[256];
  const fsm::StateMachine* m = _machine.get();
  std::snprintf(line, sizeof line, "seed %u, at %.1f s of game time, frame %lld, scene '%s'%s%s%s", _settings.seed,
                GameSeconds(), static_cast<long long>(_report.frames), _sceneName.c_str(),
                m != nullptr ? ", state '" : "", m != nullptr ? m->currentStateName().c_str() : "", m != nullptr ? "'" : "");
  std::string where = line;
  // What the match holds, to tell a game that cannot go on from a monkey that has not let it.
  if (const CanThrowGameManager* gm = _gm.get()) {
    std::snprintf(line, sizeof line, "; setup %s, slots filled %d, throws %d/%d, you $%d, rival $%d",
                  gm->HasConcludedRewardsSetup() ? "over" : "under way", gm->rewardsPopulatedCount(),
                  gm->playerThrowCount(), gm->enemyThrowCount(), gm->playerWealth(), gm->enemyWealth());
    where += line;
    if (const PrizeManager* prizes = PrizeManager::Instance()) {
      where += "; prizes at";
      for (const Ref<Prize>& p : prizes->enabledPrizes) {
        if (!p) continue;
        const Vector3 at = p->transform().position();
        std::snprintf(line, sizeof line, " (%.2f, %.2f, %.2f%s)", static_cast<double>(at.x), static_cast<double>(at.y),
                      static_cast<double>(at.z), p->IsCollected() ? " in a slot" : "");
        where += line;
      }
    }
  }
  return where;
}

void Monkey::OnSceneLoaded(Scene& scene) {
  ++_sceneSerial;
  _sceneName = scene.name();
  ++_report.sceneLoads[_sceneName];
  if (_matchUnderWay && _settings.printLines) {
    std::printf("monkey %.1f s: a match was left unfinished for scene '%s'\n", GameSeconds(), _sceneName.c_str());
  }
  // What belonged to the old scene is dropped here, so no gesture aims at it. ConnectScene fills
  // these in again on the next pass, when it sees the raised serial.
  _gm = nullptr;
  _machine = nullptr;
  _matchUnderWay = false;
  _state = -1;
  _stateSince = GameSeconds();
  // A finger held down across the load stays down, as a person's does.
  if (_settings.printLines) std::printf("monkey %.1f s: scene '%s' loaded\n", GameSeconds(), _sceneName.c_str());
}

void Monkey::ConnectScene() {
  // The serials start unequal (0 and -1), so the scene already active when the run begins is
  // connected on the first pass, without a load event.
  if (_connectedSerial == _sceneSerial) return;
  _connectedSerial = _sceneSerial;
  _machine = FindObjectOfType<fsm::StateMachine>();
  CanThrowGameManager* gm = CanThrowGameManager::Instance();
  _gm = gm;
  // Without a game manager there is no match to time, and prize drags and can pulls turn into
  // plain taps or drags.
  if (gm == nullptr) return;
  _matchUnderWay = true;
  _matchStart = GameSeconds();
  // Each of the three listeners holds its own copy of this, while the count it raises is the
  // report's own field, passed by reference. Clearing the flag takes the match off Watch's time
  // limit.
  auto outcome = [this](const char* what, int& count) {
    ++count;
    if (!_matchUnderWay) return;  // a second outcome of one match would be the game's bug, not ours to count
    _matchUnderWay = false;
    if (_settings.printLines) {
      const CanThrowGameManager* m = _gm.get();
      std::printf("monkey %.1f s: match %s after %.1f s (you $%d, rival $%d)\n", GameSeconds(), what,
                  GameSeconds() - _matchStart, m != nullptr ? m->playerWealth() : 0, m != nullptr ? m->enemyWealth() : 0);
    }
  };
  _onWon = gm->onGameCompleteWon.AddListener([this, outcome] { outcome("won", _report.won); });
  _onLost = gm->onGameOverLost.AddListener([this, outcome] { outcome("lost", _report.lost); });
  _onTied = gm->onGameTied.AddListener([this, outcome] { outcome("tied", _report.tied); });
}

// Queues a press on a random active control that has a rectangle. Corners 0 and 2 serve as
// opposite ends of that rectangle, and are used as screen points without going through the camera.
// Returns false with nothing queued when there is no such control.
bool Monkey::TapButton() {
  std::vector<ui::Selectable*> buttons;
  for (ui::Selectable* s : FindObjectsOfType<ui::Selectable>()) {
    if (s->isActiveAndEnabled() && ui::RectTransform::Of(s->gameObject()) != nullptr) buttons.push_back(s);
  }
  ui::Selectable* pick = _rng.Pick(buttons);
  if (pick == nullptr) return false;
  Vector3 corners[4];
  ui::RectTransform::Of(pick->gameObject())->GetWorldCorners(corners);
  const Vector2 at{_rng.Range(corners[0].x, corners[2].x), _rng.Range(corners[0].y, corners[2].y)};
  // A press, or now and then one held long, slid off, or let go elsewhere.
  _mouse.Press(at);
  if (_rng.Chance(0.15f)) {
    _mouse.Hold(_rng.Int(10, 90)).MoveTo(RandomScreenPoint(), _rng.Int(1, 10));
  } else {
    _mouse.Hold(_rng.Int(0, 4));
  }
  _mouse.Release();
  ++_report.buttonPresses;
  return true;
}

// Plans a path in world space, then turns each point into a screen position for the mouse. Returns
// false with nothing queued when there is no match or no prize to take hold of.
bool Monkey::DragPrize() {
  CanThrowGameManager* gm = _gm.get();
  PrizeManager* prizes = PrizeManager::Instance();
  if (gm == nullptr || prizes == nullptr) return false;
  std::vector<Prize*> all, loose;
  for (const Ref<Prize>& p : prizes->enabledPrizes) {
    // Prizes hidden or being destroyed cannot be picked up. Those in a slot go into all but not
    // into loose, so they can be dragged off but not into another slot.
    if (!p || p->gameObject().isDestroying() || !p->gameObject().activeInHierarchy()) continue;
    all.push_back(p.get());
    if (!p->IsCollected()) loose.push_back(p.get());
  }
  std::vector<PrizeSlot*> empty;
  for (const Ref<TapeBump>& tape : gm->tapes) {
    if (tape && tape->PrizeSlot && !tape->PrizeSlot->PrizePopulated()) empty.push_back(tape->PrizeSlot.get());
  }
  const touch::TouchPlane* plane = gm->OverTablePlane.get();
  // The height the drag is planned at, with 0.3 when the manager has no plane.
  const float planeY = plane != nullptr ? plane->transform().position().y : 0.3f;
  // Into a slot the way a careful player goes, along the table's edge, landing a little off;
  // else any prize, a placed one too, dragged off the table: over either rim, beyond the far
  // end or into the player's lap.
  const bool intoSlot = !loose.empty() && !empty.empty() && _rng.Chance(0.6f);
  Prize* prize = intoSlot ? _rng.Pick(loose) : _rng.Pick(all);
  if (prize == nullptr) return false;
  const Vector3 from = prize->transform().position();
  std::vector<Vector3> path{{from.x, planeY, from.z}};
  if (intoSlot) {
    const Vector3 s = _rng.Pick(empty)->transform().position();
    // First to the slot's depth at x 1.15, then across into the slot.
    path.push_back({1.15f, planeY, s.z});
    path.push_back({s.x + _rng.Range(-0.1f, 0.1f), planeY, s.z + _rng.Range(-0.08f, 0.08f)});
  } else {
    const float side = _rng.Chance(0.5f) ? 1.0f : -1.0f;
    path.push_back({side * _rng.Range(1.6f, 3.5f), planeY + _rng.Range(-0.2f, 0.5f), from.z + _rng.Range(-3.0f, 9.0f)});
  }
  float length = 0;
  for (size_t i = 1; i < path.size(); ++i) length += (path[i] - path[i - 1]).magnitude();
  // 8 to 24 frames for each world unit, and at least 6: a path of length 2 at a rate of 10 takes
  // 20 frames.
  const int frames = std::max(6, static_cast<int>(std::lround(length * _rng.Range(8.0f, 24.0f))));
  _mouse.Press(ScreenOf(from));
  for (size_t i = 0; i < path.size(); ++i) {
    // Shares the frames by length, so the pace stays even: a leg of 1.5 in a path of 3 gets 15 of
    // 30 frames. The first leg, from the prize to the plane's height, is not in length and comes
    // on top. The lower bound on length avoids dividing by zero.
    const float step = (path[i] - (i == 0 ? from : path[i - 1])).magnitude() / std::max(length, 1e-3f);
    _mouse.MoveTo(ScreenOf(path[i]), std::max(1, static_cast<int>(std::lround(step * static_cast<float>(frames)))));
  }
  // Over a slot the finger rests at least 8 frames before letting go; off the table it may let go
  // at once.
  _mouse.Hold(_rng.Int(intoSlot ? 8 : 0, 24)).Release();
  ++_report.prizeDrags;
  return true;
}

// Presses within 12 pixels of the waiting can on each axis and pulls away from there. Returns
// false with nothing queued when there is no match or no can waiting.
bool Monkey::PullCan() {
  CanThrowGameManager* gm = _gm.get();
  const Throwable* can = gm != nullptr ? gm->startingThrowable.get() : nullptr;
  if (can == nullptr) return false;
  const Vector2 press = ScreenOf(can->transform().position()) + Vector2{_rng.Range(-12, 12), _rng.Range(-12, 12)};
  // Mostly back toward the player, as a throw asks, but any way at all now and then.
  const float angle = _rng.Chance(0.8f) ? _rng.Range(-2.4f, -0.7f) : _rng.Range(0.0f, 6.2832f);
  // Up to 45% of the screen's height, 324 pixels on a screen 720 high; close to 0 the pull is
  // hardly more than a tap.
  const float length = _rng.Range(0.0f, 0.45f) * static_cast<float>(render::Screen::height());
  const Vector2 end = press + Vector2{std::cos(angle), std::sin(angle)} * length;
  _mouse.Press(press).MoveTo(end, _rng.Int(1, 30)).Hold(_rng.Int(0, 20));
  // Sometimes the pull goes back to the can before the release: no throw, or a weak one.
  if (_rng.Chance(0.1f)) _mouse.MoveTo(press, _rng.Int(1, 8));
  _mouse.Release();
  ++_report.canPulls;
  return true;
}

void Monkey::Act() {
  // The pause counts down only on frames when the mouse has nothing queued, because the first test
  // skips the second. A pause of 2 lets two such frames go by and acts on the third.
  if (!_mouse.idle() || _pause-- > 0) return;
  _pause = _rng.Int(kMinPause, kMaxPause);
  int total = 0;
  for (const Weight& w : kActions) total += w.weight;
  // Each weight is taken off the roll until the rest falls inside one: 350 less 200 and 120 leaves
  // 30, which is below 100 and picks Button.
  int roll = _rng.Int(0, total - 1);
  Action action = Action::Tap;
  for (const Weight& w : kActions) {
    if (roll < w.weight) {
      action = w.action;
      break;
    }
    roll -= w.weight;
  }
  switch (action) {
    case Action::Button:
      if (TapButton()) return;
      break;
    case Action::PrizeDrag:
      if (DragPrize()) return;
      break;
    case Action::CanPull:
      if (PullCan()) return;
      break;
    case Action::SecondFinger:
      // Its last gesture can outlast the mouse's; a new one would only queue up behind it, so this
      // turn becomes a plain tap or drag.
      if (!_second.idle()) break;
      // Down while the mouse works on its own gesture: the game sees two fingers at once.
      _second.Press(RandomScreenPoint()).MoveTo(RandomScreenPoint(), _rng.Int(1, 40)).Release();
      _mouse.Press(RandomScreenPoint()).MoveTo(RandomScreenPoint(), _rng.Int(1, 40)).Release();
      ++_report.secondFingers;
      return;
    case Action::Back:
      // Back goes straight to the callback, not through a finger. In the first scene, or with a
      // load pending, the turn becomes a plain tap or drag instead.
      if (_settings.pressBack && _sceneName != _settings.firstScene && !_engine.sceneLoadPending()) {
        ++_report.backPresses;
        if (_settings.printLines) std::printf("monkey %.1f s: back pressed in scene '%s'\n", GameSeconds(), _sceneName.c_str());
        _settings.pressBack();
        return;
      }
      break;
    default:
      break;
  }
  // A plain tap or drag: also what an action that found nothing to work on becomes.
  if (action == Action::Drag || _rng.Chance(0.3f)) {
    // A Drag always lands here; whatever else gets this far does so three times in ten and taps
    // otherwise.
    _mouse.Press(RandomScreenPoint()).MoveTo(RandomScreenPoint(), _rng.Int(1, 40)).Release();
    ++_report.drags;
  } else {
    _mouse.Press(RandomScreenPoint()).Hold(_rng.Int(0, 3)).Release();
    ++_report.taps;
  }
}

// Checks three limits and leaves the first one broken in the report. Game time is held against
// unscaled time, which comes first because the state and match limits are counted in game time and
// could not run out while it stands still.
void Monkey::Watch() {
  const double now = GameSeconds();
  if (now > _lastTime) {
    _lastTime = now;
    _timeMovedAt = UnscaledSeconds();
  } else if (UnscaledSeconds() - _timeMovedAt > kTimeStillSeconds) {
    char why[128];
    std::snprintf(why, sizeof why, "game time has stood still for %.0f s (time scale %.2f)", kTimeStillSeconds,
                  static_cast<double>(_engine.clock().timeScale));
    _report.stuck = why;
    return;
  }
  if (const fsm::StateMachine* m = _machine.get()) {
    if (m->currentState() != _state) {
      if (_state >= 0) ++_report.stateChanges;
      _state = m->currentState();
      _stateSince = now;
    } else if (now - _stateSince > kStateBoundSeconds) {
      _report.stuck = "the state graph has stayed in state '" + m->currentStateName() + "' for " +
                      std::to_string(static_cast<int>(kStateBoundSeconds)) + " s of game time";
      return;
    }
  }
  if (_matchUnderWay && now - _matchStart > kMatchBoundSeconds) {
    _report.stuck = "the match has had no outcome after " + std::to_string(static_cast<int>(kMatchBoundSeconds)) +
                    " s of game time";
  }
}

MonkeyReport Monkey::Run() {
  const auto wallStart = Clock::now();
  // Watches until Run returns, when its destructor stops and joins the thread.
  FrameWatch frameWatch;
  const ListenerId loads = _engine.sceneLoaded().AddListener([this](Scene& scene) { OnSceneLoaded(scene); });
  _sceneName = _engine.activeScene().name();
  // The active scene was loaded before the listener was added, so it is counted by hand.
  ++_report.sceneLoads[_sceneName];
  const double gameStart = GameSeconds();
  _lastTime = gameStart;
  _timeMovedAt = UnscaledSeconds();
  // Without realTime the length is in game time, so a clock that stands still would keep the loop
  // going; Watch is what ends it then.
  auto elapsed = [&] {
    return _settings.realTime ? std::chrono::duration<double>(Clock::now() - wallStart).count() : GameSeconds() - gameStart;
  };
  while (elapsed() < _settings.seconds) {
    // Connecting comes first so that gestures aim at this scene's objects, and the fingers play
    // before the step so that the game has their events in that frame.
    ConnectScene();
    Act();
    _mouse.Play();
    _second.Play();
    if (_settings.stepFrame) {
      // False means that no frame was run, so none is counted.
      if (!_settings.stepFrame()) break;
    } else {
      _engine.Step();
    }
    ++_report.frames;
    frameWatch.Tick();
    // Tested before Watch, so a game that asked to close is not reported as stuck.
    if (Application::quitRequested()) {
      _report.quit = true;
      break;
    }
    Watch();
    if (!_report.stuck.empty()) {
      _report.stuck += " (" + Where() + ")";
      break;
    }
  }
  // The caller may step the engine again, as for a screenshot, and should not find a finger still
  // held down.
  _mouse.Lift();
  _second.Lift();
  // The listeners point into this object, which is gone soon after Run returns, so they must not
  // stay behind.
  _engine.sceneLoaded().RemoveListener(loads);
  if (CanThrowGameManager* gm = _gm.get()) {
    gm->onGameCompleteWon.RemoveListener(_onWon);
    gm->onGameOverLost.RemoveListener(_onLost);
    gm->onGameTied.RemoveListener(_onTied);
  }
  _report.gameSeconds = GameSeconds() - gameStart;
  _report.realSeconds = std::chrono::duration<double>(Clock::now() - wallStart).count();
  return _report;
}

}  // namespace

std::string MonkeyReport::Summary() const {
  std::string scenes;
  for (const auto& [name, count] : sceneLoads) {
    // The comma goes before each entry but the first, as in "start 2, match 1".
    scenes += (scenes.empty() ? "" : ", ") + name + " " + std::to_string(count);
  }
  char line[640];
  // The scene list has no fixed length; a line too long for the buffer is cut at 639 characters.
  std::snprintf(line, sizeof line,
                "monkey ran %lld frames, %.1f s of game time in %.1f s: %d taps, %d drags, %d button presses, "
                "%d prize drags, %d can pulls, %d two-finger gestures, %d back presses; scenes shown: %s; "
                "%d state changes; matches %d won, %d lost, %d tied",
                static_cast<long long>(frames), gameSeconds, realSeconds, taps, drags, buttonPresses, prizeDrags,
                canPulls, secondFingers, backPresses, scenes.c_str(), stateChanges, won, lost, tied);
  return line;
}

// Returns when the time is up, the step callback declines, the game asks to close or a limit is
// broken. On a frame that does not finish it does not return: the watcher ends the process with
// status 1.
MonkeyReport RunMonkey(Engine& engine, const MonkeySettings& settings) {
  Monkey monkey(engine, settings);
  return monkey.Run();
}

}  // namespace cantoss::app
