#pragma once
// RewardsTable: one side's pile of won prizes. During play the match controller queues
// each prize that side wins (AddPrize: its label hidden, it stays in its slot); when scene
// wiring calls StartDropItemRoutine, the queued prizes are released one after another over
// timeWaitForStuff seconds at random points of a box around dropCenter and fall onto the
// table. As each lands (or its landing timer runs out) the money label counts up by its
// value; when the last has landed the drop is concluded and OnRewardsDropComplete raised.
//
//   collecting -> dropping (routine running) -> concluded (ConcludedDropLock)
// A table drops once; prizes queued after the drop began are never dropped.
#include <cstdint>
#include <deque>
#include <optional>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Transform.h"
#include "platform/math/Math.h"
#include "platform/tween/Tween.h"

namespace cantoss {

class Prize;
}  // namespace cantoss

namespace cantoss::render {
class TextMesh;
}  // namespace cantoss::render

namespace cantoss {

class RewardsTable : public Component {
 public:
  // Centre of the drop box.
  Ref<Transform> dropCenter;
  // World-space label with the running total of landed prizes; it must show a whole
  // number to begin with (normally "0").
  Ref<render::TextMesh> moneyDroppedOnTable;
  // Size of the drop box in metres.
  Vector3 spawnArea;
  // Seconds over which the queued prizes are released, evenly spaced.
  float timeWaitForStuff = 1.5f;
  // Raised when every dropped prize has landed.
  Event<> OnRewardsDropComplete;

  bool ConcludedDropLock() const { return _concludedDropLock; }
  // Won prizes not yet dropped, in the order won.
  const std::deque<Ref<Prize>>& prizes() const { return _prizes; }
  int32_t currentMoneyToDisplay() const { return _currentMoneyToDisplay; }
  // The whole number moneyDroppedOnTable shows (spaces around it and a sign allowed), or
  // nullopt without a label or when it shows something else.
  std::optional<int32_t> ShownTotal() const;

  void AddPrize(Prize* prize);
  // Starts the drop; nothing once a drop has started or concluded.
  void StartDropItemRoutine();

  struct Registration;

 public:
  void Awake() override;

 private:
  Routine DropRoutine();
  void OnPrizeLanded(Prize* prize);
  void OnComplete();
  void TweenText(int32_t prizeValue);

  std::deque<Ref<Prize>> _prizes;
  bool _concludedDropLock = false;
  int32_t _currentMoneyToDisplay = 0;
  tween::Tween _activeTween;
  RoutineHandle _routine;
  bool _routineStarted = false;
  tween::Tween _scaleTween;
  int _dropCount = 0;
  int _landedCount = 0;
};

}  // namespace cantoss
