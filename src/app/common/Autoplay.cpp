#include "app/common/Autoplay.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <optional>
#include <random>
#include <span>
#include <sstream>

#include "app/common/AutoplayAim.h"
#include "app/common/BackButton.h"
#include "economy/currency/CurrencyController.h"
#include "match/can/Throwable.h"
#include "match/can/ThrowableReviveSpot.h"
#include "match/controller/CanThrowGameManager.h"
#include "match/controller/MatchResultView.h"
#include "match/hud/WindowCanThrowGameplay.h"
#include "match/launcher/ArrowWorldPanel.h"
#include "match/launcher/CanArrowThrower.h"
#include "match/levels/LevelsData.h"
#include "match/levels/LevelsManager.h"
#include "match/prizes/Prize.h"
#include "match/prizes/PrizeManager.h"
#include "match/rewards/RewardsTable.h"
#include "match/slots/PrizeSlot.h"
#include "match/slots/TapeBump.h"
#include "platform/camera/CameraBrain.h"
#include "platform/camera/CameraRig.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/script/VariablesManager.h"
#include "platform/engine/Transform.h"
#include "platform/render/PointerEvents.h"
#include "platform/render/Screen.h"
#include "platform/render/TextMesh.h"
#include "platform/render/PointerEvents.h"
#include "platform/touch/FingerSelector.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/touch/SyntheticFinger.h"
#include "platform/touch/TouchPlane.h"
#include "platform/ui/RectTransform.h"
#include "ui/popup/WindowPopup.h"

namespace cantoss::app {

namespace {

// Where a straight throw of a given power (the arrow's fill, 0..1) comes to rest on the
// match table, metres down the table from the can's start: measured on the scene's table,
// tapes and can. The bot reads it backwards to choose the power for a tape.
struct PowerDistance {
  float power, distance;
};
constexpr PowerDistance kThrowTable[] = {
    {0.05f, 0.03f}, {0.10f, 0.14f}, {0.15f, 0.31f}, {0.20f, 0.55f}, {0.25f, 0.86f},
    {0.30f, 1.25f}, {0.35f, 1.70f}, {0.40f, 2.22f}, {0.45f, 2.79f}, {0.50f, 3.40f},
    {0.55f, 4.00f}, {0.60f, 4.82f}, {0.65f, 5.39f}, {0.70f, 6.36f}, {0.75f, 6.98f},
    {0.80f, 7.77f}, {0.85f, 8.29f}, {0.90f, 9.57f}, {0.95f, 10.40f}, {1.00f, 11.47f},
};

float PowerForDistance(float distance) {
  const auto* first = std::begin(kThrowTable);
  const auto* last = std::end(kThrowTable) - 1;
  if (distance <= first->distance) return first->power;
  if (distance >= last->distance) return last->power;
  for (const auto* p = first; p != last; ++p) {
    const auto& a = p[0];
    const auto& b = p[1];
    if (distance <= b.distance) return a.power + (b.power - a.power) * (distance - a.distance) / (b.distance - a.distance);
  }
  return last->power;
}

// The pull ratio (0..1 of the full-power pull) whose eased power is `power`: the launcher's
// ease read backwards, by bisection (every ease it offers rises from 0 to 1).
float RatioForPower(float power, tween::Ease::Type ease) {
  float lo = 0.0f, hi = 1.0f;
  for (int i = 0; i < 30; ++i) {
    const float mid = 0.5f * (lo + hi);
    (tween::Ease::EasedValue(0.0f, 1.0f, mid, ease) < power ? lo : hi) = mid;
  }
  return 0.5f * (lo + hi);
}

// Frames the run waits at most after a match's end for its popups to be answered.
constexpr int kPopupFramesAfterEnd = 60 * 20;

// One match in this many (the second, then every fifth) the bot presses back once.
constexpr int kBackEveryMatches = 5;

// Frames the bot waits, once a phase allows input, for the scene to settle (prizes falling
// into the box, the can frozen at its start point).
constexpr int kSettleFrames = 30;
// Frames per metre of a prize drag (the chaser follows the finger with a lag), and the
// frames held over the slot before letting go.
constexpr float kDragFramesPerMetre = 14.0f;
constexpr int kDragHoldFrames = 16;
// Frames of the pull back on the can, and of holding it before the release.
constexpr int kPullFrames = 12;
constexpr int kPullHoldFrames = 3;

Vector2 ScreenOf(Vector3 world) { return camera::CameraRig::Main().WorldToScreenPoint(world).xy(); }

// The bot's own draws, seeded per match, so its play does not shift the game's draws.
class BotRandom {
 public:
  explicit BotRandom(uint32_t seed) : _gen(seed) {}
  float Uniform() { return static_cast<float>(_gen() >> 8) / 16777216.0f; }  // 0 <= u < 1
  // A bell-shaped error of about the given spread (sum of two uniforms), in -2s..2s.
  float Error(float spread) { return (Uniform() + Uniform() - 1.0f) * 2.0f * spread; }
  size_t Index(size_t n) { return n == 0 ? 0 : static_cast<size_t>(_gen() % n); }

