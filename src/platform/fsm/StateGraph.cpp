/*
 * Reads a state graph from JSON and stops at the first thing that does not fit, with an error text
 * that tells where. Parse hands each root member to its registered field; "states" goes to the
 * StateList codec, which works down through states, transitions and conditions to ReadBlock, where
 * blocks are loaded or made. Target names become indexes once the whole list is read, and the
 * initial state is checked in a deferred step after the last field. The readers return an empty
 * string for success.
 */
#include "platform/fsm/StateGraph.h"

#include <initializer_list>

#include "platform/engine/FieldCodec.h"
#include "platform/engine/Json.h"
#include "platform/fsm/StateActionSO.h"
#include "platform/fsm/StateConditionSO.h"

namespace cantoss {

using nlohmann::json;

// Declared ahead of the registration at the end, which needs this codec for "states": an explicit
// specialisation must be declared before its first use.
template <>
struct FieldCodec<fsm::StateList> {
  static std::string Read(const json& j, fsm::StateList& v, LoadContext& ctx);
};

namespace {

std::string Short(const json& j) {
  std::string s = j.dump();
  // A dump of 61 bytes or more becomes 57 bytes and three dots, 60 in all; one of exactly 60 stays
  // whole.
  return s.size() > 60 ? s.substr(0, 57) + "..." : s;
}

std::string Quote(const std::string& s) { return "\"" + s + "\""; }

std::string CheckMembers(const json& j, std::initializer_list<const char*> allowed) {
  for (const auto& [key, _] : j.items()) {
    bool known = false;
    for (const char* a : allowed) known = known || key == a;
    if (!known) return "unknown member " + Quote(key);
  }
  return {};
}

// One block: inline ({"type": ..., settings}) or the path of an asset file. Inline blocks
// are owned by the graph.
template <class T>
std::string ReadBlock(const json& j, const char* noun, LoadContext& ctx, fsm::StateList& list, const T*& out) {
  const TypeInfo* base = TypeRegistry::Get().Find(typeid(T));
  if (base == nullptr) return std::string("the ") + noun + " base type is not registered";
  if (j.is_string()) {
    std::string error;
    DataAsset* asset = Resources::LoadAsset(j.get<std::string>(), base, &error);
    if (asset == nullptr) return error;
    // The loaded asset is only pointed to; nothing is added to ownedBlocks on this path.
    out = dynamic_cast<const T*>(asset);
    return out != nullptr ? "" : Quote(j.get<std::string>()) + " is not " + noun;
  }
  if (!j.is_object() || !j.contains("type") || !j["type"].is_string()) {
    return std::string("expected ") + noun + " ({\"type\": name, settings...} or an asset path), got " + Short(j);
  }
  const std::string typeName = j["type"].get<std::string>();
  const TypeInfo* type = TypeRegistry::Get().Find(typeName);
  if (type == nullptr || type->kind != TypeInfo::Kind::Asset) return "unknown block type " + Quote(typeName);
  if (!type->IsA(*base)) return Quote(typeName) + " is not " + noun;
  if (!type->createAsset) return Quote(typeName) + " cannot be made (abstract type?)";
  std::unique_ptr<Object> made = type->createAsset();
  auto* asset = dynamic_cast<DataAsset*>(made.get());
  T* block = dynamic_cast<T*>(asset);
  if (block == nullptr) return Quote(typeName) + " is not " + noun;
  // Ownership leaves made only after the casts have succeeded, so an object of the wrong kind is
  // destroyed with it. The list owns the block before its settings are read, so a failing setting
  // does not leak it.
  made.release();
  list.ownedBlocks.emplace_back(asset);
  asset->SetName(typeName);
  for (const auto& [key, value] : j.items()) {
    if (key == "type") continue;
    const FieldInfo* f = type->FindField(key);
    if (f == nullptr) return typeName + ": unknown field " + Quote(key);
    // A null keeps the value the new block was created with. The name is looked up first, so a
    // null under an unknown name is still an error.
    if (value.is_null()) continue;
    std::string e;
    {
      auto field = ctx.Enter(key);
      // Converted to Object* first, as in Parse: read takes a void*, which carries no type to
      // adjust the address by.
      e = f->read(static_cast<Object*>(asset), value, ctx);
    }
    if (!e.empty()) return typeName + " > " + key + ": " + e;
  }
  out = block;
  return {};
}

std::string ReadUsage(const json& j, LoadContext& ctx, fsm::StateList& list, fsm::ConditionUsage& usage) {
  // An object with a "condition" member is taken as the wrapper, as in {"condition": "path",
  // "expected": false}; anything else is the block itself. A block with a setting called
  // "condition" therefore has to be written inside a wrapper.
  if (j.is_object() && j.contains("condition")) {
    if (std::string e = CheckMembers(j, {"condition", "expected"}); !e.empty()) return e;
    if (auto it = j.find("expected"); it != j.end()) {
      if (!it->is_boolean()) return "expected: true or false";
      usage.expectedResult = it->get<bool>();
    }
    return ReadBlock<fsm::StateConditionSO>(j["condition"], "a condition", ctx, list, usage.condition);
  }
  return ReadBlock<fsm::StateConditionSO>(j, "a condition", ctx, list, usage.condition);
}

std::string ReadTransition(const json& j, LoadContext& ctx, fsm::StateList& list, fsm::TransitionDefinition& t) {
  if (!j.is_object()) return "a transition is {\"to\": state, \"conditions\": [...]}, got " + Short(j);
  if (std::string e = CheckMembers(j, {"to", "conditions"}); !e.empty()) return e;
  if (!j.contains("to") || !j["to"].is_string()) return "a transition needs \"to\": the name of a state";
  // Only the name is kept here, since the target may stand further down the list; the codec fills
  // toState later.
  t.to = j["to"].get<std::string>();
  if (auto it = j.find("conditions"); it != j.end()) {
    if (!it->is_array()) return "conditions: expected a list";
    t.conditions.resize(it->size());
    for (size_t i = 0; i < it->size(); ++i) {
      const std::string at = "conditions[" + std::to_string(i) + "]";
      std::string e = ctx.Within(at, [&] { return ReadUsage((*it)[i], ctx, list, t.conditions[i]); });
      if (!e.empty()) return at + ": " + e;
    }
  }
  return {};
}

std::string ReadState(const json& j, LoadContext& ctx, fsm::StateList& list, fsm::StateDefinition& s) {
  if (!j.is_object()) return "a state is {\"name\", \"actions\", \"transitions\"}, got " + Short(j);
  if (std::string e = CheckMembers(j, {"name", "actions", "transitions"}); !e.empty()) return e;
  if (!j.contains("name") || !j["name"].is_string() || j["name"].get<std::string>().empty()) {
    return "a state needs a \"name\"";
  }
  s.name = j["name"].get<std::string>();
  const std::string at = Quote(s.name) + " > ";
  if (auto it = j.find("actions"); it != j.end()) {
    if (!it->is_array()) return at + "actions: expected a list";
    s.actions.resize(it->size());
    for (size_t i = 0; i < it->size(); ++i) {
      const std::string where = "actions[" + std::to_string(i) + "]";
      std::string e = ctx.Within(where, [&] { return ReadBlock<fsm::StateActionSO>((*it)[i], "an action", ctx, list, s.actions[i]); });
      if (!e.empty()) return at + where + ": " + e;
    }
  }
  if (auto it = j.find("transitions"); it != j.end()) {
    if (!it->is_array()) return at + "transitions: expected a list";
    s.transitions.resize(it->size());
    for (size_t i = 0; i < it->size(); ++i) {
      const std::string where = "transitions[" + std::to_string(i) + "]";
      std::string e = ctx.Within(where, [&] { return ReadTransition((*it)[i], ctx, list, s.transitions[i]); });
      if (!e.empty()) return at + where + ": " + e;
    }
  }
  return {};
}

}  // namespace

std::string FieldCodec<fsm::StateList>::Read(const json& j, fsm::StateList& v, LoadContext& ctx) {
  if (!j.is_array() || j.empty()) return "a state graph needs a list of at least one state";
  // The states hold plain pointers to blocks, so they go before the blocks they may point to.
  v.states.clear();
  v.ownedBlocks.clear();
  v.states.resize(j.size());
  for (size_t i = 0; i < j.size(); ++i) {
    const std::string at = "[" + std::to_string(i) + "]";
    std::string e = ctx.Within(at, [&] { return ReadState(j[i], ctx, v, v.states[i]); });
    if (!e.empty()) return at + " " + e;
  }
  // FindState returns the first match, so a second state of the same name could not be reached by
  // name. For names A, B, A the error points to [2], the later one.
  for (size_t i = 0; i < v.states.size(); ++i) {
    for (size_t k = 0; k < i; ++k) {
      if (v.states[k].name == v.states[i].name) return "[" + std::to_string(i) + "]: a second state named " + Quote(v.states[i].name);
    }
  }
  // FindState searches the graph's own states member, so v must be that member and v.graph must be
  // set before the read.
  fsm::StateGraph* graph = v.graph;
  for (size_t i = 0; i < v.states.size(); ++i) {
    for (size_t t = 0; t < v.states[i].transitions.size(); ++t) {
      auto& transition = v.states[i].transitions[t];
      transition.toState = graph->FindState(transition.to);
      if (transition.toState < 0) {
        return "[" + std::to_string(i) + "] " + Quote(v.states[i].name) + " > transitions[" + std::to_string(t) +
               "]: no state named " + Quote(transition.to);
      }
    }
  }
  // The initial state is its own field, read before or after this one.
  ctx.Defer([graph]() -> std::string {
    // An empty name passes because initialStateIndex takes it as state 0. The graph is captured as
    // a plain pointer and must still be alive when RunDeferred is called.
    if (graph->initialState.empty() || graph->FindState(graph->initialState) >= 0) return {};
    return "initialState: no state named " + Quote(graph->initialState);
  });
  return {};
}

namespace fsm {

int StateGraph::FindState(std::string_view name) const {
  for (size_t i = 0; i < states.states.size(); ++i) {
    if (states.states[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

int StateGraph::initialStateIndex() const {
  if (states.states.empty()) return -1;
  // With states Idle and Run, "Run" gives 1, while an empty or unknown name gives 0. Only a graph
  // without states gives -1.
  const int named = initialState.empty() ? 0 : FindState(initialState);
  return named < 0 ? 0 : named;
}

std::unique_ptr<StateGraph> StateGraph::Parse(std::string_view text, const std::string& fileName, std::string& error) {
  json root;
  if (std::string reason; !ParseJson(text, root, reason)) {
    error = DataError("not valid JSON: " + reason, fileName).ToString();
    return nullptr;
  }
  if (!root.is_object() || !root.contains("type") || root["type"] != "StateGraph") {
    error = DataError("a state graph is {\"type\": \"StateGraph\", \"states\": [...]}", fileName).ToString();
    return nullptr;
  }
  const TypeInfo* type = TypeRegistry::Get().Find(typeid(StateGraph));
  auto graph = std::make_unique<StateGraph>();
  graph->SetName(fileName);
  LoadContext ctx(fileName);
  for (const auto& [key, value] : root.items()) {
    if (key == "type") continue;
    const FieldInfo* f = type != nullptr ? type->FindField(key) : nullptr;
    if (f == nullptr) {
      error = ctx.Fail("unknown field " + Quote(key) + " of StateGraph");
      return nullptr;
    }
    auto field = ctx.Enter(key);
    if (std::string e = f->read(static_cast<Object*>(graph.get()), value, ctx); !e.empty()) {
      error = ctx.Fail(std::move(e));
      return nullptr;
    }
  }
  if (std::string e = ctx.RunDeferred(); !e.empty()) {
    error = e;
    return nullptr;
  }
  // Catches a root without "states": the codec did not run then, so neither its own list check nor
  // its deferred check took place.
  if (graph->states.states.empty()) {
    error = DataError("a state graph needs a list of at least one state", fileName).ToString();
    return nullptr;
  }
  return graph;
}

// Parse finds root members through these registrations, so a field added here is accepted without
// a change to Parse.
CANTOSS_TYPE(StateGraph) {
  t.FullName("cantoss.fsm.StateGraph");
  t.Field("initialState", &StateGraph::initialState);
  t.Field("states", &StateGraph::states);
}

}  // namespace fsm

}  // namespace cantoss
