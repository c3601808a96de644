#pragma once
// Actions and conditions made for the tests: each notes what happens to it in a journal,
// with the frame it happened in ("label@frame").
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/script/Action.h"
#include "platform/script/CharacterAnimation.h"
#include "platform/script/Condition.h"

namespace cantoss::script::testing {

std::vector<std::string>& Journal();
// "label@<current frame>" into the journal.
void Note(const std::string& label);
std::vector<std::string> TakeJournal();

// Instant: notes its label and finishes.
class RecordAction final : public Action {
 public:
  std::string label = "?";
  bool InstantExecute(GameObject* target, const ActionSequence& actions, int index) override;
};

// Waiting: notes "<label>.start", waits `frames` frames, notes "<label>.end", then yields
// `skip` (which waits the one frame a yield waits). Stop() notes "<label>.stop".
class WaitSkipAction final : public Action {
 public:
  std::string label = "?";
  int frames = 1;
  int skip = 0;
  Routine Execute(Ref<GameObject> target, ActionSequence actions, int index) override;
  void Stop() override;
};

// Overrides nothing: the package's default parts (one frame).
class PlainAction final : public Action {};

// Holds when its flag is set; counts how often it was asked.
class FlagCondition final : public Condition {
 public:
  bool flag = false;
  int checks = 0;
  bool Check(GameObject*) override {
    ++checks;
    return flag;
  }
};

// An animator stand-in: notes every call it gets.
class FakeAnimation final : public Component, public CharacterAnimation {
 public:
  void SetState(const CharacterStateRequest& r) override;
  void ResetState(int layer, float transitionSeconds) override;
  void CrossFadeGesture(Object*, Object*, float, float, float) override { Note("gesture"); }
  void StopGesture(float) override { Note("stopGesture"); }
  float ClipLength(const Object*) const override { return 0.0f; }
  void SetLocomotion(float unitsPerSecond) override { lastLocomotion = unitsPerSecond; }
  float lastLocomotion = -1.0f;
};

}  // namespace cantoss::script::testing
