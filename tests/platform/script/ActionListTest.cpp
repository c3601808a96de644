// Action lists: instant and waiting parts, the skip a waiting part yields, branches,
// stopping, triggers, and what happens when an action goes away under a running list.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TestBlocks.h"
#include "platform/engine/Application.h"
#include "platform/script/ActionList.h"
#include "platform/script/EventDispatchManager.h"
#include "platform/script/Trigger.h"
#include "platform/script/VariablesManager.h"
#include "support/EngineFixture.h"

namespace cantoss::script {
namespace {

using testing::FlagCondition;
using testing::TakeJournal;
using Lines = std::vector<std::string>;

// Each test loads a scene from JSON, starts a list with Execute, moves time on with Step or
// StepFrames, and compares the journal the actions leave. A journal line is a label, an "@" and
// the frame it was written in, so one comparison checks both order and timing. TakeJournal hands
// over the lines and empties the journal, so each check sees what happened since the one before.
// Frames count on through a test and do not restart with a new run, which is why later runs show
// higher numbers.
class ActionListTest : public cantoss::testing::EngineTest {
 protected:
  // The base fixture comes first. The journal is then emptied, with its result dropped, so that
  // lines left by an earlier test cannot show up in this one's first comparison.
  void SetUp() override {
    EngineTest::SetUp();
    TakeJournal();
  }
  // Looks the object up by name at each call, so it also works after another scene has been
  // loaded. The name must be in the scene and its object must carry an ActionList, because both
  // results are dereferenced.
  ActionList& List(const std::string& name) {
    GameObject* go = engine().Find(name);
    EXPECT_NE(go, nullptr) << name;
    return *go->GetComponent<ActionList>();
  }
};

// The actions have indices 0 to 5. The condition at index 3 would jump to 5 when false, so
// "onTrue" from index 4 can appear in the journal only if the variable was read as true.
TEST_F(ActionListTest, RunsInstantPartsAtOnceAndMovesByTheYieldOfAWaitingPart) {
  LoadScene(R"({"objects": [{"name": "List", "components": [
    {"type": "LocalVariables", "variables": [{"name": "go", "value": true}]},
    {"type": "ActionList", "actions": [
      {"type": "RecordAction", "label": "first"},
      {"type": "WaitSkipAction", "label": "wait", "frames": 2, "skip": 1},
      {"type": "RecordAction", "label": "skipped"},
      {"type": "ActionConditions",
       "conditions": [{"type": "ConditionVariable", "variable": {"local": "go"}, "value": true}],
       "onFalse": {"kind": "SkipTo", "index": 5}},
      {"type": "RecordAction", "label": "onTrue"},
      {"type": "RecordAction", "label": "last"}]}]}]})");
  // A counter and not a flag, so that a finish callback called twice would fail the check below.
  int finished = 0;
  ASSERT_TRUE(List("List").Execute(nullptr, [&] { ++finished; }));
  // Instant parts run inside Execute, up to the first wait.
  EXPECT_EQ(TakeJournal(), (Lines{"first@0", "wait.start@0"}));
  // Execute has returned while the list stands on the wait at index 1; "first" at index 0 is
  // already done.
  EXPECT_EQ(List("List").currentIndex(), 1);

  // The wait asks for 2 frames, so it ends in frame 2. Nothing after it runs in that same frame.
  engine().StepFrames(2);
  EXPECT_EQ(TakeJournal(), (Lines{"wait.end@2"}));
  // The yield waits its frame; then 1 + 1 moves past "skipped", and the branch holds.
  engine().Step();
  // From the wait at index 1 the list moves on by 2, to the condition at index 3, and passes
  // "skipped" at 2. The rest is instant, so the condition, both records and the finish all fall in
  // frame 3.
  EXPECT_EQ(TakeJournal(), (Lines{"onTrue@3", "last@3"}));
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(List("List").isRunning());
}

