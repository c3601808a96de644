#include "match/rewards/RewardsTable.h"

#include <charconv>
#include <memory>
#include <optional>
#include <string>

#include "match/prizes/Prize.h"
#include "platform/engine/Registration.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/haptics/Haptics.h"
#include "platform/render/TextMesh.h"

namespace cantoss {

namespace {

// The whole number a label shows (spaces around it and a sign allowed), or nullopt when it
// shows something else.
std::optional<int32_t> ShownNumber(const std::string& text) {
  int32_t value = 0;
  const char* first = text.data();
  const char* last = text.data() + text.size();
  while (first < last && *first == ' ') ++first;
  while (last > first && last[-1] == ' ') --last;
  if (first < last && *first == '+') ++first;
  const auto [end, ec] = std::from_chars(first, last, value);
  if (ec != std::errc() || end != last || first == last) return std::nullopt;
  return value;
}

}  // namespace

std::optional<int32_t> RewardsTable::ShownTotal() const {
  const render::TextMesh* label = moneyDroppedOnTable.get();
  return label != nullptr ? ShownNumber(label->text) : std::nullopt;
}

void RewardsTable::Awake() {
  tween::Init();
  if (render::TextMesh* label = moneyDroppedOnTable.get()) {
    // Built once and kept after it completes, so that every landing restarts the same
    // punch from the label's resting scale. Paused: made playing, it would punch the label
    // once as the scene starts, with nothing landed.
    _scaleTween = tween::PunchScale(label->transform(), Vector3(0.125f, 0.125f, 0.125f), 0.3f, 1, 1).SetAutoKill(false);
    _scaleTween.Pause();
  }
}

void RewardsTable::AddPrize(Prize* prize) {
  if (prize == nullptr) return;
  prize->SetTextActive(false);
  _prizes.push_back(Ref<Prize>(prize));
}

void RewardsTable::StartDropItemRoutine() {
  if (_concludedDropLock || _routineStarted) return;
  _routineStarted = true;
  _routine = StartCoroutine(DropRoutine());
}

Routine RewardsTable::DropRoutine() {
  const int count = static_cast<int>(_prizes.size());
  _dropCount = count;
  _landedCount = 0;
  if (count == 0) {
    OnComplete();
    co_return;
  }
  const float step = timeWaitForStuff / static_cast<float>(count);
  for (int i = 0; i < count; ++i) {
    const Ref<Prize> ref = _prizes.front();
    _prizes.pop_front();
    if (Prize* prize = ref.get()) {
      prize->transform().SetParent(nullptr, true);
      prize->ResetScale();
      const Transform* centre = dropCenter.get();
      const Vector3 origin = centre != nullptr ? centre->position() : transform().position();
      const float r1 = Random::value(), r2 = Random::value(), r3 = Random::value();
      prize->transform().SetPosition(
          origin + Vector3(spawnArea.x * (r1 - 0.5f), spawnArea.y * (r2 - 0.5f), spawnArea.z * (r3 - 0.5f)));
      auto id = std::make_shared<ListenerId>(0);
      *id = prize->OnCompleteJob.AddListener([self = Ref<RewardsTable>(this), ref, id] {
        Prize* landed = ref.get();
        if (RewardsTable* table = self.get(); table != nullptr && landed != nullptr) table->OnPrizeLanded(landed);
        if (landed != nullptr) landed->OnCompleteJob.RemoveListener(*id);
      });
      prize->SetPhysicsSimulationState(true);
      prize->ResetColliderTimer();
    } else {
      // A prize destroyed while it waited can never land; counting it keeps the drop from
      // waiting for it forever.
      if (++_landedCount == _dropCount) {
        _concludedDropLock = true;
        OnComplete();
      }
    }
    co_await WaitForSeconds(step);
  }
}

void RewardsTable::OnPrizeLanded(Prize* prize) {
  TweenText(prize->Value());
  haptics::Haptics::Current().Request(haptics::HapticTypes::MediumImpact);
  if (++_landedCount == _dropCount) {
    _concludedDropLock = true;
    OnComplete();
  }
}

void RewardsTable::OnComplete() {
  _concludedDropLock = true;
  OnRewardsDropComplete.Invoke();
}

void RewardsTable::TweenText(int32_t prizeValue) {
  _activeTween.Kill();
  _scaleTween.Restart();
  render::TextMesh* label = moneyDroppedOnTable.get();
  int32_t from = 0;
  if (label != nullptr) {
    if (const std::optional<int32_t> shown = ShownNumber(label->text)) {
      from = *shown;
    } else {
      // Authored wrong (a "$0", an empty text): said once per landing, and the count still
      // runs to the total and the drop concludes.
      Debug::LogError("The money label of " + gameObject().name() + " does not show a whole number: '" +
                      label->text.value() + "'; counting up from 0");
    }
  }
  _currentMoneyToDisplay = static_cast<int32_t>(static_cast<uint32_t>(_currentMoneyToDisplay) + static_cast<uint32_t>(prizeValue));
  if (label == nullptr) return;
  _activeTween = tween::FromTo<int32_t>(from, _currentMoneyToDisplay, 0.35f, [l = Ref<render::TextMesh>(label)](int32_t v) {
                   if (render::TextMesh* text = l.get()) text->SetText(std::to_string(v));
                 }).SetTarget(label);
}

struct RewardsTable::Registration {
  static void Describe(TypeBuilder<RewardsTable>& t) {
    t.Base<Component>();
    t.Field("dropCenter", &RewardsTable::dropCenter);
    t.Field("moneyDroppedOnTable", &RewardsTable::moneyDroppedOnTable);
    t.Field("spawnArea", &RewardsTable::spawnArea);
    t.Field("timeWaitForStuff", &RewardsTable::timeWaitForStuff);
    t.Field("OnRewardsDropComplete", &RewardsTable::OnRewardsDropComplete);
    t.Method("StartDropItemRoutine", &RewardsTable::StartDropItemRoutine);
  }
};

CANTOSS_TYPE(RewardsTable) { RewardsTable::Registration::Describe(t); }

}  // namespace cantoss
