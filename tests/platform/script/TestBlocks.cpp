/*
 * Implements the test blocks and registers them and their fields under the names scene data uses.
 * Whatever a block does goes through Note into one shared journal, which a test empties with
 * TakeJournal and compares.
 */
#include "TestBlocks.h"

#include "platform/script/ScriptCodecs.h"

namespace cantoss::script::testing {

std::vector<std::string>& Journal() {
  static std::vector<std::string> journal;
  return journal;
}

void Note(const std::string& label) {
  // The frame number comes from the current engine, so an Engine must exist when a block notes
  // something.
  Journal().push_back(label + "@" + std::to_string(Engine::Current().clock().frameCount));
}

std::vector<std::string> TakeJournal() {
  std::vector<std::string> out;
  // The swap leaves the shared journal empty, so the next take returns just what came after.
  out.swap(Journal());
  return out;
}

bool RecordAction::InstantExecute(GameObject*, const ActionSequence&, int) {
  Note(label);
  return true;
}

Routine WaitSkipAction::Execute(Ref<GameObject>, ActionSequence, int) {
  Note(label + ".start");
  // With frames at 0 or below the loop is skipped, and start and end carry the same frame.
  for (int i = 0; i < frames; ++i) co_await NextFrame();
  Note(label + ".end");
  co_yield skip;
}

void WaitSkipAction::Stop() { Note(label + ".stop"); }

void FakeAnimation::SetState(const CharacterStateRequest& r) {
  // The cast cuts the fraction off: a speed of 1.9 is noted as 1.
  Note("state " + r.stateName + " layer " + std::to_string(r.layer) + " speed " + std::to_string(static_cast<int>(r.speed)));
}

void FakeAnimation::ResetState(int layer, float) { Note("reset layer " + std::to_string(layer)); }

CANTOSS_TYPE(RecordAction) {
  t.Base<Action>();
  t.Field("label", &RecordAction::label);
}

CANTOSS_TYPE(WaitSkipAction) {
  t.Base<Action>();
  t.Field("label", &WaitSkipAction::label);
  t.Field("frames", &WaitSkipAction::frames);
  t.Field("skip", &WaitSkipAction::skip);
}

CANTOSS_TYPE(PlainAction) { t.Base<Action>(); }

CANTOSS_TYPE(FlagCondition) {
  t.Base<Condition>();
  t.Field("flag", &FlagCondition::flag);
}

CANTOSS_TYPE(FakeAnimation) { t.Base<Component>(); }

}  // namespace cantoss::script::testing