// PlainAction stands between two instant records. "a" is written inside Execute at frame 0, and
// "b" has to wait for the next step even though nothing asked for a delay.
TEST_F(ActionListTest, AnActionWithoutPartsOfItsOwnTakesOneFrame) {
  LoadScene(R"({"objects": [{"name": "List", "components": [{"type": "ActionList", "actions": [
    {"type": "RecordAction", "label": "a"}, {"type": "PlainAction"}, {"type": "RecordAction", "label": "b"}]}]}]})");
  List("List").Execute();
  EXPECT_EQ(TakeJournal(), (Lines{"a@0"}));
  engine().Step();
  EXPECT_EQ(TakeJournal(), (Lines{"b@1"}));
}

// Stop is not a finish: the waiting action is told to stop, and neither the onFinish listeners nor
// the callback given to Execute are called.
TEST_F(ActionListTest, StopInTheMiddleStopsTheWaitingActionAndNothingAfterRuns) {
  LoadScene(R"({"objects": [{"name": "List", "components": [{"type": "ActionList", "actions": [
    {"type": "RecordAction", "label": "a"},
    {"type": "WaitSkipAction", "label": "wait", "frames": 100},
    {"type": "RecordAction", "label": "after"}]}]}]})");
  ActionList& list = List("List");
  int finished = 0;
  // The listener and the callback below add to the same counter, so a final 0 shows that neither
  // of them ran.
  list.onFinish.AddListener([&] { ++finished; });
  list.Execute(nullptr, [&] { ++finished; });
  engine().StepFrames(5);
  list.Stop();
  EXPECT_FALSE(list.isRunning());
  // Far more frames than the 100 the wait asked for. A wait still alive after Stop would end in
  // this stretch and let "after" run.
  engine().StepFrames(200);
  EXPECT_EQ(TakeJournal(), (Lines{"a@0", "wait.start@0", "wait.stop@5"}));
  EXPECT_EQ(finished, 0);

  // A stopped list starts over from the top.
  EXPECT_TRUE(list.Execute());
  // 5 frames before the stop and 200 after it make 205. The journal shows "a" again, so the new
  // run began at index 0 and not at the wait where the old one was stopped.
  EXPECT_EQ(TakeJournal(), (Lines{"a@205", "wait.start@205"}));
  // and a running one refuses a second start.
  EXPECT_FALSE(list.Execute());
}

// Deactivation has the same effect as Stop, and at once: the list is no longer running before
// another frame is stepped, and the wait's stop is written in frame 1, the frame of the SetActive
// call.
TEST_F(ActionListTest, DeactivatingTheListObjectStopsTheRun) {
  LoadScene(R"({"objects": [{"name": "List", "components": [{"type": "ActionList", "actions": [
    {"type": "WaitSkipAction", "label": "wait", "frames": 10}, {"type": "RecordAction", "label": "after"}]}]}]})");
  ActionList& list = List("List");
  list.Execute();
  engine().Step();
  list.gameObject().SetActive(false);
  EXPECT_FALSE(list.isRunning());
  engine().StepFrames(20);
  EXPECT_EQ(TakeJournal(), (Lines{"wait.start@0", "wait.stop@1"}));
}

// The list refers to an action on another object through "@other", so that action can be destroyed
// while the list and its own object live on.
TEST_F(ActionListTest, DestroyingTheRunningActionEndsTheRunSafely) {
  LoadScene(R"({"objects": [
    {"id": "other", "name": "Other", "components": [{"type": "WaitSkipAction", "label": "far", "frames": 50}]},
    {"name": "List", "components": [{"type": "ActionList", "actions": [
      "@other", {"type": "RecordAction", "label": "after"}]}]}]})");
  ActionList& list = List("List");
  list.Execute();
  engine().StepFrames(3);
  Destroy(engine().Find("Other"));
  // The wait had 47 of its 50 frames left, so 60 more would have brought its end if it had
  // survived. The journal holds neither an end nor a stop for it, and "after" does not run: the
  // list ends instead of moving on to the next action.
  engine().StepFrames(60);
  EXPECT_FALSE(list.isRunning());
  EXPECT_EQ(TakeJournal(), (Lines{"far.start@0"}));
}