 private:
  std::mt19937 _gen;
};

// The popups of the scene as the bot meets them: it reads one for a moment, then presses
// its first button (stay, OK) with a finger, as a player would. The report keeps when each
// one showed and finished closing.
class PopupBot {
 public:
  PopupBot(std::vector<AutoplayPopup>& log, float runStart) : _log(log), _runStart(runStart) {}

  // Listens to the popup window of the scene just loaded, if it has one.
  void Connect() {
    _read = 0;
    WindowPopup* popup = FindObjectOfType<WindowPopup>();
    _popup = popup;
    if (popup == nullptr) return;
    popup->onPopupShown.AddListener([this](std::string name) { _log.push_back({std::move(name), Now(), -1}); });
    popup->onPopupClosed.AddListener([this](std::string name) {
      for (auto it = _log.rbegin(); it != _log.rend(); ++it) {
        if (it->title == name && it->closed < 0) {
          it->closed = Now();
          break;
        }
      }
    });
  }

  // A popup holds the screen, is on its way, or waits its turn: hands off the match.
  bool Busy() const {
    const WindowPopup* popup = _popup.get();
    if (popup == nullptr) return false;
    return popup->currentPopupData().has_value() || popup->popupQueue().Count() > 0 || popup->IsOpen() ||
           UnlockComing();
  }

  // Call once before each frame while Busy: a tap takes two frames, down then up.
  void Drive() {
    if (_lift) {
      _lift = false;
      Touch(render::PointerEvent::Phase::Up, _tapAt);
      return;
    }
    WindowPopup* popup = _popup.get();
    if (popup == nullptr) return;
    if (!popup->IsOpen() || !popup->currentPopupData() || popup->buttons.empty()) {
      _read = 0;
      return;
    }
    if (++_read < kReadFrames) return;
    _read = 0;
    const ui::Button* button = popup->buttons[0].button.get();
    const ui::RectTransform* rect = button != nullptr ? ui::RectTransform::Of(button->gameObject()) : nullptr;
    if (rect == nullptr) return;
    Vector3 corners[4];
    rect->GetWorldCorners(corners);
    // Through the window's pointer path, which the UI hears: a synthetic touch finger
    // reaches only the table's selectors.
    _tapAt = {0.5f * (corners[0].x + corners[2].x), 0.5f * (corners[0].y + corners[2].y)};
    Touch(render::PointerEvent::Phase::Down, _tapAt);
    _lift = true;
  }

 private:
  // Frames the bot looks at a popup before it answers.
  static constexpr int kReadFrames = 30;

  // A won match's unlock popup shows a moment after the win; the win's list waits for it.
  static bool UnlockComing() {
    const script::VariableValue flag = script::VariablesManager::GetGlobal("UnlockPopupShowing");
    return flag.type() == script::VariableType::Bool && flag.AsBool();
  }
  double Now() const { return static_cast<double>(Time::time() - _runStart); }
  static void Touch(render::PointerEvent::Phase phase, Vector2 at) {
    render::PointerEvent e;
    e.phase = phase;
    e.fingerId = kPopupFinger;
    e.position = at;
    e.pressed = phase != render::PointerEvent::Phase::Up;
    render::PointerEvents::Dispatch(e);
  }
  // Not the mouse's finger, which the match bot's pulls use.
  static constexpr int kPopupFinger = 5;

