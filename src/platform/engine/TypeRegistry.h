#pragma once
// The type registry: every component, data asset and serialisable struct that scene data
// may name registers itself beside its class, at the end of its .cpp:
//
//   CANTOSS_TYPE(Throwable) {
//     t.Field("reviveWaitTime", &Throwable::reviveWaitTime);
//     t.Field("onCanStop", &Throwable::onCanStop);      // Event<>: wiring in scene data
//     t.Method("Revive", &Throwable::Revive);           // callable from wiring and Invoke
//     t.Check(&CheckCanTuning);                         // refuses values that cannot work
//   }
//
// (Inside the class's own namespace; T's short name is what JSON writes as "type".)
// Fields are read from JSON by FieldCodec<FieldType> (Registration.h); a field type that has
// no codec fails to compile at the registration. Checks (check:: ranges, FieldCheck.h) run
// once the whole object is read, its references settled and, for a template's instance,
// its overrides applied; an error names the file, the object and the field. Base classes that are registered
// contribute their fields and methods: call t.Base<B>().
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/engine/Object.h"

namespace cantoss {

class CheckScope;
class Component;
class GameObject;
class LoadContext;

// The argument of a method called from scene wiring or a delayed call.
using MethodArg = std::variant<std::monostate, bool, int32_t, float, std::string, Ref<Object>>;

// A check a type registers beside its fields: run once every field of an object is read
// and its references settled; an error text ("field: must be ..., got ...") refuses the
// load. The scope shows the other objects of the file (Registration.h).
using FieldCheck = std::function<std::string(const void* obj, const CheckScope& scope)>;

struct FieldInfo {
  std::string name;
  // Reads value into the field of the object at obj; returns an error text ("" on success).
  std::function<std::string(void* obj, const nlohmann::json& value, LoadContext& ctx)> read;
};

struct MethodInfo {
  std::string name;
  // Which argument the method takes; monostate for none.
  enum class Arg { None, Bool, Int, Float, String, Object } arg = Arg::None;
  // Calls the method; an argument of the wrong kind is converted where that is lossless
  // (int -> float) and otherwise reported as false.
  std::function<bool(void* obj, const MethodArg& arg)> call;
};

struct TypeInfo;

// A member's value as code reads it by name at run time (members driven by a path of
// names, such as an upgrade's value pushed into a tuning asset). value holds the member's
// own type; a path goes on into the object a reference names, or into a registered struct
// held by value, whose changed copy the caller then writes back.
struct MemberValue {
  std::any value;
  Object* object = nullptr;
  // The struct inside value (nullptr when value holds no registered struct).
  void* (*structAt)(std::any& value) = nullptr;
};

// A member registered for reading and writing by name (t.Member, t.ReadOnlyField,
// t.Property and t.IndexedProperty in Registration.h).
struct MemberInfo {
  enum class Kind { Field, Property };
  std::string name;
  Kind kind = Kind::Field;
  // A read-only field is still written (with a warning); a property without a setter is not.
  bool writable = true;
  // A property that takes one int32 index.
  bool indexed = false;
  std::function<void(void* obj, int32_t index, MemberValue& out)> get;
  // "" once written, else why the value does not fit the member.
  std::function<std::string(void* obj, int32_t index, const MemberValue& value)> set;
};

struct TypeInfo {
  enum class Kind { Component, Asset, Struct };

  std::string name;      // short name, as scene data writes it
  std::string fullName;  // qualified name ("cantoss.Throwable")
  std::type_index type = typeid(void);
  Kind kind = Kind::Struct;
  std::vector<FieldInfo> fields;
  std::vector<MethodInfo> methods;
  std::vector<MemberInfo> members;
  std::vector<std::type_index> bases;
  std::vector<FieldCheck> checks;
  // Resolved on first use (bases may register after their derived types).
  mutable std::vector<const TypeInfo*> _resolvedBases;
  mutable size_t _resolvedGeneration = 0;
  // The checks other modules added for this type, looked up once per registry change: every
  // component and record a loader reads runs its checks, and the look-up hashed the type's
  // name each time.
  mutable const std::vector<FieldCheck>* _addedChecks = nullptr;
  mutable size_t _addedGeneration = 0;

  // Component types: adds a new instance to the object (hooks run as for AddComponent).
  std::function<Component*(GameObject&)> addTo;
  // Asset and struct types: a new default instance.
  std::function<std::unique_ptr<Object>()> createAsset;

  // Own and inherited, nearest first; nullptr when absent.
  const FieldInfo* FindField(std::string_view fieldName) const;
  const MethodInfo* FindMethod(std::string_view methodName) const;
  const MemberInfo* FindMember(std::string_view memberName, MemberInfo::Kind kind) const;
  // The checks of the type and then of its bases; the first error, or "".
  std::string RunChecks(const void* obj, const CheckScope& scope) const;
  // This type or one of its registered bases is `other`.
  bool IsA(const TypeInfo& other) const;
  const std::vector<const TypeInfo*>& Bases() const;
};

class TypeRegistry {
 public:
  static TypeRegistry& Get();

  // By short name or full name.
  const TypeInfo* Find(std::string_view name) const;
  const TypeInfo* Find(const std::type_info& type) const { return Find(std::type_index(type)); }
  const TypeInfo* Find(std::type_index type) const;
  std::vector<const TypeInfo*> All() const;
  // Every registered type that is `base` or derives from it (ignoreBase leaves base out).
  std::vector<const TypeInfo*> Derived(const TypeInfo& base, bool ignoreBase) const;

  TypeInfo& Add(TypeInfo info);

  // Adds a check to a type registered elsewhere: the game's own rules for an engine type
  // (the match's can needs a mass, whatever other bodies may do). Runs after the type's own
  // checks; may be called before the type itself registers.
  void AddCheck(std::type_index type, FieldCheck check);
  const std::vector<FieldCheck>* AddedChecks(std::type_index type) const;

  // Enumerations that scene data may write by member name as well as by number.
  void AddEnum(std::type_index type, std::vector<std::pair<std::string, int64_t>> members);
  const std::vector<std::pair<std::string, int64_t>>* EnumMembers(std::type_index type) const;

 // Bumped on every Add, so cached look-ups know to refresh.
  size_t generation() const { return _generation; }
  void NamesChanged() { _byName.clear(); }

 private:
  std::vector<std::unique_ptr<TypeInfo>> _types;
  std::unordered_map<std::type_index, TypeInfo*> _byType;
  std::unordered_map<std::string, TypeInfo*> _byName;
  size_t _generation = 1;
  std::vector<std::pair<std::type_index, std::vector<std::pair<std::string, int64_t>>>> _enums;
  std::unordered_map<std::type_index, std::vector<FieldCheck>> _addedChecks;
};

// Calls a registered method by name on any registered object; false (and an error in the
// log) when the type does not register it or the argument does not fit.
bool CallMethod(Object& target, std::string_view method, const MethodArg& arg = {});

}  // namespace cantoss