// All cases share one list: the condition at index 0, "b1" at 1 and "b2" at 2. A SkipTo index of 2
// therefore leaves out "b1" alone.
TEST_F(ActionListTest, BranchesFollowTheirKind) {
  struct Case {
    const char* name;
    bool flag;
    // Raw JSON text, pasted into the ActionConditions object after its "conditions" member. Empty
    // means that neither branch is given and the defaults apply.
    const char* branches;  // the onTrue / onFalse members
    // Labels in order, each with "@0", because the frame numbers are levelled before the
    // comparison.
    Lines journal;         // after the run
  };
  const Case cases[] = {
      {"true continues", true, R"("onTrue": {"kind": "Continue"})", {"b1@0", "b2@0"}},
      {"false stops by default", false, "", {}},
      {"false skips ahead", false, R"("onFalse": {"kind": "SkipTo", "index": 2})", {"b2@0"}},
      {"true runs another list and ends", true, R"("onTrue": {"kind": "RunList", "list": "@other"})", {"o@0"}},
      {"false may continue", false, R"("onFalse": {"kind": "Continue"})", {"b1@0", "b2@0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The separator is added only when a branch follows. With empty branches it would leave a
    // trailing comma, which JSON does not allow.
    const std::string comma = *c.branches != '\0' ? ", " : "";
    LoadScene(std::string(R"({"objects": [
      {"id": "other", "name": "Other", "components": [{"type": "ActionList", "actions": [
        {"type": "RecordAction", "label": "o"}]}]},
      {"name": "List", "components": [{"type": "ActionList", "actions": [
        {"type": "ActionConditions", "conditions": [{"type": "FlagCondition", "flag": )") +
              (c.flag ? "true" : "false") + "}]" + comma + c.branches + R"(},
        {"type": "RecordAction", "label": "b1"}, {"type": "RecordAction", "label": "b2"}]}]}]})");
    // Drops anything written up to this point, so the comparison sees this case's run alone.
    TakeJournal();
    bool finished = false;
    List("List").Execute(nullptr, [&] { finished = true; });
    engine().StepFrames(3);
    // This holds for every case, the default stop included. A list that a branch ends counts as
    // finished and calls back, unlike one ended from outside by Stop.
    EXPECT_TRUE(finished);
    Lines got = TakeJournal();
    // The cases run one after another on the same engine, each stepping 3 frames, so the real
    // numbers differ from case to case. Cutting at the "@" and adding "@0" keeps the comparison to
    // labels and order.
    for (auto& line : got) line = line.substr(0, line.find('@')) + "@0";  // frames aside
    EXPECT_EQ(got, c.journal);
  }
}

// The false branch jumps to index 0, its own condition. If such a jump were taken at once, Execute
// would never return; it gives up the frame instead, so the list checks again in the next one.
TEST_F(ActionListTest, AJumpBackPollsOncePerFrame) {
  VariablesManager::DeclareGlobal({"ready", VariableType::Bool, false, false});
  LoadScene(R"({"objects": [{"name": "List", "components": [{"type": "ActionList", "actions": [
    {"type": "ActionConditions",
     "conditions": [{"type": "ConditionVariable", "variable": "ready", "value": true}],
     "onFalse": {"kind": "SkipTo", "index": 0}},
    {"type": "RecordAction", "label": "ready"}]}]}]})");
  List("List").Execute();
  engine().StepFrames(4);
  EXPECT_TRUE(TakeJournal().empty());
  VariablesManager::SetGlobal("ready", true);
  engine().Step();
  // Four frames passed with the variable false. The change is made between steps and noticed by
  // the check in frame 5.
  EXPECT_EQ(TakeJournal(), (Lines{"ready@5"}));
}

