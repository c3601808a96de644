// Malformed action lists fail to load as a whole, naming the file, the entry and the fault.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestBlocks.h"
#include <nlohmann/json.hpp>

#include "platform/engine/Resources.h"
#include "support/EngineFixture.h"

namespace cantoss::script {
namespace {

// Scenes and templates with one fault each are loaded, and the tests check both the message and
// that no object is left behind. A scene load returns its error as text, while a template with a
// fault gives a null object and writes the message to the log. The text leads from the file name
// through object, component and field to the index of the faulty entry.
class ListLoadErrorsTest : public cantoss::testing::EngineTest {};

TEST_F(ListLoadErrorsTest, EachFaultIsReportedWithItsPlace) {
  struct Case {
    const char* fault;
    const char* actions;                 // the list's "actions"
    // Fragments, each of which must occur somewhere in the text. They need not be the whole
    // message.
    std::vector<std::string> mentions;   // in the error text, besides the file name
  };
  // Indices in the messages count from 0. In the branch case with index 9 the list has two
  // actions, so the valid targets are 0 and 1. Several faults need more than a look at the JSON's
  // shape: the branch target, the method name and the argument are checked against the list or the
  // registered component, before anything runs.
  const Case cases[] = {
      {"unknown action type", R"([{"type": "RecordAction"}, {"type": "NoSuchAction"}])",
       {"\"List\" > ActionList > actions: [1]: unknown action type \"NoSuchAction\""}},
      {"a component that is not an action", R"([{"type": "Marker"}])", {"actions: [0]: \"Marker\" is not an action"}},
      {"a branch index past the end",
       R"([{"type": "ActionConditions", "onFalse": {"kind": "SkipTo", "index": 9}}, {"type": "RecordAction"}])",
       {"actions: [0]: onFalse: index 9 is outside the list (actions 0 to 1)"}},
      {"a negative branch index", R"([{"type": "ActionConditions", "onTrue": {"kind": "SkipTo", "index": -1}}])",
       {"[0]: onTrue: index -1 is outside the list"}},
      {"a RunList branch without a list", R"([{"type": "ActionConditions", "onTrue": {"kind": "RunList"}}])",
       {"needs a \"list\""}},
      {"an unknown branch kind", R"([{"type": "ActionConditions", "onTrue": {"kind": "Jump"}}])",
       {"[0] ActionConditions > onTrue: kind: unknown member \"Jump\""}},
      {"an unknown condition type", R"([{"type": "ActionConditions", "conditions": [{"type": "Nope"}]}])",
       {"[0] ActionConditions > conditions: [0]: unknown condition type \"Nope\""}},
      {"an unknown field", R"([{"type": "ActionWait", "secs": 1}])", {"[0] ActionWait > unknown field \"secs\""}},
      {"a bad number property", R"([{"type": "ActionWait", "seconds": [1]}])",
       {"[0] ActionWait > seconds: expected a number or a variable"}},
      {"a bad variable reference", R"([{"type": "ActionSetVariable", "variable": {"global": "a", "local": "b"}}])",
       {"variable: a variable is either"}},
      {"an unset variable", R"([{"type": "ActionSetVariable", "value": 1}])", {"[0]: variable: no variable named"}},
      {"a method nobody registers",
       R"([{"type": "ActionCallMethod", "component": "ActionList", "method": "Fly"}])",
       {"[0]: method: ActionList registers no method \"Fly\""}},
      {"an argument the method cannot take",
       R"([{"type": "ActionCallMethod", "component": "ActionList", "method": "Stop", "argument": 3}])",
       {"[0]: argument: does not fit ActionList.Stop"}},
      {"a reference to no object", R"(["@nowhere"])", {"actions[0]: no object with id \"nowhere\""}},
      {"an entry that is neither", R"([42])", {"[0]: an action is {\"type\": name, fields...}"}},
      {"not a list", R"({"type": "ActionWait"})", {"expected a list of actions"}},
      {"an event with no name", R"([{"type": "ActionDispatchEvent"}])", {"[0]: eventName: empty"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    // Taken anew for each case, so that every load is compared with the state just before it.
    const size_t objectsBefore = engine().objects().size();
    // "Keep" is valid and stands before the faulty object. If objects were made one by one as they
    // are read, it would be left over and the count below would show it.
    const std::string scene = std::string(R"({"objects": [{"name": "Keep"}, {"name": "List", "components": [
      {"type": "ActionList", "actions": )") + c.actions + "}]}]}";
    // The JSON comes from memory; the second argument is the name that the error text reports as
    // the file.
    const std::string error = engine().LoadSceneFromJson(scene, "lists/bad.json");
    // Searching backwards from position 0 can match only at the very start, so 0 means that the
    // text begins with the file name.
    EXPECT_EQ(error.rfind("lists/bad.json: ", 0), 0u) << error;
    for (const std::string& m : c.mentions) EXPECT_NE(error.find(m), std::string::npos) << error;
    EXPECT_EQ(engine().objects().size(), objectsBefore);  // nothing was built half-way
  }
}

// The list has a single action, so 0 is the only valid target and index 3 lies past the end.
TEST_F(ListLoadErrorsTest, AListTemplateWithAFaultMakesNothing) {
  const std::string bad = R"({"name": "Lists", "components": [{"type": "ActionList", "actions": [
    {"type": "ActionConditions", "onFalse": {"kind": "SkipTo", "index": 3}}]}]})";
  // Built straight from parsed JSON, so no file is read and the path serves as the name in the
  // message. The JSON itself is well formed; the fault comes out when the template is
  // instantiated.
  Template t("lists/broken.json", std::make_shared<const nlohmann::json>(nlohmann::json::parse(bad)));
  const size_t before = engine().objects().size();
  EXPECT_EQ(Instantiate(t), nullptr);
  EXPECT_EQ(engine().objects().size(), before);
  // Instantiate has no error text to return, so the place and the fault are looked for in the log.
  EXPECT_TRUE(log().Contains("lists/broken.json: \"Lists\" > ActionList > actions: [0]: onFalse: index 3"));
}

}  // namespace
}  // namespace cantoss::script
