/*
 * Answers questions about classes given as text. Existence, methods, new assets and derived types
 * come from the type registry; singleton values come from a process-wide list of reader functions.
 * A reader must be registered before it is asked for, and an unknown name gives an empty result
 * instead of an error.
 */
#include "services/Utility.h"

#include <algorithm>

namespace cantoss::Utility {

namespace {

struct SingletonMember {
  std::string type, instance, member;
  MemberKind kind;
  SingletonReader read;
};

// A function-local static, so a registration made during static initialisation finds the list
// already constructed.
std::vector<SingletonMember>& Members() {
  static std::vector<SingletonMember> members;
  return members;
}

}  // namespace

bool TypeExists(std::string_view typeName) { return TypeRegistry::Get().Find(typeName) != nullptr; }

bool MethodExists(std::string_view typeName, std::string_view methodName) {
  for (const TypeInfo* t : TypeRegistry::Get().All()) {
    // The first class with this short name decides; a full name is not matched here, unlike in
    // TypeExists.
    if (t->name == typeName) return t->FindMethod(methodName) != nullptr;
  }
  return false;
}

void RegisterSingletonMember(std::string fullTypeName, std::string instanceName, std::string memberName, MemberKind kind,
                             SingletonReader read) {
  Members().push_back({std::move(fullTypeName), std::move(instanceName), std::move(memberName), kind, std::move(read)});
}

std::any ReadSingletonMember(std::string_view dataType, std::string_view memberName, std::string_view instanceName,
                             MemberKind kind, const std::vector<std::any>& args) {
  for (const auto& m : Members()) {
    // All four parts must match, so a member registered as a Property is not found as a Field. The
    // earliest registration wins over a later duplicate.
    if (m.type == dataType && m.instance == instanceName && m.member == memberName && m.kind == kind) return m.read(args);
  }
  return {};
}

std::unique_ptr<Object> GetInstance(std::string_view fullyQualifiedName) {
  const TypeInfo* t = TypeRegistry::Get().Find(fullyQualifiedName);
  // A registered class without an asset factory is treated like an unknown one.
  if (t == nullptr || !t->createAsset) return nullptr;
  return t->createAsset();
}

std::vector<const TypeInfo*> GetTypes(const TypeInfo& base, bool ignoreBaseClass) {
  return TypeRegistry::Get().Derived(base, ignoreBaseClass);
}

std::vector<std::string> GetTypesNames(std::string_view parentType, bool ignoreBaseClass, bool getFullName) {
  std::vector<std::string> out;
  const TypeInfo* base = TypeRegistry::Get().Find(parentType);
  if (base == nullptr) return out;
  for (const TypeInfo* t : GetTypes(*base, ignoreBaseClass)) out.push_back(getFullName ? t->fullName : t->name);
  // Sorted by text, so the result does not depend on the registry's order.
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace cantoss::Utility