TEST_F(ActionListTest, AWaitForAVariableHoldsTheListUntilItCompares) {
  VariablesManager::DeclareGlobal({"score", VariableType::Int, int32_t{0}, false});
  LoadScene(R"({"objects": [{"name": "List", "components": [{"type": "ActionList", "actions": [
    {"type": "ActionWaitUntilVariable", "variable": "score", "comparison": "GreaterOrEqual", "value": 5},
    {"type": "RecordAction", "label": "five"}]}]}]})");
  List("List").Execute();
  // One short of the 5 that GreaterOrEqual needs, so the list must still be waiting after three
  // more frames.
  VariablesManager::SetGlobal("score", int32_t{4});
  engine().StepFrames(3);
  EXPECT_TRUE(TakeJournal().empty());
  VariablesManager::SetGlobal("score", int32_t{6});
  engine().Step();
  // 6 passes the comparison without being equal to 5. Three frames of waiting and one step give
  // frame 4.
  EXPECT_EQ(TakeJournal(), (Lines{"five@4"}));
  // Already true: no wait at all.
  List("List").Execute();
  // No step lies between this Execute and the check, so the frame is still 4 and the record was
  // written inside Execute.
  EXPECT_EQ(TakeJournal(), (Lines{"five@4"}));
}

// A Trigger starts the ActionList on its own object. With no "on" given it fires at scene start;
// with NamedEvent it fires when that event is dispatched and its "conditions" hold.
TEST_F(ActionListTest, TriggersStartListsAtSceneStartAndOnNamedEventsForTheSender) {
  LoadScene(R"({"objects": [
    {"name": "AtStart", "components": [{"type": "Trigger"},
      {"type": "ActionList", "actions": [{"type": "RecordAction", "label": "start"}]}]},
    {"id": "onEvent", "name": "OnEvent", "components": [
      {"type": "Trigger", "on": "NamedEvent", "eventName": "ping", "conditions": "@gate"},
      {"type": "ActionList", "actions": [{"type": "RecordAction", "label": "ping"},
        {"type": "ActionDispatchEvent", "eventName": "pong"}]}]},
    {"id": "gate", "name": "Gate", "components": [{"type": "ConditionList", "conditions": [
      {"type": "FlagCondition", "flag": true}]}]},
    {"name": "Sender"}]})");
  EXPECT_TRUE(TakeJournal().empty());  // nothing before the first frame's Start
  engine().Step();
  EXPECT_EQ(TakeJournal(), (Lines{"start@1"}));

  GameObject* sender = engine().Find("Sender");
  GameObject* ranFor = nullptr;
  // Subscribed before "ping" goes out, because the list dispatches "pong" within that same call.
  // The sender that arrives here is the one the list ran for.
  EventDispatchManager::Subscribe("pong", [&](GameObject* s) { ranFor = s; });
  EventDispatchManager::Dispatch("ping", sender);
  // No frame is stepped after the dispatch: the trigger and its instant actions run inside
  // Dispatch itself.
  EXPECT_EQ(TakeJournal(), (Lines{"ping@1"}));
  EXPECT_EQ(ranFor, sender);  // the list ran for the event's sender
  // The condition is read when the event comes, not when the scene is loaded, so changing the flag
  // on the live component is enough to close the gate.
  engine().Find("Gate")->GetComponent<FlagCondition>()->flag = false;
  EventDispatchManager::Dispatch("ping", sender);
  EXPECT_TRUE(TakeJournal().empty());

  // A disabled trigger hears nothing.
  engine().Find("Gate")->GetComponent<FlagCondition>()->flag = true;
  // The gate is opened again first, so that the silence below can come only from the disabled
  // trigger.
  engine().Find("OnEvent")->GetComponent<Trigger>()->SetEnabled(false);
  EventDispatchManager::Dispatch("ping", sender);
  EXPECT_TRUE(TakeJournal().empty());
}

// ActionRunList keeps the outer list waiting while the inner one runs, and a stop of the outer
// list is passed on to the inner one.
TEST_F(ActionListTest, RunListWaitsForTheOtherListAndStopsItWhenStopped) {
  LoadScene(R"({"objects": [
    {"id": "inner", "name": "Inner", "components": [{"type": "ActionList", "actions": [
      {"type": "WaitSkipAction", "label": "inner", "frames": 3}]}]},
    {"name": "Outer", "components": [{"type": "ActionList", "actions": [
      {"type": "ActionRunList", "list": "@inner"}, {"type": "RecordAction", "label": "after"}]}]}]})");
  List("Outer").Execute();
  engine().StepFrames(6);
  // The inner run ends in frame 4 (after its yield's frame), behind the outer list's wait
  // in that frame's routine phase: the outer list sees it one frame later.
  EXPECT_EQ(TakeJournal(), (Lines{"inner.start@0", "inner.end@3", "after@5"}));

  List("Outer").Execute();
  engine().Step();
  List("Outer").Stop();
  EXPECT_FALSE(List("Inner").isRunning());
  // The second run starts in frame 6, where the first stretch ended, and is stopped one step
  // later. The inner wait writes its stop and the outer "after" is not reached.
  EXPECT_EQ(TakeJournal(), (Lines{"inner.start@6", "inner.stop@7"}));
}

