#pragma once
// ActionMoveCharacter: walks a character (the player by default) to a marker. With
// waitUntilArrives the list goes on in the frame the character arrives (the match's lists
// dispatch "onCharacterReachMarker" right after); stopping the list then stops the walk.
// A missing character or marker is skipped.
#include "platform/script/Action.h"
#include "platform/script/Targets.h"

namespace cantoss::script {

class Marker;

class ActionMoveCharacter final : public Action {
 public:
  TargetCharacter character{TargetKind::Player};
  Ref<Marker> marker;
  bool waitUntilArrives = true;

  bool InstantExecute(GameObject* target, const ActionSequence& actions, int index) override;
  Routine Execute(Ref<GameObject> target, ActionSequence actions, int index) override;
  void Stop() override;

 private:
  Ref<Character> _moving;
  uint64_t _move = 0;
};

}  // namespace cantoss::script