  std::vector<AutoplayPopup>& _log;
  float _runStart;
  Ref<WindowPopup> _popup;
  int _read = 0;
  bool _lift = false;
  Vector2 _tapAt;
};

struct ThrowRecord {
  bool byPlayer = true;
  int index = 0;         // per side, from 1
  int targetTape = -1;   // the bot's aim (player throws)
  float power = -1.0f;   // the bot's chosen power (player throws)
  bool stopped = false, fellOff = false;
  Vector3 restedAt;
  int64_t releaseFrame = 0, endFrame = -1;  // the can's roll, in frames of 1/60 s
  std::vector<int32_t> won;
};

// One match being played: the scene's parts, the bot's state and the record.
class MatchBot {
 public:
  MatchBot(Engine& engine, const AutoplaySettings& settings, int matchNumber, uint32_t seed, PopupBot& popups)
      : _engine(engine), _settings(settings), _number(matchNumber), _rng(seed), _popups(popups) {
    _record.seed = seed;
  }

  // Finds the match's parts and listens to them; false (and error) when the scene lacks one.
  bool Connect(std::string& error);
  // Queues input for this frame, if the state of the match calls for some.
  void Drive();
  bool ended() const { return !_record.outcome.empty(); }
  AutoplayMatch& record() { return _record; }
  void CountFrame() { ++_record.frames; }
  void Finish();
  // Both rewards tables have concluded their drop and their labels show the full total.
  bool TablesSettled() const;
  void ReadTables();

 private:
  void DriveSetup();
  void DrivePlayerThrow();
  void FlushThrow();
  bool CameraSettledOn(const camera::VirtualCamera* vcam) const;

  Engine& _engine;
  const AutoplaySettings& _settings;
  int _number;
  BotRandom _rng;
  PopupBot& _popups;
  // Some matches the bot presses back while the rival's can rolls, and stays.
  bool _backDue = false, _pressedBack = false;
  AutoplayMatch _record;
  touch::SyntheticFinger _finger;