TEST_F(ActionListTest, AListTemplateRunsAsACopyThatGoesWhenItFinishes) {
  const std::filesystem::path assets = std::filesystem::path(dataDir().path()) / "assets";
  std::filesystem::create_directories(assets / "lists");
  // The stream is a temporary, destroyed at the end of this statement. That flushes and closes the
  // file before the list reads it.
  std::ofstream(assets / "lists/cheer.json") << R"({"name": "Cheer", "components": [{"type": "ActionList", "actions": [
    {"type": "RecordAction", "label": "cheer"}, {"type": "WaitSkipAction", "label": "hold", "frames": 2}]}]})";
  // Makes the "lists/cheer.json" named in the scene resolve inside this test's own data directory.
  Application::SetAssetsPath(assets.string());
  LoadScene(R"({"objects": [{"name": "List", "components": [{"type": "ActionList", "actions": [
    {"type": "ActionRunList", "listTemplate": "lists/cheer.json"}, {"type": "RecordAction", "label": "after"}]}]}]})");
  List("List").Execute();
  // The copy is made inside Execute and can be found under the name its template gives.
  EXPECT_NE(engine().Find("Cheer"), nullptr);
  engine().StepFrames(6);
  EXPECT_EQ(engine().Find("Cheer"), nullptr);
  // The copy's wait ends in frame 2 and its yield takes frame 3. The outer list goes on in frame
  // 4, by which time the copy has finished its work.
  EXPECT_EQ(TakeJournal(), (Lines{"cheer@0", "hold.start@0", "hold.end@2", "after@4"}));
}

TEST_F(ActionListTest, GeneralActionsSetVariablesObjectsAndCallMethods) {
  VariablesManager::DeclareGlobal({"count", VariableType::Int, int32_t{1}, false});
  LoadScene(R"({"objects": [
    {"id": "door", "name": "Door", "components": [{"type": "Trigger", "on": "Manual"},
      {"type": "ActionList", "actions": [{"type": "RecordAction", "label": "fired"}]}]},
    {"id": "lamp", "name": "Lamp", "active": true},
    {"name": "List", "components": [{"type": "ActionList", "actions": [
      {"type": "ActionSetVariable", "variable": "count", "value": 2.5, "operation": "Add"},
      {"type": "ActionSetActive", "object": "@lamp", "active": false},
      {"type": "ActionCallMethod", "object": "@door", "component": "Trigger", "method": "Fire"},
      {"type": "ActionDispatchEvent", "eventName": "done"}]}]}]})");
  GameObject* sender = nullptr;
  EventDispatchManager::Subscribe("done", [&](GameObject* s) { sender = s; });
  GameObject* lamp = engine().Find("Lamp");
  List("List").Execute();
  // The door's trigger is Manual, so "fired" can come only from ActionCallMethod invoking Fire. It
  // happens in frame 0, inside Execute.
  EXPECT_EQ(TakeJournal(), (Lines{"fired@0"}));
  // The sum is rounded, not the operand: 3.5 becomes 4, while rounding 2.5 first would give 2 and
  // a total of 3.
  EXPECT_EQ(VariablesManager::GetGlobal("count"), VariableValue(int32_t{4}));  // 1 + 2.5 rounds to even
  EXPECT_FALSE(lamp->activeSelf());
  EXPECT_EQ(sender, engine().Find("List"));  // the list's own object when nobody else started it
}

}  // namespace
}  // namespace cantoss::script
