#pragma once
// How scene data and data assets write the visual-scripting setting types. Include it in
// the .cpp that registers a field of one of these types (the readers themselves live in
// ScriptCodecs.cpp, so it does not bring in the JSON library):
//
//   VariableValue        true / 3 / 2.5 / "text" / {"color": [1, 0, 0]} / {"object": "@id"}
//                        (an asset path instead of "@id" for an asset)
//   VariableDeclaration  {"name": "level", "type": "Int", "value": 0, "save": true}
//   VariableReference    "level" / {"global": "level"} /
//                        {"local": "hits", "object": <target>, "inChildren": false}
//   NumberProperty       2.5, or a VariableReference form
//   BoolProperty         true, or a VariableReference form
//   ColorProperty        [r, g, b(, a)] or "#RRGGBB(AA)", or a VariableReference form
//                        (any other string is a global variable's name)
//   TargetGameObject,    "Player" / "Invoker" / "MainCamera" / "@id" / {"ref": "id"} /
//   TargetCharacter      {"kind": "GameObject", "object": "@id"}
//   LocalizedString      "tag" / {"tag": "tag"}
//   ComponentEntries<T>  a list of inline components or references (ComponentEntries.h)
#include <functional>
#include <string>
#include <typeinfo>

#include "platform/engine/Registration.h"
#include "platform/script/Action.h"
#include "platform/script/ComponentEntries.h"
#include "platform/script/Condition.h"
#include "platform/script/LocalizedString.h"
#include "platform/script/Properties.h"
#include "platform/script/Targets.h"
#include "platform/script/Variable.h"
#include "platform/script/VariableReference.h"

namespace cantoss {

#define CANTOSS_SCRIPT_CODEC(Type)                                                    \
  template <>                                                                         \
  struct FieldCodec<script::Type> {                                                   \
    static std::string Read(const nlohmann::json& j, script::Type& v, LoadContext& ctx); \
  }

CANTOSS_SCRIPT_CODEC(VariableValue);
CANTOSS_SCRIPT_CODEC(VariableDeclaration);
CANTOSS_SCRIPT_CODEC(VariableReference);
CANTOSS_SCRIPT_CODEC(NumberProperty);
CANTOSS_SCRIPT_CODEC(BoolProperty);
CANTOSS_SCRIPT_CODEC(ColorProperty);
CANTOSS_SCRIPT_CODEC(TargetGameObject);
CANTOSS_SCRIPT_CODEC(TargetCharacter);
CANTOSS_SCRIPT_CODEC(LocalizedString);

#undef CANTOSS_SCRIPT_CODEC

namespace script {

// What an entry list calls its entries in error texts, and how it checks one.
template <class T>
struct EntryNoun;
template <>
struct EntryNoun<Action> {
  static constexpr const char* value = "action";
  static std::string Validate(const Action& a, int index, int count) { return a.Validate(index, count); }
};
template <>
struct EntryNoun<Condition> {
  static constexpr const char* value = "condition";
  static std::string Validate(const Condition& c, int, int) { return c.Validate(); }
};

}  // namespace script

namespace script::detail {

struct EntrySlots {
  const std::type_info* base = nullptr;  // the entries' base class
  const char* noun = "entry";            // "action", "condition": for error texts
  std::function<void(size_t)> resize;
  std::function<bool(size_t, Component*)> assign;            // false: not of the base class
  std::function<std::string(size_t, size_t)> validate;       // entry i of n, once all is read
};
std::string ReadEntries(const nlohmann::json& j, Component& owner, const EntrySlots& slots, LoadContext& ctx);

}  // namespace script::detail

template <class T>
struct FieldCodec<script::ComponentEntries<T>> {
  static std::string Read(const nlohmann::json& j, script::ComponentEntries<T>& v, LoadContext& ctx) {
    auto* entries = &v;
    script::detail::EntrySlots slots;
    slots.base = &typeid(T);
    slots.noun = script::EntryNoun<T>::value;
    slots.resize = [entries](size_t n) {
      entries->Clear();
      entries->items().resize(n);
    };
    slots.assign = [entries](size_t i, Component* c) {
      T* t = dynamic_cast<T*>(c);
      entries->items()[i] = Ref<T>(t);
      return t != nullptr;
    };
    slots.validate = [entries](size_t i, size_t n) -> std::string {
      T* t = (*entries)[i];
      return t != nullptr ? script::EntryNoun<T>::Validate(*t, static_cast<int>(i), static_cast<int>(n)) : std::string();
    };
    return script::detail::ReadEntries(j, v.owner(), slots, ctx);
  }
};

}  // namespace cantoss