  Ref<CanThrowGameManager> _gm;
  Ref<camera::CameraBrain> _brain;
  std::vector<Ref<TapeBump>> _tapes;
  int _settle = 0;
  int _cooldown = 0;
  bool _throwPending = false;   // a release was seen and its turn has not been reset yet
  bool _pullQueued = false;     // the bot's pull is under way
  ThrowRecord _throw;
  int _playerThrowsSeen = 0, _enemyThrowsSeen = 0;
  int _aimTape = -1;
  float _aimPower = -1.0f;
};

bool MatchBot::Connect(std::string& error) {
  CanThrowGameManager* gm = CanThrowGameManager::Instance();
  if (gm == nullptr) {
    error = "the scene has no CanThrowGameManager";
    return false;
  }
  _gm = gm;
  _brain = FindObjectOfType<camera::CameraBrain>();
  if (!_brain || !gm->thrower || !gm->startingThrowable || !gm->SelectArrowByFinger || !gm->selectPrizeByFinger) {
    error = "the match scene lacks its camera brain, launcher, can or finger selectors";
    return false;
  }
  _record.maxThrowCount = gm->maxThrowCount;
  if (LevelsData* levels = gm->levelsData.get()) _record.level = levels->CurrentLevel();
  _tapes = gm->tapes;

  // Run-time listeners come after the controller's own, so the score state they read is
  // already that of the event.
  for (const Ref<TapeBump>& tape : _tapes) {
    if (!tape) continue;
    if (PrizeSlot* slot = tape->PrizeSlot.get()) {
      slot->onRewardPopulated.AddListener([this](int32_t value) { _record.placed.push_back(value); });
    }
    tape->claimRewardEvent.AddListener([this](int32_t value) {
      CanThrowGameManager* m = _gm.get();
      const bool player = m != nullptr && m->IsPlayerTurn();
      (player ? _record.wonByPlayer : _record.wonByEnemy).push_back(value);
      _throw.won.push_back(value);
    });
  }
  gm->thrower->onRelease.AddListener([this] {
    FlushThrow();
    CanThrowGameManager* m = _gm.get();
    _throw = ThrowRecord{};
    _throw.byPlayer = m != nullptr && m->IsPlayerTurn();
    _throw.index = _throw.byPlayer ? ++_playerThrowsSeen : ++_enemyThrowsSeen;
    if (_throw.byPlayer) {
      _throw.targetTape = _aimTape;
      _throw.power = _aimPower;
    }
    _throw.releaseFrame = _record.frames;
    _throwPending = true;
    _pullQueued = false;
    // While the rival's can rolls the player has nothing to do: a popup then never holds up
    // the bot's own throws, so the matches play as they would without it.
    if (!_throw.byPlayer && !_pressedBack && _number % kBackEveryMatches == 2) _backDue = true;
  });
  gm->startingThrowable->onCanStop.AddListener([this] {
    if (!_throwPending) return;
    _throw.stopped = true;
    _throw.endFrame = _record.frames;
    if (CanThrowGameManager* m = _gm.get()) {
      if (Throwable* can = m->startingThrowable.get()) _throw.restedAt = can->transform().position();
    }
  });
  if (ThrowableReviveSpot* spot = gm->reviveSpot.get()) {
    spot->OnRevive.AddListener([this] {
      if (_throwPending && !_throw.stopped) {
        _throw.fellOff = true;
        _throw.endFrame = _record.frames;
      }
    });
  }
  gm->onGameCompleteWon.AddListener([this] { _record.outcome = "won"; });
  gm->onGameOverLost.AddListener([this] { _record.outcome = "lost"; });
  gm->onGameTied.AddListener([this] { _record.outcome = "tied"; });
  return true;
}

bool MatchBot::CameraSettledOn(const camera::VirtualCamera* vcam) const {
  const camera::CameraBrain* brain = _brain.get();
  return brain != nullptr && vcam != nullptr && brain->activeVirtualCamera() == vcam && !brain->isBlending();
}

void MatchBot::Drive() {
  CanThrowGameManager* gm = _gm.get();
  if (gm == nullptr) return;
  // The turn of the last throw is over once the launcher holds the can again.
  if (_throwPending && gm->thrower && gm->thrower->IsProvided()) FlushThrow();
  if (_backDue) {
    _backDue = false;
    _pressedBack = true;
    PressBack(_engine);
  }
  if (_popups.Busy()) {
    _popups.Drive();
    _settle = 0;
    return;
  }
  if (!_finger.done()) return;
  if (_cooldown > 0) {
    --_cooldown;
    return;
  }
  if (!gm->HasConcludedRewardsSetup()) {
    DriveSetup();
  } else {
    DrivePlayerThrow();
  }
}

void MatchBot::DriveSetup() {
  CanThrowGameManager* gm = _gm.get();
  touch::FingerSelector* selector = gm->selectPrizeByFinger.get();
  PrizeManager* prizes = PrizeManager::Instance();
  if (selector == nullptr || prizes == nullptr || !selector->gameObject().activeInHierarchy() ||
      !CameraSettledOn(gm->setupCamera.get())) {
    _settle = 0;
    return;
  }
  if (++_settle < kSettleFrames) return;

  std::vector<Prize*> free;
  for (const Ref<Prize>& p : prizes->enabledPrizes) {
    if (p && !p->IsCollected() && !p->gameObject().isDestroying()) free.push_back(p.get());
  }
  std::vector<int> emptySlots;
  for (size_t i = 0; i < _tapes.size(); ++i) {
    const TapeBump* tape = _tapes[i].get();
    if (tape != nullptr && tape->PrizeSlot && !tape->PrizeSlot->PrizePopulated()) emptySlots.push_back(static_cast<int>(i));
  }
  if (free.empty() || emptySlots.empty()) return;
  Prize* prize = free[_rng.Index(free.size())];
  const int slotIndex = emptySlots[_rng.Index(emptySlots.size())];
  const Vector3 slot = _tapes[static_cast<size_t>(slotIndex)]->PrizeSlot->transform().position();

  const touch::TouchPlane* plane = gm->OverTablePlane.get();
  const float planeY = plane != nullptr ? plane->transform().position().y : 0.3f;
  const Vector3 from = prize->transform().position();
  // Up out of the box, along the table's edge to the slot's row, then in over the slot:
  // the prize never crosses another slot on the way.
  const float edgeX = 1.15f;
  const Vector3 points[] = {{from.x, planeY, from.z}, {edgeX, planeY, slot.z}, {slot.x, planeY, slot.z}};
  float length = 0;
  for (size_t i = 1; i < std::size(points); ++i) length += (points[i] - points[i - 1]).magnitude();
  std::vector<Vector2> path;
  for (const Vector3& p : points) path.push_back(ScreenOf(p));
  const int frames = std::max(8, static_cast<int>(std::lround(length * kDragFramesPerMetre)));
  _finger.Press(ScreenOf(from)).MoveAlong(std::span<const Vector2>(path), frames).Hold(kDragHoldFrames).Release();
  _cooldown = 6;
}

void MatchBot::DrivePlayerThrow() {
  CanThrowGameManager* gm = _gm.get();
  CanArrowThrower* thrower = gm->thrower.get();
  touch::FingerSelector* selector = gm->SelectArrowByFinger.get();
  Throwable* can = gm->startingThrowable.get();
  // A pull played out without a release was given up (let go back on the can): aim again.
  if (_pullQueued && !_throwPending && thrower != nullptr && !thrower->IsButtonDown()) _pullQueued = false;
  if (!gm->IsPlayerTurn() || gm->IsCanRolling() || _throwPending || _pullQueued || thrower == nullptr ||
      selector == nullptr || can == nullptr || !selector->gameObject().activeInHierarchy() || !thrower->IsProvided() ||
      can->IsThrown() || !CameraSettledOn(gm->playerGameplayCamera.get())) {
    _settle = 0;
    return;
  }
  if (++_settle < kSettleFrames) return;
  _settle = 0;

  // The target: a tape whose prize still stands, the dearest one half of the time.
  std::vector<std::optional<int32_t>> standing(_tapes.size());
  for (size_t i = 0; i < _tapes.size(); ++i) {
    const TapeBump* tape = _tapes[i].get();
    const Prize* prize = tape != nullptr && tape->PrizeSlot ? tape->PrizeSlot->Prize() : nullptr;
    if (prize != nullptr && !prize->RewardGiven()) standing[i] = prize->Value();
  }
  const bool dearest = _rng.Uniform() < 0.5f;
  const size_t standingCount = static_cast<size_t>(std::count_if(standing.begin(), standing.end(), [](const auto& v) { return v.has_value(); }));
  const int target = PickTargetTape(standing, dearest, dearest ? 0 : _rng.Index(standingCount));
  if (target < 0) return;
  const Vector3 start = can->transform().position();
  const Vector3 aimAt = _tapes[static_cast<size_t>(target)]->transform().position();
  const float distance = aimAt.z - start.z;

  const float yaw = std::atan2(aimAt.x - start.x, distance) / Mathf::Deg2Rad + _rng.Error(3.5f);
  // The can slides to rest, so its distance grows about with the square of the power: an
  // error in power counts twice in where it stops.
  const float power = Mathf::Clamp(PowerForDistance(distance) * (1.0f + _rng.Error(0.22f)), 0.02f, 1.0f);
  const Vector3 direction = Quaternion::AngleAxis(yaw, Vector3::up()) * Vector3::forward();

  // The launcher reads the pull (world units at its screen depth) as a vector of the arrow
  // pivot's parent and throws away from it; the pull lies in the camera's plane.
  const ArrowWorldPanel* panel = thrower->arrowPanel.get();
  if (panel == nullptr) return;
  const Transform* pivotParent = panel->ArrowDirectionTransform()->parent();
  const Quaternion parentRotation = pivotParent != nullptr ? pivotParent->rotation() : Quaternion::identity();
  const Vector3 local = Quaternion::Inverse(parentRotation) * direction;
  const camera::CameraView view = camera::CameraRig::Main().view();
  const Vector3 right = view.rotation * Vector3::right();
  const Vector3 up = view.rotation * Vector3::up();
  // a * right + b * up has x and y of -local (to scale).
  const float det = right.x * up.y - up.x * right.y;
  if (std::fabs(det) < 1e-4f) return;
  float a = (-local.x * up.y + up.x * local.y) / det;
  float b = (right.x * -local.y + local.x * right.y) / det;
  const float ab = std::sqrt(a * a + b * b);
  if (ab < 1e-6f) return;
  const float ratio = RatioForPower(power, thrower->arrowFillEaseType);
  // Never so short that it reads as a finger still on the can.
  const float pullLength = std::max(ratio * thrower->distancePowerScaler, 1.25f * thrower->dragDistanceMinCull);
  a *= pullLength / ab;
  b *= pullLength / ab;

  const Vector2 press = ScreenOf(start);
  Vector3 pressWorld;
  if (!thrower->screenDepth.Convert(press, pressWorld)) return;
  const Vector2 end = ScreenOf(pressWorld + right * a + up * b);
  _aimTape = target;
  _aimPower = power;
  _finger.Press(press).MoveTo(end, kPullFrames).Hold(kPullHoldFrames).Release();
  _pullQueued = true;
  _cooldown = 2;
}

void MatchBot::FlushThrow() {
  if (!_throwPending) return;
  _throwPending = false;
  if (!_settings.printLines) return;
  CanThrowGameManager* gm = _gm.get();
  int32_t won = 0;
  for (int32_t v : _throw.won) won += v;
  char where[96];
  const double seconds = static_cast<double>(_throw.endFrame - _throw.releaseFrame) / 60.0;
  if (_throw.fellOff) {
    std::snprintf(where, sizeof where, "fell off the table after %.1f s", seconds);
  } else if (_throw.stopped) {
    std::snprintf(where, sizeof where, "rested at z %.2f after %.1f s", static_cast<double>(_throw.restedAt.z), seconds);
  } else {
    std::snprintf(where, sizeof where, "was put back");
  }
  char aim[64] = "";
  if (_throw.byPlayer && _throw.targetTape >= 0) {
    std::snprintf(aim, sizeof aim, " aimed at tape %d with power %.2f,", _throw.targetTape + 1,
                  static_cast<double>(_throw.power));
  }
  std::printf("match %d throw %s %d:%s %s, won $%d (you $%d, rival $%d)\n", _number, _throw.byPlayer ? "you" : "rival",
              _throw.index, aim, where, won, gm != nullptr ? gm->playerWealth() : 0, gm != nullptr ? gm->enemyWealth() : 0);
}

void MatchBot::Finish() {
  FlushThrow();
  if (CanThrowGameManager* gm = _gm.get()) {
    _record.playerWealth = gm->playerWealth();
    _record.enemyWealth = gm->enemyWealth();
    _record.playerThrows = gm->playerThrowCount();
    _record.enemyThrows = gm->enemyThrowCount();
  }
  if (CurrencyController* bank = CurrencyController::Instance()) _record.balance = bank->CurrentMoney();
}

// The table's label once it has nothing more to count: concluded, and showing its total.
bool TableSettled(const RewardsTable* table) {
  if (table == nullptr) return true;
  return table->ConcludedDropLock() &&
         (!table->moneyDroppedOnTable || table->ShownTotal() == table->currentMoneyToDisplay());
}

int64_t TableShows(const RewardsTable* table) {
  return table != nullptr ? table->ShownTotal().value_or(-1) : -1;
}

bool MatchBot::TablesSettled() const {
  const CanThrowGameManager* gm = _gm.get();
  return gm == nullptr || (TableSettled(gm->playerRewardTable.get()) && TableSettled(gm->enemyRewardTable.get()));
}

void MatchBot::ReadTables() {
  if (const CanThrowGameManager* gm = _gm.get()) {
    _record.playerTable = TableShows(gm->playerRewardTable.get());
    _record.enemyTable = TableShows(gm->enemyRewardTable.get());
  }
}

void AppendInts(std::ostringstream& out, const std::vector<int32_t>& values) {
  out << '[';
  for (size_t i = 0; i < values.size(); ++i) out << (i ? ", " : "") << values[i];
  out << ']';
}

std::string Quoted(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    if (static_cast<unsigned char>(c) < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      out += buf;
      continue;
    }
    out += c;
  }
  return out + '"';
}

}  // namespace

