/*
 * Keeps one TypeInfo per registered C++ type and answers look-ups by name, by type_index and along
 * the chain of bases. Add and AddCheck raise a generation number. Each TypeInfo stores that number
 * beside its cached bases and added checks and looks them up again once it has moved, so types and
 * checks may register in any order. CallMethod joins the parts at run time: it finds an object's
 * type, then the method by name, and calls it.
 */
#include "platform/engine/TypeRegistry.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

namespace cantoss {

TypeRegistry& TypeRegistry::Get() {
  static TypeRegistry registry;
  return registry;
}

TypeInfo& TypeRegistry::Add(TypeInfo info) {
  ++_generation;
  TypeInfo* slot = nullptr;
  if (auto it = _byType.find(info.type); it != _byType.end()) {
    // A type registered twice is overwritten in place, so pointers to its TypeInfo in other types'
    // caches stay valid.
    slot = it->second;
    *slot = std::move(info);
  } else {
    // Each TypeInfo has its own heap block, so its address survives the growth of _types.
    _types.push_back(std::make_unique<TypeInfo>(std::move(info)));
    slot = _types.back().get();
    _byType[slot->type] = slot;
  }
  // The name maps are filled by the builder's FullName too, so they are rebuilt lazily.
  _byName.clear();
  return *slot;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
  auto& byName = const_cast<std::unordered_map<std::string, TypeInfo*>&>(_byName);
  if (byName.empty()) {
    for (const auto& t : _types) {
      // emplace keeps the first entry: if two types share the short name "Timer", the one
      // registered earlier answers to it and the later one needs its full name.
      byName.emplace(t->fullName, t.get());
      byName.emplace(t->name, t.get());
    }
  }
  auto it = byName.find(std::string(name));
  return it == byName.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
  auto it = _byType.find(type);
  return it == _byType.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() const {
  std::vector<const TypeInfo*> out;
  for (const auto& t : _types) out.push_back(t.get());
  return out;
}

std::vector<const TypeInfo*> TypeRegistry::Derived(const TypeInfo& base, bool ignoreBase) const {
  std::vector<const TypeInfo*> out;
  for (const auto& t : _types) {
    if (ignoreBase && t.get() == &base) continue;
    if (t->IsA(base)) out.push_back(t.get());
  }
  return out;
}

void TypeRegistry::AddEnum(std::type_index type, std::vector<std::pair<std::string, int64_t>> members) {
  for (auto& e : _enums) {
    if (e.first == type) {
      e.second = std::move(members);
      return;
    }
  }
  _enums.emplace_back(type, std::move(members));
}

const std::vector<std::pair<std::string, int64_t>>* TypeRegistry::EnumMembers(std::type_index type) const {
  for (const auto& e : _enums) {
    // The pointer leads into _enums, so it holds only until AddEnum appends another type.
    if (e.first == type) return &e.second;
  }
  return nullptr;
}

const std::vector<const TypeInfo*>& TypeInfo::Bases() const {
  const TypeRegistry& registry = TypeRegistry::Get();
  // The registry counts from 1 and the cache from 0, so the first call resolves. A base that is
  // not registered yet is left out and picked up after the Add that brings it.
  if (_resolvedGeneration != registry.generation()) {
    _resolvedBases.clear();
    for (const auto& b : bases) {
      if (const TypeInfo* t = registry.Find(b)) _resolvedBases.push_back(t);
    }
    _resolvedGeneration = registry.generation();
  }
  return _resolvedBases;
}

const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
  for (const auto& f : fields) {
    if (f.name == fieldName) return &f;
  }
  // Depth first: the first base's whole ancestry is searched before the second base. An own field
  // hides an inherited one of the same name.
  for (const TypeInfo* b : Bases()) {
    if (const FieldInfo* f = b->FindField(fieldName)) return f;
  }
  return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view methodName) const {
  for (const auto& m : methods) {
    if (m.name == methodName) return &m;
  }
  for (const TypeInfo* b : Bases()) {
    if (const MethodInfo* m = b->FindMethod(methodName)) return m;
  }
  return nullptr;
}

std::string TypeInfo::RunChecks(const void* obj, const CheckScope& scope) const {
  for (const auto& check : checks) {
    if (std::string e = check(obj, scope); !e.empty()) return e;
  }
  const TypeRegistry& registry = TypeRegistry::Get();
  if (_addedGeneration != registry.generation()) {
    _addedChecks = registry.AddedChecks(type);
    _addedGeneration = registry.generation();
  }
  if (const auto* added = _addedChecks) {
    for (const auto& check : *added) {
      if (std::string e = check(obj, scope); !e.empty()) return e;
    }
  }
  for (const TypeInfo* b : Bases()) {
    if (std::string e = b->RunChecks(obj, scope); !e.empty()) return e;
  }
  return {};
}

void TypeRegistry::AddCheck(std::type_index type, FieldCheck check) {
  // Without this, a type that has already cached the absence of added checks would go on skipping
  // the new one.
  ++_generation;
  _addedChecks[type].push_back(std::move(check));
}

const std::vector<FieldCheck>* TypeRegistry::AddedChecks(std::type_index type) const {
  auto it = _addedChecks.find(type);
  return it == _addedChecks.end() ? nullptr : &it->second;
}

bool TypeInfo::IsA(const TypeInfo& other) const {
  if (this == &other) return true;
  for (const TypeInfo* b : Bases()) {
    if (b->IsA(other)) return true;
  }
  return false;
}

namespace detail {
const TypeInfo* FindTypeInfoFor(const std::type_info& type) { return TypeRegistry::Get().Find(type); }
}  // namespace detail

bool CallMethod(Object& target, std::string_view method, const MethodArg& arg) {
  const TypeInfo* type = nullptr;
  if (auto* c = dynamic_cast<Component*>(&target)) {
    type = c->typeInfo();
  }
  // Reached by objects that are not components and by components whose typeInfo() is null; typeid
  // gives the object's dynamic type.
  if (type == nullptr) type = TypeRegistry::Get().Find(typeid(target));
  const MethodInfo* m = type != nullptr ? type->FindMethod(method) : nullptr;
  if (m == nullptr) {
    Debug::LogError("No method '" + std::string(method) + "' is registered on " +
                    (type != nullptr ? type->name : std::string("an unregistered type")) + " ('" + target.name() + "')");
    return false;
  }
  if (!m->call(static_cast<Object*>(&target), arg)) {
    Debug::LogError("Method '" + std::string(method) + "' of " + type->name + " cannot take the argument given");
    return false;
  }
  return true;
}

}  // namespace cantoss
