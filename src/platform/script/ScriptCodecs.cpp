/*
 * Turns JSON from scenes and assets into the scripting setting types. Each reader returns an empty
 * string on success or an error text, and outer readers put the place in front of it, so a message
 * grows from the inside out. Object references go through ResolveReference with a callback that
 * stores the result, so the value being filled must stay at its address until that callback has
 * run. Entry lists add their inline components to the owner's object and leave validation to a
 * deferred step.
 */
#include "platform/script/ScriptCodecs.h"

#include <initializer_list>
#include <string_view>

#include "platform/engine/FieldCodec.h"
#include "platform/engine/Resources.h"

namespace cantoss {

using nlohmann::json;
using namespace script;

namespace {

// Keeps quoted JSON in error texts to 60 bytes at most: a longer dump is cut to 57 and gets three
// dots.
std::string Short(const json& j) {
  std::string s = j.dump();
  return s.size() > 60 ? s.substr(0, 57) + "..." : s;
}

// Every member of an object is one of the allowed names.
std::string CheckMembers(const json& j, std::initializer_list<std::string_view> allowed) {
  // Stops at the first stranger, so a misspelled optional member is an error instead of being
  // silently ignored. With global and local allowed, a member "scope" gives: unknown member
  // "scope" (expected: global, local).
  for (const auto& [key, _] : j.items()) {
    bool known = false;
    for (std::string_view a : allowed) known = known || key == a;
    if (!known) {
      std::string names;
      for (std::string_view a : allowed) names += (names.empty() ? "" : ", ") + std::string(a);
      return "unknown member \"" + key + "\" (expected: " + names + ")";
    }
  }
  return {};
}

// An object value: "@id" (a scene object of this file) or an asset path.
std::string ReadObjectValue(const json& j, VariableValue& v, LoadContext& ctx) {
  std::string id, component;
  // The reference form is tried first because "@id" is also a JSON string and would otherwise be
  // taken for an asset path.
  if (ParseObjectReference(j, id, component)) {
    // The callback writes through this pointer, so v must not move before the reference is
    // resolved.
    VariableValue* slot = &v;
    return ResolveReference(j, typeid(GameObject), ctx, [slot](Object* o) {
      *slot = VariableValue(o);
      return true;
    });
  }
  if (!j.is_string()) return "expected an object reference \"@id\" or an asset path, got " + Short(j);
  std::string error;
  DataAsset* asset = Resources::LoadAsset(j.get<std::string>(), nullptr, &error);
  if (asset == nullptr) return error;
  v = VariableValue(static_cast<Object*>(asset));
  return {};
}

// Reads j as exactly the given type. The scalar and colour cases read into a local first, so v
// keeps its old value when the read fails.
std::string ReadTyped(const json& j, VariableType type, VariableValue& v, LoadContext& ctx) {
  switch (type) {
    case VariableType::Null:
      if (!j.is_null()) return "a Null variable holds no value";
      v = {};
      return {};
    case VariableType::Bool: {
      bool b = false;
      std::string e = FieldCodec<bool>::Read(j, b, ctx);
      if (e.empty()) v = VariableValue(b);
      return e;
    }
    case VariableType::Int: {
      int32_t i = 0;
      std::string e = FieldCodec<int32_t>::Read(j, i, ctx);
      if (e.empty()) v = VariableValue(i);
      return e;
    }
    case VariableType::Float: {
      float f = 0;
      std::string e = FieldCodec<float>::Read(j, f, ctx);
      if (e.empty()) v = VariableValue(f);
      return e;
    }
    case VariableType::String: {
      std::string s;
      std::string e = FieldCodec<std::string>::Read(j, s, ctx);
      if (e.empty()) v = VariableValue(std::move(s));
      return e;
    }
    case VariableType::Color: {
      Color c;
      std::string e = FieldCodec<Color>::Read(j, c, ctx);
      if (e.empty()) v = VariableValue(c);
      return e;
    }
    case VariableType::Object:
      return ReadObjectValue(j, v, ctx);
  }
  // Reached only when type holds a number outside the enum.
  return "unknown variable type";
}

// Goes by the JSON kind alone: 3 is an Int, 3.0 a Float, and a string is text even if it looks
// like a colour or a reference. Null, arrays and objects return false and leave type untouched.
bool InferType(const json& j, VariableType& type) {
  if (j.is_boolean()) type = VariableType::Bool;
  else if (j.is_number_integer() || j.is_number_unsigned()) type = VariableType::Int;
  else if (j.is_number_float()) type = VariableType::Float;
  else if (j.is_string()) type = VariableType::String;
  else return false;
  return true;
}

// Only a quick test of the shape, to choose between error texts; the VariableReference reader does
// the full check of names and members.
bool IsVariableForm(const json& j) { return j.is_string() || (j.is_object() && (j.contains("global") || j.contains("local"))); }

bool ParseTargetKind(std::string_view s, TargetKind& kind) {
  if (s == "Player") kind = TargetKind::Player;
  else if (s == "Invoker") kind = TargetKind::Invoker;
  else if (s == "GameObject") kind = TargetKind::GameObject;
  else if (s == "MainCamera") kind = TargetKind::MainCamera;
  else return false;
  return true;
}

std::string ReadTarget(const json& j, TargetKind& kind, Ref<GameObject>& object, LoadContext& ctx) {
  std::string id, component;
  // Has to come before the plain string test, since "@id" is a string as well. A reference implies
  // the GameObject kind.
  if (ParseObjectReference(j, id, component)) {
    kind = TargetKind::GameObject;
    return FieldCodec<Ref<GameObject>>::Read(j, object, ctx);
  }
  if (j.is_string()) {
    // ParseTargetKind accepts the word "GameObject", but on its own it does not say which object,
    // so it is refused here and needs the object form below.
    if (!ParseTargetKind(j.get<std::string>(), kind) || kind == TargetKind::GameObject) {
      return "expected \"Player\", \"Invoker\", \"MainCamera\" or an object reference \"@id\", got " + Short(j);
    }
    return {};
  }
  if (j.is_object() && j.contains("kind")) {
    if (std::string e = CheckMembers(j, {"kind", "object"}); !e.empty()) return e;
    if (!j["kind"].is_string() || !ParseTargetKind(j["kind"].get<std::string>(), kind)) {
      return "kind: expected Player, Invoker, GameObject or MainCamera, got " + Short(j["kind"]);
    }
    if (kind == TargetKind::GameObject) {
      if (!j.contains("object")) return "a GameObject target needs \"object\": \"@id\"";
      return FieldCodec<Ref<GameObject>>::Read(j["object"], object, ctx);
    }
    // An object given with another kind would have no effect, so it is reported instead of
    // dropped.
    return j.contains("object") ? "\"object\" is only for the GameObject kind" : "";
  }
  return "expected a target (\"Player\", \"Invoker\", \"MainCamera\", \"@id\"), got " + Short(j);
}

}  // namespace

// Colours and objects need their one-member wrapper because there is no declared type to go by: a
// bare "@door" is read as text, while {"object": "@door"} is an object. Null empties the value.
std::string FieldCodec<VariableValue>::Read(const json& j, VariableValue& v, LoadContext& ctx) {
  if (j.is_object()) {
    if (j.size() == 1 && j.contains("color")) return ReadTyped(j["color"], VariableType::Color, v, ctx);
    if (j.size() == 1 && j.contains("object")) return ReadTyped(j["object"], VariableType::Object, v, ctx);
    return "expected a value (true, 3, 2.5, \"text\", {\"color\": [r, g, b]}, {\"object\": \"@id\"}), got " + Short(j);
  }
  if (j.is_null()) {
    v = {};
    return {};
  }
  VariableType type;
  if (!InferType(j, type)) return "expected a value (true, 3, 2.5, \"text\", {\"color\": ...}), got " + Short(j);
  return ReadTyped(j, type, v, ctx);
}

// The name is read first so that every later error can say which variable it concerns. The type is
// settled next, from "type" or else from the value, because it decides how the value is read.
std::string FieldCodec<VariableDeclaration>::Read(const json& j, VariableDeclaration& v, LoadContext& ctx) {
  if (!j.is_object()) return "a variable is {\"name\", \"type\", \"value\", \"save\"}, got " + Short(j);
  if (std::string e = CheckMembers(j, {"name", "type", "value", "save"}); !e.empty()) return e;
  if (!j.contains("name") || !j["name"].is_string() || j["name"].get<std::string>().empty()) {
    return "a variable needs a \"name\"";
  }
  v.name = j["name"].get<std::string>();
  const std::string at = "variable \"" + v.name + "\": ";
  if (auto it = j.find("save"); it != j.end()) {
    if (!it->is_boolean()) return at + "save: expected true or false";
    v.save = it->get<bool>();
  }
  // A missing value is treated like an explicit null, so both take the type's default further
  // down.
  const json value = j.contains("value") ? j["value"] : json();
  if (auto it = j.find("type"); it != j.end()) {
    if (!it->is_string() || !ParseVariableType(it->get<std::string>(), v.type)) {
      return at + "type: expected Bool, Int, Float, String, Color or Object, got " + Short(*it);
    }
  } else if (!InferType(value, v.type)) {
    // Null, arrays and objects end here when no type is given, so a colour or object variable has
    // to state its type.
    return at + "needs a \"type\" (its value does not say which)";
  }
  if (value.is_null()) {
    // {"name": "hp", "type": "Int"} starts at 0.
    v.value = VariableValue::Default(v.type);
    return {};
  }
  // A whole number is a fine value for a Float variable.
  if (v.type == VariableType::Float && value.is_number()) {
    v.value = VariableValue(value.get<float>());
    return {};
  }
  // The declared type already tells how to read the value, so a Color is written as the bare
  // colour and an Object as a bare "@id" or path, without the wrapper that an undeclared value
  // needs.
  if (std::string e = ReadTyped(value, v.type, v.value, ctx); !e.empty()) return at + "value: " + e;
  return {};
}

// A bare string is short for a global variable. The object form must name exactly one scope, and
// the members that locate a local variable's owner are refused for a global one.
std::string FieldCodec<VariableReference>::Read(const json& j, VariableReference& v, LoadContext& ctx) {
  if (j.is_string()) {
    if (j.get<std::string>().empty()) return "a variable name cannot be empty";
    v = VariableReference::Global(j.get<std::string>());
    return {};
  }
  if (!j.is_object()) return "expected a variable (\"name\", {\"global\": name} or {\"local\": name}), got " + Short(j);
  if (std::string e = CheckMembers(j, {"global", "local", "object", "inChildren"}); !e.empty()) return e;
  const bool global = j.contains("global"), local = j.contains("local");
  // True both when neither scope is given and when both are.
  if (global == local) return "a variable is either {\"global\": name} or {\"local\": name}";
  const json& name = global ? j["global"] : j["local"];
  if (!name.is_string() || name.get<std::string>().empty()) return "the variable's name must be a non-empty string";
  // Replaces the whole reference, so this must come before inChildren and object are read into it;
  // done later, it would wipe them.
  v = global ? VariableReference::Global(name.get<std::string>()) : VariableReference::Local(name.get<std::string>());
  if (global && (j.contains("object") || j.contains("inChildren"))) return "\"object\" and \"inChildren\" are for local variables";
  if (auto it = j.find("inChildren"); it != j.end()) {
    if (!it->is_boolean()) return "inChildren: expected true or false";
    v.inChildren = it->get<bool>();
  }
  if (auto it = j.find("object"); it != j.end()) {
    if (std::string e = FieldCodec<TargetGameObject>::Read(*it, v.object, ctx); !e.empty()) return "object: " + e;
  }
  return {};
}

// A JSON number becomes a fixed value; a string or an object with a scope names a variable to use
// instead. A string is never parsed as a number, so "2.5" means the global variable of that name.
std::string FieldCodec<NumberProperty>::Read(const json& j, NumberProperty& v, LoadContext& ctx) {
  if (j.is_number()) {
    v = NumberProperty(j.get<float>());
    return {};
  }
  if (!IsVariableForm(j)) return "expected a number or a variable, got " + Short(j);
  v.useVariable = true;
  return FieldCodec<VariableReference>::Read(j, v.variable, ctx);
}

// Only true and false are fixed values. 0 and 1 are refused, and "true" in quotes names a global
// variable.
std::string FieldCodec<BoolProperty>::Read(const json& j, BoolProperty& v, LoadContext& ctx) {
  if (j.is_boolean()) {
    v = BoolProperty(j.get<bool>());
    return {};
  }
  if (!IsVariableForm(j)) return "expected true, false or a variable, got " + Short(j);
  v.useVariable = true;
  return FieldCodec<VariableReference>::Read(j, v.variable, ctx);
}

std::string FieldCodec<ColorProperty>::Read(const json& j, ColorProperty& v, LoadContext& ctx) {
  // A leading # marks a colour, so a global variable whose name starts with # has to be written as
  // {"global": "#name"}. The emptiness test guards the look at the first character.
  const bool colour = j.is_array() || (j.is_string() && !j.get<std::string>().empty() && j.get<std::string>()[0] == '#');
  if (colour) {
    Color c;
    std::string e = FieldCodec<Color>::Read(j, c, ctx);
    if (e.empty()) v = ColorProperty(c);
    return e;
  }
  if (!IsVariableForm(j)) return "expected a colour ([r, g, b] or \"#RRGGBB\") or a variable, got " + Short(j);
  v.useVariable = true;
  return FieldCodec<VariableReference>::Read(j, v.variable, ctx);
}

// This reader and the next share ReadTarget, since both types hold the same kind and object pair
// and differ only in what their Get returns.
std::string FieldCodec<TargetGameObject>::Read(const json& j, TargetGameObject& v, LoadContext& ctx) {
  return ReadTarget(j, v.kind, v.object, ctx);
}

std::string FieldCodec<TargetCharacter>::Read(const json& j, TargetCharacter& v, LoadContext& ctx) {
  return ReadTarget(j, v.kind, v.object, ctx);
}

// Stores the tag as written, without looking it up, so an unknown tag is not noticed here.
std::string FieldCodec<LocalizedString>::Read(const json& j, LocalizedString& v, LoadContext&) {
  if (j.is_string()) {
    v.tag = j.get<std::string>();
    return {};
  }
  if (j.is_object() && j.size() == 1 && j.contains("tag") && j["tag"].is_string()) {
    v.tag = j["tag"].get<std::string>();
    return {};
  }
  return "expected a tag \"tag\" or {\"tag\": \"tag\"}, got " + Short(j);
}

namespace script::detail {

namespace {

// Applies the members of an inline entry to a component that already exists, and stops at the
// first error. "type" was used to create the component, and "enabled" goes through SetEnabled
// instead of the field table.
std::string ReadInlineFields(const TypeInfo& type, Component& c, const json& entry, LoadContext& ctx) {
  for (const auto& [key, value] : entry.items()) {
    if (key == "type") continue;
    if (key == "enabled") {
      if (!value.is_boolean()) return "enabled: expected true or false";
      c.SetEnabled(value.get<bool>());
      continue;
    }
    const FieldInfo* f = type.FindField(key);
    if (f == nullptr) return "unknown field \"" + key + "\" of " + type.name;
    // Null leaves the field as the component set it up. The name has been checked by now, so a
    // misspelled field is an error even when its value is null.
    if (value.is_null()) continue;
    std::string e;
    {
      auto field = ctx.Enter(key);
      e = f->read(static_cast<Object*>(&c), value, ctx);
    }
    if (!e.empty()) return key + ": " + e;
  }
  return {};
}

}  // namespace

// Fills a list whose entries are either inline components, created here on the owner's object, or
// references to components elsewhere. It works through the EntrySlots callbacks, so one body
// serves each entry type.
std::string ReadEntries(const json& j, Component& owner, const EntrySlots& slots, LoadContext& ctx) {
  const std::string noun = slots.noun;
  // Picks the article for error texts: "an action" but "a condition".
  const std::string a = (noun.front() == 'a' || noun.front() == 'e' || noun.front() == 'i' || noun.front() == 'o') ? "an " : "a ";
  if (!j.is_array()) return "expected a list of " + noun + "s, got " + Short(j);
  const TypeInfo* base = TypeRegistry::Get().Find(*slots.base);
  if (base == nullptr) return "the " + noun + " base type is not registered";
  // Sized once before any entry is read, because entries are stored by index and a reference may
  // fill its slot later than the entries after it.
  slots.resize(j.size());
  GameObject& go = owner.gameObject();
  for (size_t i = 0; i < j.size(); ++i) {
    const json& e = j[i];
    const std::string at = "[" + std::to_string(i) + "]";
    std::string id, component;
    if (ParseObjectReference(e, id, component)) {
      auto item = ctx.Enter(at);
      // Copied so that the callback does not depend on the slots reference, which belongs to the
      // caller.
      auto assign = slots.assign;
      std::string error = ResolveReference(e, *slots.base, ctx, [assign, i](Object* o) {
        // A null object is accepted and leaves the slot empty; a component of the wrong class
        // makes assign return false, which marks the reference as a mismatch.
        return o == nullptr || assign(i, dynamic_cast<Component*>(o));
      });
      if (!error.empty()) return at + ": " + error;
      continue;
    }
    if (!e.is_object() || !e.contains("type") || !e["type"].is_string()) {
      return at + ": " + a + noun + " is {\"type\": name, fields...} or a reference \"@id\", got " + Short(e);
    }
    const std::string typeName = e["type"].get<std::string>();
    const TypeInfo* type = TypeRegistry::Get().Find(typeName);
    if (type == nullptr || type->kind != TypeInfo::Kind::Component) {
      return at + ": unknown " + noun + " type \"" + typeName + "\"";
    }
    // Being a component is not enough: a Trigger in an action list gives "Trigger" is not an
    // action.
    if (!type->IsA(*base)) return at + ": \"" + typeName + "\" is not " + a + noun;
    // The component is created before its fields are read, because the field readers write
    // straight into it.
    Component* c = go.AddComponent(*type);
    if (c == nullptr) return at + ": \"" + typeName + "\" cannot be added (abstract type?)";
    std::string error;
    {
      auto item = ctx.Enter(at);
      auto entryType = ctx.Enter(typeName);
      error = ReadInlineFields(*type, *c, e, ctx);
    }
    // A failure in field speed of the third entry reads "[2] TypeName > speed: " followed by the
    // cause.
    if (!error.empty()) return at + " " + typeName + " > " + error;
    slots.assign(i, c);
  }
  // Checked once every reference of the file is settled (branches may name other lists).
  ctx.Defer([slots, n = j.size()]() -> std::string {
    // The slots and the count are captured by value, so this does not rely on the JSON or on
    // ReadEntries' locals. Both index and count are passed so that an entry can check positions
    // against the list's length.
    for (size_t i = 0; i < n; ++i) {
      if (std::string e = slots.validate(i, n); !e.empty()) return "[" + std::to_string(i) + "]: " + e;
    }
    return {};
  });
  return {};
}

}  // namespace script::detail

}  // namespace cantoss