std::string AutoplayReport::ToJson() const {
  std::ostringstream out;
  out << "{\"matches\": [";
  for (size_t i = 0; i < matches.size(); ++i) {
    const AutoplayMatch& m = matches[i];
    out << (i ? ",\n  " : "\n  ") << "{\"seed\": " << m.seed << ", \"scene\": " << Quoted(m.scene) << ", \"level\": " << m.level
        << ", \"levelAfter\": " << m.levelAfter << ", \"outcome\": " << Quoted(m.outcome);
    if (!m.error.empty()) out << ", \"error\": " << Quoted(m.error);
    out << ", \"playerWealth\": " << m.playerWealth << ", \"enemyWealth\": " << m.enemyWealth
        << ", \"playerThrows\": " << m.playerThrows << ", \"enemyThrows\": " << m.enemyThrows
        << ", \"maxThrowCount\": " << m.maxThrowCount << ", \"placed\": ";
    AppendInts(out, m.placed);
    out << ", \"wonByPlayer\": ";
    AppendInts(out, m.wonByPlayer);
    out << ", \"wonByEnemy\": ";
    AppendInts(out, m.wonByEnemy);
    out << ", \"frames\": " << m.frames << ", \"balance\": " << m.balance << ", \"playerTable\": " << m.playerTable
        << ", \"enemyTable\": " << m.enemyTable << '}';
  }
  out << (matches.empty() ? "" : "\n") << "], \"popups\": [";
  for (size_t i = 0; i < popups.size(); ++i) {
    char times[64];
    std::snprintf(times, sizeof times, "%.3f, \"closed\": %.3f", popups[i].opened, popups[i].closed);
    out << (i ? ",\n  " : "\n  ") << "{\"title\": " << Quoted(popups[i].title) << ", \"opened\": " << times << '}';
  }
  char wall[32];
  std::snprintf(wall, sizeof wall, "%.3f", wallSeconds);
  out << (popups.empty() ? "" : "\n") << "], \"frames\": " << frames << ", \"wallSeconds\": " << wall << "}\n";
  return out.str();
}

// The click on the result, the fade to black and the request: well under three seconds.
constexpr int kFramesToNextScene = 180;

// Where a player clicks the result away: the middle of the result's own button, or of the
// screen when it has none.
Vector2 ResultSkipPoint() {
  if (auto* view = FindObjectOfType<MatchResultView>()) {
    if (auto* button = view->gameObject().GetComponentInChildren<ui::Button>()) {
      if (auto* rect = ui::RectTransform::Of(button->gameObject())) {
        Vector3 corners[4];
        rect->GetWorldCorners(corners);
        return Vector2((corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f);
      }
    }
  }
  return Vector2(render::Screen::width() * 0.5f, render::Screen::height() * 0.5f);
}

// A touch there, down in one frame and lifted in the next, as a thumb on the phone.
template <class Step>
void ClickResultAway(Step& step) {
  const Vector2 at = ResultSkipPoint();
  auto send = [&at](render::PointerEvent::Phase phase) {
    render::PointerEvent e;
    e.phase = phase;
    e.fingerId = 1;
    e.isMouse = false;
    e.position = at;
    e.pressed = phase != render::PointerEvent::Phase::Up;
    render::PointerEvents::Dispatch(e);
  };
  send(render::PointerEvent::Phase::Down);
  if (step()) send(render::PointerEvent::Phase::Up);
}

AutoplayReport RunAutoplay(Engine& engine, const AutoplaySettings& settings, std::string& error) {
  const auto wallStart = std::chrono::steady_clock::now();
  AutoplayReport report;
  PopupBot popups(report.popups, Time::time());
  bool stopped = false;
  auto step = [&] {
    if (settings.stepFrame) {
      stopped = !settings.stepFrame();
    } else {
      engine.Step();
    }
    return !stopped;
  };
  // After the first match the game loop chooses the scene: the bot skips the result as a
  // player's click does, and the next match is played in whatever scene the loop loads.
  bool sequenced = false;
  std::string notLoaded;  // why the loop gave the next match no scene
  for (int k = 0; k < settings.matches && !stopped; ++k) {
    const uint32_t seed = settings.seed + static_cast<uint32_t>(k);
    Random::InitState(seed);
    MatchBot bot(engine, settings, k + 1, seed, popups);
    AutoplayMatch& record = bot.record();
    // A scene the loop asked for loads at the start of the next frame: the moment the
    // first match's LoadSceneNow stands for.
    std::string why = std::move(notLoaded);
    notLoaded.clear();
    if (why.empty() && !sequenced) why = engine.LoadSceneNow(settings.scene);
    if (why.empty()) {
      // The first frame runs creation and first-run hooks: the level is chosen then.
      if (step()) {
        record.scene = engine.activeScene().name();
        bot.CountFrame();
        bot.Connect(why);
        popups.Connect();
      }
    }
    if (why.empty()) {
      while (!bot.ended() && record.frames < settings.frameCap && !stopped) {
        bot.Drive();
        if (step()) bot.CountFrame();
      }
      bot.Finish();
      if (stopped && !bot.ended()) break;  // cut short by the host: not a failed match
      // The result: both rewards tables drop what their side won and count it up; a watcher
      // sees at least framesAfterEnd of it.
      // A popup the end brings (a prize unlocked) is answered before the next match.
      auto showingResult = [&](int f) {
        return f < settings.framesAfterEnd || (f < settings.framesForTables && !bot.TablesSettled()) ||
               (f < kPopupFramesAfterEnd && popups.Busy());
      };
      for (int f = 0; bot.ended() && showingResult(f); ++f) {
        popups.Drive();
        if (!step()) break;
      }
      if (bot.ended()) bot.ReadTables();
      record.levelAfter = LevelsManager::CurrentLevel();
      if (!bot.ended()) why = "no outcome after " + std::to_string(settings.frameCap) + " frames";
    }
    sequenced = false;
    if (why.empty() && k + 1 < settings.matches && !stopped) {
      // Through the window's pointer path, which the UI hears (a synthetic finger reaches
      // the touch layer only).
      ClickResultAway(step);
      for (int f = 0; f < kFramesToNextScene && !engine.sceneLoadPending() && step(); ++f) {
      }
      sequenced = engine.sceneLoadPending();
      if (!sequenced && !stopped) {
        notLoaded = "the game loop loaded no scene within " + std::to_string(kFramesToNextScene) +
                    " frames of the last match's result being clicked away";
      }
    }
    if (!why.empty()) {
      record.outcome = "error";
      record.error = why;
      if (error.empty()) error = "match " + std::to_string(k + 1) + " (seed " + std::to_string(seed) + "): " + why;
    }
    if (settings.printLines) {
      std::printf("match %d (seed %u, level %d): %s, you $%d vs rival $%d, throws %d/%d of %d, %lld frames%s%s\n", k + 1,
                  seed, record.level, record.outcome.c_str(), record.playerWealth, record.enemyWealth,
                  record.playerThrows, record.enemyThrows, record.maxThrowCount, static_cast<long long>(record.frames),
                  record.error.empty() ? "" : ": ", record.error.c_str());
      std::fflush(stdout);
    }
    report.frames += record.frames;
    report.matches.push_back(std::move(record));
  }
  report.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  return report;
}

}  // namespace cantoss::app
